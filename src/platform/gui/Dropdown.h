#pragma once
/// A choice among text options. A press opens the option list under the control (above it when
/// there is no room below); pressing an option chooses it, pressing anywhere else closes the list
/// and does nothing else. The open list is above everything and scrolls when it is long.
#include <string>
#include <vector>

#include "platform/gui/Selectable.h"

namespace eng {

class Dropdown : public Selectable, public IPointerClickHandler {
  COMPONENT(Dropdown, Selectable)
 public:
  Dropdown() = default;
  Dropdown(const Dropdown& o);
  std::vector<std::string> options;
  /// Shows the chosen option's text; without it the theme draws the caption.
  Ref<Text> captionText;
  /// Height of one option row in canvas units; 0: the control's own height.
  float itemHeight = 0;
  UiEvent<int> onValueChanged;
  void visit(FieldVisitor& v) override;
  void onCreate() { refreshShownValue(); }

  int value() const { return value_; }
  /// Clamps to the options; tells onValueChanged when it changed; closes the list.
  void setValue(int v);
  void setValueWithoutNotify(int v);
  /// Text of the chosen option ("" with no options).
  std::string captionString() const;
  void refreshShownValue();

  bool isExpanded() const { return expanded_; }
  void show();
  void hide();
  bool press();
  void onPointerClick(const PointerEventData&) override { press(); }

  /// Screen rectangles of the list: the panel, then one per visible option.
  struct ListLayout {
    Rect panel;
    int first = 0;  // option index of the first visible row
    std::vector<Rect> rows;
  };
  ListLayout listLayout() const;
  /// Option index at a screen point of the open list, -1 outside the rows.
  int optionAt(Vec2 screen) const;
  /// Scrolls a long list by whole rows (positive: later options).
  void scrollList(int rows);
  int listFirst() const { return listFirst_; }

 private:
  void set(int v, bool notify);
  int value_ = 0;
  bool expanded_ = false;
  int listFirst_ = 0;
};

}  // namespace eng
