/*
 * Fills the static fields that the builder's other components read, and prepares an edit from
 * them. onCreate() has to run before anything relies on the shared references, since until then
 * they are empty. beginEdit() then passes the selected object to the tab holder, while
 * ResetFileData() clears only the file settings and resetShared() clears the whole shared state.
 */
#include "modbuilder/ModMenuGlobalSettings.h"

#include <cmath>

#include "modbuilder/OpenBuilderPrefab.h"
#include "modbuilder/Steps.h"
#include "mods/ModFiles.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "ui/ShowDebugText.h"

using namespace eng;

void ModMenuGlobalSettings::visit(FieldVisitor& v) {
  Super::visit(v);
  v("physicMaterialsPublic", physicMaterialsPublic);
  v("polygonAddPanelPublic", polygonAddPanelPublic);
  v("builderPublic", builderPublic);
  v("worldCanvasPublic", worldCanvasPublic);
  v("mainCanvasPublic", mainCanvasPublic);
  v("previewPublic", previewPublic);
  v("selectPrefabPublic", selectPrefabPublic);
  v("selectPrefabLoadedPublic", selectPrefabLoadedPublic);
  v("showDebugTextPublic", showDebugTextPublic);
  v("mainCameraPublic", mainCameraPublic);
  v("stepsPublic", stepsPublic);
  v("defaultIconSpritePublic", defaultIconSpritePublic);
}

// An empty folder path skips both the creation and the move. The copies below run in either case
// and overwrite whatever an earlier scene left in the static fields.
void ModMenuGlobalSettings::onCreate() {
  // Mods saved by older versions lived in "/mod/". A file that cannot move stays there, and the
  // builder starts all the same.
  if (std::filesystem::path folder = mods::modsFolder(); !folder.empty()) {
    if (Status made = createFolders(folder); !made) Log::error("Cannot make the mods folder: " + made.message());
    if (int moved = mods::moveOldModFolder(); moved > 0) Log::info("Moved " + std::to_string(moved) + " mods into /Mods/");
  }
  physicMaterials = physicMaterialsPublic;
  polygonAddPanel = polygonAddPanelPublic;
  builder = builderPublic;
  worldCanvas = worldCanvasPublic;
  mainCanvas = mainCanvasPublic;
  preview = previewPublic;
  selectPrefab = selectPrefabPublic;
  selectPrefabLoaded = selectPrefabLoadedPublic;
  showDebugText = showDebugTextPublic;
  mainCamera = mainCameraPublic;
  steps = stepsPublic;
  defaultIconSprite = defaultIconSpritePublic;
  // Without a camera the previous defaultCameraSize stays, which is 5 if nothing has set it.
  if (Camera* c = mainCamera.get()) defaultCameraSize = c->orthographicSize;
  colliderColors.clear();
}

void ModMenuGlobalSettings::ResetFileData() {
  // The handlers run first, so whatever they write to the five settings below is overwritten by
  // the defaults. The selected object and objectMode are left alone.
  for (auto& f : onResetValues)
    if (f) f();
  fileName = "Untitled";
  iconSprite = nullptr;
  fileType = "Misc";
  category = "Other";
  customCategory.clear();
}

// A negative position gets white and adds no entry. Otherwise the list is filled up to i, so
// asking for 3 when one colour exists adds three, and a position keeps its colour until the list
// is cleared.
Color ModMenuGlobalSettings::colliderColor(int i) {
  if (i < 0) return Color::white();
  while (int(colliderColors.size()) <= i) colliderColors.push_back(hsv(Random::range(0.f, 1.f), 0.7f, 1));
  return colliderColors[size_t(i)];
}

Color ModMenuGlobalSettings::hsv(float h, float s, float v) {
  // Only the fraction of the hue counts, so 1.25 equals 0.25. For h 0.5, s 0.7, v 1 this gives 3,
  // hence sector 3, f 0, p 0.3 and q 1, and the colour is (0.3, 1, 1).
  h = (h - std::floor(h)) * 6;
  // The remainder matters when a tiny negative hue rounds up to exactly 6, which then counts as
  // sector 0.
  int sector = int(h) % 6;
  float f = h - std::floor(h);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

void ModMenuGlobalSettings::resetShared() {
  physicMaterials.clear();
  polygonAddPanel = builder = worldCanvas = mainCanvas = preview = nullptr;
  selectPrefab = selectPrefabLoaded = nullptr;
  selectedObject = selectedObjectRoot = nullptr;
  showDebugText = nullptr;
  mainCamera = nullptr;
  steps = nullptr;
  defaultIconSprite.clear();
  canDragCamera = false;
  colliderColors.clear();
  defaultCameraSize = 5;
  fileName = "Untitled";
  fileType = "Misc";
  category = "Other";
  customCategory.clear();
  iconSprite = nullptr;
  objectMode = 0;
  onResetValues.clear();
}

// The caller sets selectedObject and objectMode first, because the tab holder and the step bar are
// set up from them here.
void ModMenuGlobalSettings::beginEdit() {
  if (GameObject* c = selectPrefab.get()) c->setActive(false);
  if (GameObject* c = selectPrefabLoaded.get()) c->setActive(false);
  if (GameObject* b = builder.get()) {
    // It is the builder's parent that is switched on; the builder's own active flag is not
    // touched.
    if (Transform* p = b->transform().parent()) p->gameObject().setActive(true);
    if (auto* holder = b->getComponent<OpenBuilderPrefab>()) holder->selectedObject = selectedObject;
  }
  canDragCamera = true;
  if (Steps* s = steps.get()) s->SetSteps();
}

REGISTER_COMPONENT(ModMenuGlobalSettings)
