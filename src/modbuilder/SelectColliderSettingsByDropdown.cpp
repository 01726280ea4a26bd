/*
 * Runs one row of the collider list: the shape dropdown, the number fields, the outline on the
 * stage and the polygon point buttons. onFrame drives it by polling: it notices a new dropdown
 * value, passes the lock on to the outline, refreshes the fields from the collider, and finishes
 * adding a point when the finger lifts. The row finds its collider by its place on the selected
 * object, so a change of type or a removal must also bring the other rows into line through the
 * shared CollidersInObject list.
 */
#include "modbuilder/SelectColliderSettingsByDropdown.h"

#include <cmath>
#include <cstdlib>

#include "modbuilder/ColliderEdit.h"
#include "modbuilder/ColliderPreviewResizer.h"
#include "modbuilder/CollidersInObject.h"
#include "modbuilder/ModMenuGlobalSettings.h"
#include "platform/core/Scene.h"
#include "platform/gui/Graphic.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

using namespace eng;
using namespace modbuilder;

void SelectColliderSettingsByDropdown::visit(FieldVisitor& v) {
  Super::visit(v);
  v("dropdown", dropdown);
  v("dropdownMaterial", dropdownMaterial);
  v("coll", coll);
  v("collidersInObject", collidersInObject);
  v("index", index);
  v("lockToggle", lockToggle);
  v("thisColliderSelectBox", thisColliderSelectBox);
  v("polygonRow", polygonRow);
  v("lastDropdownValue", lastDropdownValue);
  v("addingPoint", addingPoint);
}

void SelectColliderSettingsByDropdown::describe(TypeInfo& t) {
  t.message("ChangeColliderType", &SelectColliderSettingsByDropdown::ChangeColliderType);
  t.message("RemoveCollider", &SelectColliderSettingsByDropdown::RemoveCollider);
  t.message("AddPoint", &SelectColliderSettingsByDropdown::AddPoint);
  t.message("RemovePoint", &SelectColliderSettingsByDropdown::RemovePoint);
  t.message("SetFromFields", &SelectColliderSettingsByDropdown::SetFromFields);
}

void SelectColliderSettingsByDropdown::onStart() {
  makeOutline();
  GetData();
}

// Also serves to replace an outline: the old one goes first, even if there is no collider to draw
// a new one for.
void SelectColliderSettingsByDropdown::makeOutline() {
  if (ColliderPreviewResizer* old = thisColliderSelectBox.get()) scene().destroy(&old->gameObject());
  Collider* c = coll.get();
  if (!c) return;
  GameObject* canvas = ModMenuGlobalSettings::worldCanvas.get();
  GameObject* o = scene().create("ColliderOutline" + std::to_string(index), canvas);
  auto* line = o->addComponent<LineRenderer>();
  line->setWidth(0.025f);
  line->sortingOrder = 40;
  auto* box = o->addComponent<ColliderPreviewResizer>();
  box->coll = c;
  box->outline = line;
  box->color = ModMenuGlobalSettings::colliderColor(index);
  thisColliderSelectBox = box;
}

void SelectColliderSettingsByDropdown::onFrame() {
  Dropdown* d = dropdown.get();
  if (d && d->value() != lastDropdownValue) {
    // Remembered before the change is made, so one choice converts the collider once and not again
    // on every frame.
    lastDropdownValue = d->value();
    d->refreshShownValue();
    ChangeColliderType();
  }
  if (ColliderPreviewResizer* box = thisColliderSelectBox.get()) {
    if (Toggle* t = lockToggle.get()) box->locked = t->isOn();
  }
  Collider* c = coll.get();
  if (GameObject* p = polygonRow.get()) p->setActive(c && shapeOf(*c) == kPolygon);
  // Fields not being typed into follow the collider (handles move it).
  bool typing = false;
  for (auto& f : fields)
    if (InputField* x = f.get(); x && x->isFocused()) typing = true;
  // Refreshing while a field has focus would overwrite a half-typed number.
  if (!typing) GetData();
  if (addingPoint && Input::touchCount() == 1) {
    const Touch& t = Input::getTouch(0);
    Camera* cam = ModMenuGlobalSettings::mainCamera.get();
    // The point is placed when the finger lifts, and a touch over the interface doesn't count, so
    // letting go of the button that started this adds nothing.
    if (cam && t.phase == TouchPhase::Ended && !Input::isScreenPointOverUI(t.position)) {
      addPointAt(cam->screenToWorld(t.position));
      addingPoint = false;
      if (GameObject* hint = ModMenuGlobalSettings::polygonAddPanel.get()) hint->setActive(false);
    }
  }
}

