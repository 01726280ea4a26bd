#pragma once
/// The effects of a human limb. For now only the burn mark that hot objects leave; the marks
/// themselves are painted by the limb damage texture of the humans subsystem.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Effects : public eng::Component {
  COMPONENT(Effects, eng::Component)
 public:
  /// World points burnt so far and not yet painted.
  std::vector<eng::Vec2> burnPoints;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("burnPoints", burnPoints);
  }
  /// Leaves a burn mark at a world point.
  void Burn(eng::Vec2 point) { burnPoints.push_back(point); }
};
