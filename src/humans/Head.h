#pragma once
/// Head: on the head limb. Keeps the human upright while its feet touch something (pushes the
/// head up above the lower body and back over it), and holds the human's vitals: `integrity`
/// (the overall condition, 0..1500; at 0 the human dies), `oxygen` (drains while the mouth is
/// under water) and the blood colour every effect of the human is tinted with.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace eng {
class Rigidbody2D;
}
class HumanController;
class IsOnGround;
class Properties;
class Splash;

class Head : public eng::Component {
  COMPONENT(Head, eng::Component)
 public:
  static constexpr float kMaxIntegrity = 1500;
  /// Limbs of a full human (the balance damps less on a body missing some).
  static constexpr int kFullBody = 14;

  eng::Ref<HumanController> humanController;
  /// The mouth's water sensor.
  eng::Ref<Splash> mouth;
  eng::Color color{0.55f, 0.03f, 0.05f, 1};
  eng::Color originalColor{0.55f, 0.03f, 0.05f, 1};
  bool canBreathUnderWater = false;
  float integrity = kMaxIntegrity;
  float oxygen = 100;
  int controllersCount = 0;
  /// The limb the head balances over.
  eng::Ref<eng::GameObject> lowerBody;
  eng::Ref<eng::Rigidbody2D> rb;
  eng::Ref<IsOnGround> grounded, grounded2;
  eng::Ref<Properties> properties;
  /// Blinded by a flash: no balance until healed.
  bool isFlashed = false;
  /// The force the balance gave the head at the last physics step (zero when it did not balance).
  eng::Vec2 balanceForce;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);

  void onStart();
  /// The vitals: breath, drowning and death by integrity.
  void onFrame();
  /// The balance, then the cold rule.
  void onStep();

  /// The message "Flash": blinds the head; the human stops balancing.
  void Flash();
  /// Recounts the limb controllers in the head's subtree.
  void CountOfControllers();
  /// Used by the save loader: keeps the current colour as the original and takes a new one.
  void ChangeBloodColorOnStart(eng::Color colorToChange);
  /// True when the balance rule pushed at the last physics step.
  bool balancing() const { return balancing_; }

 private:
  void balance(float dt);
  /// The lower body's controller, looked up again only when the lower body or its controller changed.
  HumanController* lowerBodyController(eng::GameObject* lb);
  bool balancing_ = false;
  eng::Ref<HumanController> lowerBodyController_;
};
