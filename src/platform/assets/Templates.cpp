/*
 * Loads object templates from JSON files, keeps them under one inactive holder object and clones
 * them on request. The functions share one static State: loadDir records the files, loadNamed
 * takes one and passes its text to addFromText, which parses it and calls add to build the
 * objects. While add builds, it can look up other templates by name, and that lookup loads a file
 * still waiting, so files need no particular order. A file that fails is logged and kept as a
 * problem, and the rest still load.
 */
#include "platform/assets/Templates.h"

#include <cstdlib>
#include <filesystem>

#include "platform/io/Files.h"

namespace eng {
namespace fs = std::filesystem;
namespace {
// A file's template name is its stem, so "npc/orc.json" is "orc" and folders do not keep equal
// names apart.
struct State {
  std::map<std::string, Ref<GameObject>> byName;
  std::map<std::string, fs::path> files;  // known but not yet loaded (bases load on demand)
  std::map<std::string, fs::path> known;  // every file by template name, loaded or not
  std::vector<std::string> problems;
  Ref<GameObject> holder;
  std::vector<std::string> loading;
};
State& st() {
  static State s;
  return s;
}

/// Keeps a problem for problems(); past a thousand only the log has them (a program that adds
/// templates all day, such as the fuzzer, does not grow).
void keep(std::string problem) {
  constexpr std::size_t kMaxKept = 1000;
  if (st().problems.size() < kMaxKept) st().problems.push_back(std::move(problem));
}

void failed(const std::string& file, const std::string& reason) {
  keep(file + ": " + reason);
  Log::error("Template failed: " + file + ": " + reason);
}

GameObject* loadNamed(Scene& scene, const std::string& name);

GameObject* lookupFor(Scene& scene, const std::string& name) {
  auto& s = st();
  // An entry whose Ref tests null counts as not loaded, and the lookup goes on to the waiting
  // files.
  if (auto it = s.byName.find(name); it != s.byName.end() && it->second) return it->second.get();
  return loadNamed(scene, name);
}

GameObject* loadNamed(Scene& scene, const std::string& name) {
  auto& s = st();
  auto it = s.files.find(name);
  if (it == s.files.end()) return nullptr;
  for (auto& l : s.loading)
    if (l == name) {
      keep(it->second.string() + ": template refers to itself through " + name);
      return nullptr;
    }
  // The path is copied because erase destroys the entry it points into. Erasing before the read
  // means a bad file is tried once, not again on every lookup, until loadDir lists it anew.
  fs::path file = it->second;
  s.files.erase(it);
  auto text = readFile(file, kMaxTemplateBytes);
  if (!text.ok()) {
    failed(file.string(), text.message());
    return nullptr;
  }
  s.loading.push_back(name);
  GameObject* obj = Templates::addFromText(scene, name, *text, file.string());
  s.loading.pop_back();
  return obj;
}
}  // namespace

GameObject* Templates::holder(Scene& scene) {
  auto& s = st();
  // Made on first use and again whenever the stored Ref tests null, so callers need no setup step.
  if (!s.holder) {
    GameObject* h = scene.create("__templates__");
    h->persistent = true;
    h->setActive(false);
    s.holder = Ref<GameObject>(h);
  }
  return s.holder.get();
}

// A direct caller learns of a failure only through error; the logging of it is done in
// addFromText.
GameObject* Templates::add(Scene& scene, const std::string& name, const Json& j, std::string* error) {
  GameObject* h = holder(scene);
  TemplateLookup lookup = [&scene](const std::string& n) { return lookupFor(scene, n); };
  // Loading can recurse here: the lookup may run loadNamed, addFromText and add for another
  // template before this call returns.
  TreeLoadResult r = loadTree(scene, j, h, lookup, false);
  if (!r.root) {
    if (error) *error = r.error;
    return nullptr;
  }
  const Json* active = findMember(j, "active");
  // A missing or non-boolean "active" counts as true; only an explicit false skips this call.
  if (!active || !active->is_boolean() || active->get<bool>()) r.root->setActive(true);  // only the flag: holder is off
  if (!j.contains("name")) r.root->name = name;
  for (auto& p : r.problems) {
    keep(name + ": " + p);
    Log::warn("Template " + name + ": " + p);
  }
  // The old object is destroyed only now that the new tree exists, so a failed load leaves the
  // earlier template in place.
  auto& slot = st().byName[name];
  if (slot) scene.destroy(slot.get());
  slot = Ref<GameObject>(r.root);
  return r.root;
}

GameObject* Templates::addFromText(Scene& scene, const std::string& name, std::string_view text, const std::string& file,
                                   std::string* error) {
  JsonLimits limits;
  limits.maxBytes = kMaxTemplateBytes;
  limits.maxDepth = kMaxTemplateDepth;
  auto j = parseJsonLimited(text, limits);
  std::string err;
  // Parse errors and build errors both end up in err, so the log and the caller get the reason the
  // same way.
  GameObject* obj = j.ok() ? add(scene, name, *j, &err) : nullptr;
  if (!j.ok()) err = j.message();
  if (!obj) {
    failed(file, err);
    if (error) *error = err;
  }
  return obj;
}

void Templates::remove(Scene& scene, const std::string& name) {
  auto& s = st();
  auto it = s.byName.find(name);
  if (it == s.byName.end()) return;
  if (it->second) scene.destroy(it->second.get());
  s.byName.erase(it);
}

void Templates::adopt(GameObject& obj, const std::string& name) {
  obj.transform().setParent(&holder(obj.scene())->transform(), false);
  st().byName[name] = Ref<GameObject>(&obj);
}

int Templates::loadDir(Scene& scene, const std::string& dir) {
  auto& s = st();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Log::error("Template folder not found: " + dir);
    return 0;
  }
  std::vector<fs::path> found;
  // increment(ec) reports trouble through ec instead of throwing; the walk then ends and the files
  // found so far still load.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") found.push_back(it->path());
  // Directory iteration has no fixed order; sorting makes the load order and the outcome of equal
  // names repeatable.
  std::sort(found.begin(), found.end());
  std::vector<fs::path> fresh;
  std::map<std::string, fs::path> inThisFolder;
  for (auto& p : found) {
    std::string name = p.stem().string();
    // With a/orc.json and b/orc.json the second emplace fails, a/orc.json leaves fresh, and
    // files["orc"] ends as b/orc.json.
    auto [at, added] = inThisFolder.emplace(name, p);
    if (!added) {
      // Both files are reported; the later one in path order is the one the game uses, as it
      // always was.
      std::string reason = "two templates named " + name + ": " + at->second.string() + " and " + p.string() +
                           " (the second is kept)";
      keep(p.string() + ": " + reason);
      Log::warn("Template " + name + ": " + reason);
      std::erase(fresh, at->second);
      at->second = p;
    }
    s.known[name] = p;
    s.files[name] = p;  // the same file again (a scene cleared in between) loads again
    fresh.push_back(p);
  }
  found = std::move(fresh);
  int n = 0;
  for (auto& p : found) {
    std::string name = p.stem().string();
    // count comes first so that [] does not insert an empty entry. A template that is still alive
    // is counted but not rebuilt, even if its file has changed.
    if (s.byName.count(name) && s.byName[name]) {
      ++n;  // already loaded as someone's base
      continue;
    }
    if (loadNamed(scene, name)) ++n;
  }
  return n;
}

