/*
 * Turns the touches of a frame into camera and object actions in a fixed order: double tap,
 * pending turn, following, the branch for the number of fingers, then selection clean-up, camera
 * bounds and magnifier. GOtarget, the drag joint and the gesture flags carry a gesture from frame
 * to frame until ResetValues clears them. Holds are delayed routines that remember gesture_ from
 * their start, so a reset in between makes them end without effect. The shake runs in onStep,
 * apart from the gestures, and takes back its last offset before adding a new one.
 */
#include "input/CameraMovementForPhone.h"

#include <cmath>

#include "input/InputMath.h"
#include "constraints/ConstraintController.h"
#include "humans/Wear.h"
#include "input/ContextMenu.h"
#include "mechanics/Mechanic.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/time/Time.h"
#include "saves/SettingsData.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

REGISTER_COMPONENT(CameraMovementForPhone)

using eng::GameObject;
using eng::Input;
using eng::Time;
using eng::Touch;
using eng::TouchPhase;
using eng::Vec2;
using eng::Vec3;

namespace {
enum DelayedOp { kSelectZoneOpen = 0, kContextMenuOpen = 1 };

// A touch that the system takes away counts as lifted, so its gesture is reset too.
bool ended(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }
}  // namespace

std::vector<eng::Transform*> input::childrenOf(eng::Transform& t) {
  std::vector<eng::Transform*> v;
  for (int i = 0; i < t.childCount(); ++i) v.push_back(t.child(i));
  return v;
}

void CameraMovementForPhone::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("pointPreview", pointPreview);
  v("pointCamera", pointCamera);
  v("snapToggle", snapToggle);
  v("dragToggle", dragToggle);
  v("previewToggle", previewToggle);
  v("shootingSlider", shootingSlider);
  v("menu", menu);
  v("mainCanvas", mainCanvas);
  v("selectZone", selectZone);
  v("selectedContainer", selectedContainer);
  v("UnfollowMenu", UnfollowMenu);
  v("activationButtons", activationButtons);
  v("constraintController", constraintController);
  v("grabMask", grabMask);
  v("maxPos", maxPos);
  v("minZoom", minZoom);
  v("maxZoom", maxZoom);
  v("scrollSensitivity", scrollSensitivity);
  v("snapScale", snapScale);
  v("rotationSnapScale", rotationSnapScale);
  v("shakeIntensity", shakeIntensity);
  v("follow", follow);
  v("followGO", followGO);
  v("snap", snap);
  v("canZoom", canZoom);
  v("canDrag", canDrag);
  v("GOtarget", GOtarget);
  v("selectedObjects", selectedObjects);
  v("capturedSelectZone", capturedSelectZone);
  v("mainCamera", mainCamera);
  v("thisSelectContainer", thisSelectContainer);
  v("lastGO", lastGO);
  v("trgJoint", trgJoint);
  v("rb", rb);
  v("mousePos", mousePos);
  v("mouseDifference", mouseDifference);
  v("shakePos", shakePos);
  v("capturedSelectZonePos", capturedSelectZonePos);
  v("hitCollider", hitCollider);
  v("hitPoint", hitPoint);
  v("fingerId", fingerId);
  v("angleDifference", angleDifference);
  v("trgAngle", trgAngle);
  v("tapRate", tapRate);
  v("startRotating", startRotating);
  v("isRotating", isRotating);
  v("isDraging", isDraging);
  v("wasDragged", wasDragged);
  v("canRotate", canRotate);
  v("wasRotated", wasRotated);
  v("wasActivated", wasActivated);
  v("justStopped", justStopped);
  v("lastTouchPos", lastTouchPos);
}

