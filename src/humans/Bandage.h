#pragma once
/// Bandage: a roll that wraps a human limb where it touches it. Put on, it stops the limb's
/// bleeding (and gives back what every limb wrap gives back).
#include <memory>

#include "humans/LimbWrap.h"
#include "platform/render/Sprite.h"

class Bandage : public LimbWrap {
  COMPONENT(Bandage, LimbWrap)
 public:
  /// Worn wrap height, in the limb's units.
  static constexpr float kWrapHeight = 0.06f;

  /// The wrap picture, tiled across the limb once worn.
  std::shared_ptr<eng::Sprite> bandageTiles;

  void visit(eng::FieldVisitor& v) override;

 protected:
  void place(eng::GameObject& limbObj, HumanController& limb, float width, eng::Vec2 touched) override;
  void treat(HumanController& limb) override;
};
