/*
 * Fills the tab bar by cloning one template per entry in types, and gives each clone its position
 * as the page index. A click on a tab then hides all the menu's pages, shows the one at that index
 * and recolours the tabs. The order of types must therefore match the order of the menu's
 * children.
 */
#include "spawn/ButtonsType.h"

#include "platform/core/Scene.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"
#include "spawn/SpawnUi.h"

REGISTER_COMPONENT(ButtonsType)
REGISTER_COMPONENT(ChangeSpawnIndex)

void ButtonsType::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("types", types);
  v("buttonPreset", buttonPreset);
  v("spawnContainer", spawnContainer);
  v("slideIn", slideIn);
}

void ButtonsType::onCreate() {
  eng::GameObject* preset = buttonPreset.get();
  if (!preset) return;
  for (size_t i = 0; i < types.size(); ++i) {
    eng::GameObject* b = scene().instantiate(*preset, &gameObject());
    b->name = types[i].name;
    b->transform().setLocalScale({1, 1, 1});
    if (!b->children().empty() && types[i].icon)
      if (auto* img = b->children()[0]->getComponent<eng::UiImage>()) img->sprite = types[i].icon->name;
    if (auto* t = b->getComponentInChildren<eng::Text>(true)) t->text = types[i].name;
    if (auto* c = b->getComponent<ChangeSpawnIndex>()) {
      c->index = int(i);
      c->spawnContainer = spawnContainer;
    }
  }
  if (slideIn) startRoutine(shift());
}

eng::Routine ButtonsType::shift() {
  co_await eng::waitRealSeconds(0.01f);
  auto& rt = eng::rectOf(gameObject());
  // The width is read after the wait and added once: a bar 300 wide at x = -300 ends at 0.
  rt.setAnchoredPosition(rt.anchoredPosition() + eng::Vec2{rt.size().x, 0});
}

void ChangeSpawnIndex::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("index", index);
  v("spawnContainer", spawnContainer);
}

void ChangeSpawnIndex::ChangeIndex() {
  eng::GameObject* menu = spawnContainer.get();
  if (!menu) return;
  // Pages being destroyed are left out, so index counts only the remaining ones. An index out of
  // range leaves all pages hidden.
  std::vector<eng::GameObject*> pages;
  for (auto& c : menu->children())
    if (!c->isDestroying()) pages.push_back(c.get());
  for (auto* p : pages) p->setActive(false);
  if (index >= 0 && size_t(index) < pages.size()) pages[size_t(index)]->setActive(true);
  // The bar shows which tab is open.
  if (eng::GameObject* bar = gameObject().parent())
    for (auto& b : bar->children())
      if (auto* c = b->getComponent<ChangeSpawnIndex>())
        if (auto* img = b->getComponent<eng::UiImage>()) img->color = c->index == index ? spawn::ui::kTileOn : spawn::ui::kTile;
}
