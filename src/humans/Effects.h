#pragma once
/// Effects: the acid and burn spreads of one human limb. Acid eats outward from the points it
/// touched and passes to the neighbouring limbs once; a hot object chars the limb where it touched
/// for three ticks. Both run on a tick every 0.1 s of scaled time and paint the limb's damage
/// picture (Pixel) around their points with a radius that grows with their progress.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class HumanController;

class Effects : public eng::Component {
  COMPONENT(Effects, eng::Component)
 public:
  /// Seconds between two ticks of the spreads.
  static constexpr float kTick = 0.1f;
  /// Progress of a burn that runs none.
  static constexpr float kBurnIdle = 2;

  /// Smoke cloned when a hot object burns the limb.
  eng::Ref<eng::GameObject> smokeEffect;
  eng::Ref<HumanController> controller;
  /// Limb-local points of the current acid spread.
  std::vector<eng::Vec2> acidPositions;
  /// World points of the current burn.
  std::vector<eng::Vec2> burnPositions;
  /// The limb from which the acid spread arrived.
  eng::Ref<eng::GameObject> originTransform;
  float acidMultiply = 0;
  float burnMultiply = kBurnIdle;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();

  /// Starts or feeds an acid spread at a limb-local point.
  void Acid(eng::Vec2 pos);
  /// The same, passed on from a neighbouring limb.
  void Acid(eng::Vec2 pos, eng::GameObject* origin);
  /// A hot object touched the limb at a world point: smoke, a hiss and three ticks of char.
  void Burn(eng::Vec2 pos);
  /// One tick of the acid spread, then of the burn (run every 0.1 s; public for tests).
  void Tick();

 private:
  void acidStep(HumanController& c);
  void burnStep(HumanController& c);
  void passAcid(eng::GameObject& neighbour);
};
