#pragma once
/// NumpadKey: one key of a keypad; "Active" on it (a tap, the Activate button) presses its digit
/// on the keypad above it.
#include "platform/core/Component.h"

class NumpadKey : public eng::Component {
  COMPONENT(NumpadKey, eng::Component)
 public:
  int digit = 0;
  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void Active();
};
