/*
 * Walks the object trees under the root canvases to print them, find an object by name and press
 * its control. Both dump forms share describe for the component list and state, and run a layout
 * pass first so the rectangles are current. Searches go through findIn, which skips inactive
 * subtrees, and run no layout of their own.
 */
#include "platform/gui/Gui.h"

#include <cmath>
#include <cstdio>

#include "platform/gui/Canvas.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/GuiService.h"
#include "platform/gui/InputField.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"

namespace eng {
namespace {

float round1(float v) { return std::round(v * 10) / 10; }

// One decimal at most and no trailing zeros: 12.34 prints as 12.3, and 48 as 48.
std::string fmt(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", double(round1(v)));
  return b;
}

// Controls and their state, as shown in the dump.
void describe(GameObject& o, std::vector<std::string>& types, Json& state) {
  for (auto& c : o.components()) {
    const std::string& tn = c->type().name;
    // Left out of the type list because its rectangle is reported separately.
    if (tn == "RectTransform") continue;
    types.push_back(c->enabled() ? tn : tn + "(off)");
  }
  if (auto* t = o.getComponent<Text>()) state["text"] = t->text;
  if (auto* s = o.getComponent<Selectable>(); s && !s->interactable) state["interactable"] = false;
  if (auto* t = o.getComponent<Toggle>()) state["isOn"] = t->isOn();
  if (auto* s = o.getComponent<Slider>()) state["value"] = s->value();
  if (auto* d = o.getComponent<Dropdown>()) {
    state["value"] = d->value();
    state["option"] = d->captionString();
    if (d->isExpanded()) state["expanded"] = true;
  }
  if (auto* f = o.getComponent<InputField>()) {
    // Replaces the text of a Text component on the same object, since both write the same key.
    state["text"] = f->text();
    if (f->isFocused()) state["focused"] = true;
  }
}

Json nodeJson(GameObject& o) {
  Json j = Json::object();
  j["name"] = o.name;
  std::vector<std::string> types;
  Json state = Json::object();
  describe(o, types, state);
  j["components"] = types;
  j["active"] = o.activeInHierarchy();
  // An inactive object keeps its name, components and state here but gets neither a rectangle nor
  // children.
  if (o.activeInHierarchy())
    if (auto* rt = o.getComponent<RectTransform>()) {
      Rect r = rt->screenRect();
      j["rect"] = Json::array({round1(r.x), round1(r.y), round1(r.w), round1(r.h)});
    }
  for (auto& [k, v] : state.items()) j[k] = v;
  if (o.activeInHierarchy()) {
    Json kids = Json::array();
    for (auto& ch : o.children()) kids.push_back(nodeJson(*ch));
    if (!kids.empty()) j["children"] = kids;
  }
  return j;
}

void nodeText(GameObject& o, int depth, std::string& out) {
  out.append(size_t(depth) * 2, ' ');
  out += o.name;
  std::vector<std::string> types;
  Json state = Json::object();
  describe(o, types, state);
  if (!types.empty()) {
    out += " [";
    for (size_t i = 0; i < types.size(); ++i) out += (i ? " " : "") + types[i];
    out += "]";
  }
  if (!o.activeInHierarchy()) {
    // Unlike the JSON form, this leaves out the state of an inactive object.
    out += " (inactive)\n";
    return;
  }
  if (auto* rt = o.getComponent<RectTransform>()) {
    Rect r = rt->screenRect();
    out += " rect=(" + fmt(r.x) + ", " + fmt(r.y) + ", " + fmt(r.w) + ", " + fmt(r.h) + ")";
  }
  for (auto& [k, v] : state.items()) out += " " + k + "=" + dumpCompact(v);
  out += "\n";
  for (auto& ch : o.children()) nodeText(*ch, depth + 1, out);
}

GameObject* findIn(GameObject& o, std::string_view name) {
  if (!o.activeInHierarchy()) return nullptr;
  // The parent is tested before its children, so of two objects with the same name on one branch
  // the outer one wins.
  if (o.name == name) return &o;
  for (auto& ch : o.children())
    if (GameObject* f = findIn(*ch, name)) return f;
  return nullptr;
}

}  // namespace

Json Gui::treeJson(Scene& scene) {
  Json out = Json::array();
  GuiService& gui = scene.service<GuiService>();
  gui.layout();
  // Canvases nested in a root one appear inside its tree, as children.
  for (Canvas* c : gui.rootCanvases()) out.push_back(nodeJson(c->gameObject()));
  return out;
}

std::string Gui::dumpTree(Scene& scene, bool json) {
  if (json) return dumpCompact(treeJson(scene));
  GuiService& gui = scene.service<GuiService>();
  gui.layout();
  std::string out;
  for (Canvas* c : gui.rootCanvases()) nodeText(c->gameObject(), 0, out);
  return out;
}

GameObject* Gui::findByName(Scene& scene, std::string_view name) {
  for (Canvas* c : scene.service<GuiService>().rootCanvases())
    if (GameObject* o = findIn(c->gameObject(), name)) return o;
  return nullptr;
}

bool Gui::pressByName(Scene& scene, std::string_view name) {
  GameObject* o = findByName(scene, name);
  if (!o) return false;
  // The first control found in this order takes the press, and its own result is passed on; a
  // dropdown that is not interactable, for example, returns false.
  if (auto* b = o->getComponent<Button>()) return b->press();
  if (auto* t = o->getComponent<Toggle>()) return t->press();
  if (auto* d = o->getComponent<Dropdown>()) return d->press();
  if (auto* f = o->getComponent<InputField>()) return f->press();
  return false;
}

bool Gui::screenCenterOf(Scene& scene, std::string_view name, Vec2& out) {
  GameObject* o = findByName(scene, name);
  if (!o) return false;
  auto* rt = o->getComponent<RectTransform>();
  if (!rt) return false;
  // Written only on success; after a false return the caller's value is unchanged.
  out = rt->screenRect().center();
  return true;
}

}  // namespace eng
