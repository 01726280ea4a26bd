#pragma once
/// Numpad: a keypad of ten digit keys. Each key plays a tone (higher for higher digits, 0 the
/// highest) and adds its digit; four digits other than the accepted code play the error sound and
/// clear the entry. The accepted code stays entered and locks the keypad: it ignores every key.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class Numpad : public eng::Component {
  COMPONENT(Numpad, eng::Component)
 public:
  static constexpr const char* kAcceptedCode = "9475";
  /// The key sound (the object's own source).
  eng::Ref<eng::AudioSource> audioSource;
  /// The error sound (the source of the object's first child).
  eng::Ref<eng::AudioSource> audioSourceError;
  /// The digits entered.
  std::string code;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onFrame();
  /// A key press: digit 0 to 9 (nothing once four digits are in).
  void press(int digit);
  /// The tone's pitch for a digit: 1 is 0.5, each digit 0.05 higher, 0 is 0.95.
  static float pitchOf(int digit);
  void one() { press(1); }
  void two() { press(2); }
  void three() { press(3); }
  void four() { press(4); }
  void five() { press(5); }
  void six() { press(6); }
  void seven() { press(7); }
  void eight() { press(8); }
  void nine() { press(9); }
  void zero() { press(0); }
};
