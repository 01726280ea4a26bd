#include "platform/core/Idle.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace eng {
namespace {

// Per object, by its identity slot: the generation tells a reused slot from the object itself.
struct State {
  uint32_t gen = 0;
  bool idle = false, parked = false, queued = false, watched = false;
};

struct WatchTest {
  const TypeInfo* type;
  Idle::Rests needs, still;
};

struct Watched {
  Ref<GameObject> obj;
  Ref<Component> comp;
  Idle::Rests still;
};

struct Registry {
  std::vector<std::pair<const TypeInfo*, Idle::Rests>> tests;
  std::vector<std::pair<float (*)(), float>> watches;
  std::vector<WatchTest> watchTests;
  std::vector<Watched> watched;
  std::vector<State> states;
  std::vector<Ref<GameObject>> queue, parkedList;
  size_t parkedCount = 0;
  int waking = 0;
};

Registry& R() {
  static Registry r;
  return r;
}

State* stateOf(const GameObject& o, bool make) {
  Registry& r = R();
  uint32_t slot = o.slot();
  if (slot >= r.states.size()) {
    if (!make) return nullptr;
    r.states.resize(slot + 1 + slot / 2);
  }
  State& s = r.states[slot];
  if (s.gen != o.generation()) {
    if (!make) return nullptr;
    s = State{};
    s.gen = o.generation();
  }
  return &s;
}

bool listed(const Component& c) {
  const auto& h = c.engineState.hookIndex;
  return h[0] >= 0 || h[1] >= 0 || h[2] >= 0;
}

bool steps(const TypeInfo& t) { return t.onStep || t.onFrame || t.onLateFrame; }

Idle::Rests testOf(const TypeInfo& t) {
  for (auto& [type, test] : R().tests)
    if (type == &t) return test;
  return nullptr;
}

void queue(GameObject& o, State& s) {
  if (s.queued || s.parked) return;
  s.queued = true;
  R().queue.emplace_back(&o);
}

void unpark(GameObject& o, State& s) {
  Registry& r = R();
  s.parked = false;
  if (r.parkedCount > 0) --r.parkedCount;
  ++r.waking;
  // Indexed: a component's hooks may not run here, but the list is read afresh each time.
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (c->engineState.enabledHooks && c->isActiveAndEnabled() && !listed(*c) && steps(c->type()))
      o.scene().registerHooks(*c);
  }
  --r.waking;
}

enum class Verdict { Rests, Busy, Never };

Verdict verdict(const GameObject& o) {
  // Children and parents may act on an object in ways no report shows: only lone roots park.
  if (o.parent() || !o.children().empty() || o.isDestroying() || !o.activeInHierarchy()) return Verdict::Busy;
  bool any = false;
  for (auto& cp : o.components()) {
    const Component& c = *cp;
    if (!listed(c)) continue;
    if (!c.engineState.started) return Verdict::Busy;
    Idle::Rests test = testOf(c.type());
    if (!test) return Verdict::Never;
    if (!test(c)) return Verdict::Busy;
    any = true;
  }
  return any ? Verdict::Rests : Verdict::Never;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void Idle::rests(const TypeInfo& type, Rests test) { R().tests.emplace_back(&type, test); }

void Idle::watch(float (*value)()) { R().watches.emplace_back(value, value()); }

void Idle::watchParked(const TypeInfo& type, Rests needs, Rests still) {
  R().watchTests.push_back({&type, needs, still});
}

void Idle::recheck() {
  Registry& r = R();
  if (r.watched.empty()) return;
  std::vector<GameObject*> wake;
  std::erase_if(r.watched, [&](const Watched& w) {
    GameObject* o = w.obj.get();
    State* s = o ? stateOf(*o, false) : nullptr;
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
  State* s = stateOf(o, idle);
  if (!s || s->idle == idle) return;
  s->idle = idle;
  if (idle) queue(o, *s);
  else if (s->parked) unpark(o, *s);
}

void Idle::wake(GameObject& o) {
  State* s = stateOf(o, false);
  if (!s) return;
  if (s->parked) unpark(o, *s);
  if (s->idle) queue(o, *s);
}

bool Idle::parked(const GameObject& o) {
  if (R().parkedCount == 0) return false;
  State* s = stateOf(o, false);
  return s && s->parked;
}

size_t Idle::parkedCount() { return R().parkedCount; }

void Idle::forget(const GameObject& o) {
  State* s = stateOf(o, false);
  if (!s) return;
  if (s->parked && R().parkedCount > 0) --R().parkedCount;
  s->idle = s->parked = s->queued = s->watched = false;
}

bool Idle::waking() { return R().waking > 0; }

void Idle::wakeAll() {
  Registry& r = R();
  auto list = std::move(r.parkedList);
  r.parkedList.clear();
  for (auto& ref : list)
    if (GameObject* o = ref.get())
      if (State* s = stateOf(*o, false); s && s->parked) {
        unpark(*o, *s);
        if (s->idle) queue(*o, *s);
      }
  r.parkedCount = 0;
}

void Idle::settle(Scene& scene) {
  Registry& r = R();
  parkQueued(scene);
  // After the parking, so that what a changed value wakes runs a frame before it is tested again.
  bool changed = false;
  for (auto& [value, seen] : r.watches) {
    float now = value();
    if (!sameBits(now, seen)) {
      seen = now;
      changed = true;
    }
  }
  if (changed) wakeAll();
}

void Idle::parkQueued(Scene& scene) {
  Registry& r = R();
  if (r.queue.empty()) return;
  auto list = std::move(r.queue);
  r.queue.clear();
  std::vector<GameObject*> park;
  for (auto& ref : list) {
    GameObject* o = ref.get();
    if (!o) continue;
    State* s = stateOf(*o, false);
    if (!s || !s->queued) continue;
    if (&o->scene() != &scene) {
      r.queue.push_back(ref);
      continue;
    }
    s->queued = false;
    if (!s->idle || s->parked) continue;
    switch (verdict(*o)) {
      case Verdict::Rests: park.push_back(o); break;
      case Verdict::Busy: queue(*o, *s); break;
      case Verdict::Never: break;  // a component that never rests: tested again after a change
    }
  }
  // Latest first: those sit nearest the ends of the lists, so taking them off moves the least.
  for (size_t i = park.size(); i-- > 0;) {
    GameObject& o = *park[i];
    for (auto& cp : o.components())
      if (listed(*cp)) scene.unregisterHooks(*cp);
    State& s = *stateOf(o, false);
    s.parked = true;
    if (!r.watchTests.empty() && !s.watched)
      for (auto& cp : o.components())
        for (const WatchTest& t : r.watchTests)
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
      State* s = o ? stateOf(*o, false) : nullptr;
      return !s || !s->parked;
    });
  }
}

}  // namespace eng
