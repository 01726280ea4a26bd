#pragma once
/// The game's mixer: group Master feeds UI, Ambient and Effects. Its exposed parameters are
/// "MasterVolume", "UIVolume", "AmbientVolume", "EffectsVolume" (decibels, -80 silent .. 20) and
/// "EffectsLowpass" (cut-off of the Effects group's low-pass in Hz, 10 .. 22000).
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace eng {

enum class MixerGroup { Master = 0, UI = 1, Ambient = 2, Effects = 3 };

class AudioMixer {
 public:
  static constexpr float kMinDb = -80.f, kMaxDb = 20.f;
  static constexpr float kMinLowpass = 10.f, kMaxLowpass = 22000.f;

  /// The mixer every sound goes through.
  static AudioMixer& main();

  /// Sets an exposed parameter by name (clamped to its range); false for an unknown name.
  bool setFloat(std::string_view param, float value);
  /// Reads an exposed parameter by name; false (out unchanged) for an unknown name.
  bool getFloat(std::string_view param, float& out) const;

  /// A group's own volume in dB.
  float volumeDb(MixerGroup g) const { return db_[int(g)]; }
  /// Sets a group's volume in dB (clamped to -80 .. 20).
  void setVolumeDb(MixerGroup g, float db);
  /// Linear gain of a group including Master's (0 at -80 dB).
  float gain(MixerGroup g) const;
  /// Cut-off of the Effects low-pass in Hz.
  float effectsLowpass() const { return lowpassHz_; }
  /// Sets the Effects cut-off (clamped to 10 .. 22000 Hz).
  void setEffectsLowpass(float hz);
  /// Back to 0 dB everywhere and an open low-pass.
  void reset();

  /// "Master", "UI", "Ambient", "Effects".
  static const char* groupName(MixerGroup g);
  /// Group from its name; false when there is none.
  static bool groupFromName(std::string_view name, MixerGroup& out);
  /// The volume parameter of a group: its name followed by "Volume".
  static std::string volumeParameter(MixerGroup g) { return std::string(groupName(g)) + "Volume"; }
  /// dB to linear gain; -80 dB and below is silence.
  static float dbToGain(float db);
  /// Gain at 5 kHz of a one-pole low-pass with this cut-off (what an EFX low-pass is set by).
  static float highFrequencyGain(float cutoffHz);

 private:
  float db_[4] = {0, 0, 0, 0};
  float lowpassHz_ = kMaxLowpass;
};

/// Group fields read a group name ("Effects") or its index.
template <>
struct FieldTraits<MixerGroup> {
  static Json write(const MixerGroup& g, FieldWriter&) { return AudioMixer::groupName(g); }
  static bool read(MixerGroup& g, const Json& j, FieldReader&) {
    if (j.is_string()) return AudioMixer::groupFromName(j.get<std::string>(), g);
    if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 3) return false;
    g = MixerGroup(j.get<int>());
    return true;
  }
};

}  // namespace eng
