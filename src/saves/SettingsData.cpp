/*
 * Keeps the player's settings in step between four places: the component's fields, the settings
 * file, the settings window's controls, and the mixer with the post-processing volume. Loading
 * goes file, SettingsFile record, clamped fields, then SetVolume to mixer and controls. Saving
 * runs the other way, with GetVolume pulling the controls into the fields before the record is
 * written. Because a save trusts the controls over the fields, loaded values must have been shown
 * by SetVolume before the first save. Other code reaches the settings through current() to change
 * them and read() to look at them.
 */
#include "saves/SettingsData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

#include "input/CameraMovementForPhone.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/render/PostEffects.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(SettingsData)

void SettingsData::describe(eng::TypeInfo& t) {
  // Both methods are reachable by these strings, so the strings must stay as they are if a method
  // is renamed.
  t.message("SaveVolume", &SettingsData::SaveVolume);
  t.message("ResetTutorial", &SettingsData::ResetTutorial);
}

namespace {
// A NaN or infinity yields def, because clamping cannot bring NaN into range.
float clampOr(float v, float lo, float hi, float def) { return std::isfinite(v) ? std::clamp(v, lo, hi) : def; }
}  // namespace

void SettingsData::setDefaults() {
  // A fresh object supplies the defaults, so the member initialisers in the class are their single
  // source. The decal fields are not reset, and the kill count returns to 0.
  SettingsData d;
  KillCount = d.KillCount;
  UIVolume = d.UIVolume;
  AmbientVolume = d.AmbientVolume;
  EffectsVolume = d.EffectsVolume;
  slowMotionScale = d.slowMotionScale;
  UIScale = d.UIScale;
  ZoomSensitivity = d.ZoomSensitivity;
  Gore = d.Gore;
  Bloom = d.Bloom;
  Vignette = d.Vignette;
  Mute = d.Mute;
  ExplosionChainReaction = d.ExplosionChainReaction;
  CameraShake = d.CameraShake;
  contextTutorial = selectTutorial = weaponTutorial = rotationTutorial = false;
}

// A setting left out here would be written as the record's 0 or false, so a new one must be added
// here, in fromFile and in the record.
SettingsFile SettingsData::toFile() const {
  SettingsFile f;
  f.UIVolume = UIVolume;
  f.AmbientVolume = AmbientVolume;
  f.EffectsVolume = EffectsVolume;
  f.slowMotionScale = slowMotionScale;
  f.UIScale = UIScale;
  f.ZoomSensitivity = ZoomSensitivity;
  f.Gore = Gore;
  f.Bloom = Bloom;
  f.Vignette = Vignette;
  f.Mute = Mute;
  f.ExplosionChainReaction = ExplosionChainReaction;
  f.CameraShake = CameraShake;
  f.ContextTutorial = contextTutorial;
  f.SelectTutorial = selectTutorial;
  f.WeaponTutorial = weaponTutorial;
  f.RotationTutorial = rotationTutorial;
  f.KillCount = KillCount;
  return f;
}

void SettingsData::fromFile(const SettingsFile& f) {
  SettingsData d;
  // The ranges of the window's controls: a hand-edited file can be neither louder than full
  // volume nor make the interface's reference size zero or the time scale negative.
  UIVolume = clampOr(f.UIVolume, 0, 100, d.UIVolume);
  AmbientVolume = clampOr(f.AmbientVolume, 0, 100, d.AmbientVolume);
  EffectsVolume = clampOr(f.EffectsVolume, 0, 100, d.EffectsVolume);
  // The lower bound also catches a missing member: it reads as 0 and becomes 0.01, not the default
  // 0.25.
  slowMotionScale = clampOr(f.slowMotionScale, 0.01f, 1, d.slowMotionScale);
  UIScale = clampOr(f.UIScale, 0, 100, d.UIScale);
  ZoomSensitivity = clampOr(f.ZoomSensitivity, 0.01f, 10, d.ZoomSensitivity);
  Gore = f.Gore;
  Bloom = f.Bloom;
  Vignette = f.Vignette;
  Mute = f.Mute;
  ExplosionChainReaction = f.ExplosionChainReaction;
  CameraShake = f.CameraShake;
  contextTutorial = f.ContextTutorial;
  selectTutorial = f.SelectTutorial;
  weaponTutorial = f.WeaponTutorial;
  rotationTutorial = f.RotationTutorial;
  // Room left for counting: the counter never overflows.
  KillCount = std::clamp(f.KillCount, 0, INT_MAX / 2);
}

