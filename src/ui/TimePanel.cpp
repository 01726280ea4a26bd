/*
 * Passes button presses on to the scene's SlowMotion and shows its state in a label. The handlers
 * are registered as named messages and go through motion(), which searches the scene while the
 * reference is empty; with no control found, a press does nothing. Every frame the label is
 * rewritten from stateText().
 */
#include "ui/TimePanel.h"

#include "platform/core/Scene.h"
#include "platform/gui/Graphic.h"
#include "platform/time/Time.h"
#include "world/SlowMotion.h"

REGISTER_COMPONENT(TimePanel)

void TimePanel::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("slowMotion", slowMotion);
  v("stateLabel", stateLabel);
}

void TimePanel::describe(eng::TypeInfo& t) {
  t.message("Play", &TimePanel::Play);
  t.message("Pause", &TimePanel::Pause);
  t.message("Slow", &TimePanel::Slow);
  t.message("Fast", &TimePanel::Fast);
  t.message("TogglePause", &TimePanel::TogglePause);
}

SlowMotion* TimePanel::motion() {
  if (!slowMotion) slowMotion = scene().findObjectOfType<SlowMotion>();
  return slowMotion.get();
}

void TimePanel::Play() {
  if (SlowMotion* m = motion()) m->Play();
}
void TimePanel::Pause() {
  if (SlowMotion* m = motion()) m->Pause();
}
void TimePanel::Slow() {
  if (SlowMotion* m = motion()) m->ToggleSlow();
}
void TimePanel::Fast() {
  if (SlowMotion* m = motion()) m->Fast();
}
void TimePanel::TogglePause() {
  if (SlowMotion* m = motion()) m->Toggle();
}

std::string TimePanel::stateText() const {
  // Being const, this reads the reference without searching; onFrame calls motion() first to fill
  // it.
  const SlowMotion* m = slowMotion.get();
  if (!m) return "";
  // The wording follows the target, not the present scale: target 1 at timeScale 0.6 gives
  // "Playing...".
  std::string s = m->target == 0                       ? "Paused"
                  : m->target == m->slowMotionScale     ? "Slow motion"
                  : m->target > 1                       ? "Fast forward"
                                                        : "Playing";
  if (eng::Time::timeScale() != m->target) s += "...";
  return s;
}

void TimePanel::onFrame() {
  motion();
  if (eng::GameObject* l = stateLabel.get())
    if (auto* t = l->getComponent<eng::Text>()) t->text = stateText();
}
