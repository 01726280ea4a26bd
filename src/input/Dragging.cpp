// Picking, dragging and turning objects with the fingers, and firing a held weapon.
#include <algorithm>

#include "input/CameraMovementForPhone.h"
#include "input/InputMath.h"
#include "humans/Wear.h"
#include "mechanics/Mechanic.h"
#include "world/RigidBodyData.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/gui/Slider.h"
#include "platform/time/Time.h"

using eng::GameObject;
using eng::Input;
using eng::Rigidbody2D;
using eng::Vec2;
using eng::Vec3;

namespace {
bool dynamicOrStatic(const Rigidbody2D* body) { return body && !body->isKinematic(); }
bool isArea(const eng::Collider& c) { return c.gameObject().compareTag("Water") || c.gameObject().compareTag("Bound"); }
}  // namespace

void CameraMovementForPhone::pick(Vec2 world, eng::Collider*& found) {
  std::vector<eng::Collider*> all = eng::Physics2D::overlapPointAll(scene(), world);
  eng::Collider* last = all.empty() ? nullptr : all.back();
  if (!last || isArea(*last)) {
    // Water and the world's edges cover whole areas: take the nearest thing close to the finger.
    found = nullptr;
    float best = kGrabRadius * 2;
    for (eng::Collider* c : eng::Physics2D::overlapCircleAll(scene(), world, kGrabRadius, grabMask)) {
      if (isArea(*c)) continue;
      float d = Vec2::distance(c->closestPoint(world), world);
      if (d < best) {
        best = d;
        found = c;
      }
    }
    return;
  }
  found = last;
  hitCollider = last;
  hitPoint = world;
}

void CameraMovementForPhone::pickUp(eng::Collider& c) {
  GameObject& obj = c.gameObject();
  if (dynamicOrStatic(obj.getComponent<Rigidbody2D>())) {
    StartDragging(c);
    takeGrabOffset();
  } else if (obj.getComponent<Wear>() && !timeRuns()) {
    StartDragging(obj);
    takeGrabOffset();
  } else if (obj.getComponent<RigidBodyData>()) {
    // A child merged into another object: the whole object is held, keeping the old grab offset.
    GameObject& root = obj.transform().root().gameObject();
    if (root.getComponent<Rigidbody2D>()) StartDragging(root);
    else if (root.transform().childCount() > 0 && root.transform().child(0)->gameObject().getComponent<Rigidbody2D>())
      StartDragging(root.transform().child(0)->gameObject());
  } else if (eng::Transform* p = obj.transform().parent();
             p && dynamicOrStatic(p->gameObject().getComponent<Rigidbody2D>())) {
    StartDragging(p->gameObject());
    takeGrabOffset();
  }
}

void CameraMovementForPhone::takeGrabOffset() {
  GameObject* g = GOtarget.get();
  if (!g) return;
  // A selected object keeps the offset of the group it moves with.
  if (selectedObjects.empty() || !isSelected(g)) mouseDifference = pointerWorld() - g->transform().position2();
}

void CameraMovementForPhone::StartDragging(eng::Collider& collider) { beginHold(collider.gameObject(), true); }

void CameraMovementForPhone::StartDragging(GameObject& object) { beginHold(object, false); }

void CameraMovementForPhone::beginHold(GameObject& obj, bool fromCollider) {
  GOtarget = &obj;
  tapRate = input::pickTapRate(tapRate, lastGO.get() != nullptr, lastGO.get() == &obj);
  if (timeRuns() && toolAllowsDrag()) {
    Vec2 world = pointerWorld();
    auto* j = obj.addComponent<eng::TargetJoint2D>();
    j->setAnchor(obj.transform().inverseTransformPoint(world));
    j->setTarget(world);
    if (fromCollider) {
      j->setFrequency(20);
    } else {
      j->setFrequency(200);
      j->setMaxForce(1000);
    }
    trgJoint = j;
  }
  rb = obj.getComponent<Rigidbody2D>();
  isDraging = true;
}

void CameraMovementForPhone::destroyDragJoints() {
  if (GameObject* g = GOtarget.get())
    for (auto* j : g->getComponents<eng::TargetJoint2D>()) scene().destroy(j);
  trgJoint.reset();
}

