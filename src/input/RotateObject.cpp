/*
 * Keeps a screen handle beside a target object and turns the target from it. Dragging only stores
 * a new world offset; onFrame then places the handle, rotates the target and, for a weapon, turns
 * the offset's length into slider value and trigger state. The activate and deactivate calls pass
 * on changes only, so they can run every frame. Destroying the handle releases the trigger and
 * closes the slider.
 */
#include "input/RotateObject.h"

#include <cmath>

#include "input/CameraMovementForPhone.h"
#include "mechanics/Mechanic.h"
#include "platform/core/Scene.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Slider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/time/Tween.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(RotateObject)

using eng::GameObject;
using eng::Vec2;

void RotateObject::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("trg", trg);
  v("rb", rb);
  v("controller", controller);
  v("startSize", startSize);
  v("targetSize", targetSize);
  v("startTime", startTime);
  v("lerpTime", lerpTime);
  v("positionAddition", positionAddition);
  v("wasActivated", wasActivated);
}

void RotateObject::describe(eng::TypeInfo& t) {
  t.message("Drag", &RotateObject::Drag);
  t.message("Close", &RotateObject::Close);
  t.message("ActivateWeapon", &RotateObject::ActivateWeapon);
  t.message("DeactivateWeapon", &RotateObject::DeactivateWeapon);
}

// With the object at (0,0), a handle at (1,0) gives d = (-1,0), atan2 = -90 and a result of 0; a
// handle at (0,1) gives -270, the same direction as 90. Coinciding points skip the division and
// give -90.
float RotateObject::angleToward(Vec2 object, Vec2 handle) {
  Vec2 d = object - handle;
  float len = d.length();
  if (len > 0) d = d * (1.f / len);
  return -std::atan2(d.x, d.y) * 57.29578f - 90.f;
}

void RotateObject::onStart() {
  startTime = float(eng::Time::unscaledTime());
  startSize = {0.01f, 0.01f};
  targetSize = {100, 100};
  if (GameObject* t = trg.get()) {
    if (!rb) rb = t->getComponent<eng::Rigidbody2D>();
    float a = t->transform().rotation() / 57.29578f;
    // Starts one unit along the target's present right axis, so the first frame gives back the
    // angle it already has and nothing jumps.
    positionAddition = {std::cos(a), std::sin(a)};
  }
  if (!controller)
    if (eng::Camera* cam = GlobalSetting::camera()) controller = cam->gameObject().getComponent<CameraMovementForPhone>();
}

Vec2 RotateObject::handleWorld() const {
  GameObject* t = trg.get();
  return t ? t->transform().position2() + positionAddition : Vec2{};
}

void RotateObject::onFrame() {
  // Unscaled time lets the handle grow and shrink while the game is stopped.
  float u = eng::progressSince(startTime, eng::Time::unscaledTime(), lerpTime);
  eng::rectOf(gameObject()).setSizeDelta(eng::easeExact(startSize, targetSize, u));
  // Once the target is gone the handle removes itself, and onDestroy closes the slider.
  GameObject* t = trg.get();
  if (!t) {
    scene().destroy(&gameObject());
    return;
  }
  Vec2 handle = handleWorld();
  if (eng::Camera* cam = GlobalSetting::camera()) {
    Vec2 s = cam->worldToScreen(handle);
    eng::Vec3 p = transform().position();
    transform().setPosition(eng::Vec3{s.x, s.y, p.z});
  }
  if (eng::Rigidbody2D* body = rb.get()) {
    float angle = angleToward(t->transform().position2(), handle);
    // At time scale 0 the transform is written directly instead of going through the body. A
    // target without a body is not turned at all.
    if (eng::Time::timeScale() != 0) body->setRotation(angle);
    else t->transform().setRotation(angle);
  }
  if (t->compareTag("Weapon")) {
    // One unit gives 0.25, so a new handle does not fire; 2 units reach the 0.5 threshold and 4
    // units give 1.
    float value = Vec2::distance(handle, t->transform().position2()) * 0.25f;
    if (CameraMovementForPhone* c = controller.get())
      if (UISmoothSlide* panel = c->shootingSlider.get()) {
        if (panel->closedTarget()) panel->Open();
        // Setting without notification keeps this display update from running the slider's
        // listeners.
        for (eng::Slider* sl : panel->gameObject().getComponentsInChildren<eng::Slider>(true)) sl->setValueWithoutNotify(value);
      }
    if (value >= 0.5f) ActivateWeapon();
    else DeactivateWeapon();
  }
}

void RotateObject::onDestroy() {
  DeactivateWeapon();
  closeSlider();
}

void RotateObject::closeSlider() {
  if (CameraMovementForPhone* c = controller.get())
    if (UISmoothSlide* panel = c->shootingSlider.get(); panel && !panel->closedTarget()) panel->Close();
}

void RotateObject::onDrag(const eng::PointerEventData&) { Drag(); }

void RotateObject::Drag() {
  GameObject* t = trg.get();
  CameraMovementForPhone* c = controller.get();
  if (t && c) positionAddition = c->pointerWorld() - t->transform().position2();
}

// Shrinking starts from the current size, so closing a handle that is still growing causes no
// jump.
void RotateObject::Close() {
  startTime = float(eng::Time::unscaledTime());
  startSize = eng::rectOf(gameObject()).size();
  targetSize = {0, 0};
}

void RotateObject::ActivateWeapon() {
  GameObject* t = trg.get();
  // The flag guards against repeats: the trigger is pulled once per crossing of the threshold,
  // however many frames the handle stays out.
  if (!t || wasActivated) return;
  wasActivated = true;
  Mechanic::pullHeldTrigger(*t, true);
}

void RotateObject::DeactivateWeapon() {
  GameObject* t = trg.get();
  if (!t || !wasActivated) return;
  wasActivated = false;
  Mechanic::pullHeldTrigger(*t, false);
}
