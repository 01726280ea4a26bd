/*
 * Decodes WAV and Ogg Vorbis bytes to interleaved 16-bit clips and keeps a registry of clips by
 * name. Each decoder returns either a clip or a reason that starts with the clip's name. The
 * registry reads sounds.json once, when a lookup first needs it, and get decodes a listed file on
 * the first request. Both success and failure are then remembered until the registry is reset,
 * though a clip handed to add replaces either. Clip fields in JSON resolve their names through the
 * same get.
 */
#include "platform/audio/AudioClip.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"

// libstb.so carries the decoder; its header is an implementation file, so only the entry point
// we use is declared here.
extern "C" int stb_vorbis_decode_memory(const unsigned char* mem, int len, int* channels, int* sample_rate,
                                        short** output);

namespace eng {
namespace {

// Built byte by byte, so the data needs no alignment and the host's byte order does not matter:
// 0x34 0x12 gives 0x1234. The caller must have checked that the bytes exist.
uint16_t rd16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t rd32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

ClipLoad fail(const std::string& name, const std::string& why) { return {nullptr, name + ": " + why}; }

// Expects a width decodeWav has accepted, since anything other than 8, 16 or 24 is read as 32-bit.
int16_t toS16(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    uint32_t u = rd32(p);
    std::memcpy(&f, &u, 4);
    // clamp lets NaN through and lround has no defined result for it, so non-finite samples become
    // silence. Otherwise 1.0 gives 32767 and 0.5 gives 16384.
    if (!std::isfinite(f)) f = 0;
    return int16_t(std::lround(std::clamp(f, -1.f, 1.f) * 32767.f));
  }
  switch (bits) {
    // 8-bit WAV is unsigned with silence at 128: 0 gives -32768, 128 gives 0 and 255 gives 32512.
    case 8: return int16_t((int(p[0]) - 128) << 8);
    case 16: return int16_t(rd16(p));
    // Samples are little-endian, so the top 16 bits start at the second byte; the lowest byte is
    // dropped.
    case 24: return int16_t(rd16(p + 1));
    default: return int16_t(rd16(p + 2));  // 32-bit: keep the top half
  }
}

}  // namespace

ClipLoad decodeWav(const std::string& name, const uint8_t* d, size_t n) {
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
    return fail(name, "not a RIFF WAVE file");
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* pcm = nullptr;
  size_t pcmSize = 0;
  bool haveFmt = false;
  // Each chunk is a 4-byte id, a 4-byte length and a body. The loop condition guarantees the 8
  // header bytes, so avail cannot wrap below zero.
  for (size_t pos = 12; pos + 8 <= n;) {
    uint32_t len = rd32(d + pos + 4);
    const uint8_t* body = d + pos + 8;
    size_t avail = n - pos - 8;
    if (std::memcmp(d + pos, "fmt ", 4) == 0) {
      // The declared length can exceed what the file holds, so both are checked before the fields
      // are read.
      if (len < 16 || avail < 16) return fail(name, "short fmt chunk");
      format = rd16(body);
      channels = rd16(body + 2);
      rate = rd32(body + 4);
      bits = rd16(body + 14);
      // The real encoding is the first two bytes of the sub-format at offset 24, hence the minimum
      // of 26. A shorter chunk keeps 0xFFFE and is refused below as unsupported.
      if (format == 0xFFFE && len >= 26 && avail >= 26) format = rd16(body + 24);  // extensible: sub-format
      haveFmt = true;
    } else if (std::memcmp(d + pos, "data", 4) == 0) {
      pcm = body;
      pcmSize = std::min<size_t>(len, avail);  // a truncated file keeps what it has
    }
    if (len > avail) break;
    // Chunks are padded to an even length: a 5-byte body advances by 8 + 5 + 1 = 14.
    pos += 8 + size_t(len) + (len & 1);
  }
  // Tested after the walk, so the two chunks may come in either order.
  if (!haveFmt) return fail(name, "no fmt chunk");
  if (!pcm) return fail(name, "no data chunk");
  bool isFloat = format == 3;
  if (format != 1 && !isFloat) return fail(name, "unsupported encoding " + std::to_string(format));
  // Only whole-byte widths pass, which keeps the sample size below at 1 to 4 and the division by
  // it valid.
  if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return fail(name, "unsupported sample size " + std::to_string(bits));
  if (channels < 1 || channels > 8) return fail(name, "bad channel count");
  if (rate < 1000 || rate > 384000) return fail(name, "bad sample rate");
  size_t bytes = size_t(bits / 8);
  // Drops an incomplete last frame: 11 bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
  size_t count = pcmSize / bytes / size_t(channels) * size_t(channels);
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->rate = int(rate);
  clip->channels = channels;
  clip->samples.resize(count);
  for (size_t i = 0; i < count; ++i) clip->samples[i] = toS16(pcm + i * bytes, bits, isFloat);
  return {clip, ""};
}

