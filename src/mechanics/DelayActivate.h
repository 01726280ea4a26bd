#pragma once
/// DelayActivate: a timer. It sends "Active" to its target once after `delay` seconds of scaled
/// time, or every `delay` seconds when `repeat` is set. It answers "Active" itself by passing the
/// message on to its target, so activating the timer's own object activates the target.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class DelayActivate : public eng::Component {
  COMPONENT(DelayActivate, eng::Component)
 public:
  /// The object to activate.
  eng::Ref<eng::GameObject> obj;
  /// Seconds of scaled time.
  float delay = 1;
  bool repeat = false;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  /// Sends "Active" to `obj` (nothing when it is gone).
  void Active();

 private:
  eng::Routine activateLater(float seconds);
  bool passing_ = false;  // the target may be this very object: do not pass the message to ourselves
};
