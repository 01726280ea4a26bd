#pragma once
/// Sound clips: decoded 16-bit PCM kept in memory, loaded from WAV or OGG files, and the registry of
/// the game's clips by name (assets/sounds/sounds.json: name -> {"file", "seconds"}), loaded lazily.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace eng {

struct AudioClip {
  std::string name;
  /// Interleaved signed 16-bit samples.
  std::vector<int16_t> samples;
  int rate = 44100;
  int channels = 1;

  /// Sample frames (one sample per channel).
  size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
  /// Length in seconds at pitch 1.
  float length() const { return rate > 0 ? float(double(frames()) / rate) : 0.f; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A decoded clip or the reason there is none.
struct ClipLoad {
  AudioClipPtr clip;
  std::string error;
};

/// Decodes a RIFF WAVE file (PCM 8/16/24/32-bit or 32-bit float, any channel count) to 16-bit.
ClipLoad decodeWav(const std::string& name, const uint8_t* data, size_t size);
/// Decodes an Ogg Vorbis file.
ClipLoad decodeOgg(const std::string& name, const uint8_t* data, size_t size);
/// Decodes WAV or OGG, told apart by their first bytes.
ClipLoad decodeClip(const std::string& name, const uint8_t* data, size_t size);
/// Reads and decodes a file.
ClipLoad loadClipFile(const std::string& name, const std::string& path);
/// A silent clip of the given length (tests and placeholders).
AudioClipPtr makeSilentClip(const std::string& name, float seconds, int rate = 44100, int channels = 1);

/// The game's clips by name. Names come from the manifest of the sounds folder; a clip is decoded
/// the first time it is asked for and kept for the run.
class AudioClips {
 public:
  /// The clip with that name, or null (logged once) when it is unknown or its file fails.
  static AudioClipPtr get(const std::string& name);
  /// True when the name is registered or listed in the manifest (without decoding it).
  static bool has(const std::string& name);
  /// Registers a clip made in code under its name; it replaces a listed one.
  static void add(AudioClipPtr clip);
  /// Every name known: listed in the manifest or added.
  static std::vector<std::string> names();
  /// Seconds the manifest gives for a name (-1 when not listed).
  static float listedSeconds(const std::string& name);
  /// Folder holding sounds.json (default: assetsDir()/sounds). Forgets what was loaded.
  static void setDirectory(const std::string& dir);
  /// Forgets every clip and the manifest (tests).
  static void reset();
};

/// Clip fields read a clip name from template JSON (null or "" for none) and write the name.
template <>
struct FieldTraits<AudioClipPtr> {
  static Json write(const AudioClipPtr& c, FieldWriter&) { return c ? Json(c->name) : Json(nullptr); }
  static bool read(AudioClipPtr& c, const Json& j, FieldReader& r);
};

}  // namespace eng
