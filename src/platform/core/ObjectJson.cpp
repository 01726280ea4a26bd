/*
 * Builds object trees from JSON and writes live objects back out as JSON. loadTree grows the tree
 * under an inactive holder, with buildObject and buildInto calling each other down the entries and
 * readComponentFields filling each component through its visit(). References met on the way are
 * only queued in the TreeReader, because a path may name an object further down the file; they are
 * resolved once the tree is complete. Only then does the root move to its real parent and wake.
 * Bad entries add a line to the problem list and loading goes on; a missing root is fatal. The
 * dump functions use the same visit() with a writing visitor.
 */
#include "platform/core/ObjectJson.h"

#include <exception>
#include <unordered_set>

namespace eng {
namespace {

// An object reference waiting for resolveAll. The target is a raw pointer to the field, so that
// field must not move or be freed before then.
struct PendingObj {
  Ref<GameObject>* target;
  std::string path;
  GameObject* from;
};
// A component reference waiting for resolveAll. It is handed over through a callback, which gets
// null when nothing matches.
struct PendingComp {
  std::function<void(Component*)> assign;
  std::string path, type;
  GameObject* from;
};

class TreeReader : public FieldReader {
 public:
  TreeReader(Scene& s, const TemplateLookup& l, std::vector<std::string>& p) : scene(s), lookup(l), problems(p) {}
  void resolveObject(Ref<GameObject>& target, const std::string& path) override {
    objs.push_back({&target, path, current});
  }
  void resolveComponent(std::function<void(Component*)> assign, const std::string& path,
                        const std::string& typeName) override {
    comps.push_back({std::move(assign), path, typeName, current});
  }
  void problem(const std::string& message) override { problems.push_back(where + ": " + message); }

  // The first characters choose where the search starts: "$Crate" asks the template lookup,
  // "#Hud/Bar" searches the whole scene with inactive objects included, "." is the root being
  // loaded, "./" and ".." start at the referring object, and other paths start at the root. An
  // empty path gives null.
  GameObject* resolvePath(const std::string& path, GameObject* from) {
    if (path.empty()) return nullptr;
    if (path[0] == '$') return lookup ? lookup(path.substr(1)) : nullptr;
    if (path[0] == '#') return scene.find(path.substr(1), true);
    if (path == ".") return root;
    if (path.rfind("./", 0) == 0 || path.rfind("..", 0) == 0) {  // relative to the referring object
      Transform* t = from->transform().find(path);
      return t ? &t->gameObject() : nullptr;
    }
    Transform* t = root->transform().find(path);
    return t ? &t->gameObject() : nullptr;
  }
  // Needs root to be set, since "." and plain paths go through it. A miss is reported and still
  // written as null, so no field keeps an earlier target.
  void resolveAll() {
    for (auto& p : objs) {
      GameObject* o = resolvePath(p.path, p.from);
      if (!o) problems.push_back("reference not found: " + p.path);
      *p.target = Ref<GameObject>(o);
    }
    for (auto& p : comps) {
      GameObject* o = resolvePath(p.path, p.from);
      Component* c = nullptr;
      if (o) {
        const TypeInfo* t = p.type.empty() ? nullptr : TypeRegistry::find(p.type);
        if (t) c = o->getComponent(*t);
        else if (!o->components().empty()) c = o->components().front().get();
      }
      if (!c) problems.push_back("component reference not found: " + p.path + ":" + p.type);
      p.assign(c);
    }
  }

