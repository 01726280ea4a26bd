/*
 * Turns a press on a menu button into an object in the world, and removes save files on request.
 * SpawnAt takes the template in GO or, when that is empty, loads path through the save system;
 * hint, ad count, placing, collider sizing, id and undo then follow in that order. An empty GO is
 * what marks a button as needing a load, so it is cleared again after a save is placed. Deleting
 * runs from the confirmation window's "Yes" to DeleteSave, which removes the file, then the list
 * entry, then refreshes the menu.
 */
#include "spawn/Spawner.h"

#include "ads/AdsManager.h"
#include "world/UndoBehaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Selectable.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"
#include "platform/render/Camera.h"
#include "saves/SaveData.h"
#include "saves/SaveRecords.h"
#include "saves/SaveSystem.h"
#include "saves/SettingsData.h"
#include "spawn/SaveBridge.h"
#include "spawn/SpawnButtonsList.h"
#include "spawn/SpawnMenuSorting.h"
#include "spawn/SpawnUtil.h"
#include "spawn/Tutorial.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"
#include "world/UndoBehaviour.h"

REGISTER_COMPONENT(Spawner)
REGISTER_COMPONENT(CopyContainerRemover)

using eng::GameObject;

namespace {

// An empty list adds no undo step. In a scene without an undo behaviour the spawn still stands, it
// just cannot be undone.
void registerUndo(std::vector<eng::Ref<GameObject>> objs) {
  if (objs.empty()) return;
  if (UndoBehaviour* u = GlobalSetting::undoBehaviour.get()) u->AddElement(std::move(objs));
}

// Gives an empty path for a name that safeFileName refuses, before it is joined to the saves
// folder; callers must test for that before touching the disk.
std::filesystem::path saveFile(const std::string& path) {
  if (!eng::safeFileName(path)) return {};
  return eng::DataFolder::path(std::string(saves::kSavesFolder) + path);
}

// Looks on the main camera's object first and searches the scene only when that finds nothing;
// with no manager at all the call does nothing.
void askForAd(eng::Scene& scene) {
  AdsManager* ads = nullptr;
  if (eng::Camera* cam = GlobalSetting::camera()) ads = cam->gameObject().getComponent<AdsManager>();
  if (!ads) ads = scene.findObjectOfType<AdsManager>();
  if (ads) ads->ShowAd();
}

}  // namespace

void Spawner::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("GO", GO);
  v("path", path);
  v("openConfirmation", openConfirmation);
  v("lastSpawned", lastSpawned);
  v("mainCamera", mainCamera);
}

void Spawner::describe(eng::TypeInfo& t) {
  t.message("Spawn", &Spawner::Spawn);
  t.message("DeleteSaveConfirmation", &Spawner::DeleteSaveConfirmation);
  t.message("DeleteSave", &Spawner::DeleteSave);
}

// The world scale includes flips made higher up than the parent, so two nested flips cancel out.
// An object without a parent counts as not mirrored.
bool Spawner::mirrored() const {
  eng::Transform* p = transform().parent();
  return p && p->lossyScale().x < 0;
}

bool Spawner::canDelete() const { return !path.empty() && path != saves::kCopyFile && saves::hasSaveExtension(path); }

SpawnMenuSorting* Spawner::menu() const {
  // Relies on the button sitting exactly six levels below the object with the menu component; if
  // the nesting changes, the lookup falls through to the global menu.
  if (GameObject* m = spawn::ancestor(gameObject(), 6))
    if (auto* s = m->getComponent<SpawnMenuSorting>()) return s;
  return GlobalSetting::spawnMenu.get();
}

void Spawner::Spawn() { SpawnAt(spawn::pointerWorld()); }

void Spawner::SpawnAt(eng::Vec2 at) {
  eng::Scene& sc = scene();
  bool flip = mirrored();
  bool loaded = false;
  if (!GO) {
    std::filesystem::path file = saveFile(path);
    // A button with neither template nor existing file stops here, before the hint, the ad count
    // or undo have changed.
    if (path.empty() || file.empty() || !eng::pathExists(file)) return;
    SaveSystem* saves = spawn::saveLoader();
    if (!saves) {
      eng::Log::warn("Saves cannot be placed yet: " + path);
      return;
    }
    // When Load gives nothing, GO stays empty, so the next press tries the file again.
    GO = saves->Load(path, false, eng::Vec3(at, 0), flip, false);
    if (!GO) {
      eng::Log::warn("Broken save: " + path);
      return;
    }
    loaded = true;
  }
  // Must follow the load above: the weapon hint looks at the tag of the object in GO.
  ShowTutorial();
  GameObject* tpl = GO.get();
  eng::Log::info("Spawned " + tpl->name);
  // With a limit of 2 the count goes 1, 2, 3, and the third spawn asks and resets it to 0. The
  // reset happens even when no ads manager was found.
  if (++GlobalSetting::spawnedObjects > kSpawnsPerAd) {
    askForAd(sc);
    GlobalSetting::spawnedObjects = 0;
  }

  // A template (an item, or the scene's copy template) is cloned; a placed save is used as it is.
  GameObject* obj = loaded ? tpl : sc.instantiate(*tpl, eng::Vec3(at, 0), 0);
  if (loaded) obj->transform().setPosition(eng::Vec3(at, 0));
  if (flip) obj->transform().setLocalScale({-1, 1, 1});
  if (!obj->activeSelf()) obj->setActive(true);

  // Colliders are sized once the object has its final place, flip and active state. A copy
  // container takes the other branch, where the original sizes are recorded before resizing.
  if (obj->name != "CopyContainer(Clone)") {
    for (Properties* p : obj->getComponentsInChildren<Properties>(true)) p->ResizeColliders();
  } else if (!obj->children().empty()) {
    // The container's content is switched on only while its colliders are measured, then off again
    // until the container is unpacked. An empty container skips this.
    GameObject& inner = *obj->children()[0];
    inner.setActive(true);
    for (Properties* p : obj->getComponentsInChildren<Properties>(true)) {
      p->SetOriginalColliderSize();
      p->ResizeColliders();
    }
    inner.setActive(false);
  }

  // Looked up from the template, not the clone. The id goes to the root's Properties if it has
  // one, otherwise to its SaveData, never to both.
  int id = spawn::templateIndex(tpl);
  if (Properties* p = obj->getComponent<Properties>()) p->objectId = id;
  else if (SaveData* sd = obj->getComponent<SaveData>()) sd->objectId = id;

  // The parts are listed before selfDestroy is called on the holder, while they can still be found
  // beneath it. The whole save becomes one undo step.
  if (loaded) {
    std::vector<eng::Ref<GameObject>> objs;
    for (Properties* p : obj->getComponentsInChildren<Properties>(true)) objs.push_back(&p->gameObject());
    registerUndo(std::move(objs));
    spawn::selfDestroy(*obj, true);
    GO.reset();  // the next press loads the file anew
  } else {
    registerUndo({obj});
  }
  lastSpawned = obj;
}

