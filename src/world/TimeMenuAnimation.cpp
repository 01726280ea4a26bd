/*
 * Looks up the animator on its own object anew each frame; without one, nothing happens.
 */
#include "world/TimeMenuAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

REGISTER_COMPONENT(TimeMenuAnimation)

void TimeMenuAnimation::onFrame() {
  if (auto* a = gameObject().getComponent<eng::Animator>()) a->setFloat("TimeScale", eng::Time::timeScale());
}
