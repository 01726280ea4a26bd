#include "humans/Bandage.h"

#include <cmath>

#include "humans/Head.h"
#include "humans/HumanController.h"
#include "humans/WornItem.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "world/Properties.h"

REGISTER_COMPONENT(Bandage)

using namespace eng;

void Bandage::visit(FieldVisitor& v) {
  Super::visit(v);
  v("posApplier", posApplier);
  v("bandageTiles", bandageTiles);
  v("trgObject", trgObject);
  v("wearSounds", wearSounds);
  v("sortingPos", sortingPos);
  v("weared", weared);
  v("otherParts", otherParts);
  v("connectedHumanController", connectedHumanController);
  v("root", root);
}

void Bandage::describe(TypeInfo& t) { t.message("TakeOff", &Bandage::TakeOff); }

void Bandage::onCreate() {
  GameObject* r = &gameObject();
  while (r->parent()) r = r->parent();
  root = r;
}

void Bandage::onStart() {
  for (BoxCollider2D* box : gameObject().getComponents<BoxCollider2D>()) {
    Vec3 sc = transform().lossyScale();
    Vec2 size{box->size().x * std::abs(sc.x), box->size().y * std::abs(sc.y)};
    for (Collider* c : Physics2D::overlapBoxAll(scene(), transform().position2(), size, transform().rotation())) {
      auto* body = gameObject().getComponent<Rigidbody2D>();
      if (!body || body->isKinematic() || weared) return;
      if (c->gameObject().getComponent<HumanController>()) WearToObj(&c->gameObject(), true);
    }
  }
}

void Bandage::onContactBegin(const Collision& c) {
  auto* body = gameObject().getComponent<Rigidbody2D>();
  if (!body || body->isKinematic() || !c.otherCollider) return;
  GameObject& other = c.otherCollider->gameObject();
  if (other.getComponent<HumanController>()) WearToObj(&other, true);
}

void Bandage::WearToObj(GameObject* obj, bool playSound) {
  HumanController* limb = obj ? obj->getComponent<HumanController>() : nullptr;
  auto* body = gameObject().getComponent<Rigidbody2D>();
  if (!limb || !body || weared) return;
  auto* props = gameObject().getComponent<Properties>();
  if (props) limb->clothesIds.push_back(props->objectId);
  humans::destroyJoints(gameObject());
  if (playSound) humans::playWearSound(gameObject(), wearSounds);

  // Across the limb at the height where it touched.
  Vec2 touched = transform().position2();
  Vec3 own = transform().lossyScale();
  transform().setParent(&obj->transform(), false);
  transform().setLocalRotation(0);
  transform().setLocalScale({mathf::sign(own.x), mathf::sign(own.y), 1});
  float y = 0;
  if (auto* col = obj->getComponent<Collider>()) y = obj->transform().inverseTransformPoint(col->closestPoint(touched)).y;
  transform().setLocalPosition({0, y, -sortingPos});

  float width = humans::limbSpriteWidth(*obj);
  if (auto* sr = gameObject().getComponent<SpriteRenderer>()) {
    if (bandageTiles) sr->sprite = bandageTiles;
    sr->sortingOrder = humans::limbSortingOrder(*obj);
    sr->drawMode = SpriteDrawMode::Tiled;
    sr->size = {width + 0.01f, kWrapHeight};
  }
  connectedHumanController = limb;
  if (auto* box = gameObject().getComponent<BoxCollider2D>()) box->setSize({std::max(0.01f, width - 0.06f), 0.03f});
  if (props) {
    props->GetOriginalSizes();
    props->ResizeColliders();
  }
  humans::ignoreCollisions(gameObject(), humans::rootOf(*obj));
  humans::releaseDrag(gameObject());
  scene().destroy(body);

  trgObject = obj;
  weared = true;
  limb->StopBleeding();
  limb->health += 10;
  if (Head* hd = limb->headComponent()) hd->integrity += 100;
}

void Bandage::TakeOff() {
  for (auto& r : otherParts)
    if (GameObject* o = r.get(); o && o != &gameObject()) scene().destroy(o);
  if (auto* props = gameObject().getComponent<Properties>()) humans::forgetClothesId(trgObject.get(), props->objectId);
  scene().destroy(&gameObject());
}
