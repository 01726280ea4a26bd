#pragma once
/// Component: behaviour attached to a GameObject and called by the engine through its hooks.
///
/// Hook order (deterministic):
///  - onCreate runs once, inside the call that first makes the object active in the hierarchy
///    (setActive, instantiate, addComponent on an active object). When a whole tree activates, every
///    onCreate of the tree runs (by type priority, then tree order), then every onEnable.
///  - onEnable / onDisable each time the component becomes (in)active and enabled.
///  - onStart once, before the component's first physics step or frame, after the caller that
///    created it has set its fields.
///  - each physics step: onStep of every component, then the physics step, then contact, trigger
///    and joint-break hooks; each frame: onFrame, routines and timers, onLateFrame.
///  - onDestroy at the end of the phase in which destruction was requested.
/// Hooks are plain member functions found by name at registration (COMPONENT / REGISTER_COMPONENT):
///   onCreate onEnable onStart onFrame onLateFrame onStep onDisable onDestroy
///   onContactBegin/Stay/End(const Collision&) onTriggerEnter/Stay/Exit(Collider&)
///   onJointBreak(Joint&) onParticleCollision(GameObject&)
/// A type may declare `static void describe(eng::TypeInfo&)` to set its priority and messages.
#include <memory>

#include "platform/core/Fields.h"
#include "platform/core/Identity.h"
#include "platform/core/TypeInfo.h"
#include "platform/time/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Scene;

class Component : public Identity {
 public:
  Component() = default;
  Component(const Component& o);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  /// The enabled flag of this component alone.
  bool enabled() const { return enabled_; }
  /// Switches the component on or off; runs onEnable/onDisable when the object is active.
  void setEnabled(bool on);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Lists the declared fields (call the base's visit first).
  virtual void visit(FieldVisitor&) {}
  virtual const TypeInfo& type() const = 0;
  /// Copy of this component with the same field values, not attached to anything.
  virtual std::unique_ptr<Component> cloneComponent() const = 0;

  /// Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineId startRoutine(Routine r);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  /// Calls fn after delay seconds (scaled time unless real), once.
  void invoke(std::function<void()> fn, float delay, bool realTime = false);
  /// Calls fn after first seconds and then every interval seconds; missed calls are caught up.
  void invokeRepeating(std::function<void()> fn, float first, float interval, bool realTime = false);
  void cancelInvokes();

  // engine bookkeeping
  struct EngineState {
    bool created = false, started = false, enabledHooks = false, startQueued = false;
    int hookIndex[3] = {-1, -1, -1};
    uint64_t order = 0;      // creation sequence, for deterministic hook order
    uint32_t routineEpoch = 0;
  };
  EngineState engineState;
  GameObject* owner_ = nullptr;

 private:
  bool enabled_ = true;
  bool hasSchedule_ = false;
};

template <class T>
concept ComponentType = std::is_base_of_v<Component, T>;

/// A member that counts the live instances of the type it is a member of (copies included), so
/// that a lookup which walks the scene can skip the walk when there is nothing to find.
template <class Owner>
class LiveCount {
 public:
  LiveCount() { ++live_; }
  LiveCount(const LiveCount&) { ++live_; }
  LiveCount& operator=(const LiveCount&) { return *this; }
  ~LiveCount() { --live_; }
  static int live() { return live_; }

 private:
  inline static int live_ = 0;
};

/// True when T declares its own type info (COMPONENT in its own class body), so that a component
/// is a T exactly when its type info derives from T's.
template <class T>
concept OwnsTypeInfo = requires { T::staticType(); } &&
                       std::is_same_v<decltype(&T::cloneComponent), std::unique_ptr<Component> (T::*)() const>;

/// c as a T, or null. Checks go through the engine's type info where T has its own (a walk up a
/// short chain of bases) instead of dynamic_cast, which compares type names across the shared
/// libraries the game is linked from; interfaces without type info still use dynamic_cast.
template <class T, class C>
  requires std::is_same_v<std::remove_cv_t<C>, Component>
T* componentAs(C* c) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else if constexpr (OwnsTypeInfo<std::remove_cv_t<T>>) {
    return c && c->type().isA(std::remove_cv_t<T>::staticType()) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

/// Builds the TypeInfo of T, finding its hooks by name.
template <class T>
TypeInfo& buildType(const char* name) {
  static_assert(std::is_base_of_v<typename T::Super, T>, "COMPONENT names the class's own base");
  static TypeInfo ti;
  ti.name = name;
  if constexpr (!std::is_same_v<typename T::Super, Component>) {
    const TypeInfo& base = T::Super::staticType();
    ti.base = &base;
    ti.priority = base.priority;
    ti.mirrorsFields = base.mirrorsFields;
    ti.messages = base.messages;
  }
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    ti.make = [] { return std::unique_ptr<Component>(new T()); };
#define ENG_HOOK0(h) \
  if constexpr (requires(T& t) { t.h(); }) ti.h = [](Component& c) { static_cast<T&>(c).h(); };
#define ENG_HOOK1(h, A) \
  if constexpr (requires(T& t, A a) { t.h(a); }) ti.h = [](Component& c, A a) { static_cast<T&>(c).h(a); };
  ENG_HOOK0(onCreate) ENG_HOOK0(onEnable) ENG_HOOK0(onStart) ENG_HOOK0(onFrame) ENG_HOOK0(onLateFrame)
  ENG_HOOK0(onStep) ENG_HOOK0(onDisable) ENG_HOOK0(onDestroy)
  ENG_HOOK1(onContactBegin, const Collision&) ENG_HOOK1(onContactStay, const Collision&)
  ENG_HOOK1(onContactEnd, const Collision&)
  ENG_HOOK1(onTriggerEnter, Collider&) ENG_HOOK1(onTriggerStay, Collider&) ENG_HOOK1(onTriggerExit, Collider&)
  ENG_HOOK1(onJointBreak, Joint&) ENG_HOOK1(onParticleCollision, GameObject&)
#undef ENG_HOOK0
#undef ENG_HOOK1
  if constexpr (requires(TypeInfo& t) { T::describe(t); }) T::describe(ti);
  TypeRegistry::add(&ti);
  return ti;
}

}  // namespace eng

/// Put inside the class body of every component: COMPONENT(Gun, Mechanic).
#define COMPONENT(T, BaseT)                                                                    \
 public:                                                                                       \
  using Super = BaseT;                                                                         \
  static const ::eng::TypeInfo& staticType();                                                  \
  const ::eng::TypeInfo& type() const override { return staticType(); }                        \
  std::unique_ptr<::eng::Component> cloneComponent() const override {                          \
    return std::unique_ptr<::eng::Component>(new T(*this));                                    \
  }                                                                                            \
                                                                                               \
 private:

/// Put in the component's .cpp file (global namespace or the class's namespace).
#define REGISTER_COMPONENT(T)                                                  \
  const ::eng::TypeInfo& T::staticType() {                                     \
    static const ::eng::TypeInfo& ti = ::eng::buildType<T>(#T);                \
    return ti;                                                                 \
  }                                                                            \
  [[maybe_unused]] static const bool eng_registered_##T = (T::staticType(), true);
