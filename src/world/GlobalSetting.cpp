/*
 * Holds the world's shared settings and references in static fields that other code reads without
 * having the component at hand. The scene's component carries a matching set of fields ending in
 * Public, and onCreate copies them into the shared ones, so a new scene replaces the values of the
 * last. resetShared puts the defaults back. The remaining functions are lookups with fallbacks, so
 * callers get a usable camera, material, decal limit or sound emitter even when the scene supplies
 * none, as long as one can be found or made.
 */
#include "world/GlobalSetting.h"

#include <ctime>

#include "constraints/ConstraintController.h"
#include "world/UndoBehaviour.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/PostEffects.h"
#include "saves/SaveSystem.h"
#include "saves/SettingsData.h"
#include "spawn/SpawnMenuSorting.h"
#include "world/DecalManager.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(GlobalSetting)

using namespace eng;

// Only the Public fields are visited; the shared static values are not part of the component's
// data.
void GlobalSetting::visit(FieldVisitor& v) {
  Super::visit(v);
  v("envorimentTemperaturePublic", envorimentTemperaturePublic);
  v("waterLevelPublic", waterLevelPublic);
  v("menuLerpTimePublic", menuLerpTimePublic);
  v("splashSoundsPublic", splashSoundsPublic);
  v("splashEffectPublic", splashEffectPublic);
  v("fireEffectPublic", fireEffectPublic);
  v("soundEmmiterPublic", soundEmmiterPublic);
  v("grabTransformPublic", grabTransformPublic);
  v("defaultConstraintBodyPublic", defaultConstraintBodyPublic);
  v("defaultConstraintControllerPublic", defaultConstraintControllerPublic);
  v("decalManagerPublic", decalManagerPublic);
  v("saveSystemPublic", saveSystemPublic);
  v("settingsPublic", settingsPublic);
  v("spawnMenuPublic", spawnMenuPublic);
  v("undoBehaviourPublic", undoBehaviourPublic);
  v("UISoundSourcePublic", UISoundSourcePublic);
  v("effectsAudioMixerGroupPublic", effectsAudioMixerGroupPublic);
  v("physicMaterialsPublic", physicMaterialsPublic);
  v("defaultMaterialPublic", defaultMaterialPublic);
  v("explosionLayerMaskPublic", explosionLayerMaskPublic);
  v("contactFilterPublic", contactFilterPublic);
  v("saveCameraPublic", saveCameraPublic);
  v("volumePublic", volumePublic);
  v("weaponTutorialPublic", weaponTutorialPublic);
  v("rotationTutorialPublic", rotationTutorialPublic);
  v("contextTutorialPublic", contextTutorialPublic);
  v("selectTutorialPublic", selectTutorialPublic);
}

GlobalSetting::Date GlobalSetting::today() {
  // A dateSource, when set, replaces the system clock, which lets a caller choose the day.
  if (dateSource) return dateSource();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0, so April arrives as 3 and leaves as 4, the value onCreate compares with.
  return {local.tm_mon + 1, local.tm_mday};
}

void GlobalSetting::onCreate() {
  Date d = today();
  // Worked out once per creation; a session that runs past midnight keeps the earlier answer.
  isFoolDay = d.month == 4 && d.day == 1;

  // These are one-time copies: changing a Public field later does not reach the shared value.
  // Apart from settings, an empty Public field also clears what an earlier scene had set.
  envorimentTemperature = envorimentTemperaturePublic;
  waterLevel = waterLevelPublic;
  menuLerpTime = menuLerpTimePublic;
  splashSounds = splashSoundsPublic;
  splashEffect = splashEffectPublic;
  fireEffect = fireEffectPublic;
  soundEmmiter = soundEmmiterPublic;
  grabTransform = grabTransformPublic;
  defaultConstraintBody = defaultConstraintBodyPublic;
  defaultConstraintController = defaultConstraintControllerPublic;
  decalManager = decalManagerPublic;
  saveSystem = saveSystemPublic;
  if (settingsPublic) settings = settingsPublic;  // settings made earlier in the run stay
  spawnMenu = spawnMenuPublic;
  undoBehaviour = undoBehaviourPublic;
  UISoundSource = UISoundSourcePublic;
  effectsAudioMixerGroup = effectsAudioMixerGroupPublic;
  physicMaterials = physicMaterialsPublic;
  defaultMaterial = defaultMaterialPublic;
  explosionLayerMask = explosionLayerMaskPublic;
  contactFilter = contactFilterPublic;
  saveCamera = saveCameraPublic;
  volume = volumePublic;
  weaponTutorial = weaponTutorialPublic;
  rotationTutorial = rotationTutorialPublic;
  contextTutorial = contextTutorialPublic;
  selectTutorial = selectTutorialPublic;

  // Cleared first because camera() returns the remembered camera as long as it exists, which could
  // be one from an earlier scene.
  mainCamera.reset();
  mainCamera = camera();
}

