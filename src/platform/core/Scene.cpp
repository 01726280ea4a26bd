#include "platform/core/Scene.h"

#include <cstdint>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Idle.h"
#include "platform/time/Scheduler.h"

namespace eng {
namespace {
Scene* g_active = nullptr;
std::map<std::string, Scene::SceneBuilder>& sceneRegistry() {
  static std::map<std::string, Scene::SceneBuilder> r;
  return r;
}
TypeInfo::Hook hookOf(const TypeInfo& t, int h) {
  switch (h) {
    case Scene::HookStep: return t.onStep;
    case Scene::HookFrame: return t.onFrame;
    default: return t.onLateFrame;
  }
}
bool hookBefore(const Component* a, const Component* b) {
  int pa = a->type().priority, pb = b->type().priority;
  if (pa != pb) return pa < pb;
  return a->engineState.order < b->engineState.order;
}
// The walk in progress over each hook list (its place and end), so that a component woken from
// rest during the walk is called at its place, as it would have been had it never rested.
struct HookWalk {
  const Scene* scene = nullptr;
  size_t* at = nullptr;
  size_t* end = nullptr;
};
HookWalk g_hookWalks[3];

// Where c goes in the part of a running list the walk covers ([0, end), sorted apart from the
// holes left by components that went) when that is past the walk's place; none when it would
// have been called already (it then joins after the walk, like any newcomer).
std::optional<size_t> placeInHookWalk(const std::vector<Component*>& items, const HookWalk& w, const Component& c) {
  size_t at = *w.at, end = *w.end;
  for (size_t k = std::min(at + 1, end); k-- > 0;)
    if (items[k]) {
      if (hookBefore(&c, items[k])) return std::nullopt;
      break;
    }
  for (size_t k = at + 1; k < end; ++k)
    if (items[k] && hookBefore(&c, items[k])) return k;
  return end;
}
}  // namespace

Scene::Scene() { g_active = this; }

Scene::~Scene() {
  clear();
  if (g_active == this) g_active = nullptr;
}

Scene* Scene::active() { return g_active; }

GameObject* Scene::create(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  raw->setParentRaw(parent);
  (parent ? parent->childrenMut() : roots_).push_back(std::move(obj));
  raw->transform().markDirty(false);
  if (!parent || parent->activeInHierarchy()) activateTree(*raw);
  return raw;
}

namespace {
// Objects made by creation hooks while one top-level tree is being created (activateTree). A tree
// that copies itself several times when created grows by powers of its copies even within the
// nesting bound; beyond this many, further copies are bare and stay inactive.
constexpr size_t kCreationBudget = 20000;
int g_creationNesting = 0;
size_t g_creationMade = 0;
bool g_creationBudgetLogged = false, g_creationNestingLogged = false, g_creationIntoItselfLogged = false;
bool creationBudgetSpent() { return g_creationNesting > 0 && g_creationMade >= kCreationBudget; }
// A creation hook copying an object into itself (a preset naming its own object or an ancestor)
// would make a copy that copies itself again: the copy is a bare stand-in instead.
bool copiesIntoItself(const GameObject& original, const GameObject* parent) {
  if (g_creationNesting == 0) return false;
  for (const GameObject* p = parent; p; p = p->parent())
    if (p == &original) {
      if (!std::exchange(g_creationIntoItselfLogged, true))
        Log::error(original.name + " is copied into itself while being created (a template that copies itself?): "
                   "the copy is left empty");
      return true;
    }
  return false;
}

struct RemapVisitor : FieldVisitor {
  const CloneMap& map;
  explicit RemapVisitor(const CloneMap& m) : map(m) {}
  void field(const char*, void* ptr, const FieldOps& ops) override { ops.remap(ptr, map); }
};

std::unique_ptr<GameObject> cloneTree(Scene& scene, const GameObject& src, GameObject* parent, CloneMap& map,
                                      std::vector<Component*>& made, bool bare = false) {
  auto obj = std::make_unique<GameObject>(scene, src.name);
  obj->tag = src.tag;
  obj->setLayer(src.layer());
  obj->setParentRaw(parent);
  if (!src.activeSelf()) obj->setActive(false);  // not in the tree yet: only the flag changes
  auto& st = src.transform();
  auto& t = obj->transform();
  t.setLocalPosition(st.localPosition());
  t.setLocalEulerAngles(st.localEulerAngles());
  t.setLocalScale(st.localScale());
  map.add(src, *obj);
  if (bare || (g_creationNesting > 0 && g_creationMade++ >= kCreationBudget)) return obj;  // a bare stand-in
  for (auto& c : src.components()) {
    auto copy = c->cloneComponent();
    map.add(*c, *copy);
    made.push_back(copy.get());
    obj->attach(std::move(copy));
  }
  for (auto& ch : src.children()) obj->childrenMut().push_back(cloneTree(scene, *ch, obj.get(), map, made));
  return obj;
}
}  // namespace

GameObject* Scene::instantiate(const GameObject& original, GameObject* parent) {
  CloneMap map;
  std::vector<Component*> made;
  auto copy = cloneTree(*this, original, parent, map, made, copiesIntoItself(original, parent));
  copy->name += "(Clone)";
  copy->persistent = false;
  RemapVisitor remap(map);
  for (Component* c : made) c->visit(remap);
  GameObject* raw = copy.get();
  (parent ? parent->childrenMut() : roots_).push_back(std::move(copy));
  raw->transform().markDirty(false);
  if (raw->activeSelf() && (!parent || parent->activeInHierarchy())) activateTree(*raw);
  return raw;
}

GameObject* Scene::instantiate(const GameObject& original, Vec3 position, float rotation, GameObject* parent) {
  // Place before activation so creation hooks see the final pose.
  bool wasActive = original.activeSelf();
  CloneMap map;
  std::vector<Component*> made;
  auto copy = cloneTree(*this, original, parent, map, made, copiesIntoItself(original, parent));
  copy->name += "(Clone)";
  RemapVisitor remap(map);
  for (Component* c : made) c->visit(remap);
  GameObject* raw = copy.get();
  (parent ? parent->childrenMut() : roots_).push_back(std::move(copy));
  raw->transform().setPosition(position);
  raw->transform().setRotation(rotation);
  if (wasActive && (!parent || parent->activeInHierarchy())) activateTree(*raw);
  return raw;
}

void Scene::destroy(GameObject* obj) {
  if (!obj || obj->isDestroying()) return;
  obj->setDestroying();
  destroyObjects_.emplace_back(obj);
}

void Scene::destroy(Component* c) {
  if (!c) return;
  destroyComponents_.emplace_back(c);
}

void Scene::destroyNow(GameObject* obj) {
  // Every hook of the subtree runs before anything is freed, so components may still look at
  // each other in onDisable and onDestroy.
  std::vector<GameObject*> all;
  obj->walk([&](GameObject& o) { all.push_back(&o); }, true);
  for (GameObject* o : all) {
    o->setDestroying();
    Idle::forget(*o);
  }
  if (obj->activeInHierarchy()) deactivateTree(*obj);
  for (GameObject* o : all)
    for (auto& c : o->components())
      if (c->engineState.created && c->type().onDestroy) c->type().onDestroy(*c);
  auto& sib = obj->parent() ? obj->parent()->childrenMut() : roots_;
  auto it = std::find_if(sib.begin(), sib.end(), [&](auto& u) { return u.get() == obj; });
  if (it != sib.end()) sib.erase(it);
}

void Scene::flushDestroy() {
  for (int guard = 0; guard < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++guard) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;
      GameObject& o = c->gameObject();
      if (c->engineState.enabledHooks) {
        c->engineState.enabledHooks = false;
        unregisterHooks(*c);
        if (c->type().onDisable) c->type().onDisable(*c);
      }
      if (c->engineState.created && c->type().onDestroy) c->type().onDestroy(*c);
      o.detach(c);
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& r : objs)
      if (GameObject* o = r.get()) destroyNow(o);
  }
}

