/*
 * Moves a distance joint's length between two limits, outward while on and back while off.
 * lastDist carries the length to the next step, and sound and shaking depend on whether it
 * changed.
 */
#include "mechanics/Piston.h"

#include <algorithm>

#include "mechanics/MechanicUtil.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

using namespace eng;

void Piston::visit(FieldVisitor& v) {
  Super::visit(v);
  v("input", input);
  v("maxDist", maxDist);
  v("startDist", startDist);
  v("distJoint", distJoint);
  v("rigbody", rigbody);
  v("partRigbody", partRigbody);
  v("audioSource", audioSource);
  v("lastDist", lastDist);
}

void Piston::onFrame() {
  // Without its rod (or its joint) a piston is only a housing.
  if (mechanics::jointLost(distJoint)) scene().destroy(&gameObject());
}

void Piston::onStep() {
  DistanceJoint2D* j = distJoint.get();
  if (!j) return;
  float s = transform().localScale().y;
  float lo = startDist * s, hi = maxDist * s;
  // With speed 1 and scale 1 a step is 0.01, so the stroke from 0.02 to 0.26 takes about 24 steps.
  float d = j->distance() + (input.speed / (isOn() ? 100.f : -100.f)) * s;
  // A negative scale y puts hi below lo, and std::clamp needs its bounds in order.
  d = std::clamp(d, std::min(lo, hi), std::max(lo, hi));
  j->setDistance(d);
  AudioSource* sound = audioSource.get();
  if (d == lastDist) {
    if (sound) sound->stop();
  } else {
    if (Rigidbody2D* part = partRigbody.get()) part->addForce(Vec2{Random::range(-1.f, 1.f), Random::range(-1.f, 1.f)});
    if (sound && !sound->isPlaying()) sound->play();
  }
  lastDist = j->distance();
}

REGISTER_COMPONENT(Piston)