void SelectColliderSettingsByDropdown::ChangeColliderType() {
  GameObject* obj = ModMenuGlobalSettings::selectedObject.get();
  Dropdown* d = dropdown.get();
  if (!obj || !d) return;
  Collider* made = changeColliderType(*obj, index, d->value());
  // Nothing was replaced, so the row keeps its collider and outline.
  if (!made) return;
  coll = made;
  if (CollidersInObject* list = collidersInObject.get())
    if (index < int(list->colliders.size())) list->colliders[size_t(index)] = made;
  // The copies after this place are new colliders: their rows follow them.
  if (CollidersInObject* list = collidersInObject.get()) {
    std::vector<Collider*> now = collidersOf(*obj);
    for (auto& r : list->rows)
      if (auto* row = r.get(); row && row->index < int(now.size())) {
        row->coll = now[size_t(row->index)];
        list->colliders[size_t(row->index)] = now[size_t(row->index)];
        // The other rows keep their outlines and only have them pointed at the new colliders; this
        // row's outline is made afresh below.
        if (auto* box = row->thisColliderSelectBox.get()) box->coll = now[size_t(row->index)];
      }
  }
  makeOutline();
  GetData();
}

// The dropdown's position is used directly as the index into physicMaterials, so both must list
// the materials in the same order.
void SelectColliderSettingsByDropdown::SetMaterial() {
  Collider* c = coll.get();
  Dropdown* d = dropdownMaterial.get();
  const auto& list = ModMenuGlobalSettings::physicMaterials;
  if (!c || !d || d->value() < 0 || d->value() >= int(list.size())) return;
  c->setSharedMaterial(list[size_t(d->value())]);
}

// The outline lies under the world canvas, not under this row, so it would stay on the stage if it
// weren't destroyed here. The hint is hidden only if this row was still waiting for a point.
void SelectColliderSettingsByDropdown::onDestroy() {
  if (ColliderPreviewResizer* box = thisColliderSelectBox.get()) scene().destroy(&box->gameObject());
  if (addingPoint)
    if (GameObject* hint = ModMenuGlobalSettings::polygonAddPanel.get()) hint->setActive(false);
}

void SelectColliderSettingsByDropdown::RemoveRowOnly() {
  if (ColliderPreviewResizer* box = thisColliderSelectBox.get()) scene().destroy(&box->gameObject());
  scene().destroy(&gameObject());
}

void SelectColliderSettingsByDropdown::RemoveCollider() {
  GameObject* obj = ModMenuGlobalSettings::selectedObject.get();
  if (obj) removeCollider(*obj, index);
  // The rows after this one move up a place: the list is made again.
  if (CollidersInObject* list = collidersInObject.get()) {
    list->rebuild();
    return;
  }
  // Without a list there is nothing to renumber, so just this row and its outline go.
  RemoveRowOnly();
}

namespace {
// Three significant digits: 0.12345 is shown as "0.123".
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", double(v));
  return buf;
}
bool parse(const std::string& s, float& out) {
  if (s.empty()) {
    out = 0;  // an empty field is 0
    return true;
  }
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  // The whole text must be a finite number: "1.5x" stops at the x and is refused, as are "inf" and
  // "nan". On refusal out keeps its old value.
  if (!end || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}
}  // namespace