// Tries the remembered camera, then the engine's main one, then the tagged one, then any camera in
// the scene. A failed search stores null, so the next call searches again.
Camera* GlobalSetting::camera() {
  if (Camera* c = mainCamera.get()) return c;
  Camera* c = Camera::main();
  // While a scene is being built its cameras are not enabled yet: find the tagged one. With no
  // camera anywhere there is nothing to find, and no walk over the scene.
  Scene* s = Camera::instances() > 0 ? Scene::active() : nullptr;
  if (!c && s)
    if (GameObject* o = s->findWithTag(tags::MainCamera)) c = o->getComponent<Camera>();
  if (!c && s) c = s->findObjectOfType<Camera>();
  mainCamera = c;
  return c;
}

float GlobalSetting::decalsLimit() {
  if (SettingsData* s = settings.get()) return s->DecalsLimit;
  return 400;
}

std::shared_ptr<Material> GlobalSetting::worldMaterial() {
  if (defaultMaterial) return defaultMaterial;
  if (auto m = Materials::get("World")) return m;
  // Made anew on each call and not stored, so callers that end up here do not share one material.
  return std::make_shared<Material>("World");
}

// Returns null without a clip. The source is destroyed once the sound is done, so a caller should
// not keep the raw pointer beyond that.
AudioSource* GlobalSetting::emitSound(Scene& scene, const AudioClipPtr& clip, float vol, Vec3 position,
                                      GameObject* parent) {
  if (!clip) return nullptr;
  GameObject* tmpl = soundEmmiter.get();
  // Without a template a one-shot source does the job, at normal pitch and in the shared effects
  // group.
  if (!tmpl) return OneShot::play(scene, clip, position, vol, 1, effectsAudioMixerGroup, parent);
  GameObject* o = scene.instantiate(*tmpl, position, 0, parent);
  AudioSource* src = o->getComponent<AudioSource>();
  if (!src) src = o->addComponent<AudioSource>();
  src->clip = clip;
  src->volume = vol;
  // A looping source would not finish, and destroyWhenDone would then never remove it.
  src->loop = false;
  src->destroyWhenDone = true;
  src->play();
  return src;
}

// A new shared field needs a line here as well as in onCreate, or its value carries over into the
// next use. Unlike onCreate, this also clears settings, and it resets fields that onCreate leaves
// alone, such as spawnedObjects, saveName, resizer and dateSource.
void GlobalSetting::resetShared() {
  envorimentTemperature = 20;
  waterLevel = 20;
  menuLerpTime = 0.3f;
  spawnedObjects = 0;
  saveName.clear();
  isFoolDay = false;
  mainCamera.reset();
  resizer.reset();
  splashSounds.clear();
  splashEffect.reset();
  fireEffect.reset();
  soundEmmiter.reset();
  grabTransform.reset();
  defaultConstraintBody.reset();
  defaultConstraintController.reset();
  decalManager.reset();
  saveSystem.reset();
  spawnMenu.reset();
  settings.reset();
  undoBehaviour.reset();
  UISoundSource.reset();
  effectsAudioMixerGroup = MixerGroup::Effects;
  physicMaterials.clear();
  defaultMaterial.reset();
  explosionLayerMask = 0xFFFFFFFFu;
  contactFilter = ContactFilter2D{};
  saveCamera.reset();
  volume.reset();
  weaponTutorial.reset();
  rotationTutorial.reset();
  contextTutorial.reset();
  selectTutorial.reset();
  dateSource = nullptr;
}
