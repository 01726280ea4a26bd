#include "mechanics/DelayActivate.h"

#include <cmath>

#include "platform/time/Time.h"

using namespace eng;

void DelayActivate::visit(FieldVisitor& v) {
  Super::visit(v);
  v("obj", obj);
  v("delay", delay);
  v("repeat", repeat);
}

void DelayActivate::describe(TypeInfo& t) { t.message("Active", &DelayActivate::Active); }

void DelayActivate::onStart() {
  // A repeating call with no interval would never let the frame end; one step is the finest
  // interval anything can notice.
  float d = std::isfinite(delay) ? delay : 0.f;
  if (repeat) invokeRepeating([this] { Active(); }, std::max(d, Time::fixedDeltaTime), std::max(d, Time::fixedDeltaTime));
  else startRoutine(activateLater(std::max(d, 0.f)));
}

Routine DelayActivate::activateLater(float seconds) {
  co_await waitSeconds(seconds);
  Active();
}

void DelayActivate::Active() {
  GameObject* target = obj.get();
  if (!target || passing_) return;
  passing_ = true;
  target->sendMessage("Active");
  passing_ = false;
}

REGISTER_COMPONENT(DelayActivate)
