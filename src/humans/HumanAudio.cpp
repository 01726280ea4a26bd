/*
 * Registers the component and picks clips by random index, ruling out empty lists first.
 */
#include "humans/HumanAudio.h"

#include "platform/core/Random.h"

REGISTER_COMPONENT(HumanAudio)

eng::AudioClipPtr HumanAudio::pick(const std::vector<eng::AudioClipPtr>& clips) {
  if (clips.empty()) return nullptr;
  return clips[size_t(eng::Random::range(0, int(clips.size())))];
}