/// Why the bytes are not a whole Ogg stream of pages with good checksums, or empty when they are.
/// The Vorbis decoder trusts what it reads and is not safe on damaged streams, so it only sees
/// streams that arrived intact.
static std::string oggProblem(const uint8_t* d, size_t n) {
  // One entry per value of the top byte, highest bit first, so the checksum below can go a byte at
  // a time. Built once, on the first call.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  size_t at = 0;
  int pages = 0;
  while (at < n) {
    // Pages must follow one another without gaps, so stray bytes after the last page also refuse
    // the stream. The 27 bytes are the fixed part of a page header.
    if (n - at < 27 || std::memcmp(d + at, "OggS", 4) != 0 || d[at + 4] != 0)
      return "page " + std::to_string(pages) + " is not an Ogg page";
    size_t segments = d[at + 26], header = 27 + segments;
    if (n - at < header) return "page " + std::to_string(pages) + " is cut short";
    size_t body = 0;
    // The body size is the sum of the segment table: two segments of 255 and 10 give a 29-byte
    // header and a 265-byte body.
    for (size_t i = 0; i < segments; ++i) body += d[at + 27 + i];
    if (n - at - header < body) return "page " + std::to_string(pages) + " is cut short";
    uint32_t stored = uint32_t(d[at + 22]) | uint32_t(d[at + 23]) << 8 | uint32_t(d[at + 24]) << 16 | uint32_t(d[at + 25]) << 24;
    uint32_t crc = 0;
    for (size_t i = 0; i < header + body; ++i) {
      // The checksum is defined with its own four bytes taken as zero; including them would make
      // good pages fail.
      uint8_t byte = (i >= 22 && i < 26) ? 0 : d[at + i];
      crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
    }
    if (crc != stored) return "page " + std::to_string(pages) + " has a bad checksum";
    at += header + body;
    ++pages;
  }
  return {};
}

