#pragma once
/// Object templates loaded from assets/templates/**.json. They live for the whole run under an
/// inactive persistent holder, so they never run; clones of them are live objects.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ObjectJson.h"

namespace eng {

/// Caps on a template file: its size and the nesting of its JSON (the deepest of the game's own,
/// the human, is about 40).
inline constexpr std::uint64_t kMaxTemplateBytes = 4ull << 20;
inline constexpr int kMaxTemplateDepth = 256;

class Templates {
 public:
  /// Loads every template file under dir (recursively). A file that fails is reported with its
  /// name and reason and the rest load; of two files of one name (in different folders) the
  /// first in path order is kept and both are reported. Returns the number loaded.
  static int loadDir(Scene& scene, const std::string& dir);
  /// Loads one template from JSON under a name (tests, mods).
  static GameObject* add(Scene& scene, const std::string& name, const Json& j, std::string* error = nullptr);
  /// Loads one template from the text of a file (size and nesting capped): on failure logs
  /// "Template failed: FILE: reason", keeps it in problems() and returns null.
  static GameObject* addFromText(Scene& scene, const std::string& name, std::string_view text, const std::string& file,
                                 std::string* error = nullptr);
  /// Forgets one template and destroys its object.
  static void remove(Scene& scene, const std::string& name);
  /// Registers an object built in code as a template (it is moved under the holder).
  static void adopt(GameObject& obj, const std::string& name);
  static GameObject* find(const std::string& name);
  /// A live copy of a template at a world point; null (and a log line) when the name is unknown.
  static GameObject* spawn(Scene& scene, const std::string& name, Vec2 position, float rotation = 0,
                           GameObject* parent = nullptr);
  static std::vector<std::string> names();
  /// Problems met while loading (file: reason).
  static const std::vector<std::string>& problems();
  /// The holder object of all templates.
  static GameObject* holder(Scene& scene);
  /// Forgets everything (a fresh scene in tests).
  static void reset();
};

/// Folder of the game's assets: $SANDBOX_ASSETS, else assets/ next to the program or the source tree.
std::string assetsDir();

}  // namespace eng
