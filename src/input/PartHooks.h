#pragma once
/// How the touch controller reaches components of subsystems that are built separately (the
/// constraint tool, the context menu, guns and other devices, clothes, merged children, object
/// properties): by the type names, field names and operation names those subsystems declare.
/// A type that is not in the program yet is simply absent, so those behaviours switch on as soon
/// as their components exist, without changes here.
#include <optional>
#include <string_view>

#include "platform/core/GameObject.h"

namespace input {

/// The first component of obj whose type (or a base of it) has that name; null when none.
eng::Component* componentNamed(const eng::GameObject& obj, std::string_view typeName);
/// True when obj carries such a component.
inline bool hasComponentNamed(const eng::GameObject& obj, std::string_view typeName) {
  return componentNamed(obj, typeName) != nullptr;
}

/// The value of a declared number or flag field of a component (ints and bools read as numbers).
std::optional<float> numberField(eng::Component& c, std::string_view field);
/// The same on the first component of obj that declares the field.
std::optional<float> numberField(const eng::GameObject& obj, std::string_view field);
/// Sets a declared number or flag field; false when the component has no such field.
bool setNumberField(eng::Component& c, std::string_view field, float value);
/// Sets a declared object-reference field (Ref<GameObject>) on every component of obj that has it;
/// returns how many were set.
int setObjectField(eng::GameObject& obj, std::string_view field, eng::GameObject* value);
/// Runs a named operation of one component (its declared message); false when it has none.
bool callOperation(eng::Component& c, const std::string& op);

/// The constraint tool's chosen kind (`selectedID`: 0 none, 12 levitation); 0 without a tool.
int constraintSelectedId(const eng::GameObject* constraintController);
/// True when the tool is idle or levitating: only then may the touch controller pick and drag.
bool constraintAllowsDrag(const eng::GameObject* constraintController);

/// Pulls the trigger of a held device: a `Detonator` or `Trap` gets `Active()`, a `Gun`,
/// `ItemThrower` or `Spray` gets `activationInput` 1.
void activateDevice(eng::GameObject& obj);
/// Sets the activation input of a held `Gun`, `Spray` or `ItemThrower` (0 releases it).
void setDeviceInput(eng::GameObject& obj, float value);

}  // namespace input
