#pragma once
/// The scene's sound service (order 300): once per frame, after every game hook, it advances each
/// sounding AudioSource, removes finished one-shot emitters and hands a snapshot of what sounds to
/// the current AudioOutput (silent unless a device backend installed one). Silent sources are not
/// on its list: a source joins when it plays and leaves once nothing of it sounds.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"

namespace eng {

/// One sounding voice as a backend needs it.
struct VoiceState {
  uint64_t id = 0;
  AudioClipPtr clip;
  float time = 0;   // seconds into the clip
  float pitch = 1;  // > 0 when it runs
  /// Held: the source was paused or its pitch is 0.
  bool held = false;
  bool loop = false;
  /// Volume x one-shot scale x group gain (0 when muted); distance is applied by the backend.
  float gain = 1;
  Vec3 position{};
  float spatialBlend = 1, minDistance = 10, maxDistance = 500;
  MixerGroup group = MixerGroup::Effects;
};

/// Everything that sounds this frame.
struct AudioFrame {
  Vec3 listener{};
  float effectsLowpass = AudioMixer::kMaxLowpass;
  std::vector<VoiceState> voices;
};

/// Where frames go: a device backend, or nowhere.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Makes the device sound like the frame: starts new voices, updates and ends the others.
  virtual void submit(const AudioFrame& frame) = 0;
  /// The output frames go to (a silent one when none was installed).
  static AudioOutput& current();
  /// Installs an output (null: back to silence). The caller keeps ownership.
  static void install(AudioOutput* out);
};

class AudioService : public SceneService {
 public:
  explicit AudioService(Scene& scene) : scene_(scene) {}
  int order() const override { return 300; }
  void afterFrame() override;

  /// Registers a source (AudioSource does it when it plays).
  void add(AudioSource& s);
  /// Sources currently registered (sounding, or silent since this frame's advance) and alive.
  size_t sourceCount() const;
  /// The snapshot handed to the output in the last frame.
  const AudioFrame& lastFrame() const { return frame_; }
  /// Builds the snapshot of the sources as they stand (no time passes).
  AudioFrame snapshot() const;

 private:
  void prune();
  Scene& scene_;
  std::vector<Ref<AudioSource>> sources_;
  AudioFrame frame_;
};

}  // namespace eng
