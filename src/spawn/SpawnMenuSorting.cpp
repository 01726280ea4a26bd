/*
 * Lays out the catalogue shared through SpawnButtonsList as pages, rows and buttons, and keeps the
 * pages in step with saves and mods. MenuStart takes over the catalogue, appends saves and mods,
 * then builds the pages through makePage, buildTab and makeButton. Page i belongs to tab i, and
 * the last tab is the one for saves. Revert scales the buttons listed in buttonsGO, so whatever
 * rebuilds a page must renew that list too.
 */
#include "spawn/SpawnMenuSorting.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/time/Time.h"
#include "platform/time/Tween.h"
#include "saves/SaveRecords.h"
#include "spawn/GhostRenderer.h"
#include "spawn/SpawnButtonsList.h"
#include "spawn/Spawner.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(SpawnMenuSorting)

using eng::GameObject;

void SpawnMenuSorting::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("categoryPreset", categoryPreset);
  v("horizontalContainerPreset", horizontalContainerPreset);
  v("verticalContainerPreset", verticalContainerPreset);
  v("buttonPreset", buttonPreset);
  v("spawnEmpty", spawnEmpty);
  v("copy", copy);
  v("copyButton", copyButton);
  v("targetScale", targetScale);
  v("lerpTime", lerpTime);
  v("buttonsGO", buttonsGO);
  v("saveButtonsGO", saveButtonsGO);
  v("startTime", startTime);
  v("startValue", startValue);
}

void SpawnMenuSorting::describe(eng::TypeInfo& t) {
  t.message("UpdateSaves", &SpawnMenuSorting::UpdateSaves);
  t.message("GetCopy", &SpawnMenuSorting::GetCopy);
  t.message("Revert", &SpawnMenuSorting::Revert);
}

void SpawnMenuSorting::onCreate() {
  // The scene normally names its menu in the world settings; a menu added later still registers.
  if (!GlobalSetting::spawnMenu) GlobalSetting::spawnMenu = this;
}

void SpawnMenuSorting::onStart() {
  // World settings made after the menu have cleared it from the shared state.
  if (!GlobalSetting::spawnMenu) GlobalSetting::spawnMenu = this;
  MenuStart();
}

void SpawnMenuSorting::MenuStart() {
  // Both pointers now share one list, so saves and mods added through the working catalogue also
  // show up in spawnButtonList.
  SpawnButtonsList::localSpawnButtonList = SpawnButtonsList::spawnButtonList;
  // Saves go in before mods because they join the last category of the last tab, and a mod may
  // append a new category there.
  SetSavesList("");
  addMods();
  auto& tabs = *SpawnButtonsList::localSpawnButtonList;
  for (size_t i = 0; i < tabs.size(); ++i) {
    // Only the first page shows until a tab button is pressed.
    GameObject* page = makePage(i == 0);
    if (page) buildTab(i, *page);
  }
  // This has to follow the building of the pages, since makeButton is what finds the Copy button.
  GetCopy();
}

void SpawnMenuSorting::addMods() { addModsToCatalogue(SpawnButtonsList::modedObjects); }

// Finds each mod's tab by its type and skips the mod when no tab has that name. Within the tab,
// the category is looked up by name, then by the custom name passed through spawn::lower, and is
// created under that custom name if both searches fail.
std::vector<size_t> SpawnMenuSorting::addModsToCatalogue(const std::vector<ModedObject>& mods) {
  std::vector<size_t> touched;
  auto& tabs = *SpawnButtonsList::localSpawnButtonList;
  for (const ModedObject& m : mods) {
    auto tab = std::find_if(tabs.begin(), tabs.end(), [&](const SpawnButtonList& t) { return t.name == m.type; });
    if (tab == tabs.end()) continue;
    size_t index = size_t(tab - tabs.begin());
    // Each tab is noted once however many mods it receives, so AddMods rebuilds its page a single
    // time.
    if (std::find(touched.begin(), touched.end(), index) == touched.end()) touched.push_back(index);
    eng::Log::info(std::to_string(tab - tabs.begin()) + " " + m.type);
    auto& cats = tab->category;
    auto cat = std::find_if(cats.begin(), cats.end(), [&](const Category& c) { return c.name == m.category; });
    if (cat == cats.end()) {
      std::string custom = spawn::lower(m.customCategory);
      cat = std::find_if(cats.begin(), cats.end(), [&](const Category& c) { return c.name == custom; });
      if (cat == cats.end()) {
        cats.push_back(Category{custom, {}});
        // The push_back may have moved the vector's storage, so the iterator is taken again.
        cat = cats.end() - 1;
      }
    }
    cat->buttons.push_back(SpawnButton{m.name, "", m.icon, m.Object.get()});
  }
  return touched;
}