eng::Result<SettingsFile> SettingsData::readSettings(std::string_view text) {
  eng::JsonLimits limits;
  // Bounds the text for callers that pass it directly; LoadVolume already applies the same limit
  // when reading the file.
  limits.maxBytes = eng::kMaxSettingsBytes;
  auto j = eng::parseJsonLimited(text, limits);
  if (!j.ok()) return eng::fail(j.message());
  if (!j.value().is_object()) return eng::fail("not a settings record");
  SettingsFile f;
  eng::ValueReader r;
  eng::readRecord(f, j.value(), r);
  // One member of the wrong type rejects the whole record, so settings are never half applied.
  if (!r.problems().empty()) return eng::fail(r.problems().front());
  return f;
}

void SettingsData::onCreate() {
  // Read at creation, so that values a caller sets right after making the settings are kept.
  LoadVolume();
}

void SettingsData::onStart() {
  AutoSave();
  invokeRepeating([this] { AutoSave(); }, 60, 60);
  // AutoSave does nothing for an object not in force, and loading sets only the three volumes, so
  // this call is what brings Mute to the mixer in that case.
  SetAudioSettings();
  invoke([this] { SetAudioSettings(); }, 0.1f, true);
}

void SettingsData::AutoSave() {
  if (GlobalSetting::settings.get() == this) SaveVolume();
}

void SettingsData::LoadVolume() {
  std::filesystem::path file = eng::DataFolder::path(kFile);
  // No file, as on a first run, is not an error: defaults apply with no warning.
  if (file.empty() || !eng::pathExists(file)) {
    setDefaults();
    SetVolume();
    return;
  }
  std::string why;
  auto text = eng::readTextFile(file, eng::kMaxSettingsBytes);
  if (!text.ok()) {
    why = text.message();
  } else if (auto f = readSettings(text.value()); !f.ok()) {
    why = f.message();
  } else {
    fromFile(f.value());
  }
  if (!why.empty()) {
    // The file is kept for the player to look at; the next save writes a good one.
    eng::Log::warn("Broken settings file (" + why + "), the defaults are used");
    setDefaults();
    std::filesystem::path aside = file;
    aside += ".broken";
    // Replaces a copy set aside earlier. If the move fails, the file stays in place until the next
    // save overwrites it.
    if (auto moved = eng::moveFile(file, aside, eng::Replace::Yes); !moved.ok())
      eng::Log::warn("Could not keep the broken settings file: " + moved.message());
  }
  SetVolume();
}

void SettingsData::SaveVolume() {
  GetVolume();
  std::filesystem::path file = eng::DataFolder::path(kFile);
  // Without a data folder the settings still take effect, but nothing is written.
  if (file.empty()) return;
  auto written = eng::writeFileAtomic(file, eng::dumpCompact(eng::writeRecord(toFile())));
  if (!written.ok()) eng::Log::error("Could not write the settings: " + written.message());
}

