/*
 * Moves a notice up and fades it in fixed steps until it destroys itself. All notices share one
 * static event: each listens from onCreate, so raising it shifts the live ones through
 * AddPosition. A copy takes no listener id, so it never removes another notice's listener.
 */
#include "ui/LogMessage.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/time/Time.h"

REGISTER_COMPONENT(LogMessage)

LogMessage::LogMessage(const LogMessage& o) : Component(o), rectTransform(o.rectTransform), text(o.text) {}

LogMessage::~LogMessage() {
  // Covers a notice that goes without onDestroy having run; onDestroy zeroes the id, so nothing is
  // removed twice.
  if (listener_) corruptedFile().removeListener(listener_);
}

void LogMessage::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("rectTransform", rectTransform);
  v("text", text);
}

eng::Callbacks<float>& LogMessage::corruptedFile() {
  static eng::Callbacks<float> event;
  return event;
}

void LogMessage::onCreate() {
  if (!rectTransform) rectTransform = &eng::rectOf(gameObject());
  if (!text) text = gameObject().getComponentInChildren<eng::Text>(true);
  eng::Ref<LogMessage> self(this);
  listener_ = corruptedFile().addListener([self](float h) {
    if (auto* m = self.get()) m->AddPosition(h);
  });
  startRoutine(rise());
}

void LogMessage::onDestroy() {
  if (listener_) corruptedFile().removeListener(listener_);
  listener_ = 0;
}

void LogMessage::AddPosition(float addition) {
  if (gameObject().isDestroying()) return;
  if (auto* r = rectTransform.get()) r->setAnchoredPosition(r->anchoredPosition() + eng::Vec2{0, addition});
}

eng::Routine LogMessage::rise() {
  // One step per 0.02 s of real time, caught up when frames are slower than that, so a notice
  // lives its four seconds at any frame rate.
  double due = eng::Time::unscaledTime() + kStepSeconds;
  for (;;) {
    co_await eng::waitRealSeconds(float(std::max(0.0, due - eng::Time::unscaledTime())));
    // Runs all steps that have come due, about five after a 0.1 s frame. The small tolerance keeps
    // rounding from delaying a step to the next frame.
    while (eng::Time::unscaledTime() >= due - 1e-9) {
      due += kStepSeconds;
      eng::Text* t = text.get();
      // From alpha 1, about 200 steps of 0.005 reach zero, 4 seconds and some 60 units of climb.
      if (!t || t->color.a <= 0) {
        scene().destroy(&gameObject());
        co_return;
      }
      eng::Vec3 p = transform().position();
      transform().setPosition(eng::Vec3{p.x, p.y + kRise, p.z});
      t->color.a -= kFade;
    }
  }
}
