#pragma once
/// GameObject and its Transform: a node of the scene tree with name, tag, layer, active flag,
/// ordered children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Message.h"

namespace eng {

class Scene;
class GameObject;

/// Position, rotation (Euler degrees; z is the 2D angle, x and y are kept for mirroring and spin
/// effects) and scale, local to the parent. World values come from the parent chain; a negative
/// scale mirrors.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p);
  /// Local Euler angles, each wrapped into [0, 360).
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(Vec3 e);
  /// Local z angle in degrees, wrapped into [0, 360).
  float localRotation() const { return mathf::normalizeAngle(localRot_.z); }
  void setLocalRotation(float deg);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  /// World position; z is depth (sum of the chain's local z).
  Vec3 position() const {
    const Affine2& w = world();
    return {w.tx, w.ty, worldDepth_};
  }
  Vec2 position2() const {
    const Affine2& w = world();
    return {w.tx, w.ty};
  }
  void setPosition(Vec3 p);
  void setPosition(Vec2 p) { setPosition(Vec3(p, position().z)); }
  /// World z angle in degrees, wrapped into [0, 360).
  float rotation() const {
    world();
    return worldRot_;
  }
  void setRotation(float worldDeg);
  /// World Euler angles: x and y summed along the chain, z as rotation().
  Vec3 eulerAngles() const;
  /// Product of the chain's scales, signs included.
  Vec3 lossyScale() const;
  /// True when an odd number of axes are mirrored along the chain.
  bool isMirrored() const { return world().det() < 0; }

  Vec2 right() const { return Vec2{1, 0}.rotated(rotation()); }
  Vec2 up() const { return Vec2{0, 1}.rotated(rotation()); }
  /// Local point to world (scale, rotation and position of the whole chain).
  Vec2 transformPoint(Vec2 p) const { return world().point(p); }
  Vec2 inverseTransformPoint(Vec2 p) const { return world().inverse().point(p); }
  /// Local direction to world, rotation only.
  Vec2 transformDirection(Vec2 d) const { return d.rotated(rotation()); }
  Vec2 inverseTransformDirection(Vec2 d) const { return d.rotated(-rotation()); }
  /// Local vector to world, with scale.
  Vec2 transformVector(Vec2 v) const { return world().vector(v); }
  Vec2 inverseTransformVector(Vec2 v) const { return world().inverse().vector(v); }
  /// The world matrix, worked out again only after the chain changed.
  const Affine2& world() const {
    if (dirty_) recompute();
    return world_;
  }

  /// Sets world position and angle at once; physics uses notify=false when writing its poses.
  /// The given pose is kept as the world pose (no trip through the local values and back): the
  /// position reads back exactly, the rotation as worldDeg wrapped.
  void setWorldPose(Vec2 pos, float worldDeg, bool notify = true);

  // hierarchy
  Transform* parent() const;
  /// Re-parents; keeps the world pose when worldStays, else keeps the local values.
  void setParent(Transform* p, bool worldStays = true);
  int childCount() const;
  Transform* child(int i) const;
  /// Finds a descendant by a path of names ("Arm/Hand").
  Transform* find(std::string_view path) const;
  Transform& root() const;
  int siblingIndex() const;
  void setSiblingIndex(int i);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling() { setSiblingIndex(1 << 30); }
  bool isChildOf(const Transform& p) const;

  /// Bumped whenever the world pose of this transform changes (at least once between reads).
  uint32_t version() const {
    world();  // a read makes the next change mark it again
    return version_;
  }

  /// Called for an object whose world pose was changed by game code (not by physics) when it
  /// or an ancestor is watched; the physics layer sets it.
  static void (*movedHook)(GameObject&);

  void markDirty(bool notify);

 private:
  void recompute() const;
  GameObject* owner_;
  Vec3 localPos_{}, localRot_{}, localScale_{1, 1, 1};
  mutable Affine2 world_{};
  mutable float worldRot_ = 0, worldDepth_ = 0, worldRotX_ = 0, worldRotY_ = 0;
  mutable bool dirty_ = true;
  uint32_t version_ = 0;
};