// Sees loaded templates only: a waiting file is not read here.
GameObject* Templates::find(const std::string& name) {
  auto& s = st();
  auto it = s.byName.find(name);
  return it == s.byName.end() ? nullptr : it->second.get();
}

GameObject* Templates::spawn(Scene& scene, const std::string& name, Vec2 position, float rotation, GameObject* parent) {
  GameObject* t = find(name);
  if (!t) {
    Log::warn("No template named " + name);
    return nullptr;
  }
  // Callers give a 2D point, so depth comes from the template: (3, 4) with a template z of 2
  // spawns at (3, 4, 2).
  float z = t->transform().localPosition().z;
  return scene.instantiate(*t, Vec3(position, z), rotation, parent);
}

std::vector<std::string> Templates::names() {
  std::vector<std::string> out;
  for (auto& [n, r] : st().byName)
    if (r) out.push_back(n);
  return out;
}

const std::vector<std::string>& Templates::problems() { return st().problems; }

// Clears the records only; no template object is destroyed here.
void Templates::reset() { st() = State{}; }

std::string assetsDir() {
  // A variable that is set but empty counts as unset.
  if (const char* e = std::getenv("SANDBOX_ASSETS"); e && *e) return e;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
      if (fs::is_directory(p / "assets" / "templates", ec)) return (p / "assets").string();
  return std::string(SANDBOX_SOURCE_DIR) + "/assets";
}

}  // namespace eng
