#pragma once
/// The save dialog's name field: keeps only the letters A to Z and a to z, the digits and the
/// space, cut to 20 characters, every time its text changes; an empty name becomes the default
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
  /// The kept characters of a typed name, at most 20 of them.
  static std::string filterName(const std::string& typed);
};

/// On the save dialog, run by its confirm button: the typed name becomes the world's `saveName`.
class SaveFileNameApply : public eng::Component {
  COMPONENT(SaveFileNameApply, eng::Component)
 public:
  static void describe(eng::TypeInfo& t) { t.message("ApplySave", &SaveFileNameApply::ApplySave); }
  /// Copies the dialog's name into GlobalSetting::saveName and closes the dialog.
  void ApplySave();
};
