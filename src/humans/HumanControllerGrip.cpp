// The hand's grip: activating a hand takes the nearest light takeable object within reach and
// holds it by two hinges (two pins make a firm hold); activating it again lets go. While held and
// until it is clear of the body after dropping, the object and the human do not collide.
#include "humans/HumanController.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

using namespace eng;

namespace {

std::vector<Collider*> collidersOf(GameObject& o) { return o.getComponentsInChildren<Collider>(true); }

constexpr Vec2 kReseat{0.0001f, 0.0001f};

}  // namespace

void HumanController::Active() {
  if (!hand) return;
  if (GameObject* held = takenObj.get()) {
    if (HingeJoint2D* j = takenHinge1.get()) scene().destroy(j);
    if (HingeJoint2D* j = takenHinge2.get()) scene().destroy(j);
    takenHinge1.reset();
    takenHinge2.reset();
    if (auto* p = held->getComponent<Properties>()) p->takenBy.reset();
    takenObj.reset();
    return;
  }
  takenObj.reset();
  GameObject* obj = gripCandidate();
  if (!obj) return;
  Vec3 palm = (grabTransform ? grabTransform->transform() : transform()).position();
  auto* props = obj->getComponent<Properties>();
  GameObject* grip = props ? props->grabTransform.get() : nullptr;
  if (!grip || grip == obj) {
    obj->transform().setPosition(palm);
  } else {
    Vec3 off = obj->transform().position() - grip->transform().position();
    obj->transform().setPosition(Vec3(palm.x + off.x, palm.y + off.y, palm.z + off.z - 1));
  }
  // The body goes with it now: the holding joints are made where the object is placed.
  if (auto* b = obj->getComponent<Rigidbody2D>()) {
    b->setPosition(obj->transform().position2());
    b->setVelocity({0, 0});
  }
  hold(*obj, true);
}

void HumanController::TakeObject(GameObject* obj) {
  if (obj && obj->getComponent<Rigidbody2D>()) hold(*obj, false);
}

GameObject* HumanController::gripCandidate() const {
  Vec2 here = transform().position2();
  GameObject* best = nullptr;
  float bestD = 0;
  for (Properties* p : scene().findObjectsOfType<Properties>()) {
    GameObject& o = p->gameObject();
    auto* b = o.getComponent<Rigidbody2D>();
    if (!b || !p->canBeTaken || !(b->mass() < kGripMass) || o.isDestroying()) continue;
    float d = (o.transform().position2() - here).length();
    if (!best || d < bestD) {
      best = &o;
      bestD = d;
    }
  }
  return best && bestD < kGripReach ? best : nullptr;
}

void HumanController::hold(GameObject& obj, bool placedFirst) {
  auto* body = obj.getComponent<Rigidbody2D>();
  takenObj = &obj;
  // Two pins, one at the object's own point and one at the palm's owner, hold it as placed.
  auto pinAtObject = [&] {
    auto* j = gameObject().addComponent<HingeJoint2D>();
    j->setAutoConfigureConnectedAnchor(false);
    j->setConnectedBody(body);
    j->setAnchor(transform().inverseTransformPoint(obj.transform().position2()));
    j->setConnectedAnchor({0, 0});
    takenHinge2 = j;
  };
  auto pinAtHand = [&] {
    auto* j = gameObject().addComponent<HingeJoint2D>();
    j->setAutoConfigureConnectedAnchor(false);
    j->setConnectedBody(body);
    j->setAnchor({0, 0});
    j->setConnectedAnchor(obj.transform().inverseTransformPoint(transform().position2()));
    takenHinge1 = j;
  };
  if (placedFirst) {
    pinAtObject();
    pinAtHand();
  } else {
    pinAtHand();
    pinAtObject();
  }
  auto* props = obj.getComponent<Properties>();
  if (GameObject* root = humanRoot(); root && props) {
    std::vector<Collider*> mine = collidersOf(*root);
    for (Collider* c : collidersOf(obj))
      for (Collider* h : mine) props->AddCollidersIgnore(c, h);
  }
  if (std::find(lastTakenObjects.begin(), lastTakenObjects.end(), Ref<GameObject>(&obj)) == lastTakenObjects.end())
    lastTakenObjects.emplace_back(&obj);
  if (props && props->isOnFire)
    if (Properties* mineP = properties.get(); mineP && !mineP->isOnFire) mineP->Ignite();
  if (props) {
    props->UpdateIgnores();
    props->takenBy = &gameObject();
  }
}

void HumanController::releasedCheck() {
  if (lastTakenObjects.empty()) return;
  GameObject* root = humanRoot();
  std::vector<Collider*> mine = root ? collidersOf(*root) : std::vector<Collider*>{};
  std::erase_if(lastTakenObjects, [&](const Ref<GameObject>& r) {
    GameObject* o = r.get();
    if (!o) return true;
    if (o == takenObj.get()) return false;
    std::vector<Collider*> cols = collidersOf(*o);
    for (Collider* c : cols)
      for (Collider* hit : Physics2D::overlapCollider(*c, GlobalSetting::contactFilter))
        if (std::find(mine.begin(), mine.end(), hit) != mine.end()) return false;
    // Clear of the body: they collide again. The pairs were recorded on the object, so it is the
    // object's record that forgets them.
    Properties* p = o->getComponent<Properties>();
    if (!p) p = properties.get();
    if (p)
      for (Collider* c : cols)
        for (Collider* h : mine) p->RemoveCollidersIgnore(c, h);
    return true;
  });
}

Routine HumanController::reseatRoutine() {
  for (auto* j : {takenHinge1.get(), takenHinge2.get()})
    if (j) j->setAnchor(j->anchor() + kReseat);
  co_await nextPhysicsStep();
  for (auto* j : {takenHinge1.get(), takenHinge2.get()})
    if (j) j->setAnchor(j->anchor() - kReseat);
}
