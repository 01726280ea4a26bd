/*
 * Switches components on and off, hands their routines and timers to the shared Scheduler, and
 * keeps a table of component types by name. setEnabled keeps engineState.enabledHooks in step with
 * the scene's hook registration. The destructor relies on that flag and on hasSchedule_ to undo
 * just what was set up.
 */
#include "platform/core/Component.h"

#include <algorithm>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/time/Scheduler.h"

namespace eng {

// The owner, engineState and hasSchedule_ are left at their defaults, so a copy starts unattached
// and its own onCreate is still to run.
Component::Component(const Component& o) : Identity(o), enabled_(o.enabled_) {}

Component::~Component() {
  if (owner_ && engineState.enabledHooks) owner_->scene().unregisterHooks(*this);
  if (hasSchedule_) Scheduler::instance().stopAll(*this);
}

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive object just the flag changes; no hook runs here.
  if (!owner_ || !owner_->activeInHierarchy()) return;
  const TypeInfo& t = type();
  if (on) {
    if (!engineState.created) {
      // Set before the hook, so a setEnabled call inside onCreate cannot run it twice.
      engineState.created = true;
      if (t.onCreate) t.onCreate(*this);
    }
    // onCreate may have switched the component off, or off and on again, in which case the nested
    // call already registered it.
    if (!enabled_ || engineState.enabledHooks) return;
    engineState.enabledHooks = true;
    owner_->scene().registerHooks(*this);
    if (t.onEnable) t.onEnable(*this);
  } else if (engineState.enabledHooks) {
    engineState.enabledHooks = false;
    owner_->scene().unregisterHooks(*this);
    if (t.onDisable) t.onDisable(*this);
  }
}

RoutineId Component::startRoutine(Routine r) {
  if (!owner_ || !owner_->activeInHierarchy()) {
    Log::warn("Routine not started: " + owner_->name + " is inactive");
    return 0;
  }
  hasSchedule_ = true;
  return Scheduler::instance().start(*this, std::move(r));
}
void Component::stopRoutine(RoutineId id) { Scheduler::instance().stop(id); }
void Component::stopAllRoutines() {
  if (hasSchedule_) {
    Scheduler::instance().stopAll(*this);
  }
}
void Component::invoke(std::function<void()> fn, float delay, bool realTime) {
  hasSchedule_ = true;
  Scheduler::instance().addInvoke(*this, std::move(fn), delay, 0, realTime);
}
void Component::invokeRepeating(std::function<void()> fn, float first, float interval, bool realTime) {
  hasSchedule_ = true;
  // Zero means "once" to addInvoke, as invoke passes it, so an interval of zero or less becomes a
  // tiny positive one.
  Scheduler::instance().addInvoke(*this, std::move(fn), first, interval > 0 ? interval : 0.0001f, realTime);
}
void Component::cancelInvokes() {
  if (hasSchedule_) Scheduler::instance().cancelInvokes(*this);
}

// ---- type registry ----
namespace {
std::map<std::string, TypeInfo*, std::less<>>& registry() {
  // Built on first use, because REGISTER_COMPONENT fills it from static initialisers in other
  // source files, whose order is not fixed.
  static std::map<std::string, TypeInfo*, std::less<>> r;
  return r;
}
}  // namespace

const TypeInfo* TypeRegistry::find(std::string_view name) {
  auto& r = registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}
// Stores the pointer, so the TypeInfo must outlive the table; a later type with the same name
// replaces the earlier one.
void TypeRegistry::add(TypeInfo* t) { registry()[t->name] = t; }
std::vector<const TypeInfo*> TypeRegistry::all() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : registry()) out.push_back(t);
  return out;
}

const char* componentTypeName(const Component& c) { return c.type().name.c_str(); }

}  // namespace eng
