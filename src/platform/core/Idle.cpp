/*
 * Takes the components of resting objects off the scene's hook lists and puts them back when
 * something acts on the object. One registry, shared by all scenes, holds the tests, the watched
 * values and a state per identity slot. setIdle() puts an object into a queue; settle() works
 * through that queue, asks idleVerdict() about each object and parks those that rest. wake(),
 * recheck() and wakeAll() undo this through idleUnpark(), then queue a still idle object so that a
 * later settle() can park it again. A listed component whose type has no registered test keeps its
 * object from parking.
 */
#include "platform/core/Idle.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace eng {
namespace {

// Per object, by its identity slot: the generation tells a reused slot from the object itself.
struct IdleState {
  // Generations are handed out from 1, so a fresh entry with 0 matches no object yet.
  uint32_t gen = 0;
  bool idle = false, parked = false, queued = false, watched = false;
};

struct IdleWatchTest {
  const TypeInfo* type;
  Idle::Rests needs, still;
};

struct IdleWatched {
  Ref<GameObject> obj;
  Ref<Component> comp;
  Idle::Rests still;
};

struct IdleRegistry {
  std::vector<std::pair<const TypeInfo*, Idle::Rests>> tests;
  std::vector<std::pair<float (*)(), float>> watches;
  std::vector<IdleWatchTest> watchTests;
  std::vector<IdleWatched> watched;
  std::vector<IdleState> states;
  std::vector<Ref<GameObject>> queue, parkedList;
  size_t parkedCount = 0;
  int waking = 0;
};

IdleRegistry& idleRegistry() {
  static IdleRegistry r;
  return r;
}

IdleState* idleStateOf(const GameObject& o, bool make) {
  IdleRegistry& r = idleRegistry();
  uint32_t slot = o.slot();
  if (slot >= r.states.size()) {
    if (!make) return nullptr;
    // Grows with room to spare: slot 100 gives 151 entries. Growing may move the states, so
    // pointers returned earlier must not be kept across a call with make set.
    r.states.resize(slot + 1 + slot / 2);
  }
  IdleState& s = r.states[slot];
  if (s.gen != o.generation()) {
    if (!make) return nullptr;
    s = IdleState{};
    s.gen = o.generation();
  }
  return &s;
}

bool idleListed(const Component& c) {
  const auto& h = c.engineState.hookIndex;
  return h[0] >= 0 || h[1] >= 0 || h[2] >= 0;
}

bool idleSteps(const TypeInfo& t) { return t.onStep || t.onFrame || t.onLateFrame; }

Idle::Rests idleTestOf(const TypeInfo& t) {
  for (auto& [type, test] : idleRegistry().tests)
    if (type == &t) return test;
  return nullptr;
}

// The flag keeps an object from being queued twice. Parked objects are refused, so a caller that
// wakes one must unpark it first.
void idleQueue(GameObject& o, IdleState& s) {
  if (s.queued || s.parked) return;
  s.queued = true;
  idleRegistry().queue.emplace_back(&o);
}

void idleUnpark(GameObject& o, IdleState& s) {
  IdleRegistry& r = idleRegistry();
  s.parked = false;
  if (r.parkedCount > 0) --r.parkedCount;
  // A counter rather than a flag, so waking() stays true through nested calls while
  // registerHooks() runs.
  ++r.waking;
  // Indexed: a component's hooks may not run here, but the list is read afresh each time.
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (c->engineState.enabledHooks && c->isActiveAndEnabled() && !idleListed(*c) && idleSteps(c->type()))
      o.scene().registerHooks(*c);
  }
  --r.waking;
}

enum class IdleVerdict { Rests, Busy, Never };

// Busy means ask again next time, and the object goes back into the queue. Never drops it from the
// queue until a wake or a new setIdle(true); an object with no listed component also gets this, as
// there is nothing to take off.
IdleVerdict idleVerdict(const GameObject& o) {
  // Children and parents may act on an object in ways no report shows: only lone roots park.
  if (o.parent() || !o.children().empty() || o.isDestroying() || !o.activeInHierarchy()) return IdleVerdict::Busy;
  bool any = false;
  for (auto& cp : o.components()) {
    const Component& c = *cp;
    if (!idleListed(c)) continue;
    if (!c.engineState.started) return IdleVerdict::Busy;
    Idle::Rests test = idleTestOf(c.type());
    if (!test) return IdleVerdict::Never;
    if (!test(c)) return IdleVerdict::Busy;
    any = true;
  }
  return any ? IdleVerdict::Rests : IdleVerdict::Never;
}

// Compares bits, not values: a NaN that stays the same counts as unchanged, where == would report
// a change every frame.
bool idleSameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void Idle::rests(const TypeInfo& type, Rests test) { idleRegistry().tests.emplace_back(&type, test); }

void Idle::watch(float (*value)()) { idleRegistry().watches.emplace_back(value, value()); }

void Idle::watchParked(const TypeInfo& type, Rests needs, Rests still) {
  idleRegistry().watchTests.push_back({&type, needs, still});
}

