// Fuzz target of template loading (libFuzzer): the bytes are a template file, loaded beside the
// game's own templates as the template folder loader does, then a copy is spawned and the world
// runs three physics steps. Bad values are reported and skipped, never a crash, an abort inside
// Box2D or undefined behaviour. The mutator knows the component types and their field names, so
// it builds components of real types with fields of every shape (and wrong ones).
// Built as a fuzzer when FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION is defined; the test program
// runs the seed corpus through the same function.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzApp.h"
#include "platform/assets/Templates.h"
#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"
#include "platform/io/Json.h"

namespace fuzz {

int templateSpawn(const std::uint8_t* data, std::size_t size) {
  app::App& a = fuzzApp();
  eng::Scene& scene = a.scene();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  eng::GameObject* t = eng::Templates::addFromText(scene, "FuzzTemplate", text, "fuzz.json", &error);
  if (!t) return 0;
  // Held by a reference that notices when the copy destroys itself while stepping.
  eng::Ref<eng::GameObject> copy(eng::Templates::spawn(scene, "FuzzTemplate", {0, 2}));
  if (copy) {
    a.engine().steps(3);
    if (copy) scene.destroy(copy.get());
  }
  eng::Templates::remove(scene, "FuzzTemplate");
  scene.flushDestroy();
  return 0;
}
}  // namespace fuzz

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
namespace fuzz {
namespace {
// ---- the structure-aware mutator ----

struct FieldNames : eng::FieldVisitor {
  std::vector<std::string> names;
  void field(const char* name, void*, const eng::FieldOps&) override { names.push_back(name); }
};

/// Component type names that can be made, and each one's field names (from a made instance).
struct Catalogue {
  std::vector<std::string> types;
  std::vector<std::vector<std::string>> fields;
  Catalogue() {
    for (const eng::TypeInfo* t : eng::TypeRegistry::all()) {
      if (!t->make) continue;
      auto c = t->make();
      FieldNames f;
      c->visit(f);
      types.push_back(t->name);
      fields.push_back(std::move(f.names));
    }
  }
};
const Catalogue& catalogue() {
  static const Catalogue c;
  return c;
}

/// Values of every kind, the edges the readers must refuse among them.
eng::Json oddValue(std::mt19937& rng) {
  static const char* texts[] = {"#zz0000", "#ff00ff", "#12", "yes", "", "../../../../etc/passwd", "\xff\xfe\x80",
                                "$Crate", "#Floor", ".", "./", "../X", "Head:HumanController", "3H_Flesh"};
  switch (rng() % 12) {
    case 0: return eng::Json(texts[rng() % (sizeof texts / sizeof *texts)]);
    case 1: return eng::Json(1e9f);
    case 2: return eng::Json(-1e19f);
    case 3: return eng::Json(std::int64_t(1) << 40);
    case 4: return eng::Json(std::uint64_t(UINT64_MAX));
    case 5: return eng::Json(int(rng() % 200) - 100);
    case 6: return eng::Json(bool(rng() & 1));
    case 7: return eng::Json(nullptr);
    case 8: return eng::Json::array({1e19f, 2.f});
    case 9: return eng::Json::array({0.f, 0.f, 0.f});
    case 10: return eng::Json::array({eng::Json::array({0.f, 0.f}), eng::Json::array({1.f, 0.f})});
    default: return eng::Json(float(rng() % 2000) / 100.f - 10.f);
  }
}

eng::Json randomComponent(std::mt19937& rng) {
  const Catalogue& cat = catalogue();
  eng::Json c = eng::Json::object();
  if (cat.types.empty()) return c;
  std::size_t t = rng() % cat.types.size();
  c["type"] = cat.types[t];
  const auto& f = cat.fields[t];
  for (int i = 0, n = f.empty() ? 0 : int(rng() % 4); i < n; ++i) c[f[rng() % f.size()]] = oddValue(rng);
  if (rng() % 8 == 0) c["add"] = oddValue(rng);
  return c;
}

/// Every object of the tree (the root and its children, depth-first).
void objects(eng::Json& j, std::vector<eng::Json*>& out, int depth = 0) {
  if (!j.is_object() || depth > 40) return;
  out.push_back(&j);
  if (auto it = j.find("children"); it != j.end() && it->is_array())
    for (auto& c : *it) objects(c, out, depth + 1);
}

void mutateTree(eng::Json& root, std::mt19937& rng) {
  std::vector<eng::Json*> objs;
  objects(root, objs);
  if (objs.empty()) return;
  eng::Json& o = *objs[rng() % objs.size()];
  const Catalogue& cat = catalogue();
  switch (rng() % 6) {
    case 0:  // a component of a real type, fields of any shape
      if (!o["components"].is_array()) o["components"] = eng::Json::array();
      o["components"].push_back(randomComponent(rng));
      break;
    case 1: {  // one field of an existing component gets an odd value
      auto it = o.find("components");
      if (it == o.end() || !it->is_array() || it->empty()) break;
      eng::Json& c = (*it)[rng() % it->size()];
      if (!c.is_object()) break;
      auto typeAt = c.find("type");
      std::string type = typeAt != c.end() && typeAt->is_string() ? typeAt->get<std::string>() : std::string();
      for (std::size_t t = 0; t < cat.types.size(); ++t)
        if (cat.types[t] == type && !cat.fields[t].empty()) c[cat.fields[t][rng() % cat.fields[t].size()]] = oddValue(rng);
      break;
    }
    case 2: {  // a child
      if (!o["children"].is_array()) o["children"] = eng::Json::array();
      eng::Json child = {{"name", "Child" + std::to_string(rng() % 4)}};
      child["components"] = eng::Json::array({randomComponent(rng)});
      o["children"].push_back(std::move(child));
      break;
    }
    case 3: {  // an object member of the wrong kind
      static const char* keys[] = {"position", "rotation", "scale", "layer", "active", "tag", "template", "components",
                                   "children", "name"};
      o[keys[rng() % (sizeof keys / sizeof *keys)]] = oddValue(rng);
      break;
    }
    case 4:  // a base template of the game
      if (!cat.types.empty()) {
        static const char* bases[] = {"WorldCrate", "Crate", "Human", "Pistol", "Barrel", "FuzzTemplate", "NoSuch"};
        o["template"] = bases[rng() % (sizeof bases / sizeof *bases)];
      }
      break;
    default: {  // a component dropped
      auto it = o.find("components");
      if (it != o.end() && it->is_array() && !it->empty()) it->erase(it->begin() + long(rng() % it->size()));
      break;
    }
  }
}
}  // namespace
}  // namespace fuzz

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return fuzz::templateSpawn(data, size); }

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
  std::mt19937 rng(seed);
  auto j = eng::parseJson(std::string(reinterpret_cast<const char*>(data), size));
  // Text that is not a template yet, and one time in four anyway: the byte-level mutations.
  if (!j || !j->is_object() || rng() % 4 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  fuzz::mutateTree(*j, rng);
  std::string out = eng::dumpCompact(*j);
  if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, out.data(), out.size());
  return out.size();
}
#endif
