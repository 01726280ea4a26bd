#pragma once
/// Staff: the freezing staff. Struck against anything faster than 8 units/s it bursts with cold:
/// every object with Properties within 2 units of it (but the staff) drops to -127 degrees.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"

class Staff : public eng::Component {
  COMPONENT(Staff, eng::Component)
 public:
  static constexpr float kMinSpeed = 8, kReach = 2, kCold = -127;
  eng::Ref<eng::GameObject> freezeEffect;

  void visit(eng::FieldVisitor& v) override;
  void onContactBegin(const eng::Collision& c);
};