void CameraMovementForPhone::describe(eng::TypeInfo& t) {
  t.message("SetScrollSensitivity", &CameraMovementForPhone::SetScrollSensitivity);
  t.message("ResetValues", &CameraMovementForPhone::ResetValues);
  t.message("ContextMenuOpen", &CameraMovementForPhone::ContextMenuOpen);
  t.message("SelectZoneOpen", &CameraMovementForPhone::SelectZoneOpen);
  t.message("GetObjectsInSelectZone", &CameraMovementForPhone::GetObjectsInSelectZone);
  t.message("CleanSelected", &CameraMovementForPhone::CleanSelected);
  t.message("PaintSelected", &CameraMovementForPhone::PaintSelected);
  t.message("ActivateTarget", &CameraMovementForPhone::ActivateTarget);
  t.message("Unfollow", &CameraMovementForPhone::Unfollow);
  t.message("ActivateWeapon", &CameraMovementForPhone::ActivateWeapon);
  t.message("DeactivateWeapon", &CameraMovementForPhone::DeactivateWeapon);
}

// ---------------------------------------------------------------- coordinates

Vec2 CameraMovementForPhone::pointerScreen() const {
  return Input::touchCount() > 0 ? Input::getTouch(0).position : lastPointer_;
}

Vec2 CameraMovementForPhone::screenToWorld(Vec2 s) const {
  eng::Camera* cam = mainCamera.get();
  return cam ? cam->screenToWorld(s) : s;
}

Vec2 CameraMovementForPhone::worldToScreen(Vec2 w) const {
  eng::Camera* cam = mainCamera.get();
  return cam ? cam->worldToScreen(w) : w;
}

Vec2 CameraMovementForPhone::pointerWorld() const { return screenToWorld(pointerScreen()); }

bool CameraMovementForPhone::timeRuns() const { return Time::timeScale() != 0; }

bool CameraMovementForPhone::toolAllowsDrag() const {
  // A scene without a constraint tool puts no limit on dragging.
  const ConstraintController* tool = constraintController.get();
  return !tool || tool->allowsDrag();
}

// ---------------------------------------------------------------- start and frame

void CameraMovementForPhone::onStart() {
  if (!mainCamera) mainCamera = gameObject().getComponent<eng::Camera>();
  if (!mainCamera) mainCamera = GlobalSetting::camera();
  // Must come before pointerWorld, which falls back on lastPointer_ while no finger is down.
  lastPointer_ = Input::mousePosition();
  mousePos = pointerWorld();
  eng::Physics2D::setGravity({0, -9.8f});
  setMagnifierShown(false);
}

bool CameraMovementForPhone::cameraShakeOn() { return SettingsData::read().CameraShake; }

void CameraMovementForPhone::SetScrollSensitivity() {
  if (auto* s = GlobalSetting::settings.get()) scrollSensitivity = s->ZoomSensitivity;
}

void CameraMovementForPhone::onFrame() {
  if (!mainCamera) mainCamera = GlobalSetting::camera();
  if (Input::touchCount() > 0) lastPointer_ = Input::getTouch(0).position;

  // 1. Double tap: the pick that raised the meter past 10 opens the menu on the next frame.
  if (tapRate > 10 && lastGO.get() && lastGO == GOtarget) {
    // lastGO is what the previous gesture let go of, so its match with GOtarget means the same
    // object was picked twice running. Zeroing the meter makes the next menu need a new double
    // tap.
    ContextMenuOpen();
    tapRate = 0;
  } else {
    // Unscaled time lets the meter run down while the game is stopped as well.
    tapRate = input::decayTapRate(tapRate, Time::unscaledDeltaTime());
  }
  // 2.
  snap = snapToggle && snapToggle->isOn();
  // 3. Turning takes effect at the next physics step.
  if (GOtarget && startRotating)
    if (auto* body = rb.get(); body && !body->isStatic()) body->moveRotation(trgAngle);
  // 4.
  unfollowPanel();
  // 5. The magnifier is shown again below while a finger holds something.
  previewShown_ = false;
  // 6.
  int n = Input::touchCount();
  // Three or more fingers enter none of these branches, so flags and held object stay as they are
  // until the count drops.
  if (n == 0) noFingers();
  else if (n == 2) twoFingers();
  else if (n == 1) oneFinger();
  // A pinch moves the world under the first finger: keep its world point current so that lifting
  // one finger of a pinch and moving the other does not jump the camera.
  if (n >= 2) mousePos = screenToWorld(Input::getTouch(0).position);
  // 7.
  if (selectedObjects.empty() && thisSelectContainer) releaseContainer();
  pruneSelection();
  // 8.
  if (!GOtarget) closeShootingSlider();
  // 9.
  clampCamera();
  setMagnifierShown(previewShown_);
}

