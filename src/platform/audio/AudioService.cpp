/*
 * Keeps a list of playing sources, advances them once a frame and hands the output a snapshot of
 * their voices. afterFrame drops disabled sources, advances the rest, removes those with no voice
 * left, then builds and submits the frame. Until an output is installed, a silent one discards the
 * frames.
 */
#include "platform/audio/AudioService.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace eng {

namespace {
class SilentOutput : public AudioOutput {
 public:
  void submit(const AudioFrame&) override {}
};
SilentOutput g_silent;
AudioOutput* g_output = &g_silent;
}  // namespace

AudioOutput& AudioOutput::current() { return *g_output; }
// The pointer is kept but not owned, so an output must outlive its installation; null brings back
// the silent one.
void AudioOutput::install(AudioOutput* out) { g_output = out ? out : &g_silent; }

void AudioService::add(AudioSource& s) {
  Ref<AudioSource> r(&s);
  if (std::find(sources_.begin(), sources_.end(), r) == sources_.end()) sources_.push_back(r);
}

size_t AudioService::sourceCount() const {
  return size_t(std::count_if(sources_.begin(), sources_.end(), [](auto& r) { return r.get() != nullptr; }));
}

void AudioService::prune() {
  std::erase_if(sources_, [](const Ref<AudioSource>& r) {
    AudioSource* s = r.get();
    if (!s) return true;
    if (s->isActiveAndEnabled()) return false;
    // The flag has to follow the list, so it is cleared wherever a living source is taken off.
    s->run_.registered = false;
    return true;
  });
}

void AudioService::afterFrame() {
  prune();
  float dt = Time::unscaledDeltaTime();
  // Index loop: a destroyed emitter stays in the list until the next prune.
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource* s = sources_[i].get();
    if (!s) continue;
    s->advance(dt);
    // hasPlayed spares a source that has not started yet, and a paused one is not finished.
    if (s->destroyWhenDone && s->hasPlayed() && !s->isPlaying() && !s->isPaused())
      scene_.destroy(&s->gameObject());
  }
  // Only sources with a live voice stay on the list: a silent one has nothing to advance or to
  // hand over, and joins again when it next plays.
  std::erase_if(sources_, [](const Ref<AudioSource>& r) {
    AudioSource* s = r.get();
    if (!s) return true;
    if (s->run_.main.alive || !s->run_.oneShots.empty()) return false;
    s->run_.registered = false;
    return true;
  });
  frame_ = snapshot();
  AudioOutput::current().submit(frame_);
}

AudioFrame AudioService::snapshot() const {
  AudioFrame f;
  const AudioMixer& mixer = AudioMixer::main();
  f.listener = AudioListener::position();
  f.effectsLowpass = mixer.effectsLowpass();
  for (auto& r : sources_) {
    AudioSource* s = r.get();
    // Objects destroyed in afterFrame's loop may still be reachable here, so they are left out
    // explicitly.
    if (!s || !s->isActiveAndEnabled() || s->gameObject().isDestroying()) continue;
    // Muting zeroes the gain but still sends the voice. Group gain 0.5, volume 0.5 and voice scale
    // 0.5 end as 0.125.
    float groupGain = s->mute ? 0.f : mixer.gain(s->group) * std::max(s->volume, 0.f);
    Vec3 pos = s->transform().position();
    for (const AudioSource::Voice* v : s->voices()) {
      VoiceState vs;
      vs.id = v->id;
      vs.clip = v->clip;
      vs.time = v->time;
      vs.pitch = std::max(s->pitch, 0.f);
      // A pitch of zero or less is sent as 0 and held, like a pause.
      vs.held = s->isPaused() || vs.pitch <= 0;
      vs.loop = v->loop;
      vs.gain = groupGain * std::max(v->volumeScale, 0.f);
      vs.position = pos;
      vs.spatialBlend = std::clamp(s->spatialBlend, 0.f, 1.f);
      vs.minDistance = s->minDistance;
      vs.maxDistance = s->maxDistance;
      vs.group = s->group;
      f.voices.push_back(std::move(vs));
    }
  }
  return f;
}

}  // namespace eng
