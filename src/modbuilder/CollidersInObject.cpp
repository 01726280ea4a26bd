/*
 * Keeps the rows of the collider tab in step with the object being edited. Each frame the
 * selection in ModMenuGlobalSettings is compared with the last one handled, and a change clears
 * the rows, reads the colliders again and builds a row for each. A new collider takes a shorter
 * path: it is appended to the list and gets its own row while the others stay. The row builder
 * works by index into the collider list, so that list has to be filled before a row is made. The
 * controls of a row hold references to its settings component and pass clicks and edits on to it.
 */
#include "modbuilder/CollidersInObject.h"

#include <algorithm>

#include "modbuilder/ColliderEdit.h"
#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/SelectColliderSettingsByDropdown.h"
#include "platform/core/Scene.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "spawn/SpawnUi.h"

using namespace eng;
using namespace spawn::ui;

void CollidersInObject::visit(FieldVisitor& v) {
  Super::visit(v);
  v("colliders", colliders);
  v("rowsParent", rowsParent);
  v("selectedObject", selectedObject);
  v("lastSelectedObject", lastSelectedObject);
}

void CollidersInObject::describe(TypeInfo& t) { t.message("AddCollider", &CollidersInObject::AddCollider); }

void CollidersInObject::onStart() {
  selectedObject = ModMenuGlobalSettings::selectedObject;
  // Cleared so that the first frame with an object selected counts as a change and builds the
  // rows. With nothing selected both references are null, and no rebuild runs.
  lastSelectedObject = nullptr;
}

void CollidersInObject::onFrame() {
  selectedObject = ModMenuGlobalSettings::selectedObject;
  // Only a change of object is noticed here. A collider added to or taken from the same object
  // does not trigger a rebuild, which is why AddCollider() makes its own row.
  if (!(selectedObject == lastSelectedObject)) {
    rebuild();
    lastSelectedObject = selectedObject;
  }
}

void CollidersInObject::GetColliders() {
  colliders.clear();
  if (GameObject* o = ModMenuGlobalSettings::selectedObject.get())
    for (Collider* c : modbuilder::collidersOf(*o)) colliders.emplace_back(c);
}

// The old rows go first, then the list is read anew, because AddSettingsButton() takes its
// collider from that list. Rows that are already gone are skipped. With no object selected the
// list ends up empty and no row is made.
void CollidersInObject::rebuild() {
  for (auto& r : rows)
    if (SelectColliderSettingsByDropdown* row = r.get()) row->RemoveRowOnly();
  rows.clear();
  GetColliders();
  for (int i = 0; i < int(colliders.size()); ++i) AddSettingsButton(i);
}

void CollidersInObject::AddCollider() {
  GameObject* o = ModMenuGlobalSettings::selectedObject.get();
  if (!o) return;
  Collider* c = modbuilder::addCollider(*o, modbuilder::kBox);
  // The first material is also entry 0 of the row's material dropdown. With an empty list the
  // collider keeps the material it was created with.
  if (!ModMenuGlobalSettings::physicMaterials.empty()) c->setSharedMaterial(ModMenuGlobalSettings::physicMaterials[0]);
  colliders.emplace_back(c);
  AddSettingsButton(int(colliders.size()) - 1);
}

