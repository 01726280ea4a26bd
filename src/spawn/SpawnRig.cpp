/*
 * Builds the spawn menu out of code instead of a stored scene. The make functions assemble one
 * part each under the templates' holder, adoptOnce registers them by name, and menuPresets gathers
 * them and links the ones that refer to each other. buildSpawnRig then loads the catalogue and
 * creates the holder, panel, menu, tab bar, handle, hints, transition and map loader in that
 * order. Components that need data when they wake are added to inactive objects, filled, and only
 * then activated. Presses are wired as target object plus method name, so renaming a called method
 * means changing its string here too.
 */
#include "spawn/SpawnRig.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Layout.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Selectable.h"
#include "platform/render/Camera.h"
#include "spawn/ButtonsType.h"
#include "spawn/GhostRenderer.h"
#include "spawn/MainMenu.h"
#include "spawn/ChangeScene.h"
#include "spawn/MapLoader.h"
#include "spawn/SpawnButtonsList.h"
#include "spawn/SpawnContainerScaler.h"
#include "spawn/ContainerAutoPosition.h"
#include "spawn/SpawnMenuSorting.h"
#include "spawn/SpawnUi.h"
#include "spawn/Spawner.h"
#include "spawn/Tutorial.h"
#include "ui/UISmoothSlide.h"
#include "world/GlobalSetting.h"

using eng::GameObject;
using eng::Vec2;
using namespace spawn::ui;

