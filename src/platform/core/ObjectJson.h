#pragma once
/// Object trees as JSON: the format of templates and scene files, and the console's dump.
///
/// An object:  {"name": "Crate", "tag": "Untagged", "layer": 0, "active": true,
///              "position": [x, y, z], "rotation": z or [x, y, z], "scale": [x, y, z],
///              "template": "Base" (optional: start from a copy of that template),
///              "components": [{"type": "SpriteRenderer", "field": value, ...}, ...],
///              "children": [ ...objects... ]}
/// A component entry naming a type the object already has (from its base template) overrides
/// that component's fields instead of adding a second one, unless "add": true.
/// References: see FieldTraits<Ref<T>>.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace eng {

struct TreeLoadResult {
  GameObject* root = nullptr;
  std::vector<std::string> problems;  // non-fatal: unknown types, bad values, missing references
  std::string error;                  // fatal: nothing was made
};

/// Looks up another template by name while loading ("$Name" references and "template" bases).
using TemplateLookup = std::function<GameObject*(const std::string&)>;

/// Builds an object tree from JSON under parent (or as a root). The tree is made inactive and
/// activated at the end when active is true and its parent is active.
TreeLoadResult loadTree(Scene& scene, const Json& j, GameObject* parent, const TemplateLookup& lookup,
                        bool activate = true);

/// Reads fields of one component from a JSON object (keys that name no field are reported).
void readComponentFields(Component& c, const Json& j, FieldReader& r, std::vector<std::string>* unknown);

/// The object and its subtree as JSON: names, tags, layers, flags, transforms, every field.
Json dumpObject(const GameObject& obj, bool includeInactive = true);
/// Every root of the scene.
Json dumpScene(const Scene& scene, bool includeTemplates = false);
/// One component's fields.
Json dumpComponent(const Component& c);

}  // namespace eng
