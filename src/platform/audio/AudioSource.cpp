/*
 * Keeps track of which voices of a sound source are alive, how far each has got and when it ends,
 * without touching a sound device. play and playOneShot make voices with new ids and register the
 * source with the scene's AudioService; advance moves the voices on and drops finished ones, and
 * voices lists what remains. One voice counter and one listener position serve all sources.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioService.h"
#include "platform/core/Scene.h"

namespace eng {

namespace {
Vec3 g_listener{0, 0, -10};
// Incremented before use, so the first voice gets id 1 and 0 stays the id of an empty Voice.
uint64_t g_nextVoice = 0;
}  // namespace

Vec3 AudioListener::position() { return g_listener; }
void AudioListener::setPosition(Vec3 p) { g_listener = p; }

REGISTER_COMPONENT(AudioSource)

void AudioSource::visit(FieldVisitor& v) {
  Super::visit(v);
  v("clip", clip);
  v("volume", volume);
  v("pitch", pitch);
  v("loop", loop);
  v("playOnAwake", playOnAwake);
  v("mute", mute);
  v("spatialBlend", spatialBlend);
  v("minDistance", minDistance);
  v("maxDistance", maxDistance);
  v("group", group);
  v("destroyWhenDone", destroyWhenDone);
}

void AudioSource::ensureRegistered() {
  if (run_.registered) return;
  run_.registered = true;
  scene().service<AudioService>().add(*this);
}

void AudioSource::onEnable() {
  // The service is made here, not at the first sound: that may come in the middle of a physics
  // step, while the scene walks its services. It hears of the source when the source plays.
  scene().service<AudioService>();
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::play() {
  if (!clip || !isActiveAndEnabled()) return;
  ensureRegistered();
  run_.main = Voice{++g_nextVoice, clip, 0.f, 1.f, loop, true};
  run_.paused = false;
  run_.played = true;
}

// played stays set, so hasPlayed() still answers true after a stop.
void AudioSource::stop() {
  run_.main = Voice{};
  run_.oneShots.clear();
  run_.paused = false;
}

void AudioSource::pause() {
  if (run_.main.alive || !run_.oneShots.empty()) run_.paused = true;
}

void AudioSource::unPause() { run_.paused = false; }

void AudioSource::playOneShot(AudioClipPtr oneShotClip, float volumeScale) {
  if (!oneShotClip || !isActiveAndEnabled()) return;
  ensureRegistered();
  run_.oneShots.push_back(Voice{++g_nextVoice, std::move(oneShotClip), 0.f, volumeScale, false, true});
  // The pause flag covers the whole source, so starting a one-shot also lets a held clip voice run
  // on.
  run_.paused = false;
  run_.played = true;
}

bool AudioSource::isPlaying() const { return !run_.paused && (run_.main.alive || !run_.oneShots.empty()); }

void AudioSource::setTime(float seconds) {
  if (!run_.main.alive) return;
  float len = run_.main.clip->length();
  run_.main.time = std::clamp(seconds, 0.f, len);
}

float AudioSource::attenuation(Vec3 listener) const {
  // The floor keeps the division away from zero, and maxD is raised to at least minD because
  // std::clamp needs ordered bounds. With 10 and 500, a listener 30 away gets 10 / (10 + 20) =
  // 0.33 at blend 1 and 10 / (10 + 10) = 0.5 at blend 0.5.
  float minD = std::max(minDistance, 1e-3f);
  float maxD = std::max(maxDistance, minD);
  float d = std::clamp((transform().position() - listener).length(), minD, maxD);
  float blend = std::clamp(spatialBlend, 0.f, 1.f);
  return minD / (minD + blend * (d - minD));
}

void AudioSource::advanceVoice(Voice& v, float seconds) {
  float len = v.clip ? v.clip->length() : 0.f;
  if (len <= 0) {
    v.alive = false;
    return;
  }
  v.time += seconds;
  if (v.time < len) return;
  // Keeps the overshoot so a loop stays in step: at length 2, time 1.9 plus 0.3 becomes 0.2.
  if (v.loop) v.time = std::fmod(v.time, len);
  else v.alive = false;
}

void AudioSource::advance(float realDt) {
  // The loop flag is read live so that switching it while the clip plays takes effect.
  run_.main.loop = loop;
  if (run_.paused) return;
  float seconds = std::max(realDt, 0.f) * std::max(pitch, 0.f);
  if (run_.main.alive) advanceVoice(run_.main, seconds);
  if (!run_.main.alive) run_.main = Voice{};
  for (auto& v : run_.oneShots) advanceVoice(v, seconds);
  std::erase_if(run_.oneShots, [](const Voice& v) { return !v.alive; });
}

// The pointers lead into run_, so they hold only until the next play, playOneShot, stop or
// advance.
std::vector<const AudioSource::Voice*> AudioSource::voices() const {
  std::vector<const Voice*> out;
  if (run_.main.alive) out.push_back(&run_.main);
  for (auto& v : run_.oneShots) out.push_back(&v);
  return out;
}

AudioSource* OneShot::play(Scene& scene, AudioClipPtr clip, Vec3 position, float volume, float pitch,
                           MixerGroup group, GameObject* parent) {
  GameObject* obj = scene.create("OneShotAudio", parent);
  obj->transform().setPosition(position);
  auto* s = obj->addComponent<AudioSource>();
  s->clip = std::move(clip);
  s->volume = volume;
  s->pitch = pitch;
  s->group = group;
  s->destroyWhenDone = true;
  s->play();
  // A clip that could not start would leave the object behind for good.
  if (!s->hasPlayed()) scene.destroy(obj);
  return s;
}

}  // namespace eng
