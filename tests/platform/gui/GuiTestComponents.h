#pragma once
// Components the interface tests listen with.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Input.h"

namespace guitest {

/// Counts the operation "Hit" sent by name, keeping the last argument.
class GuiClickCounter : public eng::Component {
  COMPONENT(GuiClickCounter, eng::Component)
 public:
  int hits = 0;
  std::string lastArg;
  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("hits", hits);
  }
  static void describe(eng::TypeInfo& t) { t.message("Hit", &GuiClickCounter::Hit); }
  void Hit(std::string arg) {
    ++hits;
    lastArg = arg;
  }
};

/// Stands for the game's touch controller: notes every touch that begins where the interface
/// is not.
class WorldProbe : public eng::Component {
  COMPONENT(WorldProbe, eng::Component)
 public:
  std::vector<eng::Vec2> worldTouches;
  void onFrame() {
    for (auto& t : eng::Input::touches())
      if (t.phase == eng::TouchPhase::Began && !eng::Input::isPointerOverUI(t.fingerId)) worldTouches.push_back(t.position);
  }
};

}  // namespace guitest
