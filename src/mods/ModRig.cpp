/*
 * Builds the mod loading panel and the mod list screen out of rectangles, labels and buttons, and
 * hands the finished pieces to the ModLoader and GetModsList components through their fields.
 * Repeated pieces (log line, notice, list row) are templates: each is looked up by name first, and
 * built and adopted only if the lookup finds nothing, so a later call reuses the earlier one. Both
 * build functions return the component they attached, with its fields already set.
 */
#include "mods/ModRig.h"

#include "mods/GetModsList.h"
#include "mods/ModExamples.h"
#include "mods/ModLoader.h"
#include "platform/assets/Templates.h"
#include "platform/gui/Layout.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Toggle.h"
#include "spawn/SpawnUi.h"
#include "ui/LogMessage.h"
#include "ui/UISmoothSlide.h"

using eng::GameObject;
using eng::Vec2;
using namespace spawn::ui;

namespace mods {
namespace {

constexpr float kPanelW = 340, kPanelH = 96;

GameObject& logLineTemplate(eng::Scene& scene) {
  if (GameObject* t = eng::Templates::find("ModLogLine")) return *t;
  GameObject* o = templateRoot(scene, "ModLogLine");
  place(*o, {0, 1}, {0, 1}, {0, 0}, {kPanelW - 70, 24});
  layoutSize(*o, kPanelW - 70, 24);
  label(*o, "", 17, kText, eng::TextAnchor::MiddleLeft);
  eng::Templates::adopt(*o, "ModLogLine");
  return *o;
}

GameObject& noticeTemplate(eng::Scene& scene) {
  if (GameObject* t = eng::Templates::find("ModNotice")) return *t;
  GameObject* o = templateRoot(scene, "ModNotice");
  place(*o, {0.5f, 0}, {0.5f, 0}, {0, 0}, {760, 40});
  auto& t = label(*o, "", 22, eng::Color{1, 0.55f, 0.45f, 1});
  o->addComponent<LogMessage>()->text = &t;
  eng::Templates::adopt(*o, "ModNotice");
  return *o;
}

}  // namespace

ModLoader& buildModLoader(eng::Scene& scene, GameObject& camera, GameObject& canvas) {
  // The panel rests in view above the bottom bar while mods load, and slides down out of view
  // (its open position) once the pass is over.
  GameObject& menu = makeRect(scene, canvas, "ModsLoadingLog", {0.5f, 0}, {0.5f, 0}, {0, 96}, {kPanelW, kPanelH});
  panel(menu, kPanel);
  auto* slide = menu.addComponent<UISmoothSlide>();
  // y comes to -216: the panel's offset of 96, its height of 96 and 24 to spare.
  slide->targetPos = {0, -(96 + kPanelH + 24)};
  slide->customLerpSpeed = true;
  slide->lerpTime = 0.4f;
  GameObject& iconObj = makeRect(scene, menu, "Icon", {0, 0.5f}, {0, 0.5f}, {10, 0}, {48, 48});
  auto& icon = *iconObj.addComponent<eng::UiImage>();
  icon.preserveAspect = true;
  icon.raycastTarget = false;
  icon.color = eng::Color{1, 1, 1, 0};  // shown once a mod's icon is in it
  GameObject& name = makeRect(scene, menu, "FileName", {0, 1}, {0, 1}, {66, -6}, {kPanelW - 74, 30});
  auto& fileText = label(name, "Mods", 19, kAccent, eng::TextAnchor::MiddleLeft);
  // Starts 2 below the name, which ends at 6 + 30 = 36. The 52 units hold two log lines of 24, and
  // 38 + 52 = 90 stays within the 96-unit panel.
  GameObject& lines = makeRect(scene, menu, "Lines", {0, 1}, {0, 1}, {66, -38}, {kPanelW - 74, 52});
  auto* v = lines.addComponent<eng::VerticalLayoutGroup>();
  v->childControlWidth = v->childControlHeight = true;
  v->childForceExpandWidth = true;
  v->childForceExpandHeight = false;
  GameObject& noticeAt = makeRect(scene, canvas, "ModsNoticePosition", {0.5f, 0}, {0.5f, 0}, {0, 130}, {10, 10});

  // The loader does its work from its start, after these fields are set.
  auto* loader = camera.addComponent<ModLoader>();
  loader->logText = &fileText;
  loader->logMessage = &noticeTemplate(scene);
  loader->logMessagePosition = &noticeAt;
  loader->logsContainer = &lines;
  loader->logsMenu = &menu;
  loader->log = &logLineTemplate(scene);
  // These two templates are not built here: they must be registered under their names before this
  // runs, as a failed lookup leaves the field null.
  loader->defaultObject = eng::Templates::find(kObjectTemplate);
  loader->defaultLivingObject = eng::Templates::find(kHumanTemplate);
  loader->icon = &icon;
  loader->builtInMods = shippedModsFolder().string();
  return *loader;
}

namespace {

GameObject& modButtonTemplate(eng::Scene& scene) {
  if (GameObject* t = eng::Templates::find("ModButton")) return *t;
  // One row per mod: icon, name, switch.
  GameObject* row = templateRoot(scene, "ModButton");
  place(*row, {0.5f, 1}, {0.5f, 1}, {0, 0}, {620, 96});
  layoutSize(*row, 620, 96);
  panel(*row, kTile);
  auto* links = row->addComponent<ModButtonLinks>();
  GameObject& iconObj = makeRect(scene, *row, "Icon", {0, 0.5f}, {0, 0.5f}, {14, 0}, {72, 72});
  // At the 0.28 scale set below, a diagonal of 250 becomes 70, which fits the row's height of 96.
  auto& img = *iconObj.addComponent<eng::UiImage>();
  img.preserveAspect = true;
  img.raycastTarget = false;
  // The icon rectangle is sized from the picture (250 units along its diagonal); the row
  // scales it down to fit.
  iconObj.transform().setLocalScale({0.28f, 0.28f, 1});
  GameObject& nameObj = makeRect(scene, *row, "Name", {0, 0.5f}, {0, 0.5f}, {100, 0}, {360, 60});
  auto& name = label(nameObj, "", 24, kText, eng::TextAnchor::MiddleLeft);
  GameObject& sw = makeRect(scene, *row, "Activated", {1, 0.5f}, {1, 0.5f}, {-16, 0}, {120, 56});
  auto& swBg = panel(sw, kTileOn, 28);
  auto* toggle = sw.addComponent<eng::Toggle>();
  toggle->targetGraphic = &swBg;
  GameObject& knob = makeRect(scene, sw, "On", {1, 0.5f}, {1, 0.5f}, {-6, 0}, {44, 44});
  toggle->graphic = &panel(knob, kAccent, 22);
  // The switch is tied to the row by message name, so whatever handles the change on the row must
  // keep an operation called ChangeActivation.
  eng::PersistentCall call;
  call.target = row;
  call.message = "ChangeActivation";
  toggle->onValueChanged.persistent.push_back(call);
  links->toggle = toggle;
  links->icon = &img;
  links->text = &name;
  eng::Templates::adopt(*row, "ModButton");
  return *row;
}

}  // namespace

GetModsList& buildModList(eng::Scene& scene, GameObject& canvas, Vec2 buttonPos) {

  GameObject& screen = makeRect(scene, canvas, "ModList", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {680, 600});
  panel(screen, kPanel);
  GameObject& title = makeRect(scene, screen, "Title", {0.5f, 1}, {0.5f, 1}, {0, -10}, {640, 44});
  label(title, "Mods", 30, kText);
  // The view ends at 64 + 460 = 524 from the top and the Close button begins at 600 - 14 - 52 =
  // 534, so the two do not overlap.
  GameObject& view = makeRect(scene, screen, "View", {0.5f, 1}, {0.5f, 1}, {0, -64}, {640, 460});
  auto* scroll = view.addComponent<eng::ScrollRect>();
  scroll->horizontal = false;
  GameObject& content = makeRect(scene, view, "Content", {0.5f, 1}, {0.5f, 1}, {0, 0}, {640, 100});
  scroll->content = &eng::rectOf(content);
  auto* v = content.addComponent<eng::VerticalLayoutGroup>();
  v->spacing = 8;
  v->childControlWidth = v->childControlHeight = true;
  v->childForceExpandWidth = true;
  v->childForceExpandHeight = false;
  // The height of 100 given above is only a start; the fitter follows the rows. Five rows need 5 *
  // 96 + 4 * 8 = 512, more than the view's 460, so from the fifth on there is something to scroll.
  content.addComponent<eng::ContentSizeFitter>()->verticalFit = eng::FitMode::PreferredSize;
  auto& close = textButton(scene, screen, "ModListClose", "Close", {0.5f, 0}, {0.5f, 0}, {0, 14}, {200, 52}, kTile);

  // Closed before the list component is attached, so that component has its fields before the
  // screen is first shown.
  screen.setActive(false);
  auto* list = screen.addComponent<GetModsList>();
  list->container = &content;
  list->modButton = &modButtonTemplate(scene);
  // The listeners hold a Ref and test it at each click, because the open button hangs on the
  // canvas and may outlive the screen.
  eng::Ref<GameObject> screenRef(&screen);
  close.onClick.addListener([screenRef] {
    if (GameObject* s = screenRef.get()) s->setActive(false);
  });
  // Placed on the canvas and not on the screen, as a child of the closed screen would be hidden
  // with it.
  auto& open = textButton(scene, canvas, "ModsButton", "Mods", {1, 0}, {1, 0}, buttonPos, {160, 54}, kTile, 24);
  open.onClick.addListener([screenRef] {
    if (GameObject* s = screenRef.get()) s->setActive(true);
  });
  return *list;
}

}  // namespace mods