namespace {

// The caption text is handed to the dropdown before refreshShownValue(), which needs it to show
// the current option.
Dropdown& dropdownIn(Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                     const std::vector<std::string>& options) {
  GameObject& o = makeRect(s, parent, name, {0, 1}, {0, 1}, pos, size);
  panel(o, kTile, 8);
  GameObject& cap = makeRect(s, o, "Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  stretch(cap, 6);
  Text& t = label(cap, "", 18, kText, TextAnchor::MiddleLeft);
  auto* d = o.addComponent<Dropdown>();
  d->options = options;
  d->captionText = &t;
  d->itemHeight = 32;
  d->refreshShownValue();
  return *d;
}

InputField& fieldIn(Scene& s, GameObject& parent, const std::string& name, const std::string& caption, Vec2 pos) {
  GameObject& cap = makeRect(s, parent, name + "Label", {0, 1}, {0, 1}, pos, {22, 34});
  label(cap, caption, 17, kTextDim);
  GameObject& o = makeRect(s, parent, name, {0, 1}, {0, 1}, pos + Vec2{22, 0}, {72, 34});
  auto* f = o.addComponent<InputField>();
  f->fontSize = 17;
  f->characterValidation = CharacterValidation::Decimal;
  f->characterLimit = 9;
  return *f;
}

}  // namespace

// Returns null and builds nothing when there is no parent for the rows, the index is outside the
// list or the collider no longer exists.
SelectColliderSettingsByDropdown* CollidersInObject::AddSettingsButton(int i) {
  GameObject* parent = rowsParent.get();
  if (!parent || i < 0 || i >= int(colliders.size())) return nullptr;
  Collider* c = colliders[size_t(i)].get();
  if (!c) return nullptr;
  Scene& s = scene();
  Color colour = ModMenuGlobalSettings::colliderColor(i);
  constexpr float kRowH = 132;
  // Rows are stacked by index at a pitch of 140 (132 high plus a gap of 8), so row 2 starts 280
  // below the top.
  GameObject& row = makeRect(s, *parent, "ColliderRow" + std::to_string(i), {0, 1}, {0, 1},
                             {0, -float(i) * (kRowH + 8)}, {430, kRowH});
  panel(row, Color{colour.r * 0.35f, colour.g * 0.35f, colour.b * 0.35f, 0.95f}, 10);
  GameObject& stripe = makeRect(s, row, "Frame", {0, 0.5f}, {0, 0.5f}, {0, 0}, {8, kRowH});
  panel(stripe, colour, 4).raycastTarget = false;
  auto* sel = row.addComponent<SelectColliderSettingsByDropdown>();
  std::vector<std::string> shapes;
  for (int k = 0; k < modbuilder::kShapeCount; ++k) shapes.push_back(modbuilder::shapeName(k));
  sel->dropdown = &dropdownIn(s, row, "Shape", {16, -8}, {130, 36}, shapes);
  std::vector<std::string> materials = ModMenuGlobalSettings::physicMaterials;
  // Keeps the dropdown from being empty when there are no materials to offer.
  if (materials.empty()) materials.push_back("(none)");
  sel->dropdownMaterial = &dropdownIn(s, row, "Material", {154, -8}, {170, 36}, materials);
  auto& remove = textButton(s, row, "Remove", "Remove", {1, 1}, {1, 1}, {-8, -8}, {92, 36}, kDanger, 17);
  // The listener holds a reference and checks it on each click, so a click that arrives after the
  // row's component is gone does nothing. The other listeners of the row work the same way.
  remove.onClick.addListener([r = Ref<SelectColliderSettingsByDropdown>(sel)] {
    if (auto* x = r.get()) x->RemoveCollider();
  });
  const char* names[] = {"X", "Y", "W", "H"};
  for (int k = 0; k < 4; ++k) {
    // The four fields start at 16, 116, 216 and 316. A label of 22 and an input of 72 use 94 of
    // each 100.
    InputField& f = fieldIn(s, row, std::string("Field") + names[k], names[k], {16 + k * 100.f, -52});
    f.onEndEdit.addListener([r = Ref<SelectColliderSettingsByDropdown>(sel)](const std::string&) {
      if (auto* x = r.get()) x->SetFromFields();
    });
    sel->fields.emplace_back(&f);
  }
  GameObject& poly = makeRect(s, row, "PolygonPoints", {0, 1}, {0, 1}, {16, -92}, {400, 34});
  auto& add = textButton(s, poly, "AddPoint", "Add point", {0, 0.5f}, {0, 0.5f}, {0, 0}, {120, 32}, kAccentDim, 16);
  add.onClick.addListener([r = Ref<SelectColliderSettingsByDropdown>(sel)] {
    if (auto* x = r.get()) x->AddPoint();
  });
  auto& rem = textButton(s, poly, "RemovePoint", "Remove point", {0, 0.5f}, {0, 0.5f}, {128, 0}, {140, 32}, kTile, 16);
  rem.onClick.addListener([r = Ref<SelectColliderSettingsByDropdown>(sel)] {
    if (auto* x = r.get()) x->RemovePoint();
  });
  sel->polygonRow = &poly;
  GameObject& lock = makeRect(s, row, "Lock", {1, 1}, {1, 1}, {-8, -92}, {96, 32});
  auto& lockBtn = textButton(s, lock, "LockButton", "Lock", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 32}, kTile, 16);
  auto* toggle = lock.addComponent<Toggle>();
  toggle->setIsOnWithoutNotify(false);  // the handles show until the player locks them
  sel->lockToggle = toggle;
  lockBtn.onClick.addListener([t = Ref<Toggle>(toggle)] {
    if (auto* x = t.get()) x->setIsOn(!x->isOn());
  });
  sel->coll = c;
  sel->collidersInObject = this;
  sel->index = i;
  // The material dropdown at the collider's material, the shape dropdown at its shape.
  const auto& list = ModMenuGlobalSettings::physicMaterials;
  // A material missing from the list, or a shape reported as negative, leaves its dropdown at the
  // value it already had. Both are set without notifying, so that showing the present state does
  // not count as a choice by the player.
  auto it = std::find(list.begin(), list.end(), c->materialName());
  if (it != list.end()) sel->dropdownMaterial->setValueWithoutNotify(int(it - list.begin()));
  int shape = modbuilder::shapeOf(*c);
  if (shape >= 0) sel->dropdown->setValueWithoutNotify(shape);
  // Read after the shape has been set, so it starts out equal to what the dropdown shows.
  sel->lastDropdownValue = sel->dropdown->value();
  sel->dropdownMaterial->onValueChanged.addListener([r = Ref<SelectColliderSettingsByDropdown>(sel)](int) {
    if (auto* x = r.get()) x->SetMaterial();
  });
  rows.emplace_back(sel);
  // The parent grows with the whole list, not with i: three colliders give 3 x 140 = 420. During a
  // rebuild each row therefore sets the same final height.
  if (auto* rt = parent->getComponent<RectTransform>())
    rt->setSizeDelta({rt->sizeDelta().x, float(colliders.size()) * (kRowH + 8)});
  return sel;
}

REGISTER_COMPONENT(CollidersInObject)
