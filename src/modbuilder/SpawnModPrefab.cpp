/*
 * Starts an edit from a template and ends it again, with the preview's child count as the lock
 * between the two: SpawnPrefab refuses while a child is there, and DestroyObject removes the
 * children. The item being edited is shared with the rest of the builder through
 * ModMenuGlobalSettings. prepareHuman and holdStill are static because opening a saved mod uses
 * them on its own clone.
 */
#include "modbuilder/SpawnModPrefab.h"

#include "modbuilder/CameraMovementForModMenu.h"
#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/OpenBuilderPrefab.h"
#include "platform/core/Scene.h"
#include "platform/gui/RectTransform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

using namespace eng;

void SpawnModPrefab::visit(FieldVisitor& v) {
  Super::visit(v);
  v("prefab", prefab);
  v("mode", mode);
}

void SpawnModPrefab::describe(TypeInfo& t) { t.message("SpawnPrefab", &SpawnModPrefab::SpawnPrefab); }

void SpawnModPrefab::holdStill(GameObject& obj) {
  for (Rigidbody2D* rb : obj.getComponentsInChildren<Rigidbody2D>(true)) rb->setBodyType(BodyType::Static);
}

namespace {

void tint(GameObject& o, float alpha) {
  if (auto* sr = o.getComponent<SpriteRenderer>()) sr->color = Color{1, 1, 1, alpha};
}

GameObject* childAt(GameObject* o, int i) {
  if (!o || o->transform().childCount() <= i) return nullptr;
  return &o->transform().child(i)->gameObject();
}

// The human's on-screen controls, where its template has them: the one five first children
// down and its next sibling, and the second and third child of the first grandchild.
void placeControls(GameObject& human) {
  // Skips a missing object or one without a RectTransform, so a template with only some of the
  // controls still gets those placed.
  auto put = [](GameObject* o, Vec2 p) {
    if (!o) return;
    if (auto* r = o->getComponent<RectTransform>()) r->setAnchoredPosition(p);
  };
  GameObject* deep = &human;
  // Walks human, first child, its first child and so on, five levels down, and ends with null as
  // soon as a level has no child.
  for (int i = 0; i < 5 && deep; ++i) deep = childAt(deep, 0);
  put(deep, {0.15f, -0.38f});
  // The partner control is looked up through the parent, by sibling index plus one, and gets the
  // mirrored x. If deep is the last sibling, childAt gives null and nothing is moved.
  if (deep && deep->transform().parent()) {
    Transform& parent = *deep->transform().parent();
    put(childAt(&parent.gameObject(), deep->transform().siblingIndex() + 1), {-0.15f, -0.38f});
  }
  GameObject* grand = childAt(childAt(&human, 0), 0);
  put(childAt(grand, 1), {-0.3f, -0.08f});
  put(childAt(grand, 2), {0.3f, -0.08f});
}

}  // namespace

void SpawnModPrefab::prepareHuman(GameObject& human) {
  placeControls(human);
  // The whole human is faded first and the first limb restored below; in the other order that limb
  // would end at 0.3 as well.
  for (SpriteRenderer* sr : human.getComponentsInChildren<SpriteRenderer>(true)) sr->color = Color{1, 1, 1, 0.3f};
  if (Camera* cam = ModMenuGlobalSettings::mainCamera.get())
    if (auto* move = cam->gameObject().getComponent<CameraMovementForModMenu>()) move->selectedObjectRoot = &human;
  ModMenuGlobalSettings::selectedObjectRoot = &human;
  // A human without children leaves selectedObject as the caller set it, so callers assign the
  // root before calling this.
  if (GameObject* first = childAt(&human, 0)) {
    ModMenuGlobalSettings::selectedObject = first;
    tint(*first, 1);
  }
}

bool SpawnModPrefab::SpawnPrefab() {
  GameObject* preview = ModMenuGlobalSettings::preview.get();
  GameObject* t = prefab.get();
  if (!preview || !t || preview->transform().childCount() > 0) return false;
  Vec2 at{0, 0};
  // The middle of the viewport in world coordinates; without a camera the clone goes to the world
  // origin.
  if (Camera* cam = ModMenuGlobalSettings::mainCamera.get()) at = cam->viewportToWorld({0.5f, 0.5f});
  GameObject* obj = scene().instantiate(*t, Vec3{at, 0}, 0, preview);
  obj->name = t->name;
  obj->transform().setPosition(Vec3{at, 0});
  obj->setActive(true);
  ModMenuGlobalSettings::selectedObject = obj;
  ModMenuGlobalSettings::fileName = "Untitled";
  ModMenuGlobalSettings::fileType = "Misc";
  ModMenuGlobalSettings::category = "Other";
  // Nothing moves while it is edited.
  holdStill(*obj);
  // The mode and the human's selection are settled before beginEdit, which runs last, as it does
  // when a saved mod is opened.
  ModMenuGlobalSettings::objectMode = mode;
  if (mode == 1) prepareHuman(*obj);
  ModMenuGlobalSettings::beginEdit();
  return true;
}

void DestroyModObject::describe(TypeInfo& t) { t.message("DestroyObject", &DestroyModObject::DestroyObject); }

void DestroyModObject::DestroyObject() {
  if (GameObject* preview = ModMenuGlobalSettings::preview.get())
    for (int i = preview->transform().childCount() - 1; i >= 0; --i)
      scene().destroy(&preview->transform().child(i)->gameObject());
  // Puts the camera's first child back at its local origin, undoing any offset left from the edit.
  if (Camera* cam = ModMenuGlobalSettings::mainCamera.get())
    if (cam->transform().childCount() > 0) cam->transform().child(0)->setLocalPosition({0, 0, 0});
  ModMenuGlobalSettings::canDragCamera = false;
  // Both references are dropped before the tabs close, and the chooser comes back last. Each step
  // checks its own object, so a missing builder does not keep the chooser hidden.
  ModMenuGlobalSettings::selectedObject = nullptr;
  ModMenuGlobalSettings::selectedObjectRoot = nullptr;
  if (GameObject* b = ModMenuGlobalSettings::builder.get())
    if (auto* holder = b->getComponent<OpenBuilderPrefab>()) holder->CloseAllTabs();
  if (GameObject* chooser = ModMenuGlobalSettings::selectPrefab.get()) chooser->setActive(true);
}

REGISTER_COMPONENT(SpawnModPrefab)
REGISTER_COMPONENT(DestroyModObject)
