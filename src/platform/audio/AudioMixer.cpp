/*
 * Holds the volume of four groups in decibels and one low-pass cut-off, and turns them into linear
 * gains. Parameters set by name go through the same clamping setters as direct calls.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Indexed by MixerGroup, so the order must match the enum.
constexpr const char* kNames[4] = {"Master", "UI", "Ambient", "Effects"};
}

AudioMixer& AudioMixer::main() {
  static AudioMixer m;
  return m;
}

bool AudioMixer::setFloat(std::string_view param, float value) {
  if (param == "EffectsLowpass") {
    setEffectsLowpass(value);
    return true;
  }
  for (int g = 0; g < 4; ++g)
    if (param == volumeParameter(MixerGroup(g))) {
      setVolumeDb(MixerGroup(g), value);
      return true;
    }
  return false;
}

bool AudioMixer::getFloat(std::string_view param, float& out) const {
  if (param == "EffectsLowpass") {
    out = lowpassHz_;
    return true;
  }
  for (int g = 0; g < 4; ++g)
    if (param == volumeParameter(MixerGroup(g))) {
      out = db_[g];
      return true;
    }
  return false;
}

void AudioMixer::setVolumeDb(MixerGroup g, float db) {
  // clamp would let NaN through and into every later gain, so the old value stays.
  if (std::isnan(db)) return;
  db_[int(g)] = std::clamp(db, kMinDb, kMaxDb);
}

float AudioMixer::gain(MixerGroup g) const {
  float master = dbToGain(db_[int(MixerGroup::Master)]);
  // Gains multiply: Master and Effects at -20 dB each give 0.1 * 0.1 = 0.01.
  return g == MixerGroup::Master ? master : master * dbToGain(db_[int(g)]);
}

void AudioMixer::setEffectsLowpass(float hz) {
  if (std::isnan(hz)) return;
  lowpassHz_ = std::clamp(hz, kMinLowpass, kMaxLowpass);
}

void AudioMixer::reset() { *this = AudioMixer{}; }

const char* AudioMixer::groupName(MixerGroup g) {
  int i = int(g);
  return i >= 0 && i < 4 ? kNames[i] : "Master";
}

bool AudioMixer::groupFromName(std::string_view name, MixerGroup& out) {
  for (int g = 0; g < 4; ++g)
    if (name == kNames[g]) {
      out = MixerGroup(g);
      return true;
    }
  return false;
}

// The formula alone would give 0.0001 at -80 dB, not silence.
float AudioMixer::dbToGain(float db) { return db <= kMinDb ? 0.f : std::pow(10.f, db / 20.f); }

float AudioMixer::highFrequencyGain(float cutoffHz) {
  // A cut-off of 5000 gives r = 1 and a gain of about 0.707; 22000 gives about 0.975.
  float r = 5000.f / std::max(cutoffHz, kMinLowpass);
  return std::clamp(1.f / std::sqrt(1.f + r * r), 0.f, 1.f);
}

}  // namespace eng
