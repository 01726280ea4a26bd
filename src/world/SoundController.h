#pragma once
/// The sound bank on the main camera's object: the impact sound sets chosen by the letter of a
/// physics material's name, the mixer group of effect sounds, hiss clips and stab sounds.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

struct SoundPack {
  std::string name;
  std::vector<eng::AudioClipPtr> softImpact, bulletImpact, friction;
};

namespace eng {
template <>
struct FieldTraits<SoundPack> {
  using Clips = std::vector<AudioClipPtr>;
  static Json write(const SoundPack& p, FieldWriter& w) {
    return Json{{"name", p.name},
                {"softImpact", FieldTraits<Clips>::write(p.softImpact, w)},
                {"bulletImpact", FieldTraits<Clips>::write(p.bulletImpact, w)},
                {"friction", FieldTraits<Clips>::write(p.friction, w)}};
  }
  static bool read(SoundPack& p, const Json& j, FieldReader& r) {
    if (!j.is_object()) return false;
    if (j.contains("name") && j["name"].is_string()) p.name = j["name"].get<std::string>();
    if (j.contains("softImpact")) FieldTraits<Clips>::read(p.softImpact, j["softImpact"], r);
    if (j.contains("bulletImpact")) FieldTraits<Clips>::read(p.bulletImpact, j["bulletImpact"], r);
    if (j.contains("friction")) FieldTraits<Clips>::read(p.friction, j["friction"], r);
    return true;
  }
};
}  // namespace eng

class SoundController : public eng::Component {
  COMPONENT(SoundController, eng::Component)
 public:
  /// Sound set i is pack[i].
  std::vector<SoundPack> pack;
  eng::MixerGroup group = eng::MixerGroup::Effects;
  /// Hisses of hot things meeting water.
  std::vector<eng::AudioClipPtr> fastBurn;
  std::vector<eng::AudioClipPtr> stabPack;

  void visit(eng::FieldVisitor& v) override;

  /// The bank of the running scene: the one on the main camera's object, else any.
  static SoundController* bank();
  /// The sound set at index i, or null when there is none.
  const SoundPack* set(int i) const { return i >= 0 && size_t(i) < pack.size() ? &pack[size_t(i)] : nullptr; }
  /// A random clip of a list (null when it is empty).
  static eng::AudioClipPtr randomClip(const std::vector<eng::AudioClipPtr>& clips);
};