void SelectColliderSettingsByDropdown::GetData() {
  Collider* c = coll.get();
  if (!c || fields.size() < 4) return;
  int shape = shapeOf(*c);
  EditRect r = rectOf(*c);
  // Offsets are shown as stored; sizes are divided from canvas units back to world units.
  float vals[4] = {c->offset().x, c->offset().y, r.size.x / kCanvasUnitsPerWorld, r.size.y / kCanvasUnitsPerWorld};
  if (shape == kCircle) vals[2] = static_cast<CircleCollider2D*>(c)->radius();
  if (shape == kPolygon) vals[2] = float(static_cast<PolygonCollider2D*>(c)->points().size());
  for (int k = 0; k < 4; ++k)
    if (InputField* f = fields[size_t(k)].get()) {
      // A circle has no fourth number, and a polygon shows only its offset.
      bool shown = !(k == 3 && (shape == kCircle || shape == kPolygon)) && !(k == 2 && shape == kPolygon);
      f->gameObject().setActive(shown);
      // Its caption beside it: a circle's third number is its radius.
      if (Transform* parent = f->gameObject().transform().parent())
        if (Transform* cap = parent->find(f->gameObject().name + "Label")) {
          cap->gameObject().setActive(shown);
          if (k == 2)
            if (auto* t = cap->gameObject().getComponent<Text>()) t->text = shape == kCircle ? "R" : "W";
        }
      // Written only when the shown text would differ, since this runs on nearly every frame.
      if (shown && f->text() != number(vals[k])) f->setTextWithoutNotify(number(vals[k]));
    }
}

// All the numbers are read before any is applied, so one bad field can't leave the collider half
// changed. Hidden fields are skipped and count as 0.
void SelectColliderSettingsByDropdown::SetFromFields() {
  Collider* c = coll.get();
  if (!c || fields.size() < 4) return;
  float v[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    InputField* f = fields[size_t(k)].get();
    if (f && f->gameObject().activeSelf() && !parse(f->text(), v[k])) return;  // not a number: nothing changes
  }
  int shape = shapeOf(*c);
  // Typing moves a polygon but doesn't resize it.
  if (shape == kPolygon) {
    c->setOffset({v[0], v[1]});
    return;
  }
  applyRect(*c, typedRect(shape, v[0], v[1], v[2], v[3]));
}

// Only starts the wait and shows the hint; onFrame places the point on a later touch.
void SelectColliderSettingsByDropdown::AddPoint() {
  Collider* c = coll.get();
  if (!c || shapeOf(*c) != kPolygon) return;
  addingPoint = true;
  if (GameObject* hint = ModMenuGlobalSettings::polygonAddPanel.get()) hint->setActive(true);
}

void SelectColliderSettingsByDropdown::addPointAt(Vec2 world) {
  auto* poly = dynamic_cast<PolygonCollider2D*>(coll.get());
  if (!poly) return;
  // The marker goes to the point of the outline closest to the finger.
  Vec2 at = poly->closestPoint(world);
  // Points are kept relative to the collider's offset, so it is taken off after the change to
  // local space: local (1.5, 0) with an offset of (0.5, 0) is stored as (1, 0).
  Vec2 local = poly->gameObject().transform().inverseTransformPoint(at) - poly->offset();
  std::vector<Vec2> pts = poly->points();
  insertPoint(pts, local);
  poly->setPoints(pts);
}

void SelectColliderSettingsByDropdown::RemovePoint() {
  auto* poly = dynamic_cast<PolygonCollider2D*>(coll.get());
  if (!poly) return;
  std::vector<Vec2> pts = poly->points();
  // The last point in the list is the one to go; if removePoint refuses, the collider is left
  // untouched.
  if (removePoint(pts, int(pts.size()) - 1)) poly->setPoints(pts);
}

REGISTER_COMPONENT(SelectColliderSettingsByDropdown)
