/*
 * Makes, finds and removes the wire objects through which one device drives another. wire() checks
 * the pair first, then builds the object from the template or from plain parts, places its ends
 * and records the link on the source's side. findWire() searches below the source's object, so a
 * wire has to stay there to be found, and unwire() destroys what findWire() returns.
 */
#include "mechanics/Wiring.h"

#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "world/Properties.h"

using namespace eng;

namespace mechanics {

namespace {

constexpr int kWireKind = 13;

/// The wire object when no template is loaded (tests): the same parts, plain.
GameObject* makeBareWire(Scene& scene, GameObject& parent) {
  GameObject* w = scene.create(kWireTemplate, &parent);
  auto* line = w->addComponent<LineRenderer>();
  line->setWidth(0.02f);
  auto* rope = w->addComponent<ActivationRope>();
  rope->linerenderer = line;
  rope->Point1 = scene.create("Point1", w);
  rope->Point3 = scene.create("Point3", w);
  return w;
}

}  // namespace

ActivationRope* wire(Mechanic& from, Mechanic& to, Vec2 fromPoint, Vec2 toPoint) {
  GameObject& a = from.gameObject();
  GameObject& b = to.gameObject();
  if (&a == &b) return nullptr;
  // Compared by object, not by device: a link to another device on b's object already counts as
  // this wire.
  for (auto& r : from.activationConnects)
    if (Mechanic* m = r.get(); m && &m->gameObject() == &b) return nullptr;

  Scene& scene = a.scene();
  GameObject* w = nullptr;
  if (GameObject* t = Templates::find(kWireTemplate)) {
    w = scene.instantiate(*t, &a);
    w->name = kWireTemplate;
  } else {
    w = makeBareWire(scene, a);
  }
  auto* rope = w->getComponent<ActivationRope>();
  if (!rope) {
    Log::error("The wire template has no ActivationRope");
    // The instance is already in the scene as a child of a, so it has to go before giving up; no
    // link has been recorded yet.
    scene.destroy(w);
    return nullptr;
  }
  rope->parent1 = &a;
  rope->parent3 = &b;
  rope->localPos1 = Vec3{fromPoint.x, fromPoint.y, 0};
  rope->localPos3 = Vec3{toPoint.x, toPoint.y, 0};
  rope->placeEnds();
  from.activationConnects.push_back(&to);

  if (Properties* props = a.getComponent<Properties>()) {
    Constraint c;
    c.constraintId = kWireKind;
    c.startPoint = rope->localPos1;
    c.endPoint = rope->localPos3;
    c.endObject = &b;
    props->constraints.push_back(c);
  }
  return rope;
}

ActivationRope* findWire(Mechanic& from, Mechanic& to) {
  // A destroyed wire stays listed until the phase ends, so it is skipped; a second unwire() in the
  // same phase then finds nothing.
  for (ActivationRope* r : from.gameObject().getComponentsInChildren<ActivationRope>(true))
    if (r->parent3.get() == &to.gameObject() && !r->gameObject().isDestroying()) return r;
  return nullptr;
}

bool unwire(Mechanic& from, Mechanic& to) {
  ActivationRope* r = findWire(from, to);
  if (!r) return false;
  from.scene().destroy(&r->gameObject());
  return true;
}

}  // namespace mechanics