void CameraMovementForPhone::unfollowPanel() {
  UISmoothSlide* panel = UnfollowMenu.get();
  if (follow) {
    // Testing the panel's target state first sends Open or Close on a change instead of on every
    // frame.
    if (panel && panel->closedTarget()) panel->Open();
    Follow();
  } else if (panel && !panel->closedTarget()) {
    panel->Close();
  }
}

void CameraMovementForPhone::noFingers() {
  if (isDraging && GOtarget) {
    startRotating = false;
    isRotating = false;
    destroyDragJoints();
  }
  // Both finger branches raise this flag, so the reset runs on the first frame without touches and
  // not on the ones after it. It covers two fingers lifted together, where oneFinger sees no ended
  // touch. After a one-finger lift it is a second reset; GOtarget is empty by then, so lastGO
  // still names the object for the double tap.
  if (justStopped) {
    ResetValues();
    justStopped = false;
  }
}

void CameraMovementForPhone::twoFingers() {
  justStopped = true;
  if (!isDraging) {
    Zoom();
    return;
  }
  bool secondOverUI = IsPointerOverUIObject(1);
  if (!secondOverUI && !isRotating) {
    // A turn starts with the second finger off the interface. Once set, canRotate keeps the turn
    // going even if that finger slides onto a button; oneFinger uses wasRotated to end it.
    canRotate = true;
    wasRotated = true;
  }
  // The first finger keeps dragging while the second presses a button.
  if (secondOverUI) MoveObject();
  if (!canRotate) return;
  if (timeRuns()) {
    Rotate();
  } else {
    // While time is stopped, turning one selected object turns the whole selection: the group is
    // formed around the pointer and then takes the object's place as GOtarget.
    if (!thisSelectContainer && !selectedObjects.empty() && isSelected(GOtarget.get())) formContainer(pointerWorld());
    if (thisSelectContainer) GOtarget = thisSelectContainer;
    RotatePaused();
  }
}

void CameraMovementForPhone::oneFinger() {
  const Touch& t = Input::getTouch(0);
  // 1.
  if (t.fingerId != fingerId) {
    // When the first of two fingers lifts, the other becomes touch 0 under a different id. The
    // reset drops the held object, which would otherwise jump across to that finger.
    fingerId = t.fingerId;
    ResetValues();
  }
  // 2.
  justStopped = true;
  // First one-finger frame after a turn: the next second finger has to earn canRotate again.
  if (wasRotated) {
    wasRotated = false;
    canRotate = false;
  }
  // 3. Lifting the second finger stops a weapon.
  if (GameObject* g = GOtarget.get(); g && g->compareTag("Weapon")) {
    // A static weapon is passed over here; its trigger is let go in ResetValues.
    eng::Rigidbody2D* body = g->getComponent<eng::Rigidbody2D>();
    if (!body || !body->isStatic()) {
      if (wasActivated) Mechanic::pullHeldTrigger(*g, false);
      closeShootingSlider();
    }
  }
  // 4.
  isRotating = false;
  // 5.
  if (t.phase == TouchPhase::Began) beganTouch(t);
  if (t.phase == TouchPhase::Stationary && canDrag && !wasDragged) delayedCall(kSelectZoneOpen, pointerWorld());
  if (t.phase == TouchPhase::Moved) {
    if (GOtarget && toolAllowsDrag()) {
      MoveObject();
    } else if (canDrag && !GOtarget) {
      // Measured before the camera moves: a pan keeps the world under the finger, so afterwards
      // the old point is back under it.
      Vec2 before = worldToScreen(mousePos);
      if (!follow && dragToggle && dragToggle->isOn()) {
        Vec2 d = mousePos - screenToWorld(t.position);
        Vec3 p = transform().position();
        transform().setPosition(Vec3{p.x + d.x, p.y + d.y, p.z});
      }
      // Set even when panning is off or the camera is following, so a finger that moved no longer
      // counts as a hold.
      if (before != t.position) wasDragged = true;
    } else if (capturedSelectZone) {
      stretchSelectZone();
    }
  }
  if (GOtarget) PointPreview();
  if (ended(t)) ResetValues();
  // Comes after the reset, which clears isDraging, so a lifting finger schedules no menu.
  if (!wasDragged && isDraging) {
    eng::Collider* c = hitCollider.get();
    // Garment parts get no menu from a hold; the double tap has no such test.
    if (!c || !c->gameObject().getComponent<Wear>()) delayedCall(kContextMenuOpen, pointerWorld());
  }
  // Taken last, after any pan, so the next frame measures its movement from the view as it now
  // stands.
  mousePos = pointerWorld();
}

