#pragma once
/// Splint: a brace put on a human limb across its joint (never on the head, which has none). Put
/// on, it keeps setting the limb's broken bone: the bone heals the first frame its angle is back
/// inside its range.
#include "humans/LimbWrap.h"

class Splint : public LimbWrap {
  COMPONENT(Splint, LimbWrap)
 public:
  void onFrame();

 protected:
  bool fits(const HumanController& limb) const override;
  void place(eng::GameObject& limbObj, HumanController& limb, float width, eng::Vec2 touched) override;
  void treat(HumanController& limb) override;
};