void Scene::clear() {
  destroyObjects_.clear();
  destroyComponents_.clear();
  while (!roots_.empty()) destroyNow(roots_.back().get());
  pendingStart_.clear();
}

std::vector<GameObject*> Scene::findAll(std::string_view name) const {
  std::vector<GameObject*> out;
  for (auto& r : roots_)
    r->walk([&](GameObject& o) {
      if (o.name == name) out.push_back(&o);
    }, false);
  return out;
}

GameObject* Scene::findAddress(std::string_view address) const {
  if (address.size() > 1 && address[0] == '@') {
    uint64_t id = 0;
    for (char ch : address.substr(1)) {
      if (ch < '0' || ch > '9' || id > (UINT64_MAX - 9) / 10) return find(address);
      id = id * 10 + uint64_t(ch - '0');
    }
    GameObject* found = nullptr;
    for (auto& r : roots_) {
      r->walk([&](GameObject& o) {
        if (!found && o.instanceId() == id) found = &o;
      }, false);
      if (found) return found;
    }
    return nullptr;
  }
  if (address.size() > 3 && address.back() == ']') {
    size_t open = address.rfind('[');
    std::string_view digits = open == std::string_view::npos ? std::string_view() : address.substr(open + 1, address.size() - open - 2);
    bool number = !digits.empty() && digits.size() < 10;
    for (char ch : digits) number = number && ch >= '0' && ch <= '9';
    if (number && open > 0) {
      size_t n = std::stoul(std::string(digits));
      std::vector<GameObject*> all = findAll(address.substr(0, open));
      return n < all.size() ? all[n] : nullptr;
    }
  }
  return find(address);
}

