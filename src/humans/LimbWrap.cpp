/*
 * Puts a loose wrap on a human limb that it overlaps at start or touches later, and takes it off
 * again. Both routes end in WearToObj, which turns the wrap from a free body into a child of the
 * limb and leaves the particulars to the hooks fits, place and treat, in that order. weared blocks
 * a second wearing, and trgObject remembers the limb so that TakeOff can remove the wrap's id from
 * its clothes.
 */
#include "humans/LimbWrap.h"

#include <cmath>

#include "humans/Head.h"
#include "humans/HumanController.h"
#include "humans/WornItem.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "world/Properties.h"

REGISTER_COMPONENT(LimbWrap)

using namespace eng;

void LimbWrap::visit(FieldVisitor& v) {
  Super::visit(v);
  v("posApplier", posApplier);
  v("trgObject", trgObject);
  v("wearSounds", wearSounds);
  v("sortingPos", sortingPos);
  v("weared", weared);
  v("otherParts", otherParts);
  v("connectedHumanController", connectedHumanController);
  v("root", root);
}

void LimbWrap::describe(TypeInfo& t) { t.message("TakeOff", &LimbWrap::TakeOff); }

void LimbWrap::onCreate() {
  GameObject* r = &gameObject();
  while (r->parent()) r = r->parent();
  // Found once at creation; WearToObj does not update it when the wrap moves under a limb.
  root = r;
}

void LimbWrap::onStart() {
  for (BoxCollider2D* box : gameObject().getComponents<BoxCollider2D>()) {
    Vec3 sc = transform().lossyScale();
    Vec2 size{box->size().x * std::abs(sc.x), box->size().y * std::abs(sc.y)};
    for (Collider* c : Physics2D::overlapBoxAll(scene(), transform().position2(), size, transform().rotation())) {
      auto* body = gameObject().getComponent<Rigidbody2D>();
      // Checked again for each overlap, because WearToObj may have put the wrap on during the
      // previous one; the first success ends the search.
      if (!body || body->isKinematic() || weared) return;
      if (c->gameObject().getComponent<HumanController>()) WearToObj(&c->gameObject(), true);
    }
  }
}

void LimbWrap::onContactBegin(const Collision& c) {
  auto* body = gameObject().getComponent<Rigidbody2D>();
  if (!body || body->isKinematic() || !c.otherCollider) return;
  GameObject& other = c.otherCollider->gameObject();
  if (other.getComponent<HumanController>()) WearToObj(&other, true);
}

void LimbWrap::WearToObj(GameObject* obj, bool playSound) {
  HumanController* limb = obj ? obj->getComponent<HumanController>() : nullptr;
  auto* body = gameObject().getComponent<Rigidbody2D>();
  if (!limb || !body || weared || !fits(*limb)) return;
  auto* props = gameObject().getComponent<Properties>();
  if (props) limb->clothesIds.push_back(props->objectId);
  humans::destroyJoints(gameObject());
  if (playSound) humans::playWearSound(gameObject(), wearSounds);

  // Position and scale are read before setParent, since the new parent changes both.
  Vec2 touched = transform().position2();
  Vec3 own = transform().lossyScale();
  transform().setParent(&obj->transform(), false);
  transform().setLocalRotation(0);
  // Only the signs of the former world scale survive: -0.8 becomes -1.
  transform().setLocalScale({mathf::sign(own.x), mathf::sign(own.y), 1});
  place(*obj, *limb, humans::limbSpriteWidth(*obj), touched);
  connectedHumanController = limb;
  if (props) {
    props->GetOriginalSizes();
    props->ResizeColliders();
  }
  humans::ignoreCollisions(gameObject(), humans::rootOf(*obj));
  humans::releaseDrag(gameObject());
  scene().destroy(body);

  trgObject = obj;
  weared = true;
  treat(*limb);
  limb->health += 10;
  if (Head* hd = limb->headComponent()) hd->integrity += 100;
}

void LimbWrap::TakeOff() {
  // otherParts may list this object too; it is skipped here because it is destroyed last, after
  // its id has been taken from the limb.
  for (auto& r : otherParts)
    if (GameObject* o = r.get(); o && o != &gameObject()) scene().destroy(o);
  if (auto* props = gameObject().getComponent<Properties>()) humans::forgetClothesId(trgObject.get(), props->objectId);
  scene().destroy(&gameObject());
}
