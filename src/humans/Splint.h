#pragma once
/// Splint: a brace put on a human limb across its joint (never on the head, which has none). Put
/// on, it becomes the limb's child, gives back 10 health and 100 integrity, and keeps setting the
/// limb's broken bone: the bone heals the first frame its angle is back inside its range.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class HumanController;
namespace eng {
struct Collision;
}

class Splint : public eng::Component {
  COMPONENT(Splint, eng::Component)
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
  void onFrame();
  void onContactBegin(const eng::Collision& c);

  /// Puts the splint on a limb that has a joint (nothing otherwise, or when already worn).
  void WearToObj(eng::GameObject* obj, bool playSound);
  /// Removes the splint and its other parts.
  void TakeOff();
};
