#pragma once
/// Bandage: a roll that wraps a human limb where it touches it. Put on, it becomes the limb's
/// child (no body of its own, no collisions with the human), stops the limb's bleeding and gives
/// back 10 health and 100 of the head's integrity, even above the usual maximum.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

class HumanController;
namespace eng {
struct Collision;
}

class Bandage : public eng::Component {
  COMPONENT(Bandage, eng::Component)
 public:
  /// Worn wrap height, in the limb's units.
  static constexpr float kWrapHeight = 0.06f;

  eng::Vec3 posApplier;
  /// The wrap picture, tiled across the limb once worn.
  std::shared_ptr<eng::Sprite> bandageTiles;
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

  /// Puts the bandage on a limb (nothing unless obj is a limb and the bandage is still loose).
  void WearToObj(eng::GameObject* obj, bool playSound);
  /// Removes the bandage and its other parts.
  void TakeOff();
};