void SettingsData::GetVolume() {
  // This one slider stands for the whole window. Without it the fields keep their values; with it,
  // a missing single control leaves just its own field unchanged.
  if (UIVolumeSlider) {
    auto take = [](const eng::Ref<eng::Slider>& sl, float& out) {
      if (eng::Slider* x = sl.get()) out = x->value();
    };
    take(UIVolumeSlider, UIVolume);
    take(AmbientVolumeSlider, AmbientVolume);
    take(EffectsVolumeSlider, EffectsVolume);
    take(SlowMotionSlider, slowMotionScale);
    take(UIScaleSlider, UIScale);
    take(ZoomSensitivitySlider, ZoomSensitivity);
    auto on = [](const eng::Ref<eng::Toggle>& t, bool& out) {
      if (eng::Toggle* x = t.get()) out = x->isOn();
    };
    on(GoreToggle, Gore);
    on(BloomToggle, Bloom);
    on(VignetteToggle, Vignette);
    on(MuteToggle, Mute);
    on(ExplosionChainReactionToggle, ExplosionChainReaction);
    on(CameraShakeToggle, CameraShake);
    if (auto* sc = eng::Scene::active())
      if (auto* touch = sc->findObjectOfType<CameraMovementForPhone>()) touch->SetScrollSensitivity();
  }
  if (eng::PostEffects* v = GlobalSetting::volume.get()) {
    v->setActive("Bloom", Bloom);
    v->setActive("Vignette", Vignette);
  }
  SetAudioSettings();
}

void SettingsData::SetVolume() {
  eng::AudioMixer& m = eng::AudioMixer::main();
  // Volume 100 gives 0 dB, 50 gives -40 dB and 0 gives -80 dB.
  m.setFloat("UIVolume", volumeToDb(UIVolume));
  m.setFloat("AmbientVolume", volumeToDb(AmbientVolume));
  m.setFloat("EffectsVolume", volumeToDb(EffectsVolume));
  if (!UIVolumeSlider) return;
  const eng::Ref<eng::Slider>* sliders[] = {&UIVolumeSlider, &AmbientVolumeSlider, &EffectsVolumeSlider,
                                            &SlowMotionSlider, &UIScaleSlider, &ZoomSensitivitySlider};
  // Must keep the order of the sliders array and of sliderTexts, since one index walks all three.
  const float values[] = {UIVolume, AmbientVolume, EffectsVolume, slowMotionScale, UIScale, ZoomSensitivity};
  for (size_t i = 0; i < 6; ++i) {
    // Set without notifying, so that refreshing the window does not set off the controls' change
    // handlers.
    if (eng::Slider* x = sliders[i]->get()) x->setValueWithoutNotify(values[i]);
    if (i < sliderTexts.size())
      if (eng::Text* t = sliderTexts[i].get()) {
        char buf[32];
        // 25 shows as "25" and 0.25 as "0.25".
        std::snprintf(buf, sizeof buf, values[i] >= 10 ? "%.0f" : "%.2f", double(values[i]));
        t->text = buf;
      }
  }
  const std::pair<const eng::Ref<eng::Toggle>*, bool> toggles[] = {
      {&GoreToggle, Gore}, {&BloomToggle, Bloom}, {&VignetteToggle, Vignette}, {&MuteToggle, Mute},
      {&ExplosionChainReactionToggle, ExplosionChainReaction}, {&CameraShakeToggle, CameraShake}};
  for (auto& [t, on] : toggles)
    if (eng::Toggle* x = t->get()) x->setIsOnWithoutNotify(on);
}

void SettingsData::SetAudioSettings() {
  // Mute acts on the master level only, so the three volumes survive it unchanged.
  eng::AudioMixer::main().setFloat("MasterVolume", Mute ? -80.f : 0.f);
  SetVolume();
}

void SettingsData::ResetTutorial() {
  contextTutorial = selectTutorial = weaponTutorial = rotationTutorial = false;
  SaveVolume();
}

SettingsData& SettingsData::current() {
  if (SettingsData* s = GlobalSetting::settings.get()) return *s;
  eng::GameObject* o = eng::Scene::active()->create("Settings");
  // Kept across scene loads and registered below, so later calls find this same object. Creating
  // it needs an active scene.
  o->persistent = true;
  SettingsData* s = o->addComponent<SettingsData>();
  GlobalSetting::settings = s;
  return *s;
}

const SettingsData& SettingsData::read() {
  if (SettingsData* s = GlobalSetting::settings.get()) return *s;
  // Built once and attached to no object, so reading settings early neither creates a component
  // nor touches the file.
  static const SettingsData defaults;
  return defaults;
}
