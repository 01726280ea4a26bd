#include "modbuilder/SpawnModPrefab.h"

#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/OpenBuilderPrefab.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

using namespace eng;

void SpawnModPrefab::visit(FieldVisitor& v) {
  Super::visit(v);
  v("prefab", prefab);
  v("mode", mode);
}

void SpawnModPrefab::describe(TypeInfo& t) { t.message("SpawnPrefab", &SpawnModPrefab::SpawnPrefab); }

bool SpawnModPrefab::SpawnPrefab() {
  GameObject* preview = ModMenuGlobalSettings::preview.get();
  GameObject* t = prefab.get();
  if (!preview || !t || preview->transform().childCount() > 0) return false;
  Vec2 at{0, 0};
  if (Camera* cam = ModMenuGlobalSettings::mainCamera.get()) at = cam->viewportToWorld({0.5f, 0.5f});
  GameObject* obj = scene().instantiate(*t, Vec3{at, 0}, 0, preview);
  obj->name = t->name;
  obj->transform().setPosition(Vec3{at, 0});
  ModMenuGlobalSettings::selectedObject = obj;
  ModMenuGlobalSettings::fileName = "Untitled";
  ModMenuGlobalSettings::fileType = "Misc";
  ModMenuGlobalSettings::category = "Other";
  // Nothing moves while it is edited.
  for (Rigidbody2D* rb : obj->getComponentsInChildren<Rigidbody2D>(true)) rb->setBodyType(BodyType::Static);
  ModMenuGlobalSettings::objectMode = mode;
  if (GameObject* chooser = ModMenuGlobalSettings::selectPrefab.get()) chooser->setActive(false);
  if (GameObject* b = ModMenuGlobalSettings::builder.get())
    if (auto* holder = b->getComponent<OpenBuilderPrefab>()) holder->selectedObject = obj;
  ModMenuGlobalSettings::canDragCamera = true;
  return true;
}

void DestroyModObject::describe(TypeInfo& t) { t.message("DestroyObject", &DestroyModObject::DestroyObject); }

void DestroyModObject::DestroyObject() {
  if (GameObject* preview = ModMenuGlobalSettings::preview.get())
    for (int i = preview->transform().childCount() - 1; i >= 0; --i)
      scene().destroy(&preview->transform().child(i)->gameObject());
  if (Camera* cam = ModMenuGlobalSettings::mainCamera.get())
    if (cam->transform().childCount() > 0) cam->transform().child(0)->setLocalPosition({0, 0, 0});
  ModMenuGlobalSettings::canDragCamera = false;
  ModMenuGlobalSettings::selectedObject = nullptr;
  if (GameObject* b = ModMenuGlobalSettings::builder.get())
    if (auto* holder = b->getComponent<OpenBuilderPrefab>()) holder->CloseAllTabs();
  if (GameObject* chooser = ModMenuGlobalSettings::selectPrefab.get()) chooser->setActive(true);
}

REGISTER_COMPONENT(SpawnModPrefab)
REGISTER_COMPONENT(DestroyModObject)
