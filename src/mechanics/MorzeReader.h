#pragma once
/// MorzeReader: a Morse key. A press held under 30 physics steps is short ("p"), 30 or more long
/// ("l"). Three short, three long and three short play the distress clip; the second stored
/// message plays its own clip; a message as long as the stored one plays the success clip when it
/// matches and the failure clip when not. Each answer clears what was keyed.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Joints.h"

class MorzeReader : public eng::Component {
  COMPONENT(MorzeReader, eng::Component)
 public:
  /// Steps of holding that make a long press.
  static constexpr int kLongPress = 30;
  static constexpr const char* kSos = "ppplllppp";
  /// The stored message (27 symbols) and the second one (24).
  static constexpr const char* kMessage = "lplpllplllppplppllplplppplp";
  static constexpr const char* kSecondMessage = "llpplplllpplpllplpllpppl";

  eng::Ref<eng::AudioSource> source;
  eng::AudioClipPtr csaClip;
  eng::AudioClipPtr iduClip;
  eng::AudioClipPtr sosClip;
  eng::AudioClipPtr updClip;
  /// Physics steps the key has been held.
  float ticker = 0;
  /// The symbols keyed so far.
  std::string localCode;
  bool pressed = false;
  /// The stored message, set when created.
  std::string code;
  /// The key's lever: a body held above its contact by this joint (like a push button's cap).
  /// When set, the lever pushed within 0.02 of the contact presses the key and letting it spring
  /// back releases it; without one the key answers only OnDown and OnUp.
  eng::Ref<eng::DistanceJoint2D> keyJoint;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onCreate();
  void onStep();
  void OnDown() { pressed = true; }
  void OnUp() { pressed = false; }

 private:
  void play(const eng::AudioClipPtr& clip);
  void readLever();
  bool leverDown_ = false;
};