namespace spawn {
namespace {

// Size of one grid cell, shared by buttons and fillers; rows take the height. The parts inside
// makeButton are placed with fixed numbers that assume the height of 112, so check them when
// changing it.
constexpr float kCellW = 102, kCellH = 112;

// Looks the template up by its registered name first, so make runs only when nothing is registered
// yet and later calls get the same object. The factory's working name, such as "Category", is
// replaced by the registered one, such as "UI_SpawnCategory".
GameObject* adoptOnce(eng::Scene& scene, const std::string& name, GameObject* (*make)(eng::Scene&)) {
  if (GameObject* t = eng::Templates::find(name)) return t;
  GameObject* o = make(scene);
  o->name = name;
  eng::Templates::adopt(*o, name);
  return o;
}

// The heading's height is fixed at 34, while its width is left to the layout group around it. The
// text is empty here, and it ignores the pointer so that a heading does not catch touches.
GameObject* makeCategory(eng::Scene& s) {
  GameObject* o = templateRoot(s, "Category");
  eng::rectOf(*o).setSizeDelta({300, 34});
  layoutSize(*o, -1, 34);
  auto* t = o->addComponent<eng::Text>();
  t->fontSize = 19;
  t->alignment = eng::TextAnchor::LowerLeft;
  t->color = kAccent;
  t->raycastTarget = false;
  return o;
}

GameObject* makeRow(eng::Scene& s) {
  GameObject* o = templateRoot(s, "Row");
  eng::rectOf(*o).setSizeDelta({320, kCellH});
  layoutSize(*o, -1, kCellH);
  auto* h = o->addComponent<eng::HorizontalLayoutGroup>();
  h->spacing = 8;
  h->childControlWidth = h->childControlHeight = true;
  h->childForceExpandWidth = false;
  h->childForceExpandHeight = true;
  return o;
}

// Height flows from the inside out: the fitter on Content sizes it to its rows, and the page's own
// layout group and fitter then size the page to Content. With the pivot on the top edge, a growing
// page extends downwards.
GameObject* makePage(eng::Scene& s) {
  GameObject* page = templateRoot(s, "Page");
  auto& rt = eng::rectOf(*page);
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.setSizeDelta({0, 100});
  rt.setAnchoredPosition({0, 0});
  auto* scroll = page->addComponent<eng::ScrollRect>();
  scroll->horizontal = false;
  // The page is its own scroll content, so scrolling moves the page object itself. It has no mask;
  // clipping comes from the RectMask that buildSpawnRig puts on the menu object.
  scroll->content = &rt;
  auto* v = page->addComponent<eng::VerticalLayoutGroup>();
  v->childControlWidth = v->childControlHeight = true;
  v->childForceExpandWidth = true;
  v->childForceExpandHeight = false;
  page->addComponent<eng::ContentSizeFitter>()->verticalFit = eng::FitMode::PreferredSize;

  GameObject* content = s.create("Content", page);
  auto& crt = eng::rectOf(*content);
  crt.anchorMin = crt.anchorMax = {0.5f, 1};
  crt.setSizeDelta({320, 100});
  auto* cv = content->addComponent<eng::VerticalLayoutGroup>();
  cv->padding = {8, 8, 4, 12};
  cv->spacing = 6;
  cv->childControlWidth = cv->childControlHeight = true;
  cv->childForceExpandWidth = true;
  cv->childForceExpandHeight = false;
  content->addComponent<eng::ContentSizeFitter>()->verticalFit = eng::FitMode::PreferredSize;
  content->addComponent<ContainerAutoPosition>();
  return page;
}

// An invisible cell of exactly a button's size, so that it takes the same room in a row as a real
// button.
GameObject* makeFiller(eng::Scene& s) {
  GameObject* o = templateRoot(s, "Empty");
  eng::rectOf(*o).setSizeDelta({kCellW, kCellH});
  layoutSize(*o, kCellW, kCellH);
  return o;
}

// Starts with no height and leaves its width to the layout group. menuPresets hands it to the
// page's SpawnContainerScaler as its empty object.
GameObject* makePageFiller(eng::Scene& s) {
  GameObject* o = templateRoot(s, "PageFiller");
  eng::rectOf(*o).setSizeDelta({100, 0});
  layoutSize(*o, -1, 0);
  return o;
}

// The tree is SpawnButton, with Part and Delete below it, and Label and Icon below Part. The
// Spawner sits on Icon, and menuPresets finds it by the path "Part/Icon", so those two names must
// stay in step with that lookup.
GameObject* makeButton(eng::Scene& s) {
  GameObject* b = templateRoot(s, "SpawnButton");
  eng::rectOf(*b).setSizeDelta({kCellW, kCellH});
  layoutSize(*b, kCellW, kCellH);
  auto* bg = b->addComponent<eng::UiImage>();
  bg->color = kTile;
  bg->cornerRadius = 12;
  bg->raycastTarget = false;
  auto* sel = b->addComponent<eng::Selectable>();
  sel->targetGraphic = bg;
  sel->highlightedColor = {1.15f, 1.15f, 1.15f, 1};
  sel->pressedColor = {1.5f, 1.2f, 0.9f, 1};

  // The preview part catches every touch on the button (a clear graphic over all of it).
  GameObject* part = s.create("Part", b);
  stretch(*part);
  auto* hit = part->addComponent<eng::UiImage>();
  hit->color = {1, 1, 1, 0};
  part->addComponent<GhostRenderer>();

  GameObject* label = s.create("Label", part);
  auto& lrt = eng::rectOf(*label);
  lrt.anchorMin = {0, 0};
  lrt.anchorMax = {1, 0};
  lrt.pivot = {0.5f, 0};
  // The width is relative to the stretched anchors: 102 - 6 = 96, which leaves 3 on each side.
  lrt.setSizeDelta({-6, 34});
  lrt.setAnchoredPosition({0, 3});
  auto* t = label->addComponent<eng::Text>();
  t->fontSize = 15;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->color = kText;
  t->raycastTarget = false;

  GameObject* icon = s.create("Icon", part);
  // The icon covers 6 to 74 from the top. The label's top edge is at 112 - 3 - 34 = 75, so the two
  // just miss each other.
  place(*icon, {0.5f, 1}, {0.5f, 1}, {0, -6}, {68, 68});
  auto* img = icon->addComponent<eng::UiImage>();
  img->preserveAspect = true;
  img->raycastTarget = false;
  icon->addComponent<Spawner>();

  GameObject* del = s.create("Delete", b);
  place(*del, {1, 1}, {1, 1}, {-3, -3}, {30, 30});
  auto* dimg = del->addComponent<eng::UiImage>();
  dimg->sprite = "trash";
  dimg->color = {1, 0.55f, 0.5f, 1};
  auto* db = del->addComponent<eng::Button>();
  db->targetGraphic = dimg;
  // The press goes to the Spawner on Icon, not to the Delete object that is pressed.
  db->onClick.persistent.push_back(eng::PersistentCall{icon, "DeleteSaveConfirmation", {}});
  // Hidden in the template, so a new button shows no trash icon until something activates this
  // object.
  del->setActive(false);
  return b;
}

GameObject* makeTabButton(eng::Scene& s) {
  GameObject* b = templateRoot(s, "TabButton");
  eng::rectOf(*b).setSizeDelta({56, 56});
  layoutSize(*b, 56, 56);
  auto* bg = b->addComponent<eng::UiImage>();
  bg->color = kTile;
  bg->cornerRadius = 12;
  auto* btn = b->addComponent<eng::Button>();
  btn->targetGraphic = bg;
  b->addComponent<ChangeSpawnIndex>();
  btn->onClick.persistent.push_back(eng::PersistentCall{b, "ChangeIndex", {}});
  GameObject* icon = s.create("Icon", b);
  // An inset of 7 gives a 42 wide icon in a 56 wide tab. Because it is stretched, it follows when
  // buildSpawnRig shrinks the tab.
  stretch(*icon, 7);
  auto* img = icon->addComponent<eng::UiImage>();
  img->preserveAspect = true;
  img->raycastTarget = false;
  return b;
}

GameObject* makeConfirmation(eng::Scene& s) {
  GameObject* w = templateRoot(s, "DeleteConfirmation");
  place(*w, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {440, 190});
  panel(*w, kPanel);
  GameObject* text = s.create("Text", w);
  place(*text, {0.5f, 1}, {0.5f, 1}, {0, -22}, {400, 70});
  auto* t = text->addComponent<eng::Text>();
  t->fontSize = 24;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->color = kText;
  t->raycastTarget = false;
  // Both buttons are anchored to the bottom centre and grow away from it: the right edge of Yes is
  // 8 left of the middle and the left edge of No is 8 right of it. Together they take 180 + 16 +
  // 180 = 376 of the 440 width.
  textButton(s, *w, "Yes", "Delete", {0.5f, 0}, {1, 0}, {-8, 20}, {180, 60}, kDanger);
  textButton(s, *w, "No", "Cancel", {0.5f, 0}, {0, 0}, {8, 20}, {180, 60}, kTile);
  return w;
}

}  // namespace

MenuPresets& menuPresets(eng::Scene& scene) {
  // One shared record that outlives the call. Its pointers are looked up again each time, so every
  // caller holding the reference sees the latest values.
  static MenuPresets p{};
  p.category = adoptOnce(scene, "UI_SpawnCategory", makeCategory);
  p.row = adoptOnce(scene, "UI_SpawnRow", makeRow);
  p.page = adoptOnce(scene, "UI_SpawnPage", makePage);
  p.button = adoptOnce(scene, "UI_SpawnButton", makeButton);
  p.filler = adoptOnce(scene, "UI_SpawnEmpty", makeFiller);
  p.pageFiller = adoptOnce(scene, "UI_SpawnPageFiller", makePageFiller);
  p.tabButton = adoptOnce(scene, "UI_SpawnTab", makeTabButton);
  p.confirmation = adoptOnce(scene, "UI_DeleteConfirmation", makeConfirmation);
  // Added only if the page has none yet, since the page may be a template from an earlier call.
  // The page filler must already be set at this point.
  if (auto* sc = p.page->getComponent<SpawnContainerScaler>(); !sc) p.page->addComponent<SpawnContainerScaler>()->empty = p.pageFiller;
  // Gives the button template's Spawner the confirmation window. If the path or the component is
  // not found, the link is skipped silently.
  if (eng::Transform* icon = p.button->transform().find("Part/Icon"))
    if (auto* sp = icon->gameObject().getComponent<Spawner>()) sp->openConfirmation = p.confirmation;
  return p;
}

GameObject& hintTemplate(eng::Scene& scene, const std::string& name, const std::string& text) {
  // An existing template is returned as it is, so the text counts only on the first call for a
  // name.
  if (GameObject* t = eng::Templates::find(name)) return *t;
  GameObject* h = templateRoot(scene, name);
  place(*h, {0.5f, 1}, {0.5f, 1}, {130, -96}, {560, 132});
  panel(*h, {0.11f, 0.12f, 0.15f, 0.97f});
  auto* tut = h->addComponent<Tutorial>();
  tut->lerpTime = 0.25f;
  GameObject* bulb = scene.create("Badge", h);
  place(*bulb, {0, 0.5f}, {0, 0.5f}, {16, 0}, {44, 44});
  auto* bi = bulb->addComponent<eng::UiImage>();
  bi->color = kAccent;
  // Half of the 44 side, which makes the badge a circle.
  bi->cornerRadius = 22;
  bi->raycastTarget = false;
  GameObject* bang = scene.create("Mark", bulb);
  stretch(*bang);
  auto* bt = bang->addComponent<eng::Text>();
  bt->text = "!";
  bt->fontSize = 30;
  bt->alignment = eng::TextAnchor::MiddleCenter;
  bt->color = {0.1f, 0.08f, 0.05f, 1};
  bt->raycastTarget = false;
  GameObject* label = scene.create("Text", h);
  // The badge ends at 16 + 44 = 60, so the text begins 14 to the right of it.
  place(*label, {0, 0.5f}, {0, 0.5f}, {74, 8}, {460, 96});
  auto* t = label->addComponent<eng::Text>();
  t->text = text;
  t->fontSize = 20;
  t->alignment = eng::TextAnchor::MiddleLeft;
  t->color = kText;
  t->raycastTarget = false;
  auto& close = textButton(scene, *h, "CloseHint", "Got it", {1, 0}, {1, 0}, {-12, 10}, {120, 44}, kAccentDim);
  close.onClick.persistent.push_back(eng::PersistentCall{h, "Close", {}});
  eng::Templates::adopt(*h, name);
  return *h;
}

GameObject& buildMapLoader(eng::Scene& scene) {
  GameObject* o = scene.create("MapLoader");
  // Kept inactive until the map pairs and the chosen map are set, so the loader does not wake
  // without them.
  o->setActive(false);
  auto* loader = o->addComponent<MapLoader>();
  loader->KeyValuePairs = MapLoader::pairsFromTemplates();
  loader->dropDownDebugMap = debugMap::Default;
  o->setActive(true);
  return *o;
}

}  // namespace spawn

