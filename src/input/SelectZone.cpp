// The selection rectangle, the selection's tint and the group container that moves a selection as
// one while time is stopped.
#include "input/CameraMovementForPhone.h"
#include "input/InputMath.h"
#include "world/RigidBodyData.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/SpriteRenderer.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

bool CameraMovementForPhone::isSelected(const GameObject* obj) const {
  if (!obj) return false;
  for (auto& r : selectedObjects)
    if (r.get() == obj) return true;
  return false;
}

// Drops references whose object is gone or is already being destroyed.
void CameraMovementForPhone::pruneSelection() {
  std::erase_if(selectedObjects, [](const eng::Ref<GameObject>& r) { return !r.get() || r->isDestroying(); });
}

void CameraMovementForPhone::SelectZoneOpen() {
  // Clearing canDrag below makes a repeated call return here, so a second rectangle is not opened
  // over the first.
  if (!canDrag || wasDragged) return;
  pruneSelection();
  canDrag = false;
  GameObject* canvas = mainCanvas.get();
  GameObject* tmpl = selectZone.get();
  if (!canvas || !tmpl) return;
  GameObject* zone = scene().instantiate(*tmpl, canvas);
  // First child: drawn beneath the rest of the interface.
  zone->transform().setAsFirstSibling();
  zone->transform().setLocalScale({3, 3, 1});
  Vec2 s = pointerScreen();
  zone->transform().setPosition(Vec3{s.x, s.y, zone->transform().position().z});
  eng::rectOf(*zone).setSize({0, 0});
  capturedSelectZone = zone;
  // This screen point stays the fixed corner for every later stretch and for the hit test.
  capturedSelectZonePos = s;
}

// Does nothing until SelectZoneOpen has placed a rectangle. Each call also rebuilds the selection,
// so objects drop out again when the rectangle shrinks.
void CameraMovementForPhone::stretchSelectZone() {
  GameObject* zone = capturedSelectZone.get();
  if (!zone) return;
  eng::RectTransform& r = eng::rectOf(*zone);
  Vec2 p = pointerScreen();
  Vec2 canvasSize = mainCanvas ? eng::rectOf(*mainCanvas).size() : Vec2{float(eng::Screen::width()), float(eng::Screen::height())};
  Vec2 screen{float(eng::Screen::width()), float(eng::Screen::height())};
  // Changing the pivot keeps the start corner where the rectangle was placed.
  r.pivot = input::selectPivot(capturedSelectZonePos, p);
  // Pointer positions are in screen pixels, while the size belongs to a canvas child scaled by 3,
  // so both sizes and the scale are passed in.
  r.setSize(input::selectSize(capturedSelectZonePos, p, screen, canvasSize, zone->transform().localScale().x));
  zone->transform().setPosition(Vec3{capturedSelectZonePos.x, capturedSelectZonePos.y, zone->transform().position().z});
  GetObjectsInSelectZone();
}

void CameraMovementForPhone::tint(GameObject& obj, eng::Color c) const {
  auto* sr = obj.getComponent<eng::SpriteRenderer>();
  // Fully transparent sprites are hidden parts; they stay as they are.
  if (sr && sr->color.a != 0) sr->color = c;
}

// Sets plain white, as no earlier colour is stored. It must run before the list is cleared, or
// dropped objects would keep the tint.
void CameraMovementForPhone::CleanSelected() {
  for (auto& r : selectedObjects)
    if (GameObject* g = r.get()) tint(*g, eng::Color::white());
}

void CameraMovementForPhone::PaintSelected() {
  for (auto& r : selectedObjects)
    if (GameObject* g = r.get()) tint(*g, kSelectedTint);
}

void CameraMovementForPhone::GetObjectsInSelectZone() {
  CleanSelected();
  selectedObjects.clear();
  Vec2 p = pointerScreen();
  std::vector<GameObject*> all;
  for (auto& root : scene().roots()) root->walk([&all](GameObject& o) { all.push_back(&o); });
  for (GameObject* o : all) {
    if (o->compareTag("EasterEgg") || o->compareTag("Bound")) continue;
    Vec3 pos = o->transform().position();
    // An object at z -10 or lower is passed over; one at -9.9 can be selected.
    if (!(pos.z > -10)) continue;
    auto* body = o->getComponent<eng::Rigidbody2D>();
    // A kinematic body, or none at all, still counts as movable when the object carries
    // RigidBodyData.
    bool movable = (body && !body->isKinematic()) || o->getComponent<RigidBodyData>();
    if (!movable) continue;
    // Only the object's position is tested, so a large sprite that merely overlaps the rectangle
    // is not picked.
    if (!input::isInRange(capturedSelectZonePos, p, worldToScreen(pos.xy()))) continue;
    selectedObjects.emplace_back(o);
    tint(*o, kSelectedTint);
  }
}

void CameraMovementForPhone::formContainer(Vec2 at) {
  GameObject* tmpl = selectedContainer.get();
  GameObject* box = tmpl ? scene().instantiate(*tmpl, Vec3{0, 0, 0}, 0) : scene().create("SelectedContainer(Clone)");
  // The box is placed before anything is attached; moving it afterwards would carry the selection
  // along.
  box->transform().setPosition(Vec3{at.x, at.y, 0});
  for (auto& r : selectedObjects) {
    GameObject* s = r.get();
    if (!s) continue;
    eng::Transform& root = s->transform().root();
    // Whole hierarchies are moved by their root. If two selected parts share a root, the second
    // finds the box as its root already, and the check stops the box from becoming its own parent.
    if (&root != &box->transform()) root.setParent(&box->transform(), true);
  }
  thisSelectContainer = box;
  // With the box as the target, moving that one object moves the whole selection.
  GOtarget = box;
}

void CameraMovementForPhone::releaseContainer() {
  GameObject* box = thisSelectContainer.get();
  thisSelectContainer.reset();
  if (!box) return;
  // Children are detached before the box is destroyed, since they would otherwise go with it. They
  // become scene roots again, as they were before formContainer.
  for (eng::Transform* ch : input::childrenOf(box->transform())) ch->setParent(nullptr, true);
  scene().destroy(box);
}
