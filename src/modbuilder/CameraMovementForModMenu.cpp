/*
 * Turns touches into stage drags, pinch zooms and, in object mode 1, limb picks. Each frame
 * onFrame() handles one finger or a pinch and then clamps the stage, whatever moved it. A press
 * stores the start positions that later moves are measured from, and wasZoommed keeps a finger
 * left over from a pinch from dragging. pickLimb() follows the same single touch through press,
 * move and release and publishes its result in ModMenuGlobalSettings.
 */
#include "modbuilder/CameraMovementForModMenu.h"

#include <algorithm>

#include "modbuilder/ModMenuGlobalSettings.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

using namespace eng;

void CameraMovementForModMenu::visit(FieldVisitor& v) {
  Super::visit(v);
  v("canvasContainer", canvasContainer);
  v("minZoom", minZoom);
  v("maxZoom", maxZoom);
  v("scrollSensitivity", scrollSensitivity);
  v("canMoveCamera", canMoveCamera);
  v("selectedObject", selectedObject);
  v("selectedObjectRoot", selectedObjectRoot);
  v("startMousePos", startMousePos);
  v("startCanvasPos", startCanvasPos);
  v("wasZoommed", wasZoommed);
  v("lastTouchPos", lastTouchPos);
  v("mainCamera", mainCamera);
}

void CameraMovementForModMenu::onStart() {
  if (!mainCamera) mainCamera = gameObject().getComponent<Camera>();
}

// The change is proportional to the current size, so a pinch feels alike at every zoom. With
// sensitivity 0.1 and size 2, fingers spreading from 100 to 200 pixels give 2 + (-100 * 0.1 * 2 /
// 1000) = 1.98, which is closer in.
float CameraMovementForModMenu::zoomed(float size, float previousDistance, float currentDistance) const {
  float s = size + (previousDistance - currentDistance) * scrollSensitivity * size / 1000;
  return std::clamp(s, minZoom, maxZoom);
}

// With the default limits, size 0.1 gives -10, 2.55 gives -15 and 5 gives -20. minZoom and maxZoom
// must differ, since their difference is the divisor.
float CameraMovementForModMenu::cameraZ(float size) const {
  return (size - minZoom) / (maxZoom - minZoom) * -10 - 10;
}

Vec3 CameraMovementForModMenu::clampStage(Vec3 p) {
  p.x = std::clamp(p.x, -kStageLimit, kStageLimit);
  p.y = std::clamp(p.y, -kStageLimit, kStageLimit);
  return p;
}

// Also stores the position it tested, so a call made after the finger has lifted still answers for
// the last known place.
bool CameraMovementForModMenu::IsPointerOverUIObject() {
  Vec2 pos = Input::touchCount() > 0 ? Input::getTouch(0).position : lastTouchPos;
  lastTouchPos = pos;
  return Input::isScreenPointOverUI(pos);
}

// A press marks a candidate, a move drops it, and a release without a move commits it. The
// candidate stays in selectedObject between frames; the limb in use is the one in
// ModMenuGlobalSettings.
void CameraMovementForModMenu::pickLimb() {
  Camera* cam = mainCamera.get();
  if (!cam || Input::touchCount() != 1) return;
  const Touch& t = Input::getTouch(0);
  // Replaces the whole colour with white at the given alpha, so a sprite's own tint is not kept.
  auto tint = [](GameObject* o, float alpha) {
    if (!o) return;
    if (auto* sr = o->getComponent<SpriteRenderer>()) sr->color = Color{1, 1, 1, alpha};
  };
  if (t.phase == TouchPhase::Began) {
    Vec2 w = cam->screenToWorld(t.position);
    Collider* hit = Physics2D::overlapPoint(w);
    GameObject* limb = ModMenuGlobalSettings::selectedObject.get();
    // The limb already in use is no candidate, so tapping it again changes nothing.
    if (hit && !IsPointerOverUIObject() && &hit->gameObject() != limb) {
      selectedObject = &hit->gameObject();
      tint(selectedObject.get(), 0.6f);
    } else {
      selectedObject = nullptr;
    }
  } else if (t.phase == TouchPhase::Moved) {
    tint(selectedObject.get(), 0.3f);
    selectedObject = nullptr;
  } else if (t.phase == TouchPhase::Ended && selectedObject) {
    GameObject* pick = selectedObject.get();
    tint(pick, 1);
    tint(ModMenuGlobalSettings::selectedObject.get(), 0.3f);
    ModMenuGlobalSettings::selectedObject = pick;
    // The new limb sits where the world canvas is: the root moves by the limb's distance to it.
    // (Measured in the world, so a human of any size or turn lands exactly.)
    if (GameObject* root = selectedObjectRoot.get())
      if (GameObject* canvas = ModMenuGlobalSettings::worldCanvas.get()) {
        Vec2 c = canvas->transform().position2();
        // Moving the root carries the limb along, so the root goes to the canvas plus its own
        // distance from the limb. With root (1, 2), limb (3, 2) and canvas (0, 0) the offset is
        // (-2, 0), and the limb lands on (0, 0).
        Vec2 offset = root->transform().position2() - pick->transform().position2();
        root->transform().setPosition(Vec3{c.x + offset.x, c.y + offset.y, 0});
      }
    selectedObject = nullptr;
    if (GameObject* b = ModMenuGlobalSettings::builder.get())
      if (b->transform().childCount() > 0) scene().destroy(&b->transform().child(0)->gameObject());
  }
}

void CameraMovementForModMenu::onFrame() {
  if (ModMenuGlobalSettings::objectMode == 1) ModMenuGlobalSettings::selectedObjectRoot = selectedObjectRoot;
  Camera* cam = mainCamera.get();
  GameObject* stage = canvasContainer.get();
  int n = Input::touchCount();
  if (n == 1 && cam) {
    const Touch& t = Input::getTouch(0);
    Vec2 w = cam->screenToWorld(t.position);
    if (t.phase == TouchPhase::Began) {
      canMoveCamera = !IsPointerOverUIObject();
      startMousePos = w;
      if (stage) startCanvasPos = stage->transform().position2();
    } else if (t.phase == TouchPhase::Moved && canMoveCamera && !wasZoommed &&
               ModMenuGlobalSettings::canDragCamera && stage) {
      // Measured from the press rather than from the last frame, so the clamping below adds no
      // drift during a drag.
      Vec2 p = startCanvasPos - (startMousePos - w);
      stage->transform().setPosition(Vec3{p, stage->transform().position().z});
    }
    if (ModMenuGlobalSettings::objectMode == 1) pickLimb();
  }
  if (n >= 2 && cam && ModMenuGlobalSettings::canDragCamera) {
    // Stays set until every finger is up; otherwise lifting one finger of a pinch would make the
    // stage jump to the other one's drag.
    wasZoommed = true;
    float d = (Input::getTouch(0).position - Input::getTouch(1).position).length();
    // A negative value means there is no earlier distance: the first frame of a pinch only records
    // one.
    if (lastPinch_ >= 0) {
      cam->orthographicSize = zoomed(cam->orthographicSize, lastPinch_, d);
      Vec3 p = gameObject().transform().position();
      gameObject().transform().setPosition(Vec3{p.x, p.y, cameraZ(cam->orthographicSize)});
    }
    lastPinch_ = d;
  } else {
    lastPinch_ = -1;
  }
  if (n == 0) wasZoommed = false;
  if (stage) stage->transform().setPosition(clampStage(stage->transform().position()));
}

REGISTER_COMPONENT(CameraMovementForModMenu)
