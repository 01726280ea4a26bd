/*
 * Keeps the tree of scene objects: where each one sits in the world, what its parent is and which
 * components it holds. Pose setters change local values and mark the subtree dirty; world values
 * are worked out from the parent down when next read, except that setWorldPose stores them
 * directly. An object is owned by its parent's child list or by the scene's root list, and
 * setParent moves it between them. Changes of activity are handed to the scene. The last functions
 * write object references as JSON and read object and component paths back.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Idle.h"
#include "platform/core/Scene.h"

namespace eng {

// Called from markDirty for objects with physicsWatch above zero; while it is null, moves are not
// reported.
void (*Transform::movedHook)(GameObject&) = nullptr;

// ---- Transform ----

void Transform::setLocalPosition(Vec3 p) {
  localPos_ = p;
  markDirty(true);
}
Vec3 Transform::localEulerAngles() const {
  return {mathf::normalizeAngle(localRot_.x), mathf::normalizeAngle(localRot_.y), mathf::normalizeAngle(localRot_.z)};
}
// Angles are kept as given; the getter normalizes them on each read.
void Transform::setLocalEulerAngles(Vec3 e) {
  localRot_ = e;
  markDirty(true);
}
void Transform::setLocalRotation(float deg) {
  localRot_.z = deg;
  markDirty(true);
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  markDirty(true);
}

void Transform::recompute() const {
  Affine2 local = Affine2::trs(localPos_.xy(), localRot_.z, localScale_.xy());
  if (Transform* p = parent()) {
    // Must come first: it brings the parent up to date, so the parent's cached depth and angles
    // read below are current.
    const Affine2& pw = p->world();
    world_ = pw * local;
    worldDepth_ = p->worldDepth_ + localPos_.z;
    worldRotX_ = p->worldRotX_ + localRot_.x;
    worldRotY_ = p->worldRotY_ + localRot_.y;
  } else {
    world_ = local;
    worldDepth_ = localPos_.z;
    worldRotX_ = localRot_.x;
    worldRotY_ = localRot_.y;
  }
  // A mirrored matrix is read as a rotation followed by a flip of x.
  float deg = world_.det() >= 0 ? std::atan2(world_.b, world_.a) * kRad2Deg
                                : std::atan2(-world_.b, -world_.a) * kRad2Deg;
  // For a plain x flip, a is -1 and b is 0; with both signs turned the angle comes out as 0, not
  // 180.
  worldRot_ = mathf::normalizeAngle(deg);
  dirty_ = false;
}

void Transform::setPosition(Vec3 p) {
  if (Transform* par = parent()) {
    Vec2 l = par->world().inverse().point(p.xy());
    par->world();
    // Depth adds down the chain without scaling: world z 5 under a parent at depth 2 is stored as
    // 3.
    localPos_ = {l.x, l.y, p.z - par->worldDepth_};
  } else {
    localPos_ = p;
  }
  markDirty(true);
}

void Transform::setRotation(float worldDeg) {
  if (Transform* par = parent()) {
    float s = par->world().det() >= 0 ? 1.f : -1.f;
    // Under a mirrored parent a local turn runs the other way. With the parent at 30 and 50
    // wanted, the local angle is 20, or -20 when mirrored.
    localRot_.z = s * (worldDeg - par->rotation());
  } else {
    localRot_.z = worldDeg;
  }
  markDirty(true);
}

Vec3 Transform::eulerAngles() const {
  // Called for its refresh of the cached angles. The x and y sums are stored raw and normalized
  // here, while worldRot_ already is.
  world();
  return {mathf::normalizeAngle(worldRotX_), mathf::normalizeAngle(worldRotY_), worldRot_};
}

Vec3 Transform::lossyScale() const {
  const Affine2& w = world();
  float sx = std::sqrt(w.a * w.a + w.b * w.b), sy = std::sqrt(w.c * w.c + w.d * w.d);
  // The matrix cannot tell which axis was flipped, so a mirror is always reported on x: a local
  // scale of (1, -1) reads back as (-1, 1), matched by a rotation of half a turn.
  if (w.det() < 0) sx = -sx;
  float sz = localScale_.z;
  for (Transform* p = parent(); p; p = p->parent()) sz *= p->localScale_.z;
  return {sx, sy, sz};
}

void Transform::setWorldPose(Vec2 pos, float worldDeg, bool notify) {
  Transform* par = parent();
  if (par) {
    const Affine2& pw = par->world();
    Vec2 l = pw.inverse().point(pos);
    localPos_.x = l.x;
    localPos_.y = l.y;
    float s = pw.det() >= 0 ? 1.f : -1.f;
    localRot_.z = s * (worldDeg - par->worldRot_);
  } else {
    localPos_.x = pos.x;
    localPos_.y = pos.y;
    localRot_.z = worldDeg;
  }
  // The local values are set before this, so a hook that reads the pose finds the new one. It also
  // has to run before the world values are stored, because it sets dirty_ again.
  markDirty(notify);
  // The pose is stored as given rather than worked out again from the local values at the next
  // read: the physics writes every moving body each step, and the round trip cost a matrix
  // product and an atan2 per body (and moved the pose by rounding). The parent is clean here
  // (read above), and the subtree below stays marked.
  Affine2 local = Affine2::trs(localPos_.xy(), localRot_.z, localScale_.xy());
  if (par) {
    world_ = par->world_ * local;
    worldDepth_ = par->worldDepth_ + localPos_.z;
    worldRotX_ = par->worldRotX_ + localRot_.x;
    worldRotY_ = par->worldRotY_ + localRot_.y;
  } else {
    world_ = local;
    worldDepth_ = localPos_.z;
    worldRotX_ = localRot_.x;
    worldRotY_ = localRot_.y;
  }
  // Puts back the exact position asked for, as the trip through the parent's inverse may have
  // rounded it.
  world_.tx = pos.x;
  world_.ty = pos.y;
  worldRot_ = mathf::normalizeAngle(worldDeg);
  dirty_ = false;
}

void Transform::markDirty(bool notify) {
  // A dirty transform has a dirty subtree that nobody has read since (reading any of it
  // recomputes this one first), so a quiet mark has nothing left to do below it. Physics
  // writes every limb of a chain in turn: without this each write walked the whole rest of it.
  if (dirty_ && !notify) return;
  dirty_ = true;
  // Quiet writes with no read between them return above, so they move the version only once.
  ++version_;
  // A notifying mark walks the whole subtree even if it is already dirty, so watched objects
  // further down are reported too.
  if (notify && owner_->physicsWatch > 0 && movedHook) movedHook(*owner_);
  for (auto& c : owner_->children()) c->transform().markDirty(notify);
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }
Transform* Transform::child(int i) const {
  auto& ch = owner_->children();
  if (i < 0 || i >= static_cast<int>(ch.size())) return nullptr;
  return &ch[i]->transform();
}

// Walks the path one part at a time from this transform. Empty parts and "." are skipped, so
// "a//b" equals "a/b" and an empty path gives this transform. Going above the root or missing a
// name gives null; among children with the same name the first wins.
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = cur->parent();
      if (!cur) return nullptr;
      continue;
    }
    const Transform* next = nullptr;
    for (auto& c : cur->owner_->children())
      if (c->name == part) {
        next = &c->transform();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform& Transform::root() const {
  const Transform* t = this;
  while (t->parent()) t = t->parent();
  return const_cast<Transform&>(*t);
}

namespace {
// The list that owns the object. It follows the current parent, so the answer changes once
// setParentRaw has run.
std::vector<std::unique_ptr<GameObject>>& siblingsOf(GameObject& o) {
  return o.parent() ? o.parent()->childrenMut() : o.scene().rootsMut();
}
}  // namespace

int Transform::siblingIndex() const {
  auto& sib = siblingsOf(*owner_);
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == owner_) return static_cast<int>(i);
  // Not in its owner's list; setSiblingIndex then does nothing.
  return -1;
}

void Transform::setSiblingIndex(int i) {
  auto& sib = siblingsOf(*owner_);
  int cur = siblingIndex();
  if (cur < 0) return;
  i = std::clamp(i, 0, static_cast<int>(sib.size()) - 1);
  if (i == cur) return;
  auto self = std::move(sib[cur]);
  sib.erase(sib.begin() + cur);
  // The index counts after the removal, so it is the final place: moving A to 2 in A B C D gives B
  // C A D.
  sib.insert(sib.begin() + i, std::move(self));
}

// A transform counts as a child of itself, which is how setParent also refuses to make an object
// its own parent.
bool Transform::isChildOf(const Transform& p) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &p) return true;
  return false;
}

void Transform::setParent(Transform* p, bool worldStays) {
  GameObject& self = *owner_;
  GameObject* newParent = p ? &p->gameObject() : nullptr;
  if (newParent == self.parent()) return;
  if (p && p->isChildOf(*this)) {
    Log::error("setParent: " + self.name + " cannot become a child of its own descendant");
    return;
  }
  // World pose and activity are read before the move, while the old parent still defines them.
  Vec3 wpos = position();
  float wrot = rotation();
  Vec3 wscale = lossyScale();
  bool wasActive = self.activeInHierarchy();

  auto& from = siblingsOf(self);
  auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == &self; });
  // The holder keeps the object alive while it is in neither list.
  std::unique_ptr<GameObject> holder = std::move(*it);
  from.erase(it);
  self.setParentRaw(newParent);
  // Looked up again after the parent changed, so this is the new owner's list.
  auto& to = siblingsOf(self);
  to.push_back(std::move(holder));

  if (worldStays) {
    if (p) {
      Vec2 l = p->world().inverse().point(wpos.xy());
      float s = p->world().det() >= 0 ? 1.f : -1.f;
      Vec3 ps = p->lossyScale();
      localPos_ = {l.x, l.y, wpos.z - p->position().z};
      localRot_.z = s * (wrot - p->rotation());
      // World scale 2 under a parent scale of 4 becomes 0.5. A parent scale of nearly zero cannot
      // be divided out, so the world scale is kept as it is.
      auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
      localScale_ = {div(wscale.x, ps.x), div(wscale.y, ps.y), div(wscale.z, ps.z)};
    } else {
      localPos_ = wpos;
      localRot_.z = wrot;
      localScale_ = wscale;
    }
  }
  // Needed even when the local values were kept, since the same values mean another world pose
  // under the new parent.
  markDirty(true);

  // Worked out from the new parent, with a root depending on its own flag alone. The scene is
  // called only if the result differs from before the move.
  bool nowActive = self.activeSelf() && (!newParent || newParent->activeInHierarchy());
  if (nowActive && !wasActive) self.scene().activateTree(self);
  else if (!nowActive && wasActive) self.scene().deactivateTree(self);
}

// ---- GameObject ----

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), transform_(*this) {
  scene.objectCreated();
}

// Children go before this object's own components, and both lists empty from the back. The scene
// is told last, so it must outlive its objects.
GameObject::~GameObject() {
  destroying_ = true;
  while (!children_.empty()) children_.pop_back();
  if (!components_.empty()) ++componentListEdits_;
  while (!components_.empty()) components_.pop_back();
  scene_->objectDeleted();
}

void GameObject::setLayer(int l) {
  if (l < 0 || l > 31) {
    Log::warn("Layer out of range on " + name + ": " + std::to_string(l));
    return;
  }
  // The counter moves only on a real change, so setting the same layer again costs its readers
  // nothing.
  if (l != layer_) ++layerEdits_;
  layer_ = l;
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  // Under an inactive parent the object is inactive either way, so only its own flag changes.
  if (!parentActive) return;
  // A root counts as "in the scene" once attached; objects being built by a clone are not yet.
  if (on) scene_->activateTree(*this);
  else scene_->deactivateTree(*this);
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  // Owner and order are filled in before the scene hears of the component. On an inactive object
  // the scene is not told here.
  raw->engineState.order = scene_->nextOrder();
  components_.push_back(std::move(c));
  ++componentListEdits_;
  if (activeInHierarchy_) scene_->componentAdded(*raw);
  return raw;
}

// Hands ownership to the caller, or returns null and changes nothing when the component is not on
// this object.
std::unique_ptr<Component> GameObject::detach(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& u) { return u.get() == c; });
  if (it == components_.end()) return nullptr;
  auto out = std::move(*it);
  components_.erase(it);
  ++componentListEdits_;
  Idle::wake(*this);
  return out;
}

// Gives the first match in list order; a miss does not wake the object.
Component* GameObject::getComponent(const TypeInfo& t) const {
  for (auto& c : components_)
    if (c->type().isA(t)) {
      // Looked up by its type (the console, a template): whatever comes next may change it.
      Idle::wake(const_cast<GameObject&>(*this));
      return c.get();
    }
  return nullptr;
}

int GameObject::sendMessage(const std::string& op, const MsgArg& arg) {
  if (!activeInHierarchy_) return 0;
  Idle::wake(*this);
  int handled = 0;
  // Components added by a handler do not hear this message.
  size_t n = components_.size();
  // A handler may destroy components or change the list, so the walk uses its own references and
  // skips those that have gone null.
  std::vector<Ref<Component>> targets;
  targets.reserve(n);
  for (size_t i = 0; i < n; ++i) targets.emplace_back(components_[i].get());
  for (auto& r : targets) {
    Component* c = r.get();
    if (!c) continue;
    auto& msgs = c->type().messages;
    auto it = msgs.find(op);
    if (it != msgs.end() && it->second(*c, arg)) ++handled;
  }
  return handled;
}

int GameObject::broadcastMessage(const std::string& op, const MsgArg& arg) {
  // The tree is collected first, since handlers may move or destroy objects. Each object still
  // alive checks its own activity when its turn comes.
  std::vector<Ref<GameObject>> all;
  walk([&](GameObject& o) { all.emplace_back(&o); });
  int n = 0;
  for (auto& r : all)
    if (auto o = r.get()) n += o->sendMessage(op, arg);
  return n;
}

// ---- references in files and dumps ----

Json FieldWriter::objectRef(const GameObject* obj) {
  if (!obj) return nullptr;
  // This is a JSON object, not a path string, so readObjectRef would report it rather than load
  // it.
  return Json{{"ref", obj->name}, {"id", obj->instanceId()}};
}
Json writeObjectRef(const GameObject* obj, FieldWriter& w) { return w.objectRef(obj); }

// Null and "" clear the reference, while a value of the wrong kind is reported and leaves it
// unchanged. A path is only queued, as its target may not exist yet.
void readObjectRef(Ref<GameObject>& ref, const Json& j, FieldReader& rd) {
  if (j.is_null()) {
    ref.reset();
    return;
  }
  if (!j.is_string()) {
    rd.problem("object reference must be a path string");
    return;
  }
  std::string path = j.get<std::string>();
  if (path.empty()) {
    ref.reset();
    return;
  }
  rd.resolveObject(ref, path);
}

void readComponentRef(std::function<void(Component*)> assign, const Json& j, FieldReader& rd, const char* typeName) {
  if (j.is_null()) {
    assign(nullptr);
    return;
  }
  if (!j.is_string()) {
    rd.problem("component reference must be a path string");
    return;
  }
  std::string path = j.get<std::string>();
  if (path.empty()) {
    assign(nullptr);
    return;
  }
  std::string type = typeName;
  // "Head:HumanController" becomes path "Head" and type "HumanController". Without a colon the
  // field's own type name is used.
  if (auto colon = path.rfind(':'); colon != std::string::npos) {
    type = path.substr(colon + 1);
    path = path.substr(0, colon);
  }
  rd.resolveComponent(std::move(assign), path, type);
}

}  // namespace eng
