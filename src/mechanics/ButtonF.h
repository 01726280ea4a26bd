#pragma once
/// ButtonF: the switch. A tap (the message "Active") flips it; at every physics step it writes its
/// state, 0 or 1, into every device it drives and shows its indicator while on.
#include "mechanics/Mechanic.h"

class ButtonF : public Mechanic {
  COMPONENT(ButtonF, Mechanic)
 public:
  /// Shown while the switch is on.
  eng::Ref<eng::GameObject> indicator;

  void visit(eng::FieldVisitor& v) override;
  void onStep();
};