  Scene& scene;
  // The lookup and the problem list are held by reference and must outlive the reader.
  const TemplateLookup& lookup;
  std::vector<std::string>& problems;
  std::vector<PendingObj> objs;
  std::vector<PendingComp> comps;
  GameObject* root = nullptr;
  // The object whose fields are being read; each queued reference keeps it as the start for
  // relative paths.
  GameObject* current = nullptr;
  std::string where;
  int depth = 0;  // levels of children below the root being built
};

struct ReadVisitor : FieldVisitor {
  const Json& j;
  FieldReader& r;
  std::unordered_set<std::string> seen;
  ReadVisitor(const Json& json, FieldReader& rd) : j(json), r(rd) {}
  void field(const char* name, void* ptr, const FieldOps& ops) override {
    // Noted before the value is read, so a field with a bad value is not reported a second time as
    // unknown.
    seen.insert(name);
    auto it = j.find(name);
    // An absent key leaves the field alone, which keeps a default or a value copied from a base
    // template.
    if (it == j.end()) return;
    // A reader that throws (one written for a new type, a library call inside it) costs that
    // field only: the message is reported and the rest of the file loads.
    try {
      if (!ops.read(ptr, *it, r)) r.problem(std::string("bad value for ") + name);
    } catch (const std::exception& e) {
      r.problem(std::string("bad value for ") + name + " (" + e.what() + ")");
    }
  }
};

// A single number means z, so a rotation of 90 becomes (0, 0, 90). Two numbers leave z at 0, and
// out is untouched on failure.
bool readVec3(const Json& j, Vec3& out) {
  if (auto z = asFloat(j)) {
    out = {0, 0, *z};
    return true;
  }
  float f[3] = {0, 0, 0};
  if (!detail::readFloats(j, 2, 3, f)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

/// Levels of children below a file's root object; deeper entries are reported and left out, so a
/// file cannot nest the reader out of its stack.
constexpr int kMaxTreeDepth = 64;

void buildInto(GameObject& obj, const Json& j, TreeReader& rd);

// Returns null when the entry is too deep or not an object. For a child that costs only its
// branch; for the root, loadTree fails. The root has depth 0, so depth 64 is still built and 65 is
// refused.
GameObject* buildObject(Scene& scene, const Json& j, GameObject* parent, TreeReader& rd) {
  if (rd.depth > kMaxTreeDepth) {
    rd.problems.push_back("children nested deeper than " + std::to_string(kMaxTreeDepth) + " levels are left out");
    return nullptr;
  }
  if (!j.is_object()) {
    rd.problems.push_back("object entry is not a JSON object");
    return nullptr;
  }
  GameObject* obj = nullptr;
  if (auto base = j.find("template"); base != j.end() && base->is_string()) {
    GameObject* tpl = rd.lookup ? rd.lookup(base->get<std::string>()) : nullptr;
    if (!tpl) {
      // Not fatal: obj stays null and a plain object is made below from the rest of the entry.
      rd.problems.push_back("base template not found: " + base->get<std::string>());
    } else {
      GameObject* copy = scene.instantiate(*tpl, parent);  // parent is inactive while building
      // instantiate() adds "(Clone)" to the name; this puts the template's own name back unless
      // the entry gives another.
      copy->name = tpl->name;
      // The copy inherits the template's inactive flag, which would otherwise leave it switched
      // off. An "active" key in the entry is applied later and still wins.
      copy->setActive(true);  // the flag only: the tree is not live yet
      obj = copy;
    }
  }
  if (!obj) {
    auto made = std::make_unique<GameObject>(scene, "GameObject");
    // Sets the link to the parent; the push into the sibling list below is what gives the object
    // its owner.
    made->setParentRaw(parent);
    obj = made.get();
    auto& sib = parent ? parent->childrenMut() : scene.rootsMut();
    sib.push_back(std::move(made));
  }
  buildInto(*obj, j, rd);
  return obj;
}

// Applies only the keys present, so the same code serves new objects, template copies and existing
// children edited in place.
void buildInto(GameObject& obj, const Json& j, TreeReader& rd) {
  if (auto v = j.find("name"); v != j.end() && v->is_string()) obj.name = v->get<std::string>();
  if (auto v = j.find("tag"); v != j.end() && v->is_string()) obj.tag = v->get<std::string>();
  if (auto v = j.find("layer"); v != j.end()) {
    int layer = 0;
    if (detail::readWhole(layer, *v) && layer >= 0 && layer < 32) obj.setLayer(layer);
    else rd.problems.push_back(obj.name + ": bad layer");
  }
  Vec3 t;
  auto& tr = obj.transform();
  if (auto v = j.find("position"); v != j.end()) {
    if (readVec3(*v, t)) tr.setLocalPosition(t);
    else rd.problems.push_back(obj.name + ": bad position");
  }
  if (auto v = j.find("rotation"); v != j.end()) {
    if (readVec3(*v, t)) tr.setLocalEulerAngles(t);
    else rd.problems.push_back(obj.name + ": bad rotation");
  }
  if (auto v = j.find("scale"); v != j.end()) {
    if (readVec3(*v, t)) {
      // readVec3 leaves z at 0 for two numbers, which would flatten the object: [2, 3] becomes (2,
      // 3, 1) here.
      if (v->is_array() && v->size() == 2) t.z = 1;
      tr.setLocalScale(t);
    } else {
      rd.problems.push_back(obj.name + ": bad scale");
    }
  }
  if (auto v = j.find("components"); v != j.end()) {
    if (!v->is_array()) rd.problems.push_back(obj.name + ": components must be an array");
    else
      for (auto& cj : *v) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          rd.problems.push_back(obj.name + ": component without a type");
          continue;
        }
        std::string type = cj["type"].get<std::string>();
        const TypeInfo* ti = TypeRegistry::find(type);
        if (!ti || !ti->make) {
          rd.problems.push_back(obj.name + ": unknown component type " + type);
          continue;
        }
        Component* c = nullptr;
        bool add = false;
        if (auto a = cj.find("add"); a != cj.end() && !FieldTraits<bool>::read(add, *a, rd)) {
          rd.problems.push_back(obj.name + "." + type + ": bad value for add");
          add = false;
        }
        // Matches the exact type and takes the first one found. This includes components attached
        // by earlier entries of this array, so a second entry of the same type edits the first
        // unless it sets "add".
        if (!add)
          for (auto& existing : obj.components())
            if (&existing->type() == ti) {
              c = existing.get();
              break;
            }
        if (!c) c = obj.attach(ti->make());
        // Both must be set before the fields are read: queued references take current, and problem
        // messages take where.
        rd.current = &obj;
        rd.where = obj.name + "." + type;
        std::vector<std::string> unknown;
        readComponentFields(*c, cj, rd, &unknown);
        for (auto& u : unknown) rd.problems.push_back(rd.where + ": unknown field " + u);
        if (auto en = cj.find("enabled"); en != cj.end()) {
          if (!en->is_boolean()) rd.problems.push_back(rd.where + ": bad value for enabled");
          else if (!en->get<bool>()) c->setEnabled(false);
        }
      }
  }
  if (auto v = j.find("children"); v != j.end()) {
    if (!v->is_array()) rd.problems.push_back(obj.name + ": children must be an array");
    else
      for (auto& cj : *v) {
        // A child entry naming an existing child (from the base template) edits it in place.
        GameObject* existing = nullptr;
        // An entry with its own "template" makes a new child even when the name matches. The
        // parent check below is needed because find() takes a path and could reach a deeper
        // object.
        if (cj.is_object() && cj.contains("name") && cj["name"].is_string() && !cj.contains("template"))
          if (Transform* t = obj.transform().find(cj["name"].get<std::string>()))
            if (t->parent() == &obj.transform()) existing = &t->gameObject();
        ++rd.depth;
        // Past the depth limit an existing child goes to buildObject as well, which reports it and
        // builds nothing.
        if (existing && rd.depth <= kMaxTreeDepth) buildInto(*existing, cj, rd);
        else buildObject(obj.scene(), cj, &obj, rd);
        --rd.depth;
      }
  }
  if (auto v = j.find("active"); v != j.end()) {
    if (v->is_boolean()) obj.setActive(v->get<bool>());
    else rd.problems.push_back(obj.name + ": bad value for active");
  }
}

}  // namespace

void readComponentFields(Component& c, const Json& j, FieldReader& r, std::vector<std::string>* unknown) {
  ReadVisitor rv(j, r);
  c.visit(rv);
  if (unknown)
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      // These keys steer buildInto and are not component fields.
      if (k == "type" || k == "add" || k == "enabled") continue;
      if (!rv.seen.count(k)) unknown->push_back(k);
    }
}

