#pragma once
/// The clearing panel: buttons that remove whole classes of things from the world (everything,
/// living humans, corpses, severed pieces, decals).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Record.h"

/// One button of the panel: its label and object name, and the action a press runs.
struct ClearButton : eng::Record {
  std::string name, func;
  ClearButton() = default;
  ClearButton(std::string n, std::string f) : name(std::move(n)), func(std::move(f)) {}
  void visit(eng::FieldVisitor& v) override {
    v("name", name);
    v("func", func);
  }
};

class ClearButtons : public eng::Component {
  COMPONENT(ClearButtons, eng::Component)
 public:
  std::vector<ClearButton> buttons;
  /// The button template (a Button with a Text label child).
  eng::Ref<eng::GameObject> buttonPreset;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onCreate();

  /// Everything but the world's bounds and "EasterEgg" objects goes, with the decals; the undo
  /// history is emptied; an advertisement is asked for.
  void ClearEverything();
  /// Every human.
  void ClearLiving();
  /// Every human whose first limb has no health left.
  void ClearCorpses();
  /// Every severed piece ("Gib").
  void ClearGibs();
  void ClearDecals();
  /// Shows or hides the panel (it waits off the screen); every clearing action hides it again.
  void TogglePanel();
  bool shown = false;

 private:
  eng::Routine dropDown();
  void hide();
};
