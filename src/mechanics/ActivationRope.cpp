#include "mechanics/ActivationRope.h"

#include <algorithm>
#include <cmath>

#include "mechanics/Mechanic.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "world/Properties.h"

using namespace eng;

namespace {
constexpr int kWireKind = 13;
}

void ActivationRope::visit(FieldVisitor& v) {
  Super::visit(v);
  v("linerenderer", linerenderer);
  v("thisMaterial", thisMaterial);
}

Color ActivationRope::hsvToRgb(float h, float s, float v) {
  h = h - std::floor(h);
  float f = h * 6.f;
  int i = std::min(int(f), 5);
  float frac = f - float(i);
  float p = v * (1 - s), q = v * (1 - s * frac), t = v * (1 - s * (1 - frac));
  switch (i) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

Mechanic* ActivationRope::driver() const {
  GameObject* p = parent1.get();
  return p ? Mechanic::findOn(*p) : nullptr;
}

void ActivationRope::onStart() {
  if (LineRenderer* line = linerenderer.get()) {
    std::shared_ptr<Material> base = line->sharedMaterial ? line->sharedMaterial : Materials::get("Sprite");
    thisMaterial = base->clone();
    line->sharedMaterial = thisMaterial;
    thisMaterial->setColor("_Color", hsvToRgb(Random::value(), 0.7f, 1.f));
  }
  placeEnds();
  drawLine();
}

void ActivationRope::drawLine() {
  LineRenderer* line = linerenderer.get();
  GameObject* a = Point1.get();
  GameObject* b = Point3.get();
  if (!line || !a || !b) return;
  line->useWorldSpace = true;
  line->setPositionCount(2);
  Vec3 pa = a->transform().position(), pb = b->transform().position();
  line->setPosition(0, Vec3{pa.x, pa.y, 0});
  line->setPosition(1, Vec3{pb.x, pb.y, 0});
}

void ActivationRope::onFrame() {
  if (!parent3.get()) {
    // The far device is gone: its entry in the driver's list points at nothing now.
    if (Mechanic* m = driver()) {
      auto& list = m->activationConnects;
      auto dead = std::find_if(list.begin(), list.end(), [](const Ref<Mechanic>& r) { return !r.get(); });
      if (dead != list.end()) list.erase(dead);
    }
    scene().destroy(&gameObject());
    return;
  }
  placeEnds();
  drawLine();
}

void ActivationRope::onDestroy() {
  GameObject* far = parent3.get();
  if (Mechanic* m = driver()) {
    // Every driven device goes off, not only this wire's: the driver's other wires switch theirs
    // back on at the next physics step.
    for (auto& r : m->activationConnects)
      if (Mechanic* d = r.get()) d->activationInput = 0;
    if (far) {
      auto& list = m->activationConnects;
      auto it = std::find_if(list.begin(), list.end(),
                             [far](const Ref<Mechanic>& r) { return r.get() && &r.get()->gameObject() == far; });
      if (it != list.end()) list.erase(it);
    }
  }
  // A wire has no joint by which its record could be found, so it takes its record along:
  // otherwise a deleted wire would come back from the next save.
  if (GameObject* p = parent1.get())
    if (Properties* props = p->getComponent<Properties>()) {
      auto& cs = props->constraints;
      auto it = std::find_if(cs.begin(), cs.end(), [far](const Constraint& c) {
        return c.constraintId == kWireKind && c.endObject.get() == far;
      });
      if (it != cs.end()) cs.erase(it);
    }
}

REGISTER_COMPONENT(ActivationRope)
