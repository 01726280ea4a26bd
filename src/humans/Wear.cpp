/*
 * Turns a loose garment part into one riding on a limb, and undoes it. An overlap at start or a
 * later contact leads to dressGarment, which sends the group's parts through WearToParent and
 * WearToObj; a part that finds no fitting limb goes to Burst. WearToObj trades the part's own body
 * for a place under the limb and sets weared, which onFrame and onDestroy rely on. onDestroy gives
 * back the mass and the clothes id, with undressed_ keeping that to one run.
 */
#include "humans/Wear.h"

#include <cmath>

#include "humans/HumanController.h"
#include "humans/WornItem.h"
#include "world/UndoBehaviour.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"
#include "saves/SaveData.h"
#include "world/AutoMass.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

REGISTER_COMPONENT(Wear)
REGISTER_COMPONENT(WearRoot)

using namespace eng;

void Wear::visit(FieldVisitor& v) {
  Super::visit(v);
  v("wearIndex", wearIndex);
  v("posApplier", posApplier);
  v("PartBreak", PartBreak);
  v("trgObject", trgObject);
  v("wearSounds", wearSounds);
  v("massAddition", massAddition);
  v("sortingPos", sortingPos);
  v("weared", weared);
  v("otherParts", otherParts);
  v("root", root);
  v("properties", properties);
}

void Wear::describe(TypeInfo& t) { t.message("TakeOff", &Wear::TakeOff); }

void Wear::onCreate() {
  // The topmost ancestor is recorded now, since dressing moves the part under a limb.
  GameObject* r = &gameObject();
  while (r->parent()) r = r->parent();
  root = r;
  properties = gameObject().getComponent<Properties>();
}

bool Wear::loose() const {
  auto* body = gameObject().getComponent<Rigidbody2D>();
  return body && !body->isKinematic() && !body->isStatic() && !weared && !gameObject().isDestroying();
}

void Wear::onStart() {
  // A part already worn keeps its otherParts: its parent is now the limb, and walking that would
  // put the limb's objects on TakeOff's destroy list.
  if (weared) return;
  otherParts.clear();
  if (GameObject* group = gameObject().parent())
    group->walk([this](GameObject& o) { otherParts.emplace_back(&o); }, true);
  for (BoxCollider2D* box : gameObject().getComponents<BoxCollider2D>()) {
    Vec3 sc = transform().lossyScale();
    // Box size is local, so it is scaled to world units; abs covers mirrored parts, where 0.5 at
    // scale -2 gives 1.
    Vec2 size{box->size().x * std::abs(sc.x), box->size().y * std::abs(sc.y)};
    for (Collider* c : Physics2D::overlapBoxAll(scene(), transform().position2(), size, transform().rotation())) {
      // Dressing on an earlier hit changes this part's state, so it is tested again for each
      // collider.
      if (!loose()) return;
      auto* limb = c->gameObject().getComponent<HumanController>();
      if (limb && limb->partIndex == wearIndex) dressGarment(c->gameObject());
    }
  }
}

void Wear::onContactBegin(const Collision& c) {
  if (!loose() || !c.otherCollider) return;
  auto* limb = c.otherCollider->gameObject().getComponent<HumanController>();
  if (limb && limb->partIndex == wearIndex) dressGarment(c.otherCollider->gameObject());
}

void Wear::dressGarment(GameObject& limb) {
  if (Time::timeScale() > 0) humans::playWearSound(gameObject(), wearSounds);
  // The touched limb's rootIndex goes to all parts, so WearToObj can turn down limbs that no
  // longer belong to the same body.
  int index = limb.getComponent<HumanController>()->rootIndex;
  GameObject* top = root.get() ? root.get() : &gameObject();
  for (Wear* w : top->getComponentsInChildren<Wear>(true)) w->WearToParent(&limb, index);
  // Parts now on limbs have left the group; the ones that fit nothing go with it.
  scene().destroy(top);
}

void Wear::WearToParent(GameObject* obj, int index) {
  if (!obj || weared) return;
  // Recorded before this part is reparented, while the group still holds it; AddUndoStep ignores
  // the calls from the remaining parts.
  if (GameObject* group = gameObject().parent())
    if (auto* wr = group->getComponent<WearRoot>()) wr->AddUndoStep();
  GameObject& human = humans::rootOf(*obj);
  for (HumanController* c : human.getComponentsInChildren<HumanController>(true))
    if (c->partIndex == wearIndex) {
      WearToObj(&c->gameObject(), index);
      return;
    }
  Burst();
}

