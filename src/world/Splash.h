#pragma once
/// Splash: a sound and a particle splash at the water line when the object crosses water fast
/// enough, sized to the object's sprite and leaning with its motion.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

class Splash : public eng::Component {
  COMPONENT(Splash, eng::Component)
 public:
  /// The water area last entered.
  eng::Ref<eng::GameObject> water;
  bool isUnderWater = false;
  /// False switches splashes off.
  bool effect = true;
  float scale = 1;
  float splashDelay = 0.1f;
  /// Counts down to the next allowed splash.
  float ticker = 0;
  /// The last splash made; it goes with the object.
  eng::Ref<eng::GameObject> lastEffect;

  void visit(eng::FieldVisitor& v) override;
  void onCreate() { lastEffect.reset(); }
  void onFrame();
  void onDestroy();
  void onTriggerEnter(eng::Collider& other);
  void onTriggerExit(eng::Collider& other);
  /// Makes one splash if the delay has passed and the object moves fast enough.
  void MakeSplash();
};
