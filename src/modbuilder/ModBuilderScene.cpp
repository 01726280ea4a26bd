/*
 * Builds the whole mod builder scene in code: the camera, the stage with its grid, the screen
 * canvas with its bars and choosers, and the tabs of the editing panel. The tabs copy the shared
 * values of ModMenuGlobalSettings into their controls and write edits back there, and the save
 * step reads the same values. Controls are linked by listeners holding references that are checked
 * on use, or by calls stored as a target and a method name. Order matters in buildModBuilder():
 * shared state is reset first, the tabs are listed before the step bar is made from them, and the
 * settings object is switched on only once its fields are filled.
 */
#include "modbuilder/ModBuilderScene.h"

#include <algorithm>
#include <cctype>

#include "files/OpenConfirmation.h"
#include "modbuilder/CameraMovementForModMenu.h"
#include "modbuilder/CheckObjectBeforeSave.h"
#include "modbuilder/CollidersInObject.h"
#include "modbuilder/ImagePicker.h"
#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/ObjectSettings.h"
#include "modbuilder/OpenBuilderPrefab.h"
#include "modbuilder/PictureGallery.h"
#include "modbuilder/SelectLoadedPrefab.h"
#include "modbuilder/SpawnModPrefab.h"
#include "modbuilder/Steps.h"
#include "mods/ModPacker.h"
#include "mods/ModRig.h"
#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Layout.h"
#include "platform/gui/RectTransform.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "spawn/ChangeScene.h"
#include "spawn/SpawnUi.h"
#include "ui/ShowDebugText.h"
#include "world/GlobalSetting.h"
#include "ui/UISmoothSlide.h"

using eng::GameObject;
using eng::Vec2;
using namespace spawn::ui;

