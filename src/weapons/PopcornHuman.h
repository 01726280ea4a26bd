#pragma once
/// PopcornHuman: on a human limb. While the limb burns hotter than 100 degrees and still has blood,
/// now and then (one physics step in 100 on average) it bursts at a random point of its outline: a
/// hole in its damage picture and a puff of popcorn.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class HumanController;
class Pixel;
class Properties;

class PopcornHuman : public eng::Component {
  COMPONENT(PopcornHuman, eng::Component)
 public:
  eng::Ref<eng::GameObject> cornEffect;
  eng::Ref<Properties> properties;
  eng::Ref<HumanController> humanController;
  /// The limb's damage picture, taken at start.
  eng::Ref<Pixel> pixel;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onStep();
};