void SpawnMenuSorting::AddMods(const std::vector<ModedObject>& mods) {
  auto& tabs = *SpawnButtonsList::localSpawnButtonList;
  std::vector<GameObject*> list = pages();
  for (size_t i : addModsToCatalogue(mods)) {
    // The last tab goes through UpdateSaves, which replaces the whole page and also renews
    // saveButtonsGO.
    if (i + 1 == tabs.size()) {
      UpdateSaves();
      continue;
    }
    if (i >= list.size() || list[i]->children().empty()) continue;
    // The tab's page is laid out again from the catalogue, in its place among the pages.
    GameObject& content = *list[i]->children()[0];
    // References to the old page's buttons, and to buttons already gone, are dropped before
    // buildTab appends the new ones. Otherwise the list would hold both sets.
    std::erase_if(buttonsGO, [&](const eng::Ref<GameObject>& b) { return !b || b->transform().isChildOf(content.transform()); });
    for (auto& c : content.children()) scene().destroy(c.get());
    buildTab(i, *list[i]);
  }
}

GameObject* SpawnMenuSorting::makePage(bool active) {
  GameObject* preset = verticalContainerPreset.get();
  if (!preset) return nullptr;
  GameObject* page = scene().instantiate(*preset, &gameObject());
  page->transform().setLocalScale({1, 1, 1});
  if (auto* scroll = page->getComponent<eng::ScrollRect>())
    scroll->viewport = gameObject().getComponent<eng::RectTransform>();
  page->setActive(active);
  return page;
}

void SpawnMenuSorting::buildTab(size_t tabIndex, GameObject& page) {
  auto& tabs = *SpawnButtonsList::localSpawnButtonList;
  // The rows go into the page's first child, so a page without children cannot be filled.
  if (tabIndex >= tabs.size() || page.children().empty()) return;
  bool lastTab = tabIndex + 1 == tabs.size();
  GameObject& content = *page.children()[0];
  for (const Category& cat : tabs[tabIndex].category) {
    if (GameObject* preset = categoryPreset.get()) {
      GameObject* header = scene().instantiate(*preset, &content);
      header->transform().setLocalScale({1, 1, 1});
      header->name = cat.name;
      if (auto* text = header->getComponentInChildren<eng::Text>(true)) text->text = cat.name;
    }
    GameObject* row = nullptr;
    for (size_t k = 1; k <= cat.buttons.size(); ++k) {
      // A row starts at every third button: with five buttons, at k = 1 and k = 4.
      if ((k - 1) % 3 == 0 || !row) {
        GameObject* rowPreset = horizontalContainerPreset.get();
        if (!rowPreset) return;
        row = scene().instantiate(*rowPreset, &content);
        row->transform().setLocalScale({1, 1, 1});
      }
      makeButton(cat.buttons[k - 1], *row, lastTab);
      // A blank cell is added only when the last row holds two buttons. Five buttons give 5 % 3 ==
      // 2 and one blank cell, while four or six give none.
      if (k == cat.buttons.size() && k % 3 == 2)
        if (GameObject* filler = spawnEmpty.get()) scene().instantiate(*filler, row)->transform().setLocalScale({1, 1, 1});
    }
  }
}

void SpawnMenuSorting::makeButton(const SpawnButton& b, GameObject& row, bool lastTab) {
  GameObject* preset = buttonPreset.get();
  if (!preset) return;
  GameObject* btn = scene().instantiate(*preset, &row);
  // A button made while the menu is mirrored joins it mirrored, as Revert leaves the others.
  btn->transform().setLocalScale({targetScale, 1, 1});
  buttonsGO.push_back(btn);
  if (lastTab) saveButtonsGO.push_back(btn);
  btn->name = b.name;
  if (b.name == "Copy") copyButton = btn;
  // A button without children stays in the lists but has no preview, label or icon to set up.
  if (btn->children().empty()) return;
  GameObject& part = *btn->children()[0];
  if (auto* ghost = part.getComponent<GhostRenderer>()) {
    ghost->root = b.Object;
    ghost->path = b.path;
  }
  if (GameObject* label = labelOf(*btn)) {
    label->getComponent<eng::Text>()->text = b.name;
    eng::Vec3 s = label->transform().localScale();
    label->transform().setLocalScale({targetScale, s.y, s.z});
  }
  if (part.children().size() > 1) {
    GameObject& iconObj = *part.children()[1];
    Spawner* sp = iconObj.getComponent<Spawner>();
    if (sp) {
      sp->GO = b.Object;
      sp->path = b.path;
    }
    // Without a named icon the image keeps the sprite of the button template.
    if (auto* img = iconObj.getComponent<eng::UiImage>(); img && b.Icon && !b.Icon->name.empty()) img->sprite = b.Icon->name;
    // canDelete is asked after GO and path have been set, and a button without a Spawner hides its
    // delete control.
    if (btn->children().size() > 1) btn->children()[1]->setActive(sp && sp->canDelete());
  }
}

