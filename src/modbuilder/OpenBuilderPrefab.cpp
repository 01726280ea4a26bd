/*
 * Keeps at most one builder tab open: ChangeTab closes the present one before making the next,
 * while onFrame follows the globally selected object and clears openIndex once the tab has been
 * destroyed from elsewhere.
 */
#include "modbuilder/OpenBuilderPrefab.h"

#include "modbuilder/ModMenuGlobalSettings.h"
#include "platform/core/Scene.h"

using namespace eng;

void OpenBuilderPrefab::visit(FieldVisitor& v) {
  Super::visit(v);
  v("selectedObject", selectedObject);
  v("thisTab", thisTab);
  v("openIndex", openIndex);
}

void OpenBuilderPrefab::describe(TypeInfo& t) {
  t.message("ChangeTab", &OpenBuilderPrefab::ChangeTab);
  t.message("CloseAllTabs", &OpenBuilderPrefab::CloseAllTabs);
}

void OpenBuilderPrefab::onFrame() {
  // The tab works on the object being edited (a limb picked on a human changes it).
  if (GameObject* s = ModMenuGlobalSettings::selectedObject.get()) selectedObject = s;
  if (openIndex >= 0 && !thisTab) openIndex = -1;  // a limb pick closed it
}

void OpenBuilderPrefab::ChangeTab(int index) {
  CloseAllTabs();
  GameObject* edited = selectedObject.get();
  // The old tab is already closed by now, so a bad index, a missing maker or no edited object
  // leaves no tab open.
  if (!edited || index < 0 || index >= int(tabs.size()) || !tabs[size_t(index)].make) return;
  thisTab = tabs[size_t(index)].make(scene(), gameObject(), *edited);
  openIndex = thisTab ? index : -1;
}

void OpenBuilderPrefab::CloseAllTabs() {
  if (GameObject* t = thisTab.get()) scene().destroy(t);
  thisTab = nullptr;
  openIndex = -1;
}

REGISTER_COMPONENT(OpenBuilderPrefab)
