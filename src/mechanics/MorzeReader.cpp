/*
 * Turns key presses into symbols step by step and answers a finished message with a clip. The
 * lever, or the OnDown and OnUp messages, sets pressed; onStep counts the held steps, adds one
 * symbol on release and then compares the whole entry.
 */
#include "mechanics/MorzeReader.h"

using namespace eng;

void MorzeReader::visit(FieldVisitor& v) {
  Super::visit(v);
  v("source", source);
  v("csaClip", csaClip);
  v("iduClip", iduClip);
  v("sosClip", sosClip);
  v("updClip", updClip);
  v("ticker", ticker);
  v("localCode", localCode);
  v("pressed", pressed);
  v("code", code);
  v("keyJoint", keyJoint);
}

void MorzeReader::describe(TypeInfo& t) {
  t.message("OnDown", &MorzeReader::OnDown);
  t.message("OnUp", &MorzeReader::OnUp);
}

void MorzeReader::onCreate() { code = kMessage; }

void MorzeReader::play(const AudioClipPtr& clip) {
  if (AudioSource* s = source.get(); s && clip) s->playOneShot(clip);
}

void MorzeReader::readLever() {
  DistanceJoint2D* j = keyJoint.get();
  Rigidbody2D* contact = j ? j->connectedBody() : nullptr;
  if (!contact) return;
  float sy = j->transform().localScale().y;
  bool down = Vec2::distance(j->worldAnchor(), j->worldConnectedAnchor()) < sy * 0.02f;
  // Only a change of the lever is passed on, so a resting lever does not undo an OnDown or OnUp
  // message.
  if (down == leverDown_) return;
  leverDown_ = down;
  if (down) OnDown();
  else OnUp();
}

void MorzeReader::onStep() {
  readLever();
  if (pressed) {
    ticker += 1;
  } else if (ticker > 0) {
    localCode += ticker < kLongPress ? 'p' : 'l';
    ticker = 0;
  }
  if (localCode == kSos) {
    play(sosClip);
    localCode.clear();
  }
  if (localCode == kSecondMessage) {
    play(updClip);
    localCode.clear();
  }
  // An empty code would match an empty entry and play csaClip every step.
  if (!code.empty() && localCode.size() == code.size()) {
    play(localCode == code ? csaClip : iduClip);
    localCode.clear();
  }
}

REGISTER_COMPONENT(MorzeReader)
