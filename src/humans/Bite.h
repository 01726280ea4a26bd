#pragma once
/// Bite: the mouth of a human. While the human is infected and alive, a limb of another human
/// entering the mouth's trigger area is bitten: a spurt at the mouth, the bite sound, and the
/// bitten limb starts an infection spread from the bite.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace eng {
class AudioSource;
class Collider;
}  // namespace eng
class Head;

class Bite : public eng::Component {
  COMPONENT(Bite, eng::Component)
 public:
  /// Plays the bite's clip.
  eng::Ref<eng::AudioSource> source;
  /// The biting human's head, found at start (the first Head under the bite's root).
  eng::Ref<Head> head;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onTriggerEnter(eng::Collider& other);
};