namespace modbuilder {

// The catalogue is read on the first call and kept for the life of the program, so later changes
// to the file are not seen. Callers may hold on to the returned reference. Each type gets the
// categories of its tab with "Custom" added at the end.
const std::vector<TypeCategories>& typeCategories() {
  static std::vector<TypeCategories> list = [] {
    std::vector<TypeCategories> out;
    auto text = eng::readTextFile(eng::assetsDir() + "/catalogue/catalogue.json", 4u << 20);
    if (text)
      if (auto j = eng::parseJson(*text); j && j->contains("tabs"))
        for (const auto& tab : (*j)["tabs"]) {
          std::string name = tab.value("name", "");
          // A tab without a name cannot be offered as a type, and the Saves tab is left out on
          // purpose.
          if (name.empty() || name == "Saves") continue;
          TypeCategories t{name, {}};
          if (tab.contains("category"))
            for (const auto& c : tab["category"]) t.categories.push_back(c.value("name", ""));
          t.categories.push_back("Custom");
          out.push_back(std::move(t));
        }
    // Covers a catalogue that cannot be read or parsed, or that has no usable tab. The list is
    // therefore never empty, which the index clamp in the File tab relies on.
    if (out.empty()) out.push_back({"Misc", {"Other", "Custom"}});
    return out;
  }();
  return list;
}

namespace {

// The positions and sizes in this scene are meant for a 1280 x 720 canvas. The top bar, for
// example, starts at 12 and is 1256 wide, which leaves 12 on the right as well.
GameObject& screenCanvas(eng::Scene& s, const std::string& name, int order) {
  GameObject* c = s.create(name);
  auto* canvas = c->addComponent<eng::Canvas>();
  canvas->sortingOrder = order;
  auto* scaler = c->addComponent<eng::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  return *c;
}

eng::Text& caption(eng::Scene& s, GameObject& parent, const std::string& text, Vec2 pos, Vec2 size, float font = 18) {
  GameObject& o = makeRect(s, parent, "Caption", {0, 1}, {0, 1}, pos, size);
  eng::Text& t = label(o, text, font, kTextDim, eng::TextAnchor::MiddleLeft);
  // A caption is only decoration and must not catch presses meant for what lies under it.
  t.raycastTarget = false;
  return t;
}

// Comes back without options. The caller fills them in, sets the value and calls
// refreshShownValue(), or the caption stays blank.
eng::Dropdown& dropdown(eng::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject& o = makeRect(s, parent, name, {0, 1}, {0, 1}, pos, size);
  panel(o, kTile, 8);
  GameObject& cap = makeRect(s, o, "Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  stretch(cap, 8);
  eng::Text& t = label(cap, "", 19, kText, eng::TextAnchor::MiddleLeft);
  auto* d = o.addComponent<eng::Dropdown>();
  d->captionText = &t;
  d->itemHeight = 34;
  return *d;
}

eng::InputField& field(eng::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject& o = makeRect(s, parent, name, {0, 1}, {0, 1}, pos, size);
  auto* f = o.addComponent<eng::InputField>();
  f->fontSize = 19;
  return *f;
}

// The size equals that of the Builder holder made in buildModBuilder(), so a tab fills its holder
// exactly; change both together.
GameObject& tabRoot(eng::Scene& s, GameObject& holder, const std::string& name, const std::string& title) {
  GameObject& root = makeRect(s, holder, name, {0, 1}, {0, 1}, {0, 0}, {460, 600});
  panel(root, kPanel, 14);
  caption(s, root, title, {16, -8}, {420, 34}, 22).color = kAccent;
  return root;
}

// ---- the File tab: name, type, category ----
GameObject* fileTab(eng::Scene& s, GameObject& holder, GameObject&) {
  // The controls are first filled from the shared settings and only then given their listeners.
  // Whichever control changes, the same function writes all the settings again, so name, type and
  // category are stored together.
  GameObject& root = tabRoot(s, holder, "FileTab", "File");
  caption(s, root, "Name", {16, -52}, {120, 34});
  eng::InputField& name = field(s, root, "FileName", {130, -52}, {310, 38});
  name.characterLimit = 64;
  name.setTextWithoutNotify(ModMenuGlobalSettings::fileName);
  caption(s, root, "Type", {16, -100}, {120, 34});
  eng::Dropdown& type = dropdown(s, root, "TypeDropdown", {130, -100}, {310, 38});
  caption(s, root, "Category", {16, -148}, {120, 34});
  eng::Dropdown& category = dropdown(s, root, "CategoryDropdown", {130, -148}, {310, 38});
  caption(s, root, "Custom", {16, -196}, {120, 34});
  eng::InputField& custom = field(s, root, "CustomCategory", {130, -196}, {310, 38});
  custom.characterLimit = 32;
  custom.placeholder = "typed category";
  const auto& types = typeCategories();
  for (const auto& t : types) type.options.push_back(t.name);
  // Swaps in the categories of the given type and selects the named one, or the first when the
  // name is not among them. The index is clamped to the list of types. The value is set without
  // notifying, so refilling the list does not store anything by itself.
  auto fillCategories = [&category, &types](int typeIndex, const std::string& select) {
    category.options = types[size_t(std::clamp(typeIndex, 0, int(types.size()) - 1))].categories;
    auto it = std::find(category.options.begin(), category.options.end(), select);
    category.setValueWithoutNotify(it == category.options.end() ? 0 : int(it - category.options.begin()));
    category.refreshShownValue();
  };
  // Settings to controls.
  int typeIndex = 0;
  // A stored type that is not in the catalogue leaves the index at 0, so the first type is shown.
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i].name == ModMenuGlobalSettings::fileType) typeIndex = int(i);
  type.setValueWithoutNotify(typeIndex);
  type.refreshShownValue();
  fillCategories(typeIndex, ModMenuGlobalSettings::category);
  // The typed name is shown only while the category is Custom; otherwise the field starts blank
  // even if a name is still stored.
  if (ModMenuGlobalSettings::category == "Custom") custom.setTextWithoutNotify(ModMenuGlobalSettings::customCategory);
  // Controls to settings.
  auto set = [n = eng::Ref<eng::InputField>(&name), t = eng::Ref<eng::Dropdown>(&type),
              c = eng::Ref<eng::Dropdown>(&category), x = eng::Ref<eng::InputField>(&custom)] {
    // All four controls are needed for a consistent result, so nothing is written if one of them
    // is gone.
    if (!n || !t || !c || !x) return;
    ModMenuGlobalSettings::fileName = n->text();
    ModMenuGlobalSettings::fileType = t->captionString();
    std::string cat = c->captionString();
    // The typed name is stored in lower case, so "Big Cars" becomes "big cars". With another
    // category chosen, the name stored earlier is left as it was. The unsigned char parameter
    // matters because tolower() is undefined for negative values, which plain char can give for
    // bytes outside ASCII.
    if (cat == "Custom") {
      std::string lower = x->text();
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
      ModMenuGlobalSettings::customCategory = lower;
    }
    ModMenuGlobalSettings::category = cat;
  };
  name.onEndEdit.addListener([set](const std::string&) { set(); });
  custom.onEndEdit.addListener([set](const std::string&) { set(); });
  category.onValueChanged.addListener([set](int) { set(); });
  type.onValueChanged.addListener([set, fillCategories](int v) {
    // The categories have to be refilled before the settings are written. In the other order a
    // category of the previous type would be stored with the new type.
    fillCategories(v, "");
    set();
  });
  caption(s, root, "The name is the mod file's name in the Mods folder.", {16, -250}, {430, 30}, 16);
  return &root;
}

// ---- the Colliders tab ----
GameObject* colliderTab(eng::Scene& s, GameObject& holder, GameObject&) {
  GameObject& root = tabRoot(s, holder, "ColliderTab", "Colliders");
  // The rows start below the Add button, which reaches from 50 to 90 under the top of the tab. The
  // height starts at 0 because CollidersInObject sets it as it adds rows.
  GameObject& rows = makeRect(s, root, "Rows", {0, 1}, {0, 1}, {14, -100}, {430, 0});
  auto* list = root.addComponent<CollidersInObject>();
  list->rowsParent = &rows;
  auto& add = textButton(s, root, "AddCollider", "Add collider", {0, 1}, {0, 1}, {16, -50}, {180, 40}, kAccentDim, 19);
  add.onClick.addListener([l = eng::Ref<CollidersInObject>(list)] {
    if (auto* x = l.get()) x->AddCollider();
  });
  return &root;
}

// The question asked before a save replaces a mod file of the same name.
GameObject& overwriteQuestion(eng::Scene& s, GameObject& canvas, eng::Text*& textOut) {
  // Far larger than the 1280 x 720 canvas, so the half-transparent black still covers the whole
  // screen when its shape differs from the reference.
  GameObject& w = makeRect(s, canvas, "OverwriteQuestion", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4000, 4000});
  panel(w, {0, 0, 0, 0.55f}, 0);
  auto* links = w.addComponent<ConfirmationWindowLinks>();
  GameObject& box = makeRect(s, w, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {480, 240});
  panel(box, {0.13f, 0.14f, 0.17f, 0.99f});
  GameObject& t = makeRect(s, box, "Text", {0.5f, 1}, {0.5f, 1}, {0, -18}, {440, 130});
  textOut = &label(t, "", 22, kText);
  // The text also goes back through textOut, because saveCheck() rewrites it each time the
  // question is asked.
  links->confirmationText = textOut;
  auto& yes = textButton(s, box, "OverwriteYes", "Replace", {0.5f, 0}, {0.5f, 0}, {-100, 18}, {180, 58}, kDanger, 21);
  yes.onClick.addListener([] { (void)modbuilder::overwriteEditedItem(); });
  // Both buttons send Close to the window by name; only this one also replaces the file.
  yes.onClick.persistent.push_back(eng::PersistentCall{&w, "Close", {}});
  auto& no = textButton(s, box, "OverwriteNo", "Keep the old one", {0.5f, 0}, {0.5f, 0}, {100, 18}, {180, 58}, kTile, 19);
  no.onClick.persistent.push_back(eng::PersistentCall{&w, "Close", {}});
  links->confirmationButton = &yes;
  links->noConfirmationButton = &no;
  // Built hidden; the overwrite event in saveCheck() is what shows it.
  w.setActive(false);
  return w;
}

