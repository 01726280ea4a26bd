#pragma once
/// HumanAudio: one per human, on its root: the clips of breaking bones and of tearing or bursting
/// flesh; a random one of a list plays each time.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

class HumanAudio : public eng::Component {
  COMPONENT(HumanAudio, eng::Component)
 public:
  std::vector<eng::AudioClipPtr> breakSounds;
  std::vector<eng::AudioClipPtr> splatSounds;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("breakSounds", breakSounds);
    v("splatSounds", splatSounds);
  }
  /// A random clip of a list (null when it is empty).
  static eng::AudioClipPtr pick(const std::vector<eng::AudioClipPtr>& clips);
};