TreeLoadResult loadTree(Scene& scene, const Json& j, GameObject* parent, const TemplateLookup& lookup, bool activate) {
  TreeLoadResult res;
  if (!j.is_object()) {
    res.error = "the file is not a JSON object";
    return res;
  }
  // Build under a detached holder so no hook runs until the whole tree and its references exist.
  GameObject* holder = scene.create("__loading__");
  holder->setActive(false);
  TreeReader rd(scene, lookup, res.problems);
  GameObject* root = buildObject(scene, j, holder, rd);
  if (!root) {
    // Frees the holder together with anything built under it.
    scene.destroy(holder);
    scene.flushDestroy();
    res.error = res.problems.empty() ? "nothing to build" : res.problems.front();
    return res;
  }
  rd.root = root;
  rd.resolveAll();
  // The wish is read before the root is switched off. Leaving the inactive holder for an active
  // parent with the flag still on could wake the tree during the move.
  bool wantActive = root->activeSelf();
  root->setActive(false);
  root->transform().setParent(parent ? &parent->transform() : nullptr, false);
  scene.destroy(holder);
  // Empties the scene's whole destroy queue, so objects queued elsewhere before this call are
  // freed here too; callers must not hold plain pointers to them.
  scene.flushDestroy();
  if (activate && wantActive) root->setActive(true);
  else if (!activate) root->setActive(false);
  res.root = root;
  return res;
}