// The save step: the overwrite check, then the save or the question.
CheckObjectBeforeSave& saveCheck(eng::Scene& s, GameObject& canvas) {
  // The check has two outcomes: writeEvent saves at once, while overwriteEvent only opens the
  // question and leaves the saving to its Replace button.
  eng::Text* text = nullptr;
  GameObject& question = overwriteQuestion(s, canvas, text);
  GameObject* o = s.create("SaveCheck", &canvas);
  auto* check = o->addComponent<CheckObjectBeforeSave>();
  check->writeEvent.addListener([] { (void)modbuilder::saveEditedItem(); });
  check->overwriteEvent.addListener([q = eng::Ref<GameObject>(&question), t = eng::Ref<eng::Text>(text)] {
    // The text is put together when the event fires, so it names the file as it is called at that
    // moment and not as it was when the scene was built.
    if (eng::Text* x = t.get())
      x->text = "A mod named " + ModMenuGlobalSettings::fileName + " exists already. Replace it?";
    if (GameObject* w = q.get()) {
      w->setActive(true);
      // Moved behind its siblings in the order, so that it is drawn over the panels and bars of
      // the same canvas.
      w->transform().setAsLastSibling();
    }
  });
  return *check;
}

// Reads holder.tabs while it runs and makes the steps from them, so the tabs must be set before
// this call; tabs added later get no button.
Steps& bar(eng::Scene& s, GameObject& canvas, OpenBuilderPrefab& holder, GameObject& chooserPanel, GameObject& openPanel,
           CheckObjectBeforeSave& check) {
  GameObject& top = makeRect(s, canvas, "TopBar", {0, 1}, {0, 1}, {12, -10}, {1256, 56});
  panel(top, kPanel, 12);
  auto& menu = textButton(s, top, "MenuButton", "Menu", {0, 0.5f}, {0, 0.5f}, {8, 0}, {100, 42}, kTile, 19);
  menu.gameObject().addComponent<ChangeScene>()->sceneName = "MainMenu";
  menu.onClick.persistent.push_back(eng::PersistentCall{&menu.gameObject(), "Change", {}});
  // One chooser at a time: opening one closes the other.
  auto toggle = [](GameObject& show, GameObject& other) {
    // The other panel is closed on each press, even when the press hides this one. With "Open mod"
    // showing, a press on "New item" hides it and shows the templates; a second press hides those
    // too.
    return [a = eng::Ref<GameObject>(&show), b = eng::Ref<GameObject>(&other)] {
      GameObject* o = a.get();
      if (!o) return;
      if (GameObject* x = b.get()) x->setActive(false);
      o->setActive(!o->activeSelf());
    };
  };
  auto& neu = textButton(s, top, "NewButton", "New item", {0, 0.5f}, {0, 0.5f}, {116, 0}, {120, 42}, kAccentDim, 19);
  neu.onClick.addListener(toggle(chooserPanel, openPanel));
  auto& open = textButton(s, top, "OpenButton", "Open mod", {0, 0.5f}, {0, 0.5f}, {244, 0}, {120, 42}, kTile, 19);
  open.onClick.addListener(toggle(openPanel, chooserPanel));
  auto& close = textButton(s, top, "CloseButton", "Close item", {0, 0.5f}, {0, 0.5f}, {372, 0}, {120, 42}, kDanger, 19);
  close.gameObject().addComponent<DestroyModObject>();
  close.onClick.persistent.push_back(eng::PersistentCall{&close.gameObject(), "DestroyObject", {}});
  // The step bar: a button per tab of the object mode, then the save.
  GameObject& bar = makeRect(s, canvas, "Steps", {1, 1}, {1, 1}, {-12, -76}, {760, 92});
  auto* steps = bar.addComponent<Steps>();
  steps->buttonWidth = 118;
  // Each step captures the tab's index in holder.tabs, not its place in the step bar. A tab left
  // out of one mode therefore does not shift the tabs that the remaining buttons open.
  for (size_t i = 0; i < holder.tabs.size(); ++i) {
    const OpenBuilderPrefab::Tab& tab = holder.tabs[i];
    Steps::Step step{tab.name + "TabButton", tab.name, [h = eng::Ref<OpenBuilderPrefab>(&holder), i] {
                       if (auto* x = h.get()) x->ChangeTab(int(i));
                     }};
    // modes is a set of bits, so a tab can appear for objects, for humans or for both.
    if (tab.modes & OpenBuilderPrefab::kObjects) steps->objectSteps.push_back(step);
    if (tab.modes & OpenBuilderPrefab::kHumans) steps->humanSteps.push_back(step);
  }
  Steps::Step save{"SaveButton", "Save", [c = eng::Ref<CheckObjectBeforeSave>(&check)] {
                     if (auto* x = c.get()) x->Check();
                   }, true};
  // Added after the loop so that saving is the last step in both modes.
  steps->objectSteps.push_back(save);
  steps->humanSteps.push_back(save);
  auto& reset = textButton(s, top, "ResetButton", "Reset file", {1, 0.5f}, {1, 0.5f}, {-8, 0}, {130, 42}, kTile, 19);
  reset.onClick.addListener([] { ModMenuGlobalSettings::ResetFileData(); });
  return *steps;
}