void CameraMovementForPhone::beganTouch(const Touch& t) {
  Vec2 world = screenToWorld(t.position);
  eng::Collider* found = nullptr;
  pick(world, found);
  if (found && thisSelectContainer) {
    GameObject& obj = found->gameObject();
    if (obj.getComponent<eng::Rigidbody2D>() && isSelected(&obj)) {
      // Re-form the group under the finger.
      GameObject* box = thisSelectContainer.get();
      // Detaching the children with their world places kept lets the box move to the finger
      // without carrying them along. The selection is then hung under it again where it stands.
      for (eng::Transform* ch : input::childrenOf(box->transform())) ch->setParent(nullptr, true);
      box->transform().setPosition(Vec3{world.x, world.y, box->transform().position().z});
      for (auto& r : selectedObjects)
        if (GameObject* s = r.get()) s->transform().root().setParent(&box->transform(), true);
      GOtarget = box;
    }
  }
  mousePos = world;
  // A touch on the interface picks nothing up, and panning and the hold for the rectangle both
  // need canDrag.
  if (IsPointerOverUIObject(0)) {
    canDrag = false;
    return;
  }
  canDrag = true;
  if (found) pickUp(*found);
  GameObject* g = GOtarget.get();
  if (g && toolAllowsDrag())
    if (Properties* props = g->getComponent<Properties>(); props && props->canBeActivated)
      for (auto& p : activationButtons)
          if (auto* panel = p.get()) panel->Open();
}

bool CameraMovementForPhone::IsPointerOverUIObject(int touchIndex) {
  Vec2 pos = Input::touchCount() > touchIndex ? Input::getTouch(touchIndex).position : lastTouchPos;
  lastTouchPos = pos;
  return Input::isScreenPointOverUI(pos);
}

// ---------------------------------------------------------------- hold checks

void CameraMovementForPhone::delayedCall(int op, Vec2 position) {
  // The current gesture_ is copied into the routine, to be compared when the delay is over.
  startRoutine(delayed(op, kHoldDelay, position, gesture_));
}

eng::Routine CameraMovementForPhone::delayed(int op, float delay, Vec2 position, uint32_t gesture) {
  // Real seconds keep holds working while the game's time is stopped.
  co_await eng::waitRealSeconds(delay);
  // A check from a gesture that has ended has nothing left to open.
  if (gesture != gesture_ || !toolAllowsDrag()) co_return;
  Vec2 now = pointerWorld();
  // A following camera shifts the world under a still finger, so a small drift passes: 0.006 does,
  // 0.02 does not. Otherwise the two points must be exactly equal.
  bool still = follow ? Vec2::distance(now, position) <= kFollowDrift : now == position;
  if (!still) co_return;
  if (op == kSelectZoneOpen) SelectZoneOpen();
  else ContextMenuOpen();
}

