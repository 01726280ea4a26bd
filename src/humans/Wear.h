#pragma once
/// Wear: one part of a garment (a sleeve, the torso, a leg...), fitting the limb whose partIndex
/// equals its wearIndex. When any part of a loose garment touches its limb, the whole garment is
/// dressed at once: every part moves onto its limb, rides on it as its child, weighs it down and no
/// longer collides with the human or what it holds. A part that fits no limb of the human, or a
/// limb torn from the body, bursts instead; a worn part bursts when its limb goes.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class Properties;
namespace eng {
struct Collision;
}

class Wear : public eng::Component {
  COMPONENT(Wear, eng::Component)
 public:
  int wearIndex = 0;
  /// Offset from the limb's centre, in the limb's units (x and y).
  eng::Vec3 posApplier;
  eng::Ref<eng::GameObject> PartBreak;
  eng::Ref<eng::GameObject> trgObject;
  std::vector<eng::AudioClipPtr> wearSounds;
  float massAddition = 0;
  float sortingPos = 1;
  bool weared = false;
  /// Every object of the garment's group when the part started loose.
  std::vector<eng::Ref<eng::GameObject>> otherParts;
  eng::Ref<eng::GameObject> root;
  eng::Ref<Properties> properties;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onCreate();
  void onStart();
  void onFrame();
  void onDestroy();
  void onContactBegin(const eng::Collision& c);

  /// Dresses this part onto the human that obj belongs to (the touched piece's rootIndex given).
  void WearToParent(eng::GameObject* obj, int index);
  /// Puts this part on the limb obj.
  void WearToObj(eng::GameObject* obj, int index);
  /// Removes the part and the garment's other parts.
  void TakeOff();
  /// The burst: a puff made of the part's picture.
  void Burst();

 private:
  /// Dresses the whole garment onto the limb's human and removes the emptied group.
  void dressGarment(eng::GameObject& limb);
  bool loose() const;
  static constexpr int kNoGarment = -2;
  bool undressed_ = false;
  /// The garment's save identity recorded on the limb.
  int garmentId_ = kNoGarment;
};

/// WearRoot: on a garment's group object; puts the garment in the undo list once.
class WearRoot : public eng::Component {
  COMPONENT(WearRoot, eng::Component)
 public:
  bool added = false;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("added", added);
  }
  /// Registers the group's parts as one undo entry (once per garment).
  void AddUndoStep();
};
