#pragma once
/// The sound device: OpenAL Soft playing what the audio model says (AudioService frames). Each
/// model voice gets an AL source; pitch 0 pauses it; the Effects group goes through an EFX
/// low-pass when the device has EFX. Without a device nothing opens and sound stays silent,
/// while the model keeps the same timing.
#include <cstdint>
#include <string>

namespace eng {

class AudioDevice {
 public:
  /// Opens the default device and installs it as the AudioOutput; false (silent) without one.
  static bool open();
  /// Stops every voice and closes the device; sound goes silent.
  static void close();
  /// True while a device is open.
  static bool isOpen();
  /// Name the device reports ("" when closed).
  static std::string deviceName();
  /// True when the Effects low-pass is available (EFX).
  static bool hasLowpass();
  /// AL sources in use for model voices.
  static int voiceCount();
  enum class VoiceStatus { None, Playing, Paused, Stopped };
  /// What the AL source of a model voice is doing (None when it has no source).
  static VoiceStatus voiceStatus(uint64_t voiceId);
  /// Seconds into its clip the AL source of a model voice is (-1 when it has no source).
  static float voiceOffset(uint64_t voiceId);
};

}  // namespace eng