// The open chooser: one button per mod file, its icon over its name.
GameObject& openChooser(eng::Scene& s, GameObject& canvas) {
  // Only the frame and the two templates are made here, with no button for a particular mod.
  // SelectLoadedPrefab receives the templates and the container to fill.
  GameObject& p = makeRect(s, canvas, "SelectPrefabLoaded", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 460});
  panel(p, kPanel, 16);
  caption(s, p, "Open a saved mod", {20, -10}, {700, 40}, 24).color = kAccent;
  GameObject& list = makeRect(s, p, "Container", {0, 1}, {0, 1}, {20, -60}, {720, 380});
  // The column of buttons, and one button: a frame whose first child holds the name and the icon.
  GameObject* column = templateRoot(s, "LoadedModsColumn");
  place(*column, {0, 1}, {0, 1}, {0, 0}, {720, 380});
  auto* grid = column->addComponent<eng::GridLayoutGroup>();
  // Six cells fit in a row: 6 x 112 plus 5 gaps of 8 is 712 of the 720 available. Three rows take
  // 352 of the 380 in height.
  grid->cellSize = {112, 112};
  grid->spacing = {8, 8};
  GameObject* button = templateRoot(s, "LoadedModButton");
  place(*button, {0, 1}, {0, 1}, {0, 0}, {112, 112});
  panel(*button, kTile, 10);
  button->addComponent<eng::Button>();
  // Must stay the first child of the button, with the name and the icon inside it, to keep the
  // layout described above.
  GameObject& content = makeRect(s, *button, "Content", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {112, 112});
  GameObject& name = makeRect(s, content, "Name", {0.5f, 0}, {0.5f, 0}, {0, 4}, {108, 26});
  eng::Text& nameText = label(name, "", 15, kText);
  // Neither the name nor the icon takes presses, so the whole frame acts as one button.
  nameText.raycastTarget = false;
  GameObject& icon = makeRect(s, content, "Icon", {0.5f, 1}, {0.5f, 1}, {0, -6}, {72, 72});
  auto* img = icon.addComponent<eng::UiImage>();
  img->preserveAspect = true;
  img->raycastTarget = false;
  auto* spawn = button->addComponent<SpawnModPrefabLoaded>();
  spawn->objectPrefab = eng::Templates::find(mods::kObjectTemplate);
  spawn->humanPrefab = eng::Templates::find(mods::kHumanTemplate);
  spawn->text = &nameText;
  button->getComponent<eng::Button>()->onClick.persistent.push_back(eng::PersistentCall{button, "SpawnPrefab", {}});
  // Hidden before the chooser component is added, so its three references are filled in while the
  // panel is still inactive.
  p.setActive(false);
  auto* chooser = p.addComponent<SelectLoadedPrefab>();
  chooser->container = &list;
  chooser->selectButton = button;
  chooser->verticalContainer = column;
  return p;
}

