#pragma once
/// Steps: the builder's bar of step buttons. SetSteps() rebuilds the bar for the current object
/// mode: objects and humans each have their own list of named steps, and each button runs its
/// step's action.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class Steps : public eng::Component {
  COMPONENT(Steps, eng::Component)
 public:
  struct Step {
    /// The button's object name and its label.
    std::string name, label;
    std::function<void()> action;
    /// Drawn in the accent colour (the step that finishes the item).
    bool accent = false;
  };
  /// Object mode 0 and object mode 1.
  std::vector<Step> objectSteps, humanSteps;
  /// A button's size and the gap between buttons (pixels); rows wrap at the bar's width.
  float buttonWidth = 130, buttonHeight = 42, gap = 8;
  /// The buttons on the bar now, in order.
  std::vector<eng::Ref<eng::GameObject>> buttons;
  /// The mode the bar was last built for (-1 before the first build).
  int builtMode = -1;

  static void describe(eng::TypeInfo& t);
  void onStart();
  /// Destroys the bar's buttons and makes one per step of the current object mode.
  void SetSteps();
};
