#pragma once
/// The archive name field of the several-files panel: Set() takes its text as the name of the
/// next archive.
#include "platform/core/Component.h"
#include "platform/gui/InputField.h"

class SetZipFileName : public eng::Component {
  COMPONENT(SetZipFileName, eng::Component)
 public:
  /// The text control (the field on this object when unset).
  eng::Ref<eng::InputField> field;
  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t) { t.message("Set", &SetZipFileName::Set); }
  void Set();
};
