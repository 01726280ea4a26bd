/*
 * Measures the distance to the first thing on a ray and passes it to the connected devices on each
 * physics step. onStep chooses between measure, which also draws the beam and colours the lamp,
 * and switchOff, which sends 0 and hides both.
 */
#include "mechanics/Ranger.h"

#include <cmath>

#include "mechanics/MechanicUtil.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"

using namespace eng;

void Ranger::visit(FieldVisitor& v) {
  Super::visit(v);
  v("input", input);
  v("output", output);
  v("indicatorRenderer", indicatorRenderer);
  v("lineRenderer", lineRenderer);
  v("rigbody", rigbody);
  v("indicator", indicator);
  v("laserTransform", laserTransform);
}

void Ranger::onCreate() {
  if (GameObject* ind = indicator.get()) indicatorRenderer = ind->getComponent<SpriteRenderer>();
}

void Ranger::onStep() {
  if (activationInput > 0) measure();
  else switchOff();
}

void Ranger::measure() {
  GameObject* laser = laserTransform.get();
  Vec2 from = laser ? laser->transform().position2() : transform().position2();
  float sx = transform().lossyScale().x;
  Vec2 dir = transform().right() * sx;
  // The sign of sx turns the ray and its size sets the reach: maxDist 1 at sx -2 casts 2 units the
  // mirrored way.
  float reach = input.maxDist * std::fabs(sx);
  LineRenderer* line = lineRenderer.get();
  if (line) {
    line->setEnabled(true);
    line->useWorldSpace = true;
    line->setPositionCount(2);
    line->setPosition(0, Vec3{from.x, from.y, 0});
  }
  mechanics::showIndicator(indicator, true);

  RaycastHit2D hit;
  // A zero or endless reach, or a zero direction, skips the cast and counts as a miss.
  if (reach > 0 && std::isfinite(reach) && dir != Vec2{}) hit = Physics2D::raycast(scene(), from, dir, reach);
  Color lamp;
  if (hit) {
    output.dist = Vec2::distance(from, hit.point);
    if (line) line->setPosition(1, Vec3{hit.point.x, hit.point.y, 0});
    lamp = kHitColor;
  } else {
    output.dist = 0;
    Vec2 end = transform().position2() + transform().right() * (input.maxDist * sx);
    if (line) line->setPosition(1, Vec3{end.x, end.y, 0});
    lamp = kMissColor;
  }
  if (SpriteRenderer* r = indicatorRenderer.get()) r->color = lamp;
  driveConnects(output.dist);
}

void Ranger::switchOff() {
  // Only the devices get 0; output.dist keeps the last reading.
  driveConnects(0);
  if (LineRenderer* line = lineRenderer.get()) line->setEnabled(false);
  mechanics::showIndicator(indicator, false);
}

REGISTER_COMPONENT(Ranger)
