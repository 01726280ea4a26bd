#pragma once
/// HeatSource: holds its object at a set temperature, as a stove or a campfire does, so what
/// touches it warms up (or catches fire from its flames). A fire kept burning never chars its fuel
/// away. Water wins: under water the source cools and stays out like any object. With `hold`
/// clear it only sets the temperature the object starts at (snow and ice start below freezing,
/// where every other object starts at the ambient temperature) and lets it drift from there.
#include "platform/core/Component.h"

class HeatSource : public eng::Component {
  COMPONENT(HeatSource, eng::Component)
 public:
  /// The temperature held, in degrees.
  float temperature = 600;
  /// Relights the object's fire whenever it is out and allowed to catch again.
  bool keepBurning = false;
  /// The most the surface chars while kept burning (below 1, so the fire never burns out).
  float maxBurn = 0.5f;
  /// Holds the temperature for good; clear, the object only starts at it.
  bool hold = true;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("temperature", temperature);
    v("keepBurning", keepBurning);
    v("maxBurn", maxBurn);
    v("hold", hold);
  }
  /// After the frame's cooling and contact exchange: back to the held temperature and fire.
  void onLateFrame();

 private:
  bool started_ = false;
};
