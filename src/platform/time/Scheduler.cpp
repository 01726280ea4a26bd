/*
 * Drives coroutine routines and timed calls on behalf of components. A routine enters through
 * start, runs until a co_await hands its id to suspend, and sits in a queue until a resume pass
 * brings it back through resume, which also destroys it once it is finished or has lost its owner.
 * The queues hold ids rather than handles, so a stopped routine may leave its id behind and resume
 * then finds nothing for it. Timed calls live in a separate list that runInvokes works through.
 */
#include "platform/time/Scheduler.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

namespace eng {

void WaitAwaiter::await_suspend(Routine::Handle h) const {
  Scheduler::instance().suspend(h.promise().id, kind, seconds);
}

Scheduler& Scheduler::instance() {
  static Scheduler s;
  return s;
}

RoutineId Scheduler::start(Component& owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return 0;
  // Ids begin at 1, which leaves 0 to mean no routine. The id must be in the promise before the
  // first resume, because await_suspend reads it from there.
  RoutineId id = nextId_++;
  h.promise().id = id;
  routines_[id] = Entry{h, Ref<Component>(&owner), owner.engineState.routineEpoch};
  resume(id);
  return id;
}

void Scheduler::stop(RoutineId id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  if (id == current_) {  // a routine stopping itself: destroy it when it next suspends
    it->second.owner.reset();
    return;
  }
  it->second.handle.destroy();
  routines_.erase(it);
}

void Scheduler::stopAll(Component& owner) {
  Ref<Component> ref(&owner);
  for (auto it = routines_.begin(); it != routines_.end();) {
    if (it->second.owner == ref && it->first != current_) {
      it->second.handle.destroy();
      it = routines_.erase(it);
    } else {
      if (it->second.owner == ref) it->second.owner.reset();
      ++it;
    }
  }
  cancelInvokes(owner);
}

void Scheduler::cancelInvokes(Component& owner) {
  Ref<Component> ref(&owner);
  // Entries are only marked, since runInvokes may be walking the list by index; it erases the dead
  // ones after its loop.
  for (auto& inv : invokes_)
    if (inv.owner == ref) inv.dead = true;
}

void Scheduler::addInvoke(Component& owner, std::function<void()> fn, float first, float interval, bool real) {
  double now = real ? Time::unscaledTime() : Time::time();
  invokes_.push_back(Invoke{Ref<Component>(&owner), std::move(fn), now + first, interval, real});
}

void Scheduler::suspend(RoutineId id, WaitKind kind, float seconds) {
  switch (kind) {
    // seq_ breaks ties, so routines due at the same moment resume in the order they began to wait.
    // At time 2.0 a wait of 0.5 is due at 2.5.
    case WaitKind::Scaled: scaled_.push({Time::time() + seconds, seq_++, id}); break;
    case WaitKind::Real: real_.push({Time::unscaledTime() + seconds, seq_++, id}); break;
    case WaitKind::NextFrame: nextFrame_.push_back(id); break;
    case WaitKind::EndOfFrame: endOfFrame_.push_back(id); break;
    case WaitKind::PhysicsStep: physics_.push_back(id); break;
  }
}

bool Scheduler::ownerOk(const Entry& e) const {
  Component* c = e.owner.get();
  // A different epoch ends the routine even if its object is active again by now.
  return c && c->gameObject().activeInHierarchy() && c->engineState.routineEpoch == e.epoch &&
         !c->gameObject().isDestroying();
}

void Scheduler::resume(RoutineId id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  if (!ownerOk(it->second)) {
    it->second.handle.destroy();
    routines_.erase(it);
    return;
  }
  Routine::Handle h = it->second.handle;
  RoutineId prev = current_;
  current_ = id;
  h.resume();
  current_ = prev;
  // Looked up again because the routine may have started others, and an insertion can rehash the
  // map and invalidate the iterator.
  it = routines_.find(id);
  if (it == routines_.end()) return;
  if (h.done() || !it->second.owner.get()) {
    h.destroy();
    routines_.erase(it);
  }
}

void Scheduler::resumeList(std::vector<RoutineId>& list) {
  std::vector<RoutineId> due;
  // Emptying the list first sends a routine that waits the same way again to the next pass.
  due.swap(list);
  for (RoutineId id : due) resume(id);
}

void Scheduler::runTimers(std::priority_queue<Timer, std::vector<Timer>, std::greater<>>& heap, double now) {
  std::vector<RoutineId> due;
  // Due ids are collected before any routine runs, so a new wait of zero seconds is not picked up
  // by this loop.
  while (!heap.empty() && heap.top().at <= now) {
    due.push_back(heap.top().id);
    heap.pop();
  }
  for (RoutineId id : due) resume(id);
}

void Scheduler::resumeFrame() {
  runTimers(scaled_, Time::time());
  runTimers(real_, Time::unscaledTime());
  resumeList(nextFrame_);
}

void Scheduler::runInvokes() {
  constexpr int kMaxCatchUp = 200;
  size_t n = invokes_.size();  // calls added while running wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    int calls = 0;
    // Catches up one interval at a time: with next 1.0, interval 0.25 and now 1.6 it calls for
    // 1.0, 1.25 and 1.5, then stops with next at 1.75.
    while (!invokes_[i].dead) {
      double now = invokes_[i].real ? Time::unscaledTime() : Time::time();
      if (now + 1e-9 < invokes_[i].next) break;
      Component* c = invokes_[i].owner.get();
      if (!c || c->gameObject().isDestroying()) {
        invokes_[i].dead = true;
        break;
      }
      // next stays put while the object is inactive, so overdue calls are caught up after it is
      // activated.
      if (!c->gameObject().activeInHierarchy()) break;
      if (invokes_[i].interval <= 0) invokes_[i].dead = true;
      else invokes_[i].next += invokes_[i].interval;
      auto fn = invokes_[i].fn;  // the vector may grow inside the call
      fn();
      if (++calls >= kMaxCatchUp) {
        double t = invokes_[i].real ? Time::unscaledTime() : Time::time();
        // At the cap the rest of the backlog is dropped and the schedule restarts from now.
        if (!invokes_[i].dead && invokes_[i].next < t) invokes_[i].next = t + invokes_[i].interval;
        break;
      }
    }
  }
  std::erase_if(invokes_, [](const Invoke& v) { return v.dead; });
}

void Scheduler::resumePhysicsStep() { resumeList(physics_); }
void Scheduler::resumeEndOfFrame() { resumeList(endOfFrame_); }

void Scheduler::clear() {
  for (auto& [id, e] : routines_) e.handle.destroy();
  routines_.clear();
  scaled_ = {};
  real_ = {};
  nextFrame_.clear();
  endOfFrame_.clear();
  physics_.clear();
  invokes_.clear();
}

}  // namespace eng
