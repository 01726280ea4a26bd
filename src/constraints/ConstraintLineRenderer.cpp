#include "constraints/ConstraintLineRenderer.h"

using namespace eng;

void ConstraintLineRenderer::visit(FieldVisitor& v) {
  Super::visit(v);
  v("Point1", Point1);
  v("Point3", Point3);
  v("parent1", parent1);
  v("parent3", parent3);
  v("localPos1", localPos1);
  v("localPos3", localPos3);
}

namespace {
bool endOf(const Ref<GameObject>& parent, Vec3 local, Vec3& out) {
  GameObject* p = parent.get();
  if (!p) return false;
  Vec2 w = p->transform().transformPoint(local.xy());
  out = Vec3{w.x, w.y, 0};
  return true;
}
}  // namespace

bool ConstraintLineRenderer::end1(Vec3& out) const { return endOf(parent1, localPos1, out); }
bool ConstraintLineRenderer::end3(Vec3& out) const { return endOf(parent3, localPos3, out); }

void ConstraintLineRenderer::placeEnds() {
  Vec3 p;
  if (GameObject* m = Point1.get())
    if (end1(p)) m->transform().setPosition(p);
  if (GameObject* m = Point3.get())
    if (end3(p)) m->transform().setPosition(p);
}

REGISTER_COMPONENT(ConstraintLineRenderer)
