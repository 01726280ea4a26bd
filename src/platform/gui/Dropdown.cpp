/*
 * Keeps a chosen index into a list of option strings and works out where the open list goes on
 * screen. Opening and closing are reported to GuiService, which feeds presses and wheel movement
 * back through listLayout, optionAt, scrollList and setValue. The layout is computed anew on each
 * call from the control's current rectangle, so only the index, the open flag and the first
 * visible row are kept between calls.
 */
#include "platform/gui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/gui/GuiService.h"
#include "platform/gui/RectTransform.h"

namespace eng {

REGISTER_COMPONENT(Dropdown)

Dropdown::Dropdown(const Dropdown& o)
    : Selectable(o),
      options(o.options),
      captionText(o.captionText),
      itemHeight(o.itemHeight),
      onValueChanged(o.onValueChanged),
      value_(o.value_) {}

void Dropdown::visit(FieldVisitor& v) {
  Super::visit(v);
  v("options", options);
  v("value", value_);
  v("captionText", captionText);
  v("itemHeight", itemHeight);
  v("onValueChanged", onValueChanged.persistent);
}

void Dropdown::set(int v, bool notify) {
  v = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
  if (v == value_) {
    // The caption is refreshed even when the index stays the same, because the option's text may
    // have been edited.
    refreshShownValue();
    return;
  }
  value_ = v;
  refreshShownValue();
  if (notify) onValueChanged.invoke(v);
}

void Dropdown::setValue(int v) {
  set(v, true);
  hide();
}

void Dropdown::setValueWithoutNotify(int v) { set(v, false); }

std::string Dropdown::captionString() const {
  if (options.empty()) return "";
  return options[size_t(std::clamp(value_, 0, int(options.size()) - 1))];
}

void Dropdown::refreshShownValue() {
  if (Text* t = captionText.get()) t->text = captionString();
}

void Dropdown::show() {
  if (expanded_ || !isInteractable()) return;
  expanded_ = true;
  listFirst_ = 0;
  ListLayout l = listLayout();
  int visible = int(l.rows.size());
  // Ten options with four visible and option 7 chosen give min(7, 6) = 6, so the list opens on
  // options 6 to 9.
  if (value_ >= visible) listFirst_ = std::min(value_, int(options.size()) - visible);
  scene().service<GuiService>().setExpandedDropdown(this);
}

void Dropdown::hide() {
  if (!expanded_) return;
  expanded_ = false;
  if (auto* gui = scene().findService<GuiService>()) gui->clearExpandedDropdown(this);
}

bool Dropdown::press() {
  if (!isInteractable()) return false;
  if (expanded_) hide();
  else show();
  return true;
}

Dropdown::ListLayout Dropdown::listLayout() const {
  ListLayout out;
  RectTransform& rt = rectOf(gameObject());
  Rect own = rt.screenRect();
  float unitsH = rt.size().y;
  float pixelScale = unitsH > 0 ? own.h / unitsH : 1;
  float rowH = itemHeight > 0 ? itemHeight * pixelScale : own.h;
  float minRow = 48;
  if (auto* gui = scene().findService<GuiService>()) minRow = gui->theme().minTarget;
  rowH = std::max(rowH, minRow);
  int n = int(options.size());
  float below = own.y, above = float(Screen::height()) - (own.y + own.h);
  int fitBelow = int(std::floor(below / rowH)), fitAbove = int(std::floor(above / rowH));
  // Opens downward if everything fits there, or if neither side fits everything and below has at
  // least as many rows. With 6 options, room for 4 below and 9 above, it opens upward.
  bool down = n <= fitBelow || (n > fitAbove && fitBelow >= fitAbove);
  // With options present at least one row stays, even when neither side has room for it.
  int visible = std::clamp(std::min(n, down ? fitBelow : fitAbove), std::min(n, 1), std::max(n, 1));
  out.first = std::clamp(listFirst_, 0, std::max(0, n - visible));
  float h = float(visible) * rowH;
  out.panel = {own.x, down ? own.y - h : own.y + own.h, own.w, h};
  // Screen y grows upward, so row 0 sits at the panel's top edge.
  for (int i = 0; i < visible; ++i)
    out.rows.push_back({own.x, out.panel.y + out.panel.h - float(i + 1) * rowH, own.w, rowH});
  return out;
}

int Dropdown::optionAt(Vec2 screen) const {
  ListLayout l = listLayout();
  for (size_t i = 0; i < l.rows.size(); ++i)
    if (l.rows[i].contains(screen)) return l.first + int(i);
  return -1;
}

void Dropdown::scrollList(int rows) {
  int visible = int(listLayout().rows.size());
  listFirst_ = std::clamp(listFirst_ + rows, 0, std::max(0, int(options.size()) - visible));
}

}  // namespace eng