void Spawner::ShowTutorial() {
  struct Hint {
    bool SettingsData::*flag;
    GameObject* tpl;
    bool applies;
  };
  // The order is the priority, one hint per call: with no flag set, a weapon gets the weapon hint
  // first and the next spawn the rotation hint, while another item starts at rotation.
  Hint hints[] = {
      {&SettingsData::weaponTutorial, GlobalSetting::weaponTutorial.get(), GO && GO->compareTag("Weapon")},
      {&SettingsData::rotationTutorial, GlobalSetting::rotationTutorial.get(), true},
      {&SettingsData::contextTutorial, GlobalSetting::contextTutorial.get(), true},
      {&SettingsData::selectTutorial, GlobalSetting::selectTutorial.get(), true},
  };
  for (const Hint& h : hints) {
    // A hint the scene has no panel for is passed over, so it can still be shown in a scene
    // that has one.
    if (!h.applies || !h.tpl || SettingsData::read().*h.flag) continue;
    // The first child of the camera's object serves as the canvas; without it the hint gets no
    // parent and no older hint is closed.
    GameObject* canvas = nullptr;
    if (eng::Camera* cam = GlobalSetting::camera(); cam && !cam->gameObject().children().empty())
      canvas = cam->gameObject().children()[0].get();
    // One hint at a time: an older one still open makes way.
    if (canvas)
      for (Tutorial* open : canvas->getComponentsInChildren<Tutorial>()) open->Close();
    scene().instantiate(*h.tpl, canvas);
    SettingsData& settings = SettingsData::current();
    // Marked as seen when it opens, not when it closes, so a hint left open does not come back.
    settings.*h.flag = true;
    settings.SaveVolume();
    return;
  }
}

void Spawner::DeleteSaveConfirmation() {
  if (!canDelete()) return;
  GameObject* tpl = openConfirmation.get();
  if (!tpl) return;
  GameObject* canvas = nullptr;
  if (eng::Camera* cam = GlobalSetting::camera(); cam && !cam->gameObject().children().empty())
    canvas = cam->gameObject().children()[0].get();
  GameObject* window = scene().instantiate(*tpl, canvas);
  // The click comes long after this method has returned, so the listeners hold references and test
  // them: button or window may be gone by then.
  eng::Ref<Spawner> self(this);
  eng::Ref<GameObject> win(window);
  window->walk(
      [&](GameObject& o) {
        if (auto* t = o.getComponent<eng::Text>(); t && o.name == "Text")
          t->text = "Delete \"" + saves::saveLabel(path) + "\"?";
        auto* b = o.getComponent<eng::Button>();
        if (!b) return;
        if (o.name == "Yes")
          b->onClick.addListener([self, win] {
            if (Spawner* s = self.get()) s->DeleteSave();
            if (GameObject* w = win.get()) w->scene().destroy(w);
          });
        else if (o.name == "No")
          b->onClick.addListener([win] {
            if (GameObject* w = win.get()) w->scene().destroy(w);
          });
      },
      true);
}

void Spawner::DeleteSave() {
  // The copy buffer is refused here too, not only by the confirmation: a stray call must not
  // empty the clipboard.
  if (!canDelete()) return;
  std::filesystem::path file = saveFile(path);
  if (file.empty()) return;
  eng::Log::info(path);
  eng::deleteFile(file);
  // Only the last category of the last tab is searched, so save buttons must stay listed there.
  // The loop ends right after erase, which invalidates the iterator.
  auto& tabs = *SpawnButtonsList::localSpawnButtonList;
  if (!tabs.empty() && !tabs.back().category.empty()) {
    auto& buttons = tabs.back().category.back().buttons;
    for (auto it = buttons.begin(); it != buttons.end(); ++it)
      if (it->path == path) {
        buttons.erase(it);
        break;
      }
  }
  // Comes after the entry is removed, so the refresh no longer finds it in the list.
  if (SpawnMenuSorting* m = menu()) m->UpdateSaves();
}

void CopyContainerRemover::onFrame() {
  // The name check leaves alone a container without the clone suffix, such as the template itself.
  if (gameObject().name != "CopyContainer(Clone)") return;
  if (auto* m = GlobalSetting::spawnMenu.get()) m->Paste(&gameObject());
  else SpawnMenuSorting::unpack(gameObject());  // a scene without a menu still gets its paste
}