GameObject* SpawnMenuSorting::labelOf(GameObject& button) {
  if (button.children().empty()) return nullptr;
  auto* text = button.children()[0]->getComponentInChildren<eng::Text>(true);
  return text ? &text->gameObject() : nullptr;
}

// A page handed to destroy can still be among the children. Counting it would break the match
// between page and tab indices, and a second UpdateSaves could pick the dying page instead of its
// replacement.
std::vector<GameObject*> SpawnMenuSorting::pages() const {
  std::vector<GameObject*> out;
  for (auto& c : gameObject().children())
    if (!c->isDestroying()) out.push_back(c.get());
  return out;
}

void SpawnMenuSorting::SetSavesList(const std::string& path) {
  std::filesystem::path folder = path.empty() ? eng::DataFolder::path(saves::kSavesFolder) : std::filesystem::path(path);
  // Only the default saves folder is created when missing; a folder given by the caller is left as
  // it is.
  if (path.empty()) eng::createFolders(folder);
  auto& tabs = *SpawnButtonsList::localSpawnButtonList;
  // Saves need an existing category to join, so a catalogue without tabs, or with an empty last
  // tab, takes none.
  if (tabs.empty() || tabs.back().category.empty()) return;
  Category& target = tabs.back().category.back();
  auto listing = eng::listFolder(folder);
  if (!listing.ok()) return;
  for (const eng::FolderEntry& f : listing.value()) {
    if (f.isFolder || !saves::isListedSave(f.name)) continue;
    auto text = eng::readTextFile(f.path, eng::kMaxSaveBytes);
    std::string why;
    std::shared_ptr<eng::Sprite> icon;
    if (!text.ok()) {
      why = text.message();
    } else if (auto header = saves::parseSaveHeader(text.value()); !header.ok()) {
      // The growing serial gives each decoded icon its own sprite name, even when the same file is
      // read again. Buttons refer to sprites by name, so a reused name could not tell the two
      // pictures apart.
      why = header.message();
    } else if (auto sprite = saves::decodeIcon(header.value(), "save/" + f.name + "#" + std::to_string(++spawn::saveIconSerial));
               !sprite.ok()) {
      why = sprite.message();
    } else {
      icon = sprite.value();
    }
    if (!icon) {
      eng::Log::warn("Broken save: " + f.name + (why.empty() ? "" : " (" + why + ")"));
      continue;
    }
    // Entries are appended without a check for earlier ones, so listing the same folder twice
    // gives two entries per save. The path is the bare file name, and there is no template object.
    target.buttons.push_back(SpawnButton{saves::saveLabel(f.name), f.name, icon, nullptr});
  }
}

// Works from the catalogue alone and does not read the folder, so the caller must bring the
// catalogue up to date first.
void SpawnMenuSorting::UpdateSaves() {
  std::vector<eng::Ref<GameObject>> keep;
  for (auto& b : buttonsGO)
    if (std::find(saveButtonsGO.begin(), saveButtonsGO.end(), b) == saveButtonsGO.end()) keep.push_back(b);
  buttonsGO = std::move(keep);
  saveButtonsGO.clear();
  auto list = pages();
  bool shown = false;
  if (!list.empty()) {
    // The new page takes over the old one's visibility, so an open saves tab stays open and a
    // hidden one stays hidden.
    shown = list.back()->activeSelf();
    scene().destroy(list.back());
  }
  // The new page becomes the menu's last page again, which keeps it matched to the last tab.
  if (GameObject* page = makePage(shown)) {
    auto& tabs = *SpawnButtonsList::localSpawnButtonList;
    if (!tabs.empty()) buildTab(tabs.size() - 1, *page);
  }
  GetCopy();
}

