#pragma once
/// Runs routines and delayed or repeated calls for the components of the running game.
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "platform/core/Identity.h"
#include "platform/time/Routine.h"

namespace eng {

class Component;

class Scheduler {
 public:
  static Scheduler& instance();

  /// Starts a routine for owner and runs it up to its first wait.
  RoutineId start(Component& owner, Routine r);
  void stop(RoutineId id);
  /// Stops every routine and call of owner (its destruction).
  void stopAll(Component& owner);
  void cancelInvokes(Component& owner);
  void addInvoke(Component& owner, std::function<void()> fn, float first, float interval, bool real);

  /// Called by awaiters.
  void suspend(RoutineId id, WaitKind kind, float seconds);

  /// Frame phase: timed waits that are due (each resumes at most once per frame), then next-frame waits.
  void resumeFrame();
  /// Delayed and repeated calls that are due; missed calls are caught up (capped).
  void runInvokes();
  void resumePhysicsStep();
  void resumeEndOfFrame();
  /// Drops everything (a fresh engine).
  void clear();
  size_t routineCount() const { return routines_.size(); }
  /// The routine currently running (used by awaiters).
  RoutineId current() const { return current_; }

 private:
  struct Entry {
    Routine::Handle handle;
    Ref<Component> owner;
    uint32_t epoch = 0;
  };
  struct Timer {
    double at;
    uint64_t seq;
    RoutineId id;
    bool operator>(const Timer& o) const { return at != o.at ? at > o.at : seq > o.seq; }
  };
  struct Invoke {
    Ref<Component> owner;
    std::function<void()> fn;
    double next;
    float interval;
    bool real;
    bool dead = false;
  };
  void resume(RoutineId id);
  bool ownerOk(const Entry& e) const;
  void resumeList(std::vector<RoutineId>& list);
  void runTimers(std::priority_queue<Timer, std::vector<Timer>, std::greater<>>& heap, double now);

  std::unordered_map<RoutineId, Entry> routines_;
  std::priority_queue<Timer, std::vector<Timer>, std::greater<>> scaled_, real_;
  std::vector<RoutineId> nextFrame_, endOfFrame_, physics_;
  std::vector<Invoke> invokes_;
  RoutineId nextId_ = 1, current_ = 0;
  uint64_t seq_ = 0;
};

}  // namespace eng