ClipLoad decodeOgg(const std::string& name, const uint8_t* d, size_t n) {
  if (n < 4 || std::memcmp(d, "OggS", 4) != 0) return fail(name, "not an Ogg file");
  // The decoder takes the length as an int, so a larger size would not survive the cast.
  if (n > size_t(std::numeric_limits<int>::max())) return fail(name, "file too large");
  if (std::string why = oggProblem(d, n); !why.empty()) return fail(name, "Vorbis decoding refused a damaged Ogg stream: " + why);
  int channels = 0, rate = 0;
  short* out = nullptr;
  // (The decoder leaks a little of what it took on some broken streams and has no way to hand it
  // back; a buffer of its own instead crashes it on others.)
  int frames = stb_vorbis_decode_memory(d, int(n), &channels, &rate, &out);
  if (frames < 0 || !out || channels < 1) {
    // The decoder allocates the buffer with malloc and leaves it to the caller; free accepts null.
    std::free(out);
    return fail(name, "Vorbis decoding failed");
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->rate = rate;
  clip->channels = channels;
  // frames counts samples per channel, so 1000 stereo frames are 2000 values.
  clip->samples.assign(out, out + size_t(frames) * size_t(channels));
  std::free(out);
  return {clip, ""};
}

// Whatever does not start with "OggS" goes to decodeWav, whose error then speaks for unknown
// formats too.
ClipLoad decodeClip(const std::string& name, const uint8_t* d, size_t n) {
  if (n >= 4 && std::memcmp(d, "OggS", 4) == 0) return decodeOgg(name, d, n);
  return decodeWav(name, d, n);
}

ClipLoad loadClipFile(const std::string& name, const std::string& path) {
  auto bytes = readFile(path, kMaxAssetBytes);
  if (!bytes.ok()) return fail(name, "cannot open " + path + ": " + bytes.message());
  return decodeClip(name, reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
}

AudioClipPtr makeSilentClip(const std::string& name, float seconds, int rate, int channels) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->rate = rate;
  clip->channels = channels;
  // Negative lengths count as 0. Half a second at 44100 Hz in stereo is 22050 frames, or 44100
  // samples.
  clip->samples.assign(size_t(std::lround(std::max(seconds, 0.f) * float(rate))) * size_t(channels), 0);
  return clip;
}

// ---- registry ----

namespace {
struct Listed {
  std::string file;
  // -1 stands for no length given, the same answer listedSeconds has for an unlisted name.
  float seconds = -1;
};
struct Registry {
  std::string dir;
  bool manifestRead = false;
  std::map<std::string, Listed> listed;
  std::map<std::string, AudioClipPtr> loaded;
  // Names get has failed on. They return null with no second read or warning until add or a reset
  // clears them.
  std::set<std::string> failed;
};
Registry& reg() {
  static Registry r;
  return r;
}
std::string soundsDir() {
  // An empty dir means the default folder.
  auto& r = reg();
  return r.dir.empty() ? assetsDir() + "/sounds" : r.dir;
}
void readManifest() {
  auto& r = reg();
  if (r.manifestRead) return;
  // Set before reading, so a missing or broken manifest is not tried again on every lookup.
  r.manifestRead = true;
  std::string path = soundsDir() + "/sounds.json";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;  // no sounds shipped: every lookup is a miss
  auto text = readFile(path, kMaxAssetBytes);
  if (!text.ok()) {
    Log::warn("Sound manifest " + path + ": " + text.message());
    return;
  }
  auto j = parseJson(*text);
  if (!j || !j->is_object()) {
    Log::warn("Sound manifest " + path + " is not a JSON object");
    return;
  }
  // Two layouts are accepted: entries inside a "sounds" object, or the whole document as the map.
  const Json& entries = j->contains("sounds") && (*j)["sounds"].is_object() ? (*j)["sounds"] : *j;
  for (auto& [name, e] : entries.items()) {
    Listed l;
    // An entry is a plain file name or an object with "file"; other kinds are passed over without
    // a message.
    if (e.is_string()) l.file = e.get<std::string>();
    else if (e.is_object() && e.contains("file") && e["file"].is_string()) l.file = e["file"].get<std::string>();
    else continue;
    // A sound's file stays inside the sounds folder.
    auto file = normaliseRelative(l.file);
    if (!file) {
      Log::warn("Sound manifest entry " + name + ": file " + l.file + " leaves the sounds folder; skipped");
      continue;
    }
    l.file = *file;
    if (e.is_object()) l.seconds = readFloat(e, "seconds", l.seconds);
    r.listed[name] = l;
  }
}
}  // namespace

AudioClipPtr AudioClips::get(const std::string& name) {
  auto& r = reg();
  // Looked up before the manifest, so a clip from add wins over a listed one of the same name.
  if (auto it = r.loaded.find(name); it != r.loaded.end()) return it->second;
  if (r.failed.count(name)) return nullptr;
  readManifest();
  auto it = r.listed.find(name);
  if (it == r.listed.end()) {
    r.failed.insert(name);
    Log::warn("No sound clip named " + name);
    return nullptr;
  }
  ClipLoad l = loadClipFile(name, soundsDir() + "/" + it->second.file);
  if (!l.clip) {
    r.failed.insert(name);
    // The error already starts with the clip's name.
    Log::warn("Sound clip " + l.error);
    return nullptr;
  }
  r.loaded[name] = l.clip;
  return l.clip;
}

// True does not promise a clip: get still returns null when the listed file cannot be decoded.
bool AudioClips::has(const std::string& name) {
  readManifest();
  return reg().loaded.count(name) || reg().listed.count(name);
}

void AudioClips::add(AudioClipPtr clip) {
  if (!clip) return;
  reg().failed.erase(clip->name);
  // The move happens inside the assignment, after clip->name has served as the key.
  reg().loaded[clip->name] = std::move(clip);
}

std::vector<std::string> AudioClips::names() {
  readManifest();
  // The set sorts the names and merges those both listed and added.
  std::set<std::string> all;
  for (auto& [n, l] : reg().listed) all.insert(n);
  for (auto& [n, c] : reg().loaded) all.insert(n);
  return {all.begin(), all.end()};
}

float AudioClips::listedSeconds(const std::string& name) {
  readManifest();
  auto it = reg().listed.find(name);
  return it == reg().listed.end() ? -1.f : it->second.seconds;
}

void AudioClips::setDirectory(const std::string& dir) {
  // Must come first: reset replaces the whole registry, dir included.
  reset();
  reg().dir = dir;
}

void AudioClips::reset() { reg() = Registry{}; }

bool FieldTraits<AudioClipPtr>::read(AudioClipPtr& c, const Json& j, FieldReader& r) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    c = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  AudioClipPtr found = AudioClips::get(j.get<std::string>());
  if (!found) {
    // An unknown name is reported but still returns true with a null clip; false is kept for
    // values of the wrong type.
    r.problem("unknown sound clip " + j.get<std::string>());
    c = nullptr;
    return true;
  }
  c = std::move(found);
  return true;
}

}  // namespace eng