void CameraMovementForPhone::ContextMenuOpen() {
  if (wasDragged) return;
  Vec2 world = pointerWorld();
  // A ray of zero length tests just the point under the pointer.
  eng::RaycastHit2D h = eng::Physics2D::raycast(scene(), world, Vec2{}, 0);
  hitCollider = h.collider;
  hitPoint = h.point;
  GameObject* target = GOtarget.get();
  GameObject* canvas = mainCanvas.get();
  GameObject* tmpl = menu.get();
  if (target && canvas && tmpl) {
    GameObject* m = scene().instantiate(*tmpl, canvas);
    m->transform().setLocalScale({1, 1, 1});
    Vec2 s = Input::touchCount() > 0 ? Input::getTouch(0).position : pointerScreen();
    m->transform().setPosition(Vec3{s.x, s.y, m->transform().position().z});
    if (ContextMenu* cm = m->getComponent<ContextMenu>()) {
      // trg is what is held, possibly the group container, while origin is the object right under
      // the finger. With no hit, origin is not set.
      cm->trg = target;
      if (eng::Collider* c = h.collider) cm->origin = &c->gameObject();
    }
  }
  // Marks the gesture as used, even if no menu could be made: checks still waiting return at the
  // top, so a hold on an object opens one menu at most.
  wasDragged = true;
}

// ---------------------------------------------------------------- reset

void CameraMovementForPhone::ResetValues() {
  ++gesture_;
  for (GameObject* g : scene().findAllWithTag("Ghost")) scene().destroy(g);
  if (thisSelectContainer) releaseContainer();
  GameObject* g = GOtarget.get();
  if (g && g->getComponent<eng::Rigidbody2D>()) {
    // Updated when something with a body was held, so a tap on empty space in between leaves it
    // unchanged.
    lastGO = g;
    // Nothing here freezes a held body's rotation (turning goes through moveRotation), so it turns
    // freely again as soon as the turn stops.
    if (g->compareTag("Weapon") && wasActivated) {
      Mechanic::pullHeldTrigger(*g, false);
      if (auto* s = shootingSlider.get()) s->Close();
    }
    destroyDragJoints();
  }
  if (GameObject* z = capturedSelectZone.get()) scene().destroy(z);
  capturedSelectZone.reset();
  for (auto& p : activationButtons)
    if (auto* panel = p.get()) panel->Close();
  // Cleared after the weapon block above, which reads it to decide whether a trigger must be
  // released.
  wasActivated = false;
  GOtarget.reset();
  trgJoint.reset();
  // justStopped is left out because oneFinger also resets in mid-gesture; noFingers clears it.
  canDrag = canRotate = wasRotated = startRotating = isRotating = isDraging = wasDragged = false;
}

// ---------------------------------------------------------------- camera

void CameraMovementForPhone::Zoom() {
  if (!canZoom) return;
  eng::Camera* cam = mainCamera.get();
  if (!cam || Input::touchCount() < 2) return;
  const Touch& a = Input::getTouch(0);
  const Touch& b = Input::getTouch(1);
  // Subtracting the deltas gives the spread one frame earlier. Fingers now at x 100 and 300 that
  // moved by -10 and +10 were at 110 and 290, so d0 is 180 and d1 is 200.
  float d0 = Vec2::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
  float d1 = Vec2::distance(a.position, b.position);
  cam->orthographicSize = input::pinchZoom(cam->orthographicSize, d0, d1, scrollSensitivity, minZoom, maxZoom);
  Vec3 p = cam->transform().position();
  // The camera's depth is derived from the new size, so it has to be set after the zoom.
  cam->transform().setPosition(Vec3{p.x, p.y, input::zoomDepth(cam->orthographicSize, minZoom, maxZoom)});
}

void CameraMovementForPhone::Follow() {
  GameObject* g = followGO.get();
  if (!g) {
    // The followed object is gone; unfollowPanel closes its panel on the next frame.
    follow = false;
    return;
  }
  // The share of the remaining way covered this frame: about 0.83 at 60 frames per second, and 1
  // at 50 or fewer, where the clamp prevents overshooting.
  float f = eng::mathf::clamp01(Time::deltaTime() * 50.f);
  Vec3 p = transform().position();
  Vec2 to = g->transform().position2();
  transform().setPosition(Vec3{p.x + (to.x - p.x) * f, p.y + (to.y - p.y) * f, p.z + (-10.f - p.z) * f});
}

void CameraMovementForPhone::Unfollow() { follow = false; }