class GameObject : public Identity {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  /// Physics layer 0..31.
  int layer() const { return layer_; }
  void setLayer(int l);
  bool compareTag(std::string_view t) const { return tag == t; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activating runs the creation and enable hooks of the subtree before returning.
  void setActive(bool on);
  /// Destruction was requested and happens at the end of the current phase.
  bool isDestroying() const { return destroying_; }

  /// Adds a component; on an active object its creation and enable hooks run at once.
  template <ComponentType T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  Component* addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto p = componentAs<T>(c.get())) return p;
    return nullptr;
  }
  Component* getComponent(const TypeInfo& t) const;
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto p = componentAs<T>(c.get())) out.push_back(p);
    return out;
  }
  /// Self first, then descendants depth-first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto p = getComponent<T>()) return p;
    for (auto& ch : children_)
      if (auto p = ch->getComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto p = componentAs<T>(c.get())) out.push_back(p);
    for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    getComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  /// Self first, then ancestors.
  template <class T>
  T* getComponentInParent() const {
    for (auto o = this; o; o = o->parent_)
      if (auto p = o->getComponent<T>()) return p;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Sends an operation by name to every component of this object; those without it ignore it.
  /// Returns the number of components that handled it.
  int sendMessage(const std::string& op, const MsgArg& arg = {});
  /// The same to this object and every descendant.
  int broadcastMessage(const std::string& op, const MsgArg& arg = {});

  /// Kept across scene loads (roots only).
  bool persistent = false;
  /// Depth-first walk, parents before children (active objects only unless asked).
  template <class F>
  void walk(F&& fn, bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return;
    fn(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->walk(fn, includeInactive);
  }

  // engine internals
  Component* attach(std::unique_ptr<Component> c);
  std::unique_ptr<Component> detach(Component* c);
  void setActiveInHierarchyFlag(bool v) { activeInHierarchy_ = v; }
  void setDestroying() { destroying_ = true; }
  std::vector<std::unique_ptr<GameObject>>& childrenMut() { return children_; }
  void setParentRaw(GameObject* p) {
    if (p != parent_) ++parentEdits_;
    parent_ = p;
  }
  /// Count of physics watchers on this object (bodies and colliders).
  int physicsWatch = 0;
  /// Bumped whenever any object's component list gains or loses a component.
  static uint64_t componentListEdits() { return componentListEdits_; }
  /// Bumped whenever any object's layer or parent changes (what the physics re-reads only then).
  static uint64_t layerEdits() { return layerEdits_; }
  static uint64_t parentEdits() { return parentEdits_; }

 private:
  inline static uint64_t componentListEdits_ = 0, layerEdits_ = 0, parentEdits_ = 0;
  Scene* scene_;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true, activeInHierarchy_ = false, destroying_ = false;
};

// ---- reference fields, now that GameObject is complete ----

/// Writes an object reference for dumps: {"ref": name, "id": instance id} (null when none).
Json writeObjectRef(const GameObject* obj, FieldWriter& w);
void readObjectRef(Ref<GameObject>& ref, const Json& j, FieldReader& rd);
void readComponentRef(std::function<void(Component*)> assign, const Json& j, FieldReader& rd, const char* typeName);

template <class T>
Json FieldTraits<Ref<T>>::write(const Ref<T>& r, FieldWriter& w) {
  if constexpr (std::is_same_v<T, GameObject>) return writeObjectRef(r.get(), w);
  else return writeObjectRef(r.get() ? &r.get()->gameObject() : nullptr, w);
}

template <class T>
bool FieldTraits<Ref<T>>::read(Ref<T>& ref, const Json& j, FieldReader& rd) {
  if constexpr (std::is_same_v<T, GameObject>) {
    readObjectRef(ref, j, rd);
  } else {
    const char* tn = "";
    if constexpr (requires { T::staticType(); }) tn = T::staticType().name.c_str();
    readComponentRef([&ref](Component* c) { ref = Ref<T>(dynamic_cast<T*>(c)); }, j, rd, tn);
  }
  return true;
}

}  // namespace eng