SpawnMenuSorting& buildSpawnRig(eng::Scene& scene, GameObject& canvas) {
  spawn::MenuPresets& p = spawn::menuPresets(scene);
  CatalogueData data = spawn::loadCatalogueFile();

  // The catalogue holder: made inactive so its catalogue is in place when it wakes.
  GameObject* holder = scene.create(SpawnButtonsList::kHolderName);
  holder->setActive(false);
  // Passed without a move because data.tabs is read once more for the tab count in the final log
  // line.
  holder->addComponent<SpawnButtonsList>()->spawnButtonListPublic = data.tabs;
  holder->setActive(true);

  // The panel rests off the left edge and slides in; its handle stays on screen.
  constexpr float kW = 424, kTop = 8, kBottom = 206;
  GameObject& panelObj = makeRect(scene, canvas, "SpawnPanel", {0, 1}, {0, 1}, {-kW + 4, -kTop}, {kW, 720 - kTop - kBottom});
  auto& prt = eng::rectOf(panelObj);
  // Stretches the panel over the canvas height. Changing the anchors changes what size and
  // position mean, so both are set again: the height becomes the canvas height minus 214, which is
  // 506 on a canvas 720 high.
  prt.anchorMin = {0, 0};
  prt.anchorMax = {0, 1};
  prt.setSizeDelta({kW, -(kTop + kBottom)});
  // At rest, the panel's right edge is at -420 + 424 = 4, and the handle, 6 further right, starts
  // at 10.
  prt.setAnchoredPosition({-kW + 4, -kTop});
  panel(panelObj, kPanel);
  auto* slide = panelObj.addComponent<UISmoothSlide>();
  slide->targetPos = {kW + 4, 0};
  slide->customLerpSpeed = true;
  slide->lerpTime = 0.3f;

  GameObject& title = makeRect(scene, panelObj, "Title", {0, 1}, {0, 1}, {14, -6}, {220, 40});
  label(title, "Items", 26, kText, eng::TextAnchor::MiddleLeft);
  GameObject& hint = makeRect(scene, panelObj, "DragHint", {0, 1}, {0, 1}, {112, -8}, {200, 38});
  label(hint, "drag one into the world", 15, kTextDim, eng::TextAnchor::MiddleLeft);

  // Pages: right of the tab strip, below the title.
  GameObject& menuObj = makeRect(scene, panelObj, "SpawnMenu", {0, 1}, {0, 1}, {76, -52}, {338, 400});
  auto& mrt = eng::rectOf(menuObj);
  mrt.anchorMin = {0, 0};
  mrt.anchorMax = {0, 1};
  // 60 less than the panel: 52 above for the title and 8 below.
  mrt.setSizeDelta({338, -60});
  mrt.setAnchoredPosition({76, -52});
  auto* back = menuObj.addComponent<eng::UiImage>();
  back->color = {0, 0, 0, 0.22f};
  back->cornerRadius = 10;
  menuObj.addComponent<eng::RectMask>();
  // The menu component must not wake before its five presets are assigned.
  menuObj.setActive(false);
  auto* menu = menuObj.addComponent<SpawnMenuSorting>();
  menu->categoryPreset = p.category;
  menu->horizontalContainerPreset = p.row;
  menu->verticalContainerPreset = p.page;
  menu->buttonPreset = p.button;
  menu->spawnEmpty = p.filler;
  menuObj.setActive(true);
  // Set without a check, unlike the hints below, so the menu built last replaces an earlier one.
  GlobalSetting::spawnMenu = menu;

  // The tab strip: one icon per tab, sized so every tab fits.
  GameObject& bar = makeRect(scene, panelObj, "TabBar", {0, 1}, {0, 1}, {8 - 60, -52}, {60, 400});
  auto& brt = eng::rectOf(bar);
  brt.anchorMin = {0, 0};
  brt.anchorMax = {0, 1};
  brt.setSizeDelta({60, -60});
  brt.setAnchoredPosition({8 - 60, -52});
  auto* vl = bar.addComponent<eng::VerticalLayoutGroup>();
  vl->spacing = 6;
  vl->childForceExpandHeight = false;
  vl->childForceExpandWidth = false;
  vl->childAlignment = eng::TextAnchor::UpperCenter;
  // Same pattern as the menu: types, preset and container have to be in place before ButtonsType
  // wakes. The container is the menu object, which therefore has to exist first.
  bar.setActive(false);
  auto* tabs = bar.addComponent<ButtonsType>();
  tabs->types = data.typeButtons;
  tabs->buttonPreset = p.tabButton;
  tabs->spawnContainer = &menuObj;
  bar.setActive(true);
  // Every tab fits the strip: the buttons shrink when there are many.
  int n = int(bar.children().size());
  // 506 - 60 = 446, worked out for a canvas 720 high. Nothing in this function adds children to
  // the bar itself, so they have to be counted after the bar is activated.
  float room = (720 - kTop - kBottom) - 60;
  // Seven tabs would allow (446 - 36) / 7 = 58.6 each and stay at 56; eight get (446 - 42) / 8 =
  // 50.5. The check on n avoids dividing by zero when the catalogue is empty.
  float side = n > 0 ? std::min(56.f, (room - vl->spacing * float(n - 1)) / float(n)) : 56.f;
  for (auto& b : bar.children()) {
    layoutSize(*b, side, side);
    eng::rectOf(*b).setSizeDelta({side, side});
  }
  // Does what a press on the first tab does, so the menu starts with a tab chosen. With no tabs,
  // nothing happens.
  if (auto first = bar.getComponentInChildren<ChangeSpawnIndex>()) first->ChangeIndex();

  // Mirror, top-right of the panel.
  auto& flip = textButton(scene, panelObj, "MirrorButton", "Flip", {1, 1}, {1, 1}, {-10, -8}, {84, 38}, kTile);
  flip.onClick.persistent.push_back(eng::PersistentCall{&menuObj, "Revert", {}});

  // The handle outside the panel's right edge opens and closes it.
  GameObject& handle = makeRect(scene, panelObj, "SpawnMenuHandle", {1, 1}, {0, 1}, {6, -2}, {64, 64});
  auto* himg = handle.addComponent<eng::UiImage>();
  himg->color = kAccent;
  himg->cornerRadius = 14;
  auto* hb = handle.addComponent<eng::Button>();
  hb->targetGraphic = himg;
  hb->onClick.persistent.push_back(eng::PersistentCall{&panelObj, "Toggle", {}});
  GameObject& hlabel = makeRect(scene, handle, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {64, 64});
  label(hlabel, ">", 40, {0.12f, 0.1f, 0.08f, 1});
  // Needs the Text that label has just added to the same object; the component rewrites it as the
  // panel's target changes.
  hlabel.addComponent<SlideHandleLabel>()->slide = slide;
  slide->Open();

  // Hints, unless the scene brought its own.
  auto setHint = [&](eng::Ref<GameObject>& slot, const char* name, const char* text) {
    // A slot the scene has already filled is left alone, and then no template is looked up or
    // built for it.
    if (!slot) slot = &spawn::hintTemplate(scene, name, text);
  };
  setHint(GlobalSetting::rotationTutorial, "Hint_Rotation",
          "To turn an object, hold it with one finger and turn a second finger around it (mouse: right-drag).");
  setHint(GlobalSetting::contextTutorial, "Hint_Context",
          "Hold a finger still on an object for its menu: freeze, copy, save, delete and more.");
  setHint(GlobalSetting::selectTutorial, "Hint_Select",
          "Hold a finger still on empty space, then drag to select several objects at once.");
  setHint(GlobalSetting::weaponTutorial, "Hint_Weapon",
          "Hold a weapon and spread two fingers to pull its trigger (mouse: Ctrl + drag).");

  // Back to the main menu, through the transition.
  if (!scene.find("LevelLoader")) {
    // This whole block, the Menu button included, is skipped when the scene already has an object
    // named "LevelLoader".
    GameObject* tc = scene.create("TransitionCanvas");
    auto* c = tc->addComponent<eng::Canvas>();
    c->sortingOrder = 100;
    // The transition canvas is sorted at 100 but takes no pointer input, so it cannot swallow
    // presses meant for the menu.
    c->receivesPointer = false;
    auto* scaler = tc->addComponent<eng::CanvasScaler>();
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    GameObject& loader = spawn::buildTransition(scene, *tc, 0.45f);
    auto* change = loader.addComponent<ChangeScene>();
    change->sceneName = "MainMenu";
    change->transition = loader.getComponent<eng::Animator>();
    // Keep equal to the duration given to buildTransition above.
    change->transitionTime = 0.45f;
    // Placed on the game's canvas, because the transition canvas would not receive the press.
    auto& back = textButton(scene, canvas, "MenuButton", "Menu", {1, 1}, {1, 1}, {-164, -12}, {96, 56}, kTile);
    back.onClick.persistent.push_back(eng::PersistentCall{&loader, "Change", {}});
  }

  if (!scene.find("MapLoader")) spawn::buildMapLoader(scene);
  eng::Log::info("Spawn menu built: " + std::to_string(data.tabs.size()) + " tabs");
  return *menu;
}