namespace {
struct DumpVisitor : FieldVisitor {
  Json& out;
  FieldWriter w;
  explicit DumpVisitor(Json& o) : out(o) {}
  void field(const char* name, void* ptr, const FieldOps& ops) override { out[name] = ops.write(ptr, w); }
};
}  // namespace

Json dumpComponent(const Component& c) {
  Json j = Json::object();
  j["type"] = c.type().name;
  j["enabled"] = c.enabled();
  DumpVisitor dv(j);
  // visit() is not const because readers share it; this visitor only passes the field pointers to
  // write.
  const_cast<Component&>(c).visit(dv);
  return j;
}

Json dumpObject(const GameObject& obj, bool includeInactive) {
  Json j = Json::object();
  const Transform& t = obj.transform();
  j["name"] = obj.name;
  // The id, activeInHierarchy and the world pose are for whoever reads the dump; buildInto ignores
  // them.
  j["id"] = obj.instanceId();
  j["tag"] = obj.tag;
  j["layer"] = obj.layer();
  j["active"] = obj.activeSelf();
  j["activeInHierarchy"] = obj.activeInHierarchy();
  Vec3 lp = t.localPosition(), le = t.localEulerAngles(), ls = t.localScale(), wp = t.position();
  j["position"] = Json::array({lp.x, lp.y, lp.z});
  j["rotation"] = Json::array({le.x, le.y, le.z});
  j["scale"] = Json::array({ls.x, ls.y, ls.z});
  j["worldPosition"] = Json::array({wp.x, wp.y, wp.z});
  j["worldRotation"] = t.rotation();
  Json comps = Json::array();
  for (auto& c : obj.components()) comps.push_back(dumpComponent(*c));
  j["components"] = std::move(comps);
  Json kids = Json::array();
  for (auto& ch : obj.children())
    if (includeInactive || ch->activeSelf()) kids.push_back(dumpObject(*ch, includeInactive));
  j["children"] = std::move(kids);
  return j;
}

Json dumpScene(const Scene& scene, bool includeTemplates) {
  Json j = Json::object();
  j["scene"] = scene.sceneName();
  Json roots = Json::array();
  for (auto& r : scene.roots()) {
    // A root that is both persistent and inactive counts as a template. Persistent roots that are
    // active, and inactive ones that are not persistent, are still listed.
    if (!includeTemplates && r->persistent && !r->activeSelf()) continue;
    roots.push_back(dumpObject(*r));
  }
  j["objects"] = std::move(roots);
  return j;
}

}  // namespace eng