void Idle::recheck() {
  IdleRegistry& r = idleRegistry();
  if (r.watched.empty()) return;
  // Waking waits until erase_if is done, so that nothing it calls can touch the list during the
  // pass.
  std::vector<GameObject*> wake;
  std::erase_if(r.watched, [&](const IdleWatched& w) {
    GameObject* o = w.obj.get();
    IdleState* s = o ? idleStateOf(*o, false) : nullptr;
    if (!s || !s->parked) {
      if (s) s->watched = false;
      return true;
    }
    const Component* c = w.comp.get();
    if (c && w.still(*c)) return false;
    s->watched = false;
    wake.push_back(o);  // changed, or its component went: it is tested afresh
    return true;
  });
  for (GameObject* o : wake) Idle::wake(*o);
}

void Idle::setIdle(GameObject& o, bool idle) {
  IdleState* s = idleStateOf(o, idle);
  if (!s || s->idle == idle) return;
  s->idle = idle;
  // An object that turns busy while queued stays in the queue; parkQueued() drops it on seeing
  // idle unset.
  if (idle) idleQueue(o, *s);
  else if (s->parked) idleUnpark(o, *s);
}

void Idle::wake(GameObject& o) {
  IdleState* s = idleStateOf(o, false);
  if (!s) return;
  if (s->parked) idleUnpark(o, *s);
  if (s->idle) idleQueue(o, *s);
}

bool Idle::parked(const GameObject& o) {
  if (idleRegistry().parkedCount == 0) return false;
  IdleState* s = idleStateOf(o, false);
  return s && s->parked;
}

size_t Idle::parkedCount() { return idleRegistry().parkedCount; }

void Idle::forget(const GameObject& o) {
  IdleState* s = idleStateOf(o, false);
  if (!s) return;
  if (s->parked && idleRegistry().parkedCount > 0) --idleRegistry().parkedCount;
  // Entries left in the queue and lists do no harm, since their readers check these flags first.
  s->idle = s->parked = s->queued = s->watched = false;
}

bool Idle::waking() { return idleRegistry().waking > 0; }

void Idle::wakeAll() {
  IdleRegistry& r = idleRegistry();
  auto list = std::move(r.parkedList);
  r.parkedList.clear();
  for (auto& ref : list)
    if (GameObject* o = ref.get())
      if (IdleState* s = idleStateOf(*o, false); s && s->parked) {
        idleUnpark(*o, *s);
        if (s->idle) idleQueue(*o, *s);
      }
  r.parkedCount = 0;
}

void Idle::settle(Scene& scene) {
  IdleRegistry& r = idleRegistry();
  parkQueued(scene);
  // After the parking, so that what a changed value wakes runs a frame before it is tested again.
  bool changed = false;
  // Goes through every value without stopping at the first change, so two values changing together
  // cause one wake, not another a frame later.
  for (auto& [value, seen] : r.watches) {
    float now = value();
    if (!idleSameBits(now, seen)) {
      seen = now;
      changed = true;
    }
  }
  if (changed) wakeAll();
}

void Idle::parkQueued(Scene& scene) {
  IdleRegistry& r = idleRegistry();
  if (r.queue.empty()) return;
  // The queue is taken out whole, so busy objects queued again below wait for the next call
  // instead of being tested again in this loop.
  auto list = std::move(r.queue);
  r.queue.clear();
  std::vector<GameObject*> park;
  for (auto& ref : list) {
    GameObject* o = ref.get();
    if (!o) continue;
    IdleState* s = idleStateOf(*o, false);
    if (!s || !s->queued) continue;
    if (&o->scene() != &scene) {
      // The queued flag stays set, so the object keeps its single entry until its own scene
      // settles.
      r.queue.push_back(ref);
      continue;
    }
    s->queued = false;
    if (!s->idle || s->parked) continue;
    switch (idleVerdict(*o)) {
      case IdleVerdict::Rests: park.push_back(o); break;
      case IdleVerdict::Busy: idleQueue(*o, *s); break;
      case IdleVerdict::Never: break;  // a component that never rests: tested again after a change
    }
  }
  // Latest first: those sit nearest the ends of the lists, so taking them off moves the least.
  for (size_t i = park.size(); i-- > 0;) {
    GameObject& o = *park[i];
    for (auto& cp : o.components())
      if (idleListed(*cp)) scene.unregisterHooks(*cp);
    IdleState& s = *idleStateOf(o, false);
    s.parked = true;
    // An object woken and parked again before recheck() ran still has its entries, and the flag
    // prevents adding them twice.
    if (!r.watchTests.empty() && !s.watched)
      for (auto& cp : o.components())
        for (const IdleWatchTest& t : r.watchTests)
          if (&cp->type() == t.type && t.needs(*cp)) {
            r.watched.push_back({Ref<GameObject>(&o), Ref<Component>(cp.get()), t.still});
            s.watched = true;
          }
    ++r.parkedCount;
    r.parkedList.emplace_back(&o);
  }
  // Objects gone since they parked leave the list now and then.
  if (r.parkedList.size() > 64 && r.parkedList.size() > 2 * r.parkedCount) {
    std::erase_if(r.parkedList, [](const Ref<GameObject>& ref) {
      GameObject* o = ref.get();
      IdleState* s = o ? idleStateOf(*o, false) : nullptr;
      return !s || !s->parked;
    });
  }
}

}  // namespace eng
