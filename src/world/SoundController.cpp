/*
 * Finds the sound bank in use and picks random clips. Banks join a shared list when enabled and
 * leave it when disabled or destroyed, so bank() can fall back on the list without meeting a dead
 * pointer.
 */
#include "world/SoundController.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(SoundController)

using namespace eng;

namespace {
std::vector<SoundController*>& enabledBanks() {
  static std::vector<SoundController*> v;
  return v;
}
}  // namespace

SoundController::~SoundController() { std::erase(enabledBanks(), this); }

void SoundController::onEnable() {
  // Erasing first keeps a bank from being listed twice.
  std::erase(enabledBanks(), this);
  enabledBanks().push_back(this);
}

void SoundController::onDisable() { std::erase(enabledBanks(), this); }

void SoundController::visit(FieldVisitor& v) {
  Super::visit(v);
  v("pack", pack);
  v("group", group);
  v("fastBurn", fastBurn);
  v("stabPack", stabPack);
}

SoundController* SoundController::bank() {
  if (Camera* cam = GlobalSetting::camera())
    if (auto* s = cam->gameObject().getComponent<SoundController>()) return s;
  return enabledBanks().empty() ? nullptr : enabledBanks().front();
}

AudioClipPtr SoundController::randomClip(const std::vector<AudioClipPtr>& clips) {
  if (clips.empty()) return nullptr;
  // The clamp keeps the index inside the list even if the range's upper end is returned.
  int i = std::clamp(Random::range(0, int(clips.size())), 0, int(clips.size()) - 1);
  return clips[size_t(i)];
}
