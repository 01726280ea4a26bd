#pragma once
/// AnimationController: on the human's root. Feeds the animator with the walking speed, the lean
/// of the head over the lower body (walking forward or backward), burning and the pose chosen from
/// the context menu (0 none, 1 seated, 2 walking on).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace eng {
class Animator;
class Rigidbody2D;
}  // namespace eng
class HumanController;
class IsOnGround;
class Properties;

class AnimationController : public eng::Component {
  COMPONENT(AnimationController, eng::Component)
 public:
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::Rigidbody2D> foot1, foot2;
  eng::Ref<IsOnGround> grounded, grounded2;
  eng::Ref<HumanController> groundedController, groundedController2;
  eng::Ref<HumanController> headController;
  eng::Ref<eng::GameObject> head;
  eng::Ref<Properties> headProperties;
  eng::Ref<eng::GameObject> lowerBody;
  /// A trigger fired on the animator at start when not empty.
  std::string animationName;
  /// Full pose stiffness and balance for a full human even when no clip plays.
  bool animationDebug = false;
  int animationIndex = 0;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onFrame();

  /// The seated pose ("Sit", index 1).
  void Sit();
  /// Walks on whatever the lean ("WalkPermanently", index 2).
  void WalkPermanently();
  /// Back to standing ("StopAnimation", index 0).
  void StopAnimation();
  /// Chooses a pose by index (0, 1 or 2), as the context menu and saves do.
  void SetAnimation(int index);
};
