/*
 * Plays the audio model's frames through OpenAL. open starts an AlOutput and installs it as the
 * AudioOutput; from then on submit compares each frame with the sources it holds, creates sources
 * for new voice ids, updates known ones and deletes those whose id is gone. Samples are uploaded
 * per clip and shared by its voices. The model's time leads: a playing source is moved only when
 * it strays too far. The AudioDevice queries read the same voice map, and close must uninstall the
 * output before tearing it down.
 */
#include "platform/backend/AlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"

namespace eng {
namespace {

// EFX is an extension, so its functions are looked up at run time; the filter is used only when
// all four were found.
struct Efx {
  LPALGENFILTERS genFilters = nullptr;
  LPALDELETEFILTERS deleteFilters = nullptr;
  LPALFILTERI filteri = nullptr;
  LPALFILTERF filterf = nullptr;
  bool ok() const { return genFilters && deleteFilters && filteri && filterf; }
};

struct AlVoice {
  ALuint source = 0;
  bool filtered = false;
};

struct ClipBuffer {
  AudioClipPtr clip;  // keeps the samples' owner alive while AL may read them
  ALuint buffer = 0;
};

class AlOutput : public AudioOutput {
 public:
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  Efx efx;
  ALuint lowpass = 0;
  // Starts below zero so that the first frame's cutoff counts as a change and sets up the filter.
  float lowpassHz = -1;
  std::unordered_map<uint64_t, AlVoice> voices;
  // Keyed by the clip's address, which cannot be reused by another clip while the entry holds its
  // reference.
  std::unordered_map<const AudioClip*, ClipBuffer> buffers;

  bool start() {
    device = alcOpenDevice(nullptr);
    if (!device) return false;
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
      if (context) alcDestroyContext(context);
      alcCloseDevice(device);
      device = nullptr;
      context = nullptr;
      return false;
    }
    // This model computes reference / (reference + rolloff x (clamped distance - reference)), the
    // same curve as AudioSource::attenuation once place passes spatialBlend as the rolloff.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    if (alcIsExtensionPresent(device, "ALC_EXT_EFX")) {
      efx.genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
      efx.deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
      efx.filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
      efx.filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
      if (efx.ok()) {
        alGetError();
        efx.genFilters(1, &lowpass);
        efx.filteri(lowpass, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        if (alGetError() != AL_NO_ERROR) {
          efx.deleteFilters(1, &lowpass);
          lowpass = 0;
        }
      }
    }
    return true;
  }

  // Sources go before buffers because AL refuses to delete a buffer that a source still uses, and
  // both go before their context.
  void stop() {
    for (auto& [id, v] : voices) {
      alSourceStop(v.source);
      alDeleteSources(1, &v.source);
    }
    voices.clear();
    for (auto& [p, b] : buffers) alDeleteBuffers(1, &b.buffer);
    buffers.clear();
    if (lowpass) efx.deleteFilters(1, &lowpass);
    lowpass = 0;
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
  }

  // Returns 0 when the upload fails. Nothing is cached then, so submit tries again on the next
  // frame that has the voice.
  ALuint bufferFor(const AudioClipPtr& clip) {
    if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.buffer;
    std::vector<int16_t> mono;
    const int16_t* data = clip->samples.data();
    int ch = clip->channels;
    if (ch > 2) {  // AL takes mono or stereo: fold the rest down
      mono.resize(clip->frames());
      for (size_t f = 0; f < mono.size(); ++f) {
        // Averages the channels of one frame: 100, 200, 300 and 400 give 1000 / 4 = 250. The sum
        // is an int because 16 bits could overflow.
        int sum = 0;
        for (int c = 0; c < ch; ++c) sum += clip->samples[f * size_t(ch) + size_t(c)];
        mono[f] = int16_t(sum / ch);
      }
      data = mono.data();
      ch = 1;
    }
    alGetError();
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    size_t bytes = (ch == 1 ? clip->frames() : clip->frames() * 2) * sizeof(int16_t);
    alBufferData(buf, ch == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data, ALsizei(bytes), clip->rate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buf);
      return 0;
    }
    buffers[clip.get()] = {clip, buf};
    return buf;
  }

