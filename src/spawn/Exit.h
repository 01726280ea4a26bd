#pragma once
/// The main menu's exit button.
#include "platform/core/Component.h"

class Exit : public eng::Component {
  COMPONENT(Exit, eng::Component)
 public:
  static void describe(eng::TypeInfo& t) { t.message("GameExit", &Exit::GameExit); }
  /// Logs "Exit" and quits.
  void GameExit();
};
