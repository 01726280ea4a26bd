/*
 * Draws a straight line between two points kept in the frame of parent1, once at the start and
 * again each frame. The object destroys itself when parent1 no longer resolves.
 */
#include "constraints/RopePreviewRender.h"

#include "platform/core/Scene.h"

using namespace eng;

void RopePreviewRender::visit(FieldVisitor& v) {
  Super::visit(v);
  v("linerenderer", linerenderer);
  v("anchored", anchored);
}

void RopePreviewRender::draw() {
  GameObject* p = parent1.get();
  if (!p) {
    scene().destroy(&gameObject());
    return;
  }
  // Converted anew at each draw, so the line follows parent1 when it moves or turns.
  Vec2 a = p->transform().transformPoint(localPos1.xy());
  Vec2 b = p->transform().transformPoint(localPos3.xy());
  if (GameObject* m = Point1.get()) m->transform().setPosition(Vec3{a, 0});
  if (GameObject* m = Point3.get()) m->transform().setPosition(Vec3{b, 0});
  if (LineRenderer* line = linerenderer.get()) {
    line->useWorldSpace = true;
    line->setPositionCount(3);
    line->setPosition(0, Vec3{a, 0});
    // Halfway between the ends, so the three points still form a straight line.
    line->setPosition(1, Vec3{(a + b) * 0.5f, 0});
    line->setPosition(2, Vec3{b, 0});
  }
}

void RopePreviewRender::onStart() { draw(); }
void RopePreviewRender::onFrame() { draw(); }

REGISTER_COMPONENT(RopePreviewRender)