  void place(ALuint src, const VoiceState& v) {
    // Fixed to the listener at distance 0 with no rolloff, the voice sounds the same wherever the
    // listener goes.
    if (v.spatialBlend <= 0) {
      alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(src, AL_POSITION, 0, 0, 0);
      alSourcef(src, AL_ROLLOFF_FACTOR, 0);
    } else {
      // The camera looks along +z at the world; AL's listener looks along -z, so z flips and
      // +x stays on the right.
      alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
      alSource3f(src, AL_POSITION, v.position.x, v.position.y, -v.position.z);
      alSourcef(src, AL_REFERENCE_DISTANCE, std::max(v.minDistance, 1e-3f));
      alSourcef(src, AL_MAX_DISTANCE, std::max(v.maxDistance, v.minDistance));
      alSourcef(src, AL_ROLLOFF_FACTOR, v.spatialBlend);
    }
    alSourcef(src, AL_GAIN, v.gain);
    alSourcei(src, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    // AL accepts only a pitch above 0; a source whose pitch is 0 arrives as held and is paused in
    // submit.
    if (v.pitch > 0) alSourcef(src, AL_PITCH, v.pitch);
  }

  // The low-pass applies to the Effects group alone; filtered remembers whether it is attached, so
  // AL is called only on a change.
  void filter(AlVoice& av, const VoiceState& v, bool filterChanged) {
    bool want = lowpass && v.group == MixerGroup::Effects;
    // A source copies the filter's settings when it is attached, so a change means re-attaching.
    if (want && (!av.filtered || filterChanged)) alSourcei(av.source, AL_DIRECT_FILTER, ALint(lowpass));
    else if (!want && av.filtered) alSourcei(av.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
    av.filtered = want;
  }

  // The model owns the timing; the device clock may drift from it or the model may be moved
  // (setTime), so a voice that strays too far is put back where the model says.
  static void follow(ALuint src, const VoiceState& v) {
    ALfloat at = 0;
    alGetSourcef(src, AL_SEC_OFFSET, &at);
    float len = v.clip->length();
    float d = std::fabs(at - v.time);
    // Measures the short way round a loop: at length 10, a source at 9.9 and a model at 0.1 are
    // 0.2 apart, not 9.8, so no seek follows.
    if (v.loop && len > 0) d = std::min(d, len - d);
    if (d > 0.25f) alSourcef(src, AL_SEC_OFFSET, v.time);
  }

  void submit(const AudioFrame& frame) override {
    alListener3f(AL_POSITION, frame.listener.x, frame.listener.y, -frame.listener.z);
    bool filterChanged = false;
    if (lowpass && frame.effectsLowpass != lowpassHz) {
      lowpassHz = frame.effectsLowpass;
      efx.filterf(lowpass, AL_LOWPASS_GAIN, 1.f);
      efx.filterf(lowpass, AL_LOWPASS_GAINHF, AudioMixer::highFrequencyGain(lowpassHz));
      filterChanged = true;
    }
    std::unordered_set<uint64_t> seen;
    for (const VoiceState& v : frame.voices) {
      seen.insert(v.id);
      auto it = voices.find(v.id);
      bool fresh = it == voices.end();
      if (fresh) {
        ALuint buf = bufferFor(v.clip);
        if (!buf) continue;
        alGetError();
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) continue;  // out of sources: this voice stays silent
        alSourcei(src, AL_BUFFER, ALint(buf));
        alSourcef(src, AL_MAX_GAIN, 16.f);  // the mixer may boost up to +20 dB; AL caps sources at 1 by default
        it = voices.emplace(v.id, AlVoice{src, false}).first;
      }
      AlVoice& av = it->second;
      place(av.source, v);
      filter(av, v, filterChanged);
      ALint state = AL_INITIAL;
      alGetSourcei(av.source, AL_SOURCE_STATE, &state);
      if (v.held) {
        if (state == AL_PLAYING) alSourcePause(av.source);
        // A voice that is new and held gets its offset but is not started, so it stays in
        // AL_INITIAL; once released, the code below sets the offset again and plays it.
        if (fresh) alSourcef(av.source, AL_SEC_OFFSET, v.time);
        continue;
      }
      if (fresh || state == AL_INITIAL) alSourcef(av.source, AL_SEC_OFFSET, v.time);
      else if (state == AL_PLAYING) follow(av.source, v);
      // A stopped source has run out ahead of the model. Playing it again would repeat the clip,
      // so it stays quiet until its voice leaves the frames.
      if (state != AL_PLAYING && state != AL_STOPPED) alSourcePlay(av.source);
    }
    for (auto it = voices.begin(); it != voices.end();) {
      if (seen.count(it->first)) {
        ++it;
        continue;
      }
      alSourceStop(it->second.source);
      alDeleteSources(1, &it->second.source);
      it = voices.erase(it);
    }
    // Buffers whose clip nobody else holds any more can go (no voice uses them either).
    for (auto it = buffers.begin(); it != buffers.end();) {
      // A count of 1 is the map's own reference. This pass follows the source sweep, since a
      // buffer still attached to a source cannot be deleted.
      if (it->second.clip.use_count() == 1) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }
};

std::unique_ptr<AlOutput> g_al;

}  // namespace

bool AudioDevice::open() {
  if (g_al) return true;
  auto out = std::make_unique<AlOutput>();
  if (!out->start()) {
    Log::info("No sound device: sound is silent");
    return false;
  }
  g_al = std::move(out);
  AudioOutput::install(g_al.get());
  Log::info("Sound device: " + deviceName() + (g_al->lowpass ? " (low-pass available)" : ""));
  return true;
}

void AudioDevice::close() {
  if (!g_al) return;
  // Uninstalled first, so no frame reaches the output while it shuts down. stop has to be called
  // here, as resetting g_al alone would not release the AL objects.
  AudioOutput::install(nullptr);
  g_al->stop();
  g_al.reset();
}

bool AudioDevice::isOpen() { return g_al != nullptr; }

std::string AudioDevice::deviceName() {
  if (!g_al) return "";
  const ALCchar* n = alcGetString(g_al->device, ALC_DEVICE_SPECIFIER);
  return n ? n : "";
}

bool AudioDevice::hasLowpass() { return g_al && g_al->lowpass != 0; }

int AudioDevice::voiceCount() { return g_al ? int(g_al->voices.size()) : 0; }

AudioDevice::VoiceStatus AudioDevice::voiceStatus(uint64_t voiceId) {
  if (!g_al) return VoiceStatus::None;
  auto it = g_al->voices.find(voiceId);
  if (it == g_al->voices.end()) return VoiceStatus::None;
  ALint state = AL_INITIAL;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  switch (state) {
    case AL_PLAYING: return VoiceStatus::Playing;
    case AL_PAUSED: return VoiceStatus::Paused;
    case AL_STOPPED: return VoiceStatus::Stopped;
    default: return VoiceStatus::Paused;  // initial: set up but held
  }
}

float AudioDevice::voiceOffset(uint64_t voiceId) {
  if (!g_al) return -1;
  auto it = g_al->voices.find(voiceId);
  if (it == g_al->voices.end()) return -1;
  ALfloat at = 0;
  alGetSourcef(it->second.source, AL_SEC_OFFSET, &at);
  return at;
}

}  // namespace eng
