#pragma once
/// The world's shared state. Every game scene holds one GlobalSetting; its `…Public` twins are set
/// in the scene and copied into the process-wide entries when the component is created, before
/// any other component of the scene runs (its type has the lowest priority). Other components read
/// and write the entries directly by name.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"

namespace eng {
class AudioSource;
class Camera;
class Material;
class PostEffects;
class Scene;
}  // namespace eng
class ConstraintController;
class DecalManager;
class SaveSystem;
class SpawnMenuSorting;
class SettingsData;
class UndoBehaviour;

class GlobalSetting : public eng::Component {
  COMPONENT(GlobalSetting, eng::Component)
 public:
  // ---- shared entries (process-wide; the defaults hold from process start) ----
  /// Ambient temperature in degrees Celsius.
  static inline float envorimentTemperature = 20;
  /// Height of the water surface in world units.
  static inline float waterLevel = 20;
  static inline float menuLerpTime = 0.3f;
  /// Spawns counted toward the next advertisement request (carries over between scenes).
  static inline int spawnedObjects = 0;
  static inline std::string saveName;
  /// The device's date was the first of April when the scene's settings were created.
  static inline bool isFoolDay = false;
  static inline eng::Ref<eng::Camera> mainCamera;
  static inline eng::Ref<eng::GameObject> resizer;
  static inline std::vector<eng::AudioClipPtr> splashSounds;
  static inline eng::Ref<eng::GameObject> splashEffect, fireEffect, soundEmmiter, grabTransform, defaultConstraintBody;
  static inline eng::Ref<ConstraintController> defaultConstraintController;
  static inline eng::Ref<DecalManager> decalManager;
  static inline eng::Ref<SaveSystem> saveSystem;
  static inline eng::Ref<SpawnMenuSorting> spawnMenu;
  static inline eng::Ref<SettingsData> settings;
  static inline eng::Ref<UndoBehaviour> undoBehaviour;
  static inline eng::Ref<eng::AudioSource> UISoundSource;
  static inline eng::MixerGroup effectsAudioMixerGroup = eng::MixerGroup::Effects;
  /// Physics material names in their fixed order (mod files store the index).
  static inline std::vector<std::string> physicMaterials;
  /// The sprite material cloned for every object; null means the built-in "World" material.
  static inline std::shared_ptr<eng::Material> defaultMaterial;
  static inline uint32_t explosionLayerMask = 0xFFFFFFFFu;
  /// Filter of the overlap queries of limbs and spinning blades.
  static inline eng::ContactFilter2D contactFilter;
  static inline eng::Ref<eng::Camera> saveCamera;
  static inline eng::Ref<eng::PostEffects> volume;
  static inline eng::Ref<eng::GameObject> weaponTutorial, rotationTutorial, contextTutorial, selectTutorial;

  // ---- scene twins ----
  float envorimentTemperaturePublic = 20;
  float waterLevelPublic = 20;
  float menuLerpTimePublic = 0.3f;
  std::vector<eng::AudioClipPtr> splashSoundsPublic;
  eng::Ref<eng::GameObject> splashEffectPublic, fireEffectPublic, soundEmmiterPublic, grabTransformPublic,
      defaultConstraintBodyPublic;
  eng::Ref<ConstraintController> defaultConstraintControllerPublic;
  eng::Ref<DecalManager> decalManagerPublic;
  eng::Ref<SaveSystem> saveSystemPublic;
  eng::Ref<SpawnMenuSorting> spawnMenuPublic;
  eng::Ref<SettingsData> settingsPublic;
  eng::Ref<UndoBehaviour> undoBehaviourPublic;
  eng::Ref<eng::AudioSource> UISoundSourcePublic;
  eng::MixerGroup effectsAudioMixerGroupPublic = eng::MixerGroup::Effects;
  std::vector<std::string> physicMaterialsPublic;
  std::shared_ptr<eng::Material> defaultMaterialPublic;
  uint32_t explosionLayerMaskPublic = 0xFFFFFFFFu;
  eng::ContactFilter2D contactFilterPublic;
  eng::Ref<eng::Camera> saveCameraPublic;
  eng::Ref<eng::PostEffects> volumePublic;
  eng::Ref<eng::GameObject> weaponTutorialPublic, rotationTutorialPublic, contextTutorialPublic, selectTutorialPublic;

  void visit(eng::FieldVisitor& v) override;
  void onCreate();
  static void describe(eng::TypeInfo& t) { t.priority = -1000; }

  struct Date {
    int month = 1, day = 1;
  };
  /// Where today's date comes from; null reads the device's local date (tests inject one).
  static inline Date (*dateSource)() = nullptr;
  static Date today();

  /// The main camera, taken again when the one held is gone.
  static eng::Camera* camera();
  /// The decal limit of the user settings (400 without settings).
  static float decalsLimit();
  /// The world sprite material objects clone.
  static std::shared_ptr<eng::Material> worldMaterial();
  /// Plays one clip through a clone of `soundEmmiter` placed at a world point, or under parent;
  /// the clone removes itself when the clip ends. Null without a clip.
  static eng::AudioSource* emitSound(eng::Scene& scene, const eng::AudioClipPtr& clip, float volume, eng::Vec3 position,
                                     eng::GameObject* parent = nullptr);
  /// Back to the process-start values (tests).
  static void resetShared();
};
