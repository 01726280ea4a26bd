#pragma once
/// The user settings: every value the rest of the game reads from them, with the defaults a
/// player starts with. The settings file, its window and the mixer and post-processing it drives
/// come with the settings subsystem; until then `SaveVolume` keeps the values for this run only.
#include "platform/core/Component.h"

class SettingsData : public eng::Component {
  COMPONENT(SettingsData, eng::Component)
 public:
  /// Wounds, blood and the damage picture of limbs.
  bool Gore = true;
  /// Humans killed so far.
  int KillCount = 0;
  /// The camera shakes after explosions and shots.
  bool CameraShake = true;
  /// Pinch and wheel zoom speed of the touch controller.
  float ZoomSensitivity = 0.1f;
  /// The speed of slow motion.
  float slowMotionScale = 0.25f;
  /// The first-use hints already shown.
  bool weaponTutorial = false, rotationTutorial = false, contextTutorial = false, selectTutorial = false;
  /// Most decals the world keeps at once (not stored in the file).
  float DecalsLimit = 400;
  /// Explosions set off the explosives they reach.
  bool ExplosionChainReaction = true;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("Gore", Gore);
    v("KillCount", KillCount);
    v("CameraShake", CameraShake);
    v("ZoomSensitivity", ZoomSensitivity);
    v("slowMotionScale", slowMotionScale);
    v("weaponTutorial", weaponTutorial);
    v("rotationTutorial", rotationTutorial);
    v("contextTutorial", contextTutorial);
    v("selectTutorial", selectTutorial);
    v("DecalsLimit", DecalsLimit);
    v("ExplosionChainReaction", ExplosionChainReaction);
  }
  static void describe(eng::TypeInfo& t) { t.message("SaveVolume", &SettingsData::SaveVolume); }

  /// Writes the settings file (the settings subsystem's; nothing is written yet).
  void SaveVolume() {}
  /// The scene's settings (GlobalSetting::settings) to change, made on first use on an object
  /// kept across scene loads, so what is written lasts for the whole run like the file's values.
  static SettingsData& current();
  /// The settings to read: the scene's, or the defaults while there are none.
  static const SettingsData& read();
};
