#pragma once
/// LimbWrap: what the bandage and the splint share. A loose wrap that touches a human limb (or
/// overlaps one where it is placed) is put on it: it becomes the limb's child with no body of its
/// own and no collisions with the human, its id joins the limb's clothes, and the limb gets back
/// 10 health and 100 of the head's integrity, even above the usual maximum. Each kind says which
/// limbs it fits, where on the limb it sits and what it treats.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class HumanController;
namespace eng {
struct Collision;
}

class LimbWrap : public eng::Component {
  COMPONENT(LimbWrap, eng::Component)
 public:
  eng::Vec3 posApplier;
  eng::Ref<eng::GameObject> trgObject;
  std::vector<eng::AudioClipPtr> wearSounds;
  float sortingPos = 1;
  bool weared = false;
  std::vector<eng::Ref<eng::GameObject>> otherParts;
  eng::Ref<HumanController> connectedHumanController;
  eng::Ref<eng::GameObject> root;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onCreate();
  void onStart();
  void onContactBegin(const eng::Collision& c);

  /// Puts the wrap on a limb (nothing unless obj is a limb it fits and the wrap is still loose).
  void WearToObj(eng::GameObject* obj, bool playSound);
  /// Removes the wrap and its other parts.
  void TakeOff();

 protected:
  /// Whether the wrap can go on this limb.
  virtual bool fits(const HumanController&) const { return true; }
  /// Sets the local position and the picture and collider sizes once the wrap is the limb's child
  /// (rotation 0, unit scale with the wrap's own mirroring). `width` is the limb picture's width,
  /// `touched` where the wrap was in the world before it was put on.
  virtual void place(eng::GameObject& /*limbObj*/, HumanController& /*limb*/, float /*width*/, eng::Vec2 /*touched*/) {}
  /// What the wrap treats on the limb it was just put on.
  virtual void treat(HumanController&) {}
};
