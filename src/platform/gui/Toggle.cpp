/*
 * Flips toggles and keeps a group exclusive. Membership is stored only in each toggle's group
 * reference; the group searches the scene on every query, so there is no list to keep in step.
 */
#include "platform/gui/Toggle.h"

#include "platform/core/Scene.h"

namespace eng {

REGISTER_COMPONENT(Toggle)
REGISTER_COMPONENT(ToggleGroup)

void Toggle::visit(FieldVisitor& v) {
  Super::visit(v);
  v("isOn", isOn_);
  v("graphic", graphic);
  v("group", group);
  v("onValueChanged", onValueChanged.persistent);
}

// The new state is stored first, so when A replaces B, B's listeners already find A on; A's own
// listeners run last.
void Toggle::set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  if (on)
    if (ToggleGroup* g = group.get())
      for (Toggle* other : g->toggles())
        if (other != this && other->isOn_) other->set(false, notify);
  if (notify) onValueChanged.invoke(on);
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

bool Toggle::press() {
  if (!isInteractable()) return false;
  ToggleGroup* g = group.get();
  if (isOn_ && g && !g->allowSwitchOff) return true;  // the group keeps one on
  setIsOn(!isOn_);
  return true;
}

void ToggleGroup::visit(FieldVisitor& v) {
  Super::visit(v);
  v("allowSwitchOff", allowSwitchOff);
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : scene().findObjectsOfType<Toggle>())
    if (t->group.get() == this) out.push_back(t);
  return out;
}

bool ToggleGroup::anyTogglesOn() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return true;
  return false;
}

// Goes through setIsOn instead of press, so the group can be emptied even when allowSwitchOff is
// false.
void ToggleGroup::setAllTogglesOff() {
  for (Toggle* t : toggles()) t->setIsOn(false);
}

}  // namespace eng
