#pragma once
/// CornPop: a cob of corn. While it burns hotter than 100 degrees a kernel pops now and then (one
/// physics step in 80 on average) at a random point of its outline, 130 times at most.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class Properties;

class CornPop : public eng::Component {
  COMPONENT(CornPop, eng::Component)
 public:
  /// Kernels on a cob.
  static constexpr int kMaxPops = 130;
  /// Degrees above which the kernels pop.
  static constexpr float kPopTemperature = 100;

  eng::Ref<eng::GameObject> cornEffect;
  eng::Ref<Properties> properties;
  int popCounter = 0;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onStep();

  /// A point of an object's outline: the one nearest to a random point at distance 1 from its
  /// centre in its own space (its centre when it has no collider).
  static eng::Vec2 popPoint(eng::GameObject& o);
  /// Places a clone of the effect at a point, unturned, and plays it.
  static void pop(eng::GameObject& effect, eng::Vec2 at);
};