void SpawnMenuSorting::GetCopy() {
  GameObject* c = copy.get();
  GameObject* btn = copyButton.get();
  // Without a copy template the button keeps the object and path it got from the catalogue.
  if (!c || !btn || btn->children().empty()) return;
  GameObject& part = *btn->children()[0];
  if (auto* ghost = part.getComponent<GhostRenderer>()) ghost->root = c;
  if (part.children().size() > 1)
    if (auto* sp = part.children()[1]->getComponent<Spawner>()) sp->GO = c;
}

void SpawnMenuSorting::Paste(GameObject* container) {
  if (container) unpack(*container);
}

void SpawnMenuSorting::unpack(GameObject& container) {
  if (!container.children().empty()) {
    GameObject& first = *container.children()[0];
    std::vector<eng::Transform*> kids;
    // The children are collected first because setParent changes the list being walked.
    for (auto& c : first.children()) kids.push_back(&c->transform());
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) (*it)->setParent(nullptr, true);
  }
  // The container goes last, after the wanted objects have left it; anything still under it goes
  // with it.
  container.scene().destroy(&container);
}

void SpawnMenuSorting::applyMirror(float x) {
  for (auto& ref : buttonsGO) {
    GameObject* b = ref.get();
    if (!b) continue;
    eng::Vec3 s = b->transform().localScale();
    b->transform().setLocalScale({x, s.y, s.z});
    // The label turns with its button, so its text reads the right way round.
    if (GameObject* label = labelOf(*b)) {
      eng::Vec3 ls = label->transform().localScale();
      // The two flips cancel out: a button at -1 with a label at -1 shows the text at 1.
      label->transform().setLocalScale({x, ls.y, ls.z});
    }
  }
}

void SpawnMenuSorting::Revert() {
  startTime = float(eng::Time::unscaledTime());
  // The animation starts from where the first button is now (its own scale, not its world scale,
  // which the canvas scale would make jump).
  GameObject* first = nullptr;
  for (auto& b : buttonsGO)
    if ((first = b.get())) break;
  // A press in mid-animation turns round from the current scale: a button at 0.4 on its way to -1
  // goes from 0.4 back to 1.
  startValue = first ? first->transform().localScale().x : targetScale;
  // The sign flips at once, so mirrored() and newly made buttons follow the new side before the
  // animation ends.
  targetScale = targetScale > 0 ? -1.f : 1.f;
  // Only one animation may run, since a second would share the same start values and clear the
  // same routine slot.
  if (revertRoutine_.id) stopRoutine(revertRoutine_.id);
  revertRoutine_.id = startRoutine(revertAnimation());
}

eng::Routine SpawnMenuSorting::revertAnimation() {
  for (;;) {
    float u = eng::progressSince(startTime, eng::Time::unscaledTime(), lerpTime);
    float x = eng::easeExact(startValue, targetScale, u);
    // The scale is written before the end test, so the final step is applied too. The button list
    // is walked anew each frame, so buttons made meanwhile join in.
    applyMirror(x);
    if (u >= 1) break;
    co_await eng::nextFrame();
  }
  revertRoutine_.id = 0;
}

// Files that cannot be read or parsed, or that hold no JSON object, are passed over silently, and
// a folder that cannot be listed gives an empty result.
std::vector<std::string> SpawnMenuSorting::GetList(bool mustBeActivated, const std::string& path) {
  std::vector<std::string> out;
  std::filesystem::path folder = path.empty() ? eng::DataFolder::path("/Mods/") : std::filesystem::path(path);
  auto listing = eng::listFolder(folder);
  if (!listing.ok()) return out;
  for (const eng::FolderEntry& f : listing.value()) {
    if (f.isFolder || !f.name.ends_with(".vyxmod")) continue;
    auto text = eng::readTextFile(f.path, eng::kMaxModBytes);
    if (!text.ok()) continue;
    eng::JsonLimits limits;
    limits.maxBytes = eng::kMaxModBytes;
    auto j = eng::parseJsonLimited(text.value(), limits);
    if (!j.ok() || !j.value().is_object()) continue;
    // A record without isActivated counts as not activated.
    if (mustBeActivated && !eng::readBool(j.value(), "isActivated", false)) continue;
    out.push_back(f.name);
  }
  return out;
}
