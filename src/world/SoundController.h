#pragma once
/// The sound bank on the main camera's object: the impact sound sets chosen by the letter of a
/// physics material's name, the mixer group of effect sounds, hiss clips and stab sounds.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/core/Record.h"

/// One impact sound set.
struct SoundPack : eng::Record {
  std::string name;
  std::vector<eng::AudioClipPtr> softImpact, bulletImpact, friction;
  SoundPack() = default;
  SoundPack(std::string n, std::vector<eng::AudioClipPtr> soft, std::vector<eng::AudioClipPtr> bullet,
            std::vector<eng::AudioClipPtr> rub)
      : name(std::move(n)), softImpact(std::move(soft)), bulletImpact(std::move(bullet)), friction(std::move(rub)) {}
  void visit(eng::FieldVisitor& v) override {
    v("name", name);
    v("softImpact", softImpact);
    v("bulletImpact", bulletImpact);
    v("friction", friction);
  }
};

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

  /// The bank of the running scene: the one on the main camera's object, else the first enabled
  /// one (kept in a list, so that sounds made during a big spawn never walk the scene).
  static SoundController* bank();
  ~SoundController() override;
  void onEnable();
  void onDisable();
  /// The sound set at index i, or null when there is none.
  const SoundPack* set(int i) const { return i >= 0 && size_t(i) < pack.size() ? &pack[size_t(i)] : nullptr; }
  /// A random clip of a list (null when it is empty).
  static eng::AudioClipPtr randomClip(const std::vector<eng::AudioClipPtr>& clips);
};
