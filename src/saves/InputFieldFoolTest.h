#pragma once
/// The save dialog's name field: keeps what saves::keepNameCharacters keeps (letters, digits and
/// the space, at most 20) every time its text changes; an empty name becomes the default
/// ("Untitled") when editing ends. A typed name can therefore never leave the saves folder.
#include <string>

#include "platform/core/Component.h"

class InputFieldFoolTest : public eng::Component {
  COMPONENT(InputFieldFoolTest, eng::Component)
 public:
  std::string defaultText = "Untitled";

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("defaultText", defaultText);
  }
  static void describe(eng::TypeInfo& t) {
    t.message("Set", &InputFieldFoolTest::Set);
    t.message("EndSet", &InputFieldFoolTest::EndSet);
  }
  void onCreate();
  /// Filters the field's text.
  void Set();
  /// An empty result becomes defaultText.
  void EndSet();
};

/// On the save dialog, run by its confirm button: the typed name becomes the world's `saveName`.
class SaveFileNameApply : public eng::Component {
  COMPONENT(SaveFileNameApply, eng::Component)
 public:
  static void describe(eng::TypeInfo& t) { t.message("ApplySave", &SaveFileNameApply::ApplySave); }
  /// Copies the dialog's name, by the save name rules (saves::cleanSaveName), into
  /// GlobalSetting::saveName and closes the dialog.
  void ApplySave();
};