void CameraMovementForPhone::MoveObject() {
  wasDragged = true;
  Vec2 world = pointerWorld();
  if (timeRuns() && trgJoint) {
    trgJoint->setTarget(snap ? input::snapPoint(world, snapScale) : world);
    if (GameObject* c = mainCanvas.get()) c->sendMessage("CloseMenus", 0);
    return;
  }
  if (!GOtarget) return;
  Vec2 at = world - mouseDifference;
  if (snap) at = input::snapPoint(at, snapScale);
  if (!selectedObjects.empty() && !thisSelectContainer && isSelected(GOtarget.get())) {
    // Formed where the finger was a frame ago, so this frame's move carries the whole group and
    // the selection follows the finger exactly, as a single object does.
    Vec2 was = mousePos - mouseDifference;
    formContainer(snap ? input::snapPoint(was, snapScale) : was);
  }
  GameObject* g = GOtarget.get();
  g->transform().setPosition(Vec3{at.x, at.y, 0});
  if (Rigidbody2D* body = g->getComponent<Rigidbody2D>(); body && !body->isStatic()) {
    body->setVelocity({});
  }
}

void CameraMovementForPhone::Rotate() {
  GameObject* g = GOtarget.get();
  Rigidbody2D* body = rb.get();
  if (!g || !trgJoint || !body || body->isStatic() || Input::touchCount() < 2) return;
  Vec2 s0 = Input::getTouch(0).position, s1 = Input::getTouch(1).position;
  Vec2 w0 = screenToWorld(s0), w1 = screenToWorld(s1);
  bool weapon = g->compareTag("Weapon");
  if (!startRotating) {
    startRotating = true;
    isRotating = true;
    angleDifference = body->rotation() - input::angleOf(s0 - s1);
  } else {
    float angle;
    if (weapon) {
      // Aim: the weapon's forward axis (mirrored or not) points at the second finger.
      angle = input::angleOf(g->transform().position2() - w1);
      if (g->transform().lossyScale().x < 0) angle += 180;
      angle += 180;
    } else {
      float a = input::angleOf(s0 - s1);
      if (!isRotating) angleDifference = body->rotation() - a;
      angle = a + angleDifference;
    }
    isRotating = true;
    trgJoint->setTarget(w0);
    body->moveRotation(snap ? input::snapValue(angle, rotationSnapScale) : angle);
    trgAngle = angle;
  }
  if (weapon) {
    // The spread of the fingers in viewport units (the screen is 1 wide and 1 high) pulls the trigger.
    Vec2 d{(s0.x - s1.x) / float(eng::Screen::width()), (s0.y - s1.y) / float(eng::Screen::height())};
    float spread = d.length();
    if (auto* panel = shootingSlider.get()) {
      if (!panel->isMoving) panel->Open();
      if (auto* slider = panel->gameObject().getComponentInChildren<eng::Slider>(true)) slider->setValue(spread);
    }
    if (spread >= 0.5f) ActivateWeapon();
    else if (wasActivated) DeactivateWeapon();
  }
}

void CameraMovementForPhone::RotatePaused() {
  GameObject* g = GOtarget.get();
  if (!g || Input::touchCount() < 2) return;
  float a = input::angleOf(Input::getTouch(0).position - Input::getTouch(1).position);
  // The group container turns from its own angle, so a selection does not jump by the angle of
  // the object that was touched.
  if (!isRotating) angleDifference = g->transform().rotation() - a;
  isRotating = true;
  float angle = a + angleDifference;
  g->transform().setRotation(snap ? input::snapValue(angle, rotationSnapScale) : angle);
  trgAngle = angle;
}

void CameraMovementForPhone::ActivateWeapon() {
  GameObject* g = GOtarget.get();
  if (!g) return;
  wasActivated = true;
  Mechanic::pullHeldTrigger(*g, true);
}

void CameraMovementForPhone::DeactivateWeapon() {
  GameObject* g = GOtarget.get();
  if (!g || !wasActivated) return;
  Mechanic::pullHeldTrigger(*g, false);
}

void CameraMovementForPhone::closeShootingSlider() {
  if (auto* s = shootingSlider.get(); s && !s->isMoving && !s->closedTarget()) s->Close();
}
