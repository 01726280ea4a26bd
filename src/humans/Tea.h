#pragma once
/// Tea: a cup of tea. Broken under water, it tints the water 2 % of the way toward its colour.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class Breakable;
class Splash;

class Tea : public eng::Component {
  COMPONENT(Tea, eng::Component)
 public:
  eng::Color teaColor{0.55f, 0.33f, 0.12f, 1};
  eng::Ref<Breakable> breakable;
  /// The cup's water sensor.
  eng::Ref<Splash> splash;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onDestroy();
  /// The break event: tints the water the cup is in.
  void OnBreak();

 private:
  int subscription_ = -1;
};
