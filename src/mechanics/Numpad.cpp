/*
 * Collects digits from the key messages, which all go through press, and judges the entry in
 * onFrame once it holds four.
 */
#include "mechanics/Numpad.h"

using namespace eng;

void Numpad::visit(FieldVisitor& v) {
  Super::visit(v);
  v("audioSource", audioSource);
  v("audioSourceError", audioSourceError);
  v("code", code);
}

void Numpad::describe(TypeInfo& t) {
  t.message("one", &Numpad::one);
  t.message("two", &Numpad::two);
  t.message("three", &Numpad::three);
  t.message("four", &Numpad::four);
  t.message("five", &Numpad::five);
  t.message("six", &Numpad::six);
  t.message("seven", &Numpad::seven);
  t.message("eight", &Numpad::eight);
  t.message("nine", &Numpad::nine);
  t.message("zero", &Numpad::zero);
}

// 9 gives 0.5 + 0.05 x 8 = 0.9, one step below 0.
float Numpad::pitchOf(int digit) { return digit == 0 ? 0.95f : 0.5f + 0.05f * float(digit - 1); }

void Numpad::press(int digit) {
  // The length test is also the lock: onFrame leaves the accepted code in place, so the entry
  // stays full and later presses end here.
  if (code.size() > 3 || digit < 0 || digit > 9) return;
  if (AudioSource* s = audioSource.get()) {
    s->pitch = pitchOf(digit);
    if (s->clip) s->playOneShot(s->clip);
  }
  code += char('0' + digit);
}

void Numpad::onFrame() {
  if (code.size() < 4 || code == kAcceptedCode) return;
  code.clear();
  if (AudioSource* s = audioSourceError.get(); s && s->clip) s->playOneShot(s->clip);
}

REGISTER_COMPONENT(Numpad)