void Wear::Burst() {
  GameObject* fxT = PartBreak.get();
  if (!fxT) return;
  GameObject* fx = scene().instantiate(*fxT, transform().position(), transform().rotation());
  fx->transform().setLocalScale(transform().lossyScale());
  auto* sr = gameObject().getComponent<SpriteRenderer>();
  for (auto* ps : fx->getComponentsInChildren<ParticleSystem>(true)) {
    ps->shape = ParticleShape::Sprite;
    if (sr) ps->shapeSprite = sr->sprite;
    ps->play(false);
  }
}

void Wear::WearToObj(GameObject* obj, int index) {
  HumanController* limb = obj ? obj->getComponent<HumanController>() : nullptr;
  auto* body = gameObject().getComponent<Rigidbody2D>();
  if (!limb || limb->partIndex != wearIndex || !body || weared) return;
  if (index != limb->rootIndex) {
    Burst();  // a limb torn from the body that was touched
    return;
  }
  GameObject* group = gameObject().parent();
  if (group) {
    // Name and save id come from the group, so they are read before setParent replaces it as
    // parent.
    gameObject().name += group->name;
    if (auto* sd = group->getComponent<SaveData>()) {
      garmentId_ = sd->objectId;
      limb->clothesIds.push_back(sd->objectId);
    }
  }
  humans::destroyJoints(gameObject());

  // World scale is read before reparenting and only its signs survive: (-0.8, 1.2) becomes (-1,
  // 1), so a mirrored part stays mirrored.
  Vec3 own = transform().lossyScale();
  transform().setParent(&obj->transform(), false);
  transform().setLocalRotation(0);
  transform().setLocalScale({mathf::sign(own.x), mathf::sign(own.y), 1});
  transform().setLocalPosition({posApplier.x, posApplier.y, -sortingPos});

  if (auto* lb = obj->getComponent<Rigidbody2D>()) {
    // onDestroy subtracts the same massAddition from body and AutoMass, so the value must not
    // change while the part is worn.
    lb->setMass(lb->mass() + massAddition);
    if (auto* am = obj->getComponent<AutoMass>()) {
      am->massAddition += massAddition;
      am->CalculateMass();
    }
  }
  if (auto* sr = gameObject().getComponent<SpriteRenderer>()) sr->sortingOrder = humans::limbSortingOrder(*obj);

  GameObject& human = humans::rootOf(*obj);
  std::vector<GameObject*> held;
  for (HumanController* c : human.getComponentsInChildren<HumanController>(true))
    if (GameObject* t = c->takenObj.get()) held.push_back(t);
  humans::ignoreCollisions(gameObject(), human, held);

  // The part now moves with the limb's transform, so its hinges and body go; without a body
  // loose() also returns false.
  for (HingeJoint2D* h : gameObject().getComponents<HingeJoint2D>()) scene().destroy(h);
  humans::releaseDrag(gameObject());
  scene().destroy(body);
  trgObject = obj;
  weared = true;
}

void Wear::onFrame() {
  // Only a part dressed onto a limb rides on one.
  if (!weared || undressed_ || trgObject.isUnset()) return;
  GameObject* limb = gameObject().parent();
  if (!limb || !limb->getComponent<Rigidbody2D>() || limb->isDestroying()) {
    Burst();
    scene().destroy(&gameObject());
  }
}

void Wear::onDestroy() {
  // However the part goes (taken off, undone, burst), its limb forgets it and its weight.
  GameObject* limb = trgObject.get();
  if (!weared || !limb || undressed_) return;
  undressed_ = true;
  if (limb->isDestroying()) {
    Burst();
    return;
  }
  if (auto* lb = limb->getComponent<Rigidbody2D>()) {
    // The floor keeps the mass positive: 0.2 minus an addition of 0.2 gives 0.001, not 0.
    lb->setMass(std::max(0.001f, lb->mass() - massAddition));
    if (auto* am = limb->getComponent<AutoMass>()) {
      am->massAddition -= massAddition;
      am->CalculateMass();
    }
  }
  if (garmentId_ != kNoGarment) humans::forgetClothesId(limb, garmentId_);
}

// Skips its own object in the loop and destroys it last; worn parts shed their mass through
// onDestroy.
void Wear::TakeOff() {
  for (auto& r : otherParts)
    if (GameObject* o = r.get(); o && o != &gameObject()) scene().destroy(o);
  scene().destroy(&gameObject());
}

void WearRoot::AddUndoStep() {
  if (added) return;
  // Set ahead of the undo lookup, so a group gets one attempt even when no UndoBehaviour exists.
  added = true;
  UndoBehaviour* undo = GlobalSetting::undoBehaviour.get();
  if (!undo) return;
  std::vector<Ref<GameObject>> parts;
  for (auto& ch : gameObject().children()) parts.emplace_back(ch.get());
  undo->AddElement(std::move(parts));
}
