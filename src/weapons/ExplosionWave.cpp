/*
 * Grows a ring by 0.5 a step on both axes while its push and its picture fade with the same force
 * value.
 */
#include "weapons/ExplosionWave.h"

#include <cmath>

#include "platform/core/Scene.h"

REGISTER_COMPONENT(ExplosionWave)

using namespace eng;

void ExplosionWave::visit(FieldVisitor& v) {
  Super::visit(v);
  v("force", force);
  v("spriteRenderer", spriteRenderer);
  v("effector", effector);
}

void ExplosionWave::onStart() { transform().setLocalScale({0.03f, 0.03f, 1}); }

void ExplosionWave::onStep() {
  if (PointEffector2D* e = effector.get()) e->setForceMagnitude(force);
  Vec3 s = transform().localScale();
  transform().setLocalScale({s.x + 0.5f, s.y + 0.5f, 1});
  // The square root holds the fade back at first: alpha is 0.5 at force 200 and still 0.25 at 50.
  if (SpriteRenderer* r = spriteRenderer.get()) r->color = {1, 1, 1, 0.5f * std::sqrt(std::max(0.f, force) / 200.f)};
  force -= 1;
  if (force <= 0) scene().destroy(&gameObject());
}
