/*
 * Sets the main mixer's effects low-pass from the main camera's size each frame.
 */
#include "world/CameraSoundEffect.h"

#include "platform/audio/AudioMixer.h"
#include "platform/render/Camera.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(CameraSoundEffect)

using namespace eng;

float CameraSoundEffect::lowpassFor(float size) {
  // Size 4 gives a quarter of the maximum; sizes up to 1 give all.
  float inv = size > 0 ? 1.f / size : 1.f;
  return mathf::clamp01(inv) * AudioMixer::kMaxLowpass;
}

void CameraSoundEffect::onFrame() {
  if (Camera* cam = GlobalSetting::camera()) AudioMixer::main().setFloat("EffectsLowpass", lowpassFor(cam->orthographicSize));
}
