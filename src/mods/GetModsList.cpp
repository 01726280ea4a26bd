/*
 * Shows the mods folder as a list of buttons and writes a flipped switch back to the mod's file.
 * GetList fills each button's ModButtonLinks with the file name, and from then on the links work
 * from that name alone, reading the file afresh for the switch state and for each change.
 * setActivation is static, so the console command can use the same path without a button.
 */
#include "mods/GetModsList.h"

#include <algorithm>
#include <cmath>

#include "mods/ModFiles.h"
#include "mods/ModPacker.h"
#include "mods/ModRecords.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gui/RectTransform.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"

REGISTER_COMPONENT(GetModsList)
REGISTER_COMPONENT(ModButtonLinks)

using eng::GameObject;

namespace {

eng::Result<eng::Json> readModJson(const std::string& fileName) {
  auto file = mods::modFile(fileName);
  if (!file) return eng::fail(file.message());
  auto text = eng::readTextFile(*file, eng::kMaxModBytes);
  if (!text) return eng::fail(text.message());
  return mods::parseModText(*text);
}

/// The icon bytes of a file of either layout.
eng::Result<std::shared_ptr<eng::Sprite>> iconOf(const eng::Json& j, const std::string& fileName) {
  const std::string name = "modlist/" + fileName;
  // A file marked as current that its reader refuses is still tried with the older reader, and it
  // is that reader's message that is returned.
  if (mods::isCurrentLayout(j)) {
    auto mod = mods::readModObjectN(j);
    if (mod) return ModPacker::makeIcon(mod->icon, mod->iconWidth, mod->iconHeight, name);
  }
  auto old = mods::readModObject(j);
  if (!old) return eng::fail(old.message());
  return ModPacker::makeIcon(old->icon, old->iconWidth, old->iconHeight, name);
}

}  // namespace

void GetModsList::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("fileNames", fileNames);
  v("container", container);
  v("modButton", modButton);
}

void GetModsList::describe(eng::TypeInfo& t) { t.message("GetList", &GetModsList::GetList); }

// Each time the screen opens it shows the folder as it is now.
void GetModsList::onEnable() { GetList(); }

void GetModsList::GetList() {
  fileNames.clear();
  GameObject* parent = container.get();
  GameObject* tpl = modButton.get();
  if (!parent || !tpl) return;
  for (auto& c : parent->children()) scene().destroy(c.get());
  auto listing = eng::listFolder(mods::modsFolder());
  if (!listing) return;
  std::vector<eng::FolderEntry> files = std::move(listing.value());
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const eng::FolderEntry& f : files) {
    if (f.isFolder || !mods::hasModExtension(f.name) || !eng::safeFileName(f.name)) continue;
    // Added before the file is read, so a name stays here even when no button follows; positions
    // in fileNames need not match the buttons.
    fileNames.push_back(f.name);
    auto j = readModJson(f.name);
    if (!j) continue;
    auto sprite = iconOf(*j, f.name);
    if (!sprite) continue;
    GameObject* button = scene().instantiate(*tpl, parent);
    button->name = f.name;
    auto* links = button->getComponent<ModButtonLinks>();
    if (!links) continue;
    // Set before the button is switched on below, because onStart uses this name to read the
    // switch state.
    links->fileName = f.name;
    if (eng::Text* t = links->text.get()) t->text = mods::displayName(f.name);
    if (eng::UiImage* img = links->icon.get()) {
      img->sprite = (*sprite)->name;
      // The icon keeps its proportions in a square of 250 interface units.
      float w = float((*sprite)->texture->width()), h = float((*sprite)->texture->height());
      // The diagonal, not the longer side, is scaled to 250: a 300 by 400 picture has a diagonal
      // of 500 and is shown at 150 by 200. Wide and square icons thus look similar in size, and
      // the check on len avoids dividing by zero.
      float len = std::sqrt(w * w + h * h);
      if (auto* r = img->gameObject().getComponent<eng::RectTransform>(); r && len > 0)
        r->setSizeDelta({w / len * 250, h / len * 250});
    }
    button->setActive(true);
  }
}

void ModButtonLinks::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("fileName", fileName);
  v("toggle", toggle);
  v("icon", icon);
  v("text", text);
}

void ModButtonLinks::describe(eng::TypeInfo& t) { t.message("ChangeActivation", &ModButtonLinks::ChangeActivation); }

void ModButtonLinks::onStart() {
  auto j = readModJson(fileName);
  if (!j) return;
  // Set without notifying, so that showing the stored state does not count as a flip and rewrite
  // the file. A file without isActivated shows as off.
  if (eng::Toggle* t = toggle.get()) t->setIsOnWithoutNotify(eng::readBool(*j, "isActivated", false));
}

// A failure is only logged; the switch is not turned back, so it can differ from the file until
// the list is built again.
void ModButtonLinks::ChangeActivation(bool on) {
  if (eng::Status s = setActivation(fileName, on); !s) eng::Log::warn("Mod " + fileName + ": " + s.message());
}

// Edits the parsed JSON itself instead of going through a mod record, so members that the records
// do not know are kept too.
eng::Status ModButtonLinks::setActivation(const std::string& fileName, bool on) {
  auto file = mods::modFile(fileName);
  if (!file) return eng::fail(file.message());
  auto j = readModJson(fileName);
  if (!j) return eng::fail(j.message());
  // Text can parse as an array or a plain value, which has no member to set, so this must come
  // before the assignment.
  if (!j->is_object()) return eng::fail("not a mod record");
  // Only the switch changes: the file keeps its layout, its members and their values.
  (*j)["isActivated"] = on;
  return eng::writeFileAtomic(*file, eng::dumpCompact(*j));
}