GameObject* Scene::find(std::string_view name, bool includeInactive) const {
  if (name.find('/') != std::string_view::npos) {
    size_t slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    for (auto& r : roots_)
      if (r->name == first && (includeInactive || r->activeInHierarchy()))
        if (Transform* t = r->transform().find(name.substr(slash + 1)))
          if (includeInactive || t->gameObject().activeInHierarchy()) return &t->gameObject();
    return nullptr;
  }
  GameObject* found = nullptr;
  for (auto& r : roots_) {
    r->walk(
        [&](GameObject& o) {
          if (!found && o.name == name) found = &o;
        },
        includeInactive);
    if (found) return found;
  }
  return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  for (auto& r : roots_) {
    r->walk([&](GameObject& o) {
      if (!found && o.tag == tag) found = &o;
    });
    if (found) break;
  }
  return found;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& r : roots_)
    r->walk([&](GameObject& o) {
      if (o.tag == tag) out.push_back(&o);
    });
  return out;
}

// ---- activation ----

void Scene::activateTree(GameObject& root) {
  // Creation hooks may make objects, whose own hooks run inside this call. A tree that makes a
  // copy of itself when it is created (a preset that names its own object) would go on until the
  // stack runs out: beyond kMaxCreationNesting levels the deeper copy stays inactive instead.
  // Copies that copy themselves several times multiply within that depth: after kCreationBudget
  // objects made within one top-level creation, further ones stay inactive (one log line).
  constexpr int kMaxCreationNesting = 64;
  int& nesting = g_creationNesting;
  if (nesting == 0) {
    g_creationMade = 0;
    g_creationBudgetLogged = g_creationNestingLogged = g_creationIntoItselfLogged = false;
  }
  if (nesting >= kMaxCreationNesting) {
    if (!std::exchange(g_creationNestingLogged, true))
      Log::error("Objects made while creating others nest deeper than " + std::to_string(kMaxCreationNesting) +
                 " levels (a template that copies itself?): " + root.name + " stays inactive");
    return;
  }
  if (creationBudgetSpent()) {
    if (!std::exchange(g_creationBudgetLogged, true))
      Log::error("More than " + std::to_string(kCreationBudget) +
                 " objects made while creating one (a template that copies itself?): " + root.name +
                 " and further ones stay inactive");
    return;
  }
  struct Nest {
    Nest() { ++g_creationNesting; }
    ~Nest() { --g_creationNesting; }
  } nest;
  std::vector<Component*> comps;
  std::vector<GameObject*> objs;
  // Mark the newly active part of the tree first, so hooks see consistent flags.
  auto mark = [&](auto& self, GameObject& o) -> void {
    if (!o.activeSelf() || o.activeInHierarchy()) return;
    o.setActiveInHierarchyFlag(true);
    objs.push_back(&o);
    for (auto& c : o.components()) comps.push_back(c.get());
    for (auto& ch : o.children()) self(self, *ch);
  };
  mark(mark, root);
  std::stable_sort(comps.begin(), comps.end(),
                   [](Component* a, Component* b) { return a->type().priority < b->type().priority; });
  std::vector<Ref<Component>> refs(comps.begin(), comps.end());
  for (auto& r : refs) {
    Component* c = r.get();
    if (!c || c->engineState.created || !c->gameObject().activeInHierarchy()) continue;
    c->engineState.created = true;
    if (c->type().onCreate) c->type().onCreate(*c);
  }
  for (auto& r : refs) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled() || c->engineState.enabledHooks) continue;
    c->engineState.enabledHooks = true;
    registerHooks(*c);
    if (c->type().onEnable) c->type().onEnable(*c);
  }
}

