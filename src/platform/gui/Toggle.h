#pragma once
/// An on/off switch. Its `graphic` (a check mark) is shown only while it is on; without one the
/// theme draws a check box. Toggles of one ToggleGroup are exclusive.
#include <vector>

#include "platform/gui/Selectable.h"

namespace eng {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  COMPONENT(Toggle, Selectable)
 public:
  UiEvent<bool> onValueChanged;
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  void visit(FieldVisitor& v) override;

  bool isOn() const { return isOn_; }
  /// Sets the state and, when it changed, tells onValueChanged (and switches the group's other
  /// toggles off).
  void setIsOn(bool on);
  /// Sets the state without telling anyone (settings being loaded into the screen).
  void setIsOnWithoutNotify(bool on);
  /// What a press does: flips, except that the last toggle on in a group that may not be empty
  /// stays on. False when not interactable.
  bool press();
  void onPointerClick(const PointerEventData&) override { press(); }

 private:
  void set(bool on, bool notify);
  bool isOn_ = true;
};

class ToggleGroup : public Component {
  COMPONENT(ToggleGroup, Component)
 public:
  bool allowSwitchOff = false;
  void visit(FieldVisitor& v) override;
  /// Toggles in the scene that name this group.
  std::vector<Toggle*> toggles() const;
  bool anyTogglesOn() const;
  void setAllTogglesOff();
};

}  // namespace eng