void CameraMovementForPhone::ActivateTarget() {
  if (GameObject* g = GOtarget.get()) g->sendMessage("Active");
}

void CameraMovementForPhone::clampCamera() {
  // Size 5 stands in while there is no camera to ask.
  float size = mainCamera ? mainCamera->orthographicSize : 5.f;
  Vec3 p = transform().position();
  Vec2 c = input::clampCamera(p.xy(), size, maxPos);
  if (c != p.xy()) transform().setPosition(Vec3{c.x, c.y, p.z});
}

void CameraMovementForPhone::onStep() {
  shakeIntensity = std::clamp(shakeIntensity, 0.f, 3.f);
  bool allowed = cameraShakeOn();
  Vec3 p = transform().position();
  if (shakeIntensity > 0 && allowed) {
    // Taking the last offset back first keeps repeated shakes from walking the camera away from
    // its place.
    if (shakePos != Vec2{}) p = Vec3{p.x - shakePos.x, p.y - shakePos.y, p.z};
    float a = eng::Random::range(-180.f, 180.f);
    if (a >= 180.f) a = -180.f;  // the range is half-open
    // The offset is capped at 0.3 while the intensity may reach 3. From 3, losing 0.01 a step, the
    // shake stays at full strength for about 270 steps and fades over the last 30.
    shakePos = Vec2{std::cos(a), std::sin(a)} * std::min(shakeIntensity, 0.3f);
    transform().setPosition(Vec3{p.x + shakePos.x, p.y + shakePos.y, p.z});
    shakeIntensity -= 0.01f;
  } else {
    // When the shake ends or the setting is switched off, the last offset is removed once. Zeroing
    // the intensity keeps an old shake from resuming when the setting comes back on.
    if (shakePos != Vec2{}) transform().setPosition(Vec3{p.x - shakePos.x, p.y - shakePos.y, p.z});
    shakePos = {};
    shakeIntensity = 0;
  }
}

// ---------------------------------------------------------------- magnifier

void CameraMovementForPhone::setMagnifierShown(bool shown) {
  // Comparing with the present state avoids switching the object and camera on frames where
  // nothing changes.
  if (auto* r = pointPreview.get())
    if (r->gameObject().activeSelf() != shown) r->gameObject().setActive(shown);
  if (auto* c = pointCamera.get())
    if (c->enabled() != shown) c->setEnabled(shown);
}

void CameraMovementForPhone::PointPreview() {
  if (!previewToggle || !previewToggle->isOn() || Input::touchCount() == 0) return;
  const Touch& t = Input::getTouch(0);
  // Set before the exits below, so the magnifier shows even if its frame cannot be placed this
  // time.
  previewShown_ = true;
  if (auto* c = pointCamera.get()) {
    Vec2 w = screenToWorld(t.position);
    Vec3 p = c->transform().position();
    c->transform().setPosition(Vec3{w.x, w.y, p.z});
  }
  eng::RectTransform* preview = pointPreview.get();
  if (!preview || transform().childCount() == 0) return;
  eng::GameObject& frameObj = transform().child(0)->gameObject();
  eng::RectTransform& frame = eng::rectOf(frameObj);
  Vec2 local;
  if (!frame.screenPointToLocal(t.position, local)) return;
  // The frame is the screen canvas, so the screen measures frameSize in its units.
  Vec2 frameSize = frame.size();
  preview->setAnchoredPosition(input::magnifierPosition(local, frameSize, frameSize, preview->size()));
  // The magnifier camera draws into the frame.
  if (auto* c = pointCamera.get()) {
    // Read after the preview has moved, so the camera draws at the new place. The viewport is a
    // share of the screen: a 192 by 108 frame at 960, 540 on a 1920 by 1080 screen gives 0.5, 0.5,
    // 0.1, 0.1.
    eng::Rect r = preview->screenRect();
    float W = float(eng::Screen::width()), H = float(eng::Screen::height());
    if (W > 0 && H > 0) c->viewport = eng::Rect{r.x / W, r.y / H, r.w / W, r.h / H};
  }
}