void Scene::deactivateTree(GameObject& root) {
  std::vector<Component*> comps;
  auto mark = [&](auto& self, GameObject& o) -> void {
    if (!o.activeInHierarchy()) return;
    o.setActiveInHierarchyFlag(false);
    for (auto& c : o.components()) comps.push_back(c.get());
    for (auto& ch : o.children()) self(self, *ch);
  };
  mark(mark, root);
  for (Component* c : comps) {
    ++c->engineState.routineEpoch;
    if (!c->engineState.enabledHooks) continue;
    c->engineState.enabledHooks = false;
    unregisterHooks(*c);
    if (c->type().onDisable) c->type().onDisable(*c);
  }
}

void Scene::componentAdded(Component& c) {
  if (!c.engineState.created) {
    c.engineState.created = true;
    if (c.type().onCreate) c.type().onCreate(c);
  }
  if (c.isActiveAndEnabled() && !c.engineState.enabledHooks) {
    c.engineState.enabledHooks = true;
    registerHooks(c);
    if (c.type().onEnable) c.type().onEnable(c);
  }
  Idle::wake(c.gameObject());
}

// ---- hook lists ----

void Scene::registerHooks(Component& c) {
  const TypeInfo& t = c.type();
  for (int h = 0; h < 3; ++h) {
    if (!hookOf(t, h)) continue;
    auto& items = hooks_[h].items;
    auto pos = std::upper_bound(items.begin(), items.end(), &c, [](Component* a, Component* b) {
      return hookBefore(a, b);
    });
    if (running_[h]) {
      const HookWalk& w = g_hookWalks[h];
      std::optional<size_t> place;
      if (Idle::waking() && w.scene == this) place = placeInHookWalk(items, w, c);
      if (place) {
        // Back from rest: called in this walk at its place.
        ++*w.end;
        items.insert(items.begin() + long(*place), &c);
      } else {
        // Joining a list that is being walked: append after the walk's end, sorted in afterwards.
        items.push_back(&c);
        hooks_[h].dirty = true;
      }
    } else {
      items.insert(pos, &c);
    }
    c.engineState.hookIndex[h] = 1;
  }
  if (!c.engineState.started) queueStart(c);
  // A component of a resting object switched on again: the whole object wakes.
  if (!Idle::waking() && Idle::parkedCount() > 0) Idle::wake(c.gameObject());
}

