/*
 * Reaches components through names alone: a type name is matched along the base chain, and a field
 * is found by running the component's own visit with a visitor that remembers one address and its
 * operations. Numbers then pass through Json in both directions, so one float interface serves
 * flags, integers and floats. The device and constraint helpers at the end are built on these
 * lookups.
 */
#include "input/PartHooks.h"

#include <string>

namespace input {
namespace {

// The result points into the visited component, so use it only while that component lives. When a
// name is declared twice, the first one visited wins.
struct FieldFinder : eng::FieldVisitor {
  std::string_view want;
  void* ptr = nullptr;
  const eng::FieldOps* ops = nullptr;
  void field(const char* name, void* p, const eng::FieldOps& o) override {
    if (!ptr && want == name) {
      ptr = p;
      ops = &o;
    }
  }
};

// Reading a number or flag needs no object lookup, so references are ignored and problems are
// dropped; the caller sees only the bool result.
struct NullReader : eng::FieldReader {
  void resolveObject(eng::Ref<eng::GameObject>&, const std::string&) override {}
  void resolveComponent(std::function<void(eng::Component*)>, const std::string&, const std::string&) override {}
  void problem(const std::string&) override {}
};

FieldFinder find(eng::Component& c, std::string_view field) {
  FieldFinder f;
  f.want = field;
  c.visit(f);
  return f;
}

bool typeIs(const eng::TypeInfo& t, std::string_view name) {
  for (auto* p = &t; p; p = p->base)
    if (p->name == name) return true;
  return false;
}

}  // namespace

eng::Component* componentNamed(const eng::GameObject& obj, std::string_view typeName) {
  for (auto& c : obj.components())
    if (typeIs(c->type(), typeName)) return c.get();
  return nullptr;
}

std::optional<float> numberField(eng::Component& c, std::string_view field) {
  FieldFinder f = find(c, field);
  if (!f.ptr) return std::nullopt;
  eng::FieldWriter w;
  eng::Json j = f.ops->write(f.ptr, w);
  if (j.is_boolean()) return j.get<bool>() ? 1.f : 0.f;
  if (j.is_number()) return j.get<float>();
  // A field of another kind, such as text, counts as having no number, and the object-wide
  // overload moves on to the next component.
  return std::nullopt;
}

std::optional<float> numberField(const eng::GameObject& obj, std::string_view field) {
  for (auto& c : obj.components())
    if (auto v = numberField(*c, field)) return v;
  return std::nullopt;
}

bool setNumberField(eng::Component& c, std::string_view field, float value) {
  FieldFinder f = find(c, field);
  if (!f.ptr) return false;
  NullReader r;
  eng::FieldWriter w;
  // Write back in the field's own kind, so an int or a flag takes the value as it would from a file.
  eng::Json current = f.ops->write(f.ptr, w);
  // For a flag, any nonzero value means true: 0.5 sets it, 0 clears it.
  eng::Json j = current.is_boolean() ? eng::Json(value != 0) : eng::Json(value);
  return f.ops->read(f.ptr, j, r);
}

int setObjectField(eng::GameObject& obj, std::string_view field, eng::GameObject* value) {
  int n = 0;
  for (auto& c : obj.components()) {
    FieldFinder f = find(*c, field);
    // Comparing the operations' address proves the field's type before the cast; a field with the
    // same name but another type is left alone.
    if (f.ptr && f.ops == &eng::fieldOps<eng::Ref<eng::GameObject>>()) {
      *static_cast<eng::Ref<eng::GameObject>*>(f.ptr) = value;
      ++n;
    }
  }
  return n;
}

bool callOperation(eng::Component& c, const std::string& op) {
  auto& m = c.type().messages;
  auto it = m.find(op);
  if (it == m.end()) return false;
  return it->second(c, eng::MsgArg{});
}

int constraintSelectedId(const eng::GameObject* tool) {
  if (!tool) return 0;
  auto v = numberField(*tool, "selectedID");
  // A tool without the field reads as 0, the same as idle.
  return v ? int(*v) : 0;
}

bool constraintAllowsDrag(const eng::GameObject* tool) {
  int id = constraintSelectedId(tool);
  return id == 0 || id == 12;
}

void activateDevice(eng::GameObject& obj) {
  for (auto& c : obj.components()) {
    const eng::TypeInfo& t = c->type();
    // These two are set off by a call and hold no input, which is why setDeviceInput passes over
    // them.
    if (typeIs(t, "Detonator") || typeIs(t, "Trap")) callOperation(*c, "Active");
    else if (typeIs(t, "ItemThrower") || typeIs(t, "Gun") || typeIs(t, "Spray")) setNumberField(*c, "activationInput", 1);
  }
}

void setDeviceInput(eng::GameObject& obj, float value) {
  for (auto& c : obj.components()) {
    const eng::TypeInfo& t = c->type();
    if (typeIs(t, "ItemThrower") || typeIs(t, "Gun") || typeIs(t, "Spray")) setNumberField(*c, "activationInput", value);
  }
}

}  // namespace input
