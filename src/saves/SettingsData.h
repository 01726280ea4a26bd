#pragma once
/// The user settings: sound volumes, slow-motion factor, interface scale, zoom sensitivity,
/// gore, post-processing, chain reaction, camera shake, the one-time hint flags and the kill
/// count. They live in "/setting.txt" under the data folder (read when the component starts,
/// written at once and then every 60 s, when a hint is shown and when the hints are reset) and
/// drive the mixer and the post-processing volume.
///
/// A file that cannot be read falls back to the defaults and is kept aside as
/// "setting.txt.broken" for the player; values outside their controls' ranges are clamped.
#include <string_view>
#include <vector>

#include "platform/gui/Graphic.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"

#include "platform/core/Component.h"
#include "platform/core/Record.h"
#include "platform/io/Result.h"

/// The settings file's record: these 17 members in this order (a missing one reads as 0 or false).
struct SettingsFile : eng::Record {
  float UIVolume = 0, AmbientVolume = 0, EffectsVolume = 0, slowMotionScale = 0, UIScale = 0, ZoomSensitivity = 0;
  bool Gore = false, Bloom = false, Vignette = false, Mute = false, ExplosionChainReaction = false, CameraShake = false;
  bool ContextTutorial = false, SelectTutorial = false, WeaponTutorial = false, RotationTutorial = false;
  int KillCount = 0;
  void visit(eng::FieldVisitor& v) override {
    v("UIVolume", UIVolume);
    v("AmbientVolume", AmbientVolume);
    v("EffectsVolume", EffectsVolume);
    v("slowMotionScale", slowMotionScale);
    v("UIScale", UIScale);
    v("ZoomSensitivity", ZoomSensitivity);
    v("Gore", Gore);
    v("Bloom", Bloom);
    v("Vignette", Vignette);
    v("Mute", Mute);
    v("ExplosionChainReaction", ExplosionChainReaction);
    v("CameraShake", CameraShake);
    v("ContextTutorial", ContextTutorial);
    v("SelectTutorial", SelectTutorial);
    v("WeaponTutorial", WeaponTutorial);
    v("RotationTutorial", RotationTutorial);
    v("KillCount", KillCount);
  }
};

class SettingsData : public eng::Component {
  COMPONENT(SettingsData, eng::Component)
 public:
  /// The settings file under the data folder.
  static constexpr std::string_view kFile = "/setting.txt";

  /// The settings window's controls; absent in scenes without the window.
  eng::Ref<eng::Slider> UIVolumeSlider, AmbientVolumeSlider, EffectsVolumeSlider, SlowMotionSlider, UIScaleSlider,
      ZoomSensitivitySlider;
  eng::Ref<eng::Toggle> GoreToggle, BloomToggle, VignetteToggle, MuteToggle, ExplosionChainReactionToggle,
      CameraShakeToggle;
  /// The number shown beside each slider, in slider order.
  std::vector<eng::Ref<eng::Text>> sliderTexts;

  int KillCount = 0;
  /// Most decals the world keeps at once (not stored in the file).
  float DecalsLimit = 400;
  /// Volumes 0 to 100.
  float UIVolume = 100, AmbientVolume = 100, EffectsVolume = 100;
  /// The speed of slow motion.
  float slowMotionScale = 0.25f;
  /// Interface scale offset (0 to 100; the reference resolution is (170 - UIScale) x (16, 9)).
  float UIScale = 0;
  /// Pinch and wheel zoom speed of the touch controller.
  float ZoomSensitivity = 0.1f;
  bool DecalsLimitAutoRemove = false;
  /// Wounds, blood and the damage picture of limbs.
  bool Gore = true;
  bool Bloom = true, Vignette = true, Mute = false;
  /// Explosions set off other explosives.
  bool ExplosionChainReaction = true;
  /// The camera shakes after explosions and shots.
  bool CameraShake = true;
  /// The first-use hints already shown.
  bool contextTutorial = false, selectTutorial = false, weaponTutorial = false, rotationTutorial = false;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("UIVolumeSlider", UIVolumeSlider);
    v("AmbientVolumeSlider", AmbientVolumeSlider);
    v("EffectsVolumeSlider", EffectsVolumeSlider);
    v("SlowMotionSlider", SlowMotionSlider);
    v("UIScaleSlider", UIScaleSlider);
    v("ZoomSensitivitySlider", ZoomSensitivitySlider);
    v("GoreToggle", GoreToggle);
    v("BloomToggle", BloomToggle);
    v("VignetteToggle", VignetteToggle);
    v("MuteToggle", MuteToggle);
    v("ExplosionChainReactionToggle", ExplosionChainReactionToggle);
    v("CameraShakeToggle", CameraShakeToggle);
    v("sliderTexts", sliderTexts);
    v("KillCount", KillCount);
    v("DecalsLimit", DecalsLimit);
    v("UIVolume", UIVolume);
    v("AmbientVolume", AmbientVolume);
    v("EffectsVolume", EffectsVolume);
    v("slowMotionScale", slowMotionScale);
    v("UIScale", UIScale);
    v("ZoomSensitivity", ZoomSensitivity);
    v("DecalsLimitAutoRemove", DecalsLimitAutoRemove);
    v("Gore", Gore);
    v("Bloom", Bloom);
    v("Vignette", Vignette);
    v("Mute", Mute);
    v("ExplosionChainReaction", ExplosionChainReaction);
    v("CameraShake", CameraShake);
    v("contextTutorial", contextTutorial);
    v("selectTutorial", selectTutorial);
    v("weaponTutorial", weaponTutorial);
    v("rotationTutorial", rotationTutorial);
  }
  static void describe(eng::TypeInfo& t);

  void onCreate();
  void onStart();

  /// Reads the file (or takes the defaults) and applies the volumes.
  void LoadVolume();
  /// Applies the settings and writes the file atomically.
  void SaveVolume();
  /// Takes the window's controls (when there is a window) and applies the post-processing
  /// switches, the zoom sensitivity and the audio settings.
  void GetVolume();
  /// Applies the three volumes to the mixer and shows every value in the window's controls.
  void SetVolume();
  /// Mute and the three volumes to the mixer.
  void SetAudioSettings();
  /// SaveVolume, by the settings in force only (a kept settings object of an earlier scene
  /// never writes over the file).
  void AutoSave();
  /// Clears the four hint flags and saves.
  void ResetTutorial();

  /// v x 0.8 - 80: a volume 0 to 100 as mixer decibels.
  static float volumeToDb(float v) { return v * 0.8f - 80; }
  /// The values as the file holds them, and back (clamped to the controls' ranges).
  SettingsFile toFile() const;
  void fromFile(const SettingsFile& f);
  /// The defaults a player starts with.
  void setDefaults();
  /// Reads settings file text: the record, or why it cannot be read (not JSON, not an object, a
  /// member of the wrong type). Never throws.
  static eng::Result<SettingsFile> readSettings(std::string_view text);

  /// The scene's settings (GlobalSetting::settings) to change, made on first use on an object
  /// kept across scene loads, so what is written lasts for the whole run like the file's values.
  static SettingsData& current();
  /// The settings to read: the scene's, or the defaults while there are none.
  static const SettingsData& read();
};
