#pragma once
/// Sound sources. The model here decides what plays and for how long; a device backend only
/// mirrors it, so game logic and tests behave the same with and without a sound card.
///
/// Timing: a voice's time advances by real seconds x pitch in AudioService::afterFrame, so a
/// source whose pitch follows the time scale freezes at time scale 0 (still playing, not ended).
/// isPlaying() is true while the clip voice or any one-shot voice is alive and not pause()d.
/// Distance: gain = minDistance / (minDistance + spatialBlend x (clamp(d, minDistance, maxDistance)
/// - minDistance)) against AudioListener, so spatialBlend 1 is fully 3D and 0 ignores distance.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

class Scene;
class GameObject;

/// Where sounds are heard from: a plain world position the main camera writes every frame.
class AudioListener {
 public:
  static Vec3 position();
  static void setPosition(Vec3 p);
};

class AudioSource : public Component {
  COMPONENT(AudioSource, Component)
 public:
  AudioClipPtr clip;
  float volume = 1;
  /// Playback rate; 0 freezes every voice of the source without stopping it.
  float pitch = 1;
  bool loop = false;
  /// Starts the clip each time the source becomes enabled.
  bool playOnAwake = false;
  bool mute = false;
  /// 0: heard the same everywhere; 1: fully 3D.
  float spatialBlend = 1;
  float minDistance = 10;
  float maxDistance = 500;
  MixerGroup group = MixerGroup::Effects;
  /// Removes the source's object once everything it played has ended (one-shot emitters).
  bool destroyWhenDone = false;

  void visit(FieldVisitor& v) override;

  /// Starts clip from the beginning (restarting it if it plays); nothing without a clip or
  /// while the source is not active and enabled.
  void play();
  /// Ends the clip voice and every one-shot voice.
  void stop();
  /// Holds every voice where it is; isPlaying() is false until unPause() or play().
  void pause();
  /// Lets paused voices run on from where they were held.
  void unPause();
  /// Plays another clip once on top of whatever plays, at volume x volumeScale, not looping.
  void playOneShot(AudioClipPtr oneShotClip, float volumeScale = 1);
  /// A voice is alive and not paused (pitch 0 does not count as paused).
  bool isPlaying() const;
  /// pause() holds the voices.
  bool isPaused() const { return run_.paused; }
  /// Seconds into the clip voice (0 when it does not play).
  float time() const { return run_.main.alive ? run_.main.time : 0.f; }
  /// Moves the clip voice to a point of its clip.
  void setTime(float seconds);

  /// Gain from distance alone against a listener at that point.
  float attenuation(Vec3 listener) const;

  /// Advances every voice by realDt x pitch (AudioService calls it once per frame).
  void advance(float realDt);

  struct Voice {
    uint64_t id = 0;  // new for each start, so a backend can tell a restart from a continuation
    AudioClipPtr clip;
    float time = 0;
    float volumeScale = 1;
    bool loop = false;
    bool alive = false;
  };
  /// Live voices: the clip voice first (when alive), then one-shots in start order.
  std::vector<const Voice*> voices() const;
  /// True once anything was played (for destroyWhenDone).
  bool hasPlayed() const { return run_.played; }

  /// Starts the clip when playOnAwake (playing registers with the AudioService).
  void onEnable();
  /// A disabled source falls silent (stop()).
  void onDisable();

 private:
  friend class AudioService;
  void ensureRegistered();
  static void advanceVoice(Voice& v, float seconds);
  // Playback state belongs to one source: a clone starts silent.
  struct Runtime {
    Voice main;
    std::vector<Voice> oneShots;
    bool paused = false, played = false, registered = false;
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
  };
  Runtime run_;
};

/// One-shot emitters: a temporary object that plays one clip and removes itself when it ends.
class OneShot {
 public:
  /// Plays clip once from a new object at a world position (a child of parent when given).
  static AudioSource* play(Scene& scene, AudioClipPtr clip, Vec3 position, float volume = 1, float pitch = 1,
                           MixerGroup group = MixerGroup::Effects, GameObject* parent = nullptr);
};

}  // namespace eng