void Scene::unregisterHooks(Component& c) {
  for (int h = 0; h < 3; ++h) {
    if (c.engineState.hookIndex[h] < 0) continue;
    c.engineState.hookIndex[h] = -1;
    auto& items = hooks_[h].items;
    // Outside a walk the list is sorted: clearing a scene of many objects stays linear.
    auto it = items.end();
    if (!running_[h] && !hooks_[h].dirty) {
      auto pos = std::lower_bound(items.begin(), items.end(), &c, hookBefore);
      if (pos != items.end() && *pos == &c) it = pos;
    }
    if (it == items.end()) it = std::find(items.begin(), items.end(), &c);
    if (it == items.end()) continue;
    if (running_[h]) {
      *it = nullptr;
      hooks_[h].dirty = true;
    } else {
      items.erase(it);
    }
  }
}

void Scene::queueStart(Component& c) {
  if (c.engineState.startQueued || c.engineState.started) return;
  if (!c.type().onStart) {
    c.engineState.started = true;
    return;
  }
  c.engineState.startQueued = true;
  pendingStart_.emplace_back(&c);
}

void Scene::runStarts() {
  while (!pendingStart_.empty()) {
    auto list = std::move(pendingStart_);
    pendingStart_.clear();
    std::stable_sort(list.begin(), list.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
      Component *x = a.get(), *y = b.get();
      if (!x || !y) return x != nullptr && y == nullptr;
      return hookBefore(x, y);
    });
    for (auto& r : list) {
      Component* c = r.get();
      if (!c) continue;
      c->engineState.startQueued = false;
      if (c->engineState.started) continue;
      if (!c->isActiveAndEnabled()) continue;  // starts when next enabled
      c->engineState.started = true;
      c->type().onStart(*c);
    }
  }
}

void Scene::runHook(Hook h) {
  auto& list = hooks_[h];
  running_[h] = true;
  size_t n = list.items.size();
  size_t i = 0;
  const HookWalk outer = g_hookWalks[h];
  g_hookWalks[h] = {this, &i, &n};
  for (; i < n; ++i) {
    Component* c = list.items[i];
    if (!c || !c->engineState.started) continue;
    hookOf(c->type(), h)(*c);
  }
  g_hookWalks[h] = outer;
  running_[h] = false;
  if (list.dirty) {
    std::erase(list.items, nullptr);
    std::stable_sort(list.items.begin(), list.items.end(), hookBefore);
    list.dirty = false;
  }
}

// ---- services ----

void Scene::addService(std::type_index t, std::unique_ptr<SceneService> s) {
  SceneService* raw = s.get();
  services_[t] = std::move(s);
  serviceOrder_.push_back(raw);
  std::stable_sort(serviceOrder_.begin(), serviceOrder_.end(),
                   [](SceneService* a, SceneService* b) { return a->order() < b->order(); });
}

// ---- scenes by name ----

void Scene::registerScene(const std::string& name, SceneBuilder b) { sceneRegistry()[name] = std::move(b); }
bool Scene::hasScene(const std::string& name) { return sceneRegistry().count(name) > 0; }

void Scene::loadScene(const std::string& name) { pendingLoad_ = name; }

void Scene::applyPendingLoad() {
  if (pendingLoad_.empty()) return;
  std::string name = std::move(pendingLoad_);
  pendingLoad_.clear();
  auto it = sceneRegistry().find(name);
  if (it == sceneRegistry().end()) {
    Log::error("Scene not found: " + name);
    return;
  }
  for (auto* s : serviceOrder_) s->sceneUnloading();
  std::vector<GameObject*> doomed;
  for (auto& r : roots_)
    if (!r->persistent) doomed.push_back(r.get());
  for (GameObject* o : doomed) destroyNow(o);
  sceneName_ = name;
  it->second(*this);
}

}  // namespace eng