// The new-item chooser: group 0 objects, group 1 humans.
GameObject& chooser(eng::Scene& s, GameObject& canvas) {
  // Unlike the panel for opening mods, this one is not hidden here, so a fresh builder offers its
  // templates straight away.
  GameObject& p = makeRect(s, canvas, "SelectPrefab", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 400});
  panel(p, kPanel, 16);
  caption(s, p, "Start from a template", {20, -10}, {700, 40}, 24).color = kAccent;
  struct Group {
    const char* title;
    int mode;
    std::vector<const char*> templates;
  } groups[] = {{"Objects", 0, {"ModObject", "Crate", "Barrel", "Plank", "MetalBox", "Ball"}},
                {"Humans", 1, {"Human", "Human2"}}};
  // y runs downwards through the panel. The Objects title is at -60 with its buttons at -98; 112
  // further down the Humans title is at -210 with its buttons at -248, ending at -344 inside the
  // height of 400. Six buttons at a pitch of 120 end at 732 of the 760 in width, so a seventh
  // object template would not fit.
  float y = -60;
  for (const Group& g : groups) {
    caption(s, p, g.title, {20, y}, {300, 32}, 20);
    y -= 38;
    float x = 20;
    for (const char* name : g.templates) {
      GameObject* t = eng::Templates::find(name);
      // A template that is not loaded gets no button, and since x has not moved yet it leaves no
      // gap.
      if (!t) continue;
      auto& b = textButton(s, p, std::string("Template") + name, name, {0, 1}, {0, 1}, {x, y}, {112, 96}, kTile, 16);
      auto* spawn = b.gameObject().addComponent<SpawnModPrefab>();
      spawn->prefab = t;
      // The mode travels with the button, so a pressed template also tells whether an object or a
      // human is being edited.
      spawn->mode = g.mode;
      b.onClick.persistent.push_back(eng::PersistentCall{&b.gameObject(), "SpawnPrefab", {}});
      x += 120;
    }
    y -= 112;
  }
  return p;
}

}  // namespace

