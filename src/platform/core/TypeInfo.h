#pragma once
/// Component types: name, base, update priority, the hooks a type has and its named operations.
/// Only types that define a hook appear in that hook's lists, so the rest cost nothing per frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Message.h"

namespace eng {

class Component;
class Collider;
class Joint;
struct Collision;

struct TypeInfo {
  using Hook = void (*)(Component&);
  using CollisionHook = void (*)(Component&, const Collision&);
  using TriggerHook = void (*)(Component&, Collider&);
  using JointHook = void (*)(Component&, Joint&);
  using ObjectHook = void (*)(Component&, GameObject&);
  using MessageHandler = std::function<bool(Component&, const MsgArg&)>;

  std::string name;
  const TypeInfo* base = nullptr;
  /// Lower runs earlier in every hook list (creation, step, frame); ties go by creation order.
  int priority = 0;
  /// Set by types whose fields are copied elsewhere and compared for changes (physics settings):
  /// writes through a kept field pointer of theirs must be told (FieldVisitor::noteWrite).
  bool mirrorsFields = false;
  std::function<std::unique_ptr<Component>()> make;

  Hook onCreate = nullptr, onEnable = nullptr, onStart = nullptr, onFrame = nullptr, onLateFrame = nullptr,
       onStep = nullptr, onDisable = nullptr, onDestroy = nullptr;
  CollisionHook onContactBegin = nullptr, onContactStay = nullptr, onContactEnd = nullptr;
  TriggerHook onTriggerEnter = nullptr, onTriggerStay = nullptr, onTriggerExit = nullptr;
  JointHook onJointBreak = nullptr;
  ObjectHook onParticleCollision = nullptr;

  std::unordered_map<std::string, MessageHandler> messages;

  /// True when this type is t or derives from it.
  bool isA(const TypeInfo& t) const {
    for (auto p = this; p; p = p->base)
      if (p == &t) return true;
    return false;
  }
  /// Declares a named operation taking no argument or one argument.
  template <class C, class R>
  void message(const std::string& opName, R (C::*fn)()) {
    messages[opName] = [fn](Component& c, const MsgArg&) {
      (static_cast<C&>(c).*fn)();
      return true;
    };
  }
  template <class C, class R, class A>
  void message(const std::string& opName, R (C::*fn)(A)) {
    using Arg = std::decay_t<A>;
    messages[opName] = [fn, opName](Component& c, const MsgArg& a) {
      Arg v{};
      if (std::holds_alternative<std::monostate>(a)) {
        // a handler with an argument called without one gets the default value
      } else if (!detail::convertArg(a, v)) {
        Log::warn("Message " + opName + ": argument of the wrong type");
        return false;
      }
      (static_cast<C&>(c).*fn)(v);
      return true;
    };
  }
};

class TypeRegistry {
 public:
  /// Finds a registered type by name (template files name types this way).
  static const TypeInfo* find(std::string_view name);
  static void add(TypeInfo* t);
  static std::vector<const TypeInfo*> all();
};

}  // namespace eng