void buildModBuilder(eng::Scene& scene) {
  // A new builder: nothing of an earlier one is referenced, and the file settings start afresh.
  ModMenuGlobalSettings::resetShared();
  ModMenuGlobalSettings::ResetFileData();
  GameObject* camObj = scene.create("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->addComponent<eng::Camera>();
  cam->orthographicSize = 3;
  cam->clearMode = eng::CameraClear::Color;
  cam->backgroundColor = {0.16f, 0.18f, 0.22f, 1};
  camObj->transform().setPosition(eng::Vec3{0, 0, -10});

  // The preview, the world canvas and the grid share this parent, so moving the stage moves them
  // together. CameraMovementForModMenu is given it below.
  GameObject* stage = scene.create("Stage");
  GameObject* preview = scene.create("Preview", stage);
  GameObject* worldCanvas = scene.create("WorldCanvas", stage);
  // A faint grid under the item, one line per unit.
  {
    GameObject* grid = scene.create("Grid", stage);
    // Thirteen positions on each of two axes give 26 lines from -6 to 6. Axis 0 draws the upright
    // lines and axis 1 the level ones. The two lines through the origin are twice as wide and
    // brighter.
    for (int i = -6; i <= 6; ++i)
      for (int axis = 0; axis < 2; ++axis) {
        GameObject* l = scene.create("GridLine", grid);
        auto* line = l->addComponent<eng::LineRenderer>();
        line->setWidth(i == 0 ? 0.02f : 0.01f);
        line->setColor({1, 1, 1, i == 0 ? 0.25f : 0.08f});
        // Keeps the grid behind whatever is drawn with a higher sorting order.
        line->sortingOrder = -10;
        line->setPositionCount(2);
        float f = float(i);
        line->setPosition(0, axis == 0 ? eng::Vec3{f, -6, 1} : eng::Vec3{-6, f, 1});
        line->setPosition(1, axis == 0 ? eng::Vec3{f, 6, 1} : eng::Vec3{6, f, 1});
        // The points are relative to the line's own object, so the grid follows the stage; in
        // world space it would stay behind when the stage moves.
        line->useWorldSpace = false;
      }
  }

  GameObject& canvas = screenCanvas(scene, "BuilderCanvas", 0);
  // The banner.
  GameObject& bannerObj = makeRect(scene, canvas, "DebugText", {0.5f, 1}, {0.5f, 0}, {0, 0}, {760, 60});
  panel(bannerObj, kPanel, 12);
  GameObject& bannerText = makeRect(scene, bannerObj, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {740, 56});
  label(bannerText, "", 24, kText);
  auto* bannerSlide = bannerObj.addComponent<UISmoothSlide>();
  bannerSlide->targetPos = {0, -240};  // below the step bar
  auto* banner = bannerObj.addComponent<ShowDebugText>();

  GameObject& holderObj = makeRect(scene, canvas, "Builder", {0, 1}, {0, 1}, {12, -76}, {460, 600});
  auto* holder = holderObj.addComponent<OpenBuilderPrefab>();
  // Each entry pairs a button name with the function that builds that tab. Their order is the
  // order of the step buttons, and bar() below depends on the list being complete.
  holder->tabs = {{"File", fileTab},
                  {"Colliders", colliderTab},
                  {"Pictures", texturesTab},
                  {"Behaviours", behavioursTab},
                  {"Settings", physicsTab}};
  GameObject& hint = makeRect(scene, canvas, "PolygonAddPanel", {0.5f, 0}, {0.5f, 0}, {0, 20}, {620, 50});
  panel(hint, kPanel, 12);
  label(makeRect(scene, hint, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 46}),
        "Tap near an edge of the polygon to add a point there", 20, kText);
  // Only a hint, so it starts hidden; it is handed to the settings below as polygonAddPanelPublic.
  hint.setActive(false);
  GameObject& choose = chooser(scene, canvas);
  GameObject& openPanel = openChooser(scene, canvas);
  CheckObjectBeforeSave& check = saveCheck(scene, canvas);
  Steps& steps = bar(scene, canvas, *holder, choose, openPanel, check);

  // The object is switched off while its fields are filled, so that the component does not become
  // active with empty references.
  GameObject* settingsObj = scene.create("ModMenuGlobalSettings");
  settingsObj->setActive(false);
  auto* settings = settingsObj->addComponent<ModMenuGlobalSettings>();
  // The world's list of materials, in its order (the mod file stores positions in it).
  if (GameObject* ws = eng::Templates::find("WorldSettings"))
    if (auto* g = ws->getComponent<GlobalSetting>()) settings->physicMaterialsPublic = g->physicMaterialsPublic;
  // Used when the world's settings are absent or list no materials. The names are then taken in
  // the order of the engine's own list, so the dropdowns still have something to offer.
  if (settings->physicMaterialsPublic.empty())
    for (const eng::PhysicsMaterial* m : eng::PhysicsMaterials::all()) settings->physicMaterialsPublic.push_back(m->name);
  settings->previewPublic = preview;
  settings->worldCanvasPublic = worldCanvas;
  settings->mainCanvasPublic = &canvas;
  settings->builderPublic = &holderObj;
  settings->selectPrefabPublic = &choose;
  settings->selectPrefabLoadedPublic = &openPanel;
  settings->stepsPublic = &steps;
  settings->polygonAddPanelPublic = &hint;
  settings->showDebugTextPublic = banner;
  settings->mainCameraPublic = cam;
  // Must come after all the assignments above; a field set later would be missing when the
  // component becomes active.
  settingsObj->setActive(true);

  camObj->addComponent<ModPacker>();
  auto* move = camObj->addComponent<CameraMovementForModMenu>();
  move->canvasContainer = stage;
  move->mainCamera = cam;
  (void)bannerSlide;
}

// Has to run before the scene is asked for by this name, since it ties the name to the function
// that builds it.
void registerModBuilderScene() { eng::Scene::registerScene("ModBuilder", buildModBuilder); }

}  // namespace modbuilder
