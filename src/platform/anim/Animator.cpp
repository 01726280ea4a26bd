/*
 * Plays an AnimatorController on a tree of objects: layers of states, transitions between them,
 * and curves that drive transforms and component fields. Enabled animators sign up with
 * AnimatorService, whose afterFrame calls update on each one. An update takes transitions,
 * advances time, gathers due events, blends clips layer by layer, writes the results and sends the
 * events last. Playback state lives in run_, which ensureStarted builds on first use and again
 * when the controller changes, so methods that read it call ensureStarted first or rely on a
 * caller that did.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/time/Time.h"

namespace eng {

REGISTER_COMPONENT(Animator)

void Animator::visit(FieldVisitor& v) {
  Super::visit(v);
  v("controller", controller);
  v("updateMode", updateMode);
  v("speed", speed);
}

void Animator::onEnable() {
  // The flag stays set while the service holds an entry, and afterFrame clears it when it drops a
  // disabled animator. Switching off and on between two frames therefore keeps the one entry.
  if (run_.registered) return;
  run_.registered = true;
  scene().service<AnimatorService>().add(*this);
}

// ---- set-up ----

void Animator::ensureStarted() const {
  // Does nothing while the controller is the same. A new one resets parameters to their defaults
  // and layers to their default states; with none, bound is null and the lists stay empty.
  if (run_.bound == controller.get()) return;
  const AnimatorController* c = controller.get();
  run_.bound = c;
  run_.params.clear();
  run_.layers.clear();
  run_.targets.clear();
  if (!c) return;
  for (auto& p : c->parameters) run_.params.push_back(p.defaultValue);
  for (auto& l : c->layers) {
    LayerRun lr;
    lr.state = l.defaultState;
    run_.layers.push_back(lr);
  }
  run_.targets.resize(c->bindings.size());
  run_.values.assign(c->bindings.size(), 0.f);
  run_.weights.assign(c->bindings.size(), 0.f);
}

// Forgets the cached objects and fields, so the next write looks each one up again, including
// those found missing before. States, times and parameters are kept.
void Animator::rebind() {
  ensureStarted();
  for (auto& t : run_.targets) t = Target{};
}

// ---- parameters ----

int Animator::param(const std::string& name) const {
  // Gives the parameter's index, or -1 after one warning per name. Setters then do nothing and
  // getters return false or 0.
  ensureStarted();
  int i = run_.bound ? run_.bound->findParameter(name) : -1;
  if (i < 0 && run_.warned.insert(name).second)
    Log::warn("Animator on " + gameObject().name + ": no parameter " + name);
  return i;
}

// Parameters of every type share one list of floats and the accessors do not check the type: after
// setFloat of 0.5, getBool gives true.
void Animator::setBool(const std::string& name, bool v) {
  if (int i = param(name); i >= 0) run_.params[size_t(i)] = v ? 1.f : 0.f;
}
bool Animator::getBool(const std::string& name) const {
  int i = param(name);
  return i >= 0 && run_.params[size_t(i)] != 0;
}
void Animator::setFloat(const std::string& name, float v) {
  // Infinite and NaN values are dropped and the old value stays.
  if (int i = param(name); i >= 0 && std::isfinite(v)) run_.params[size_t(i)] = v;
}
float Animator::getFloat(const std::string& name) const {
  int i = param(name);
  return i >= 0 ? run_.params[size_t(i)] : 0.f;
}
void Animator::setInteger(const std::string& name, int v) {
  if (int i = param(name); i >= 0) run_.params[size_t(i)] = float(v);
}
int Animator::getInteger(const std::string& name) const {
  int i = param(name);
  return i >= 0 ? int(std::lround(run_.params[size_t(i)])) : 0;
}
// A trigger is a bool that stays set until a transition that tests it is taken, or until it is
// reset.
void Animator::setTrigger(const std::string& name) { setBool(name, true); }
void Animator::resetTrigger(const std::string& name) { setBool(name, false); }
bool Animator::hasParameter(const std::string& name) const {
  // Asks the controller directly, so a missing name gives no warning, unlike param.
  ensureStarted();
  return run_.bound && run_.bound->findParameter(name) >= 0;
}

// ---- state queries ----

int Animator::layerCount() const {
  ensureStarted();
  return int(run_.layers.size());
}

std::string Animator::currentClipName(int layer) const {
  ensureStarted();
  if (layer < 0 || layer >= int(run_.layers.size())) return "";
  // During a fade this is already the state being entered; a clip index below 0 means the state
  // has no clip.
  int clip = run_.bound->layers[size_t(layer)].states[size_t(run_.layers[size_t(layer)].state)].clip;
  return clip < 0 ? "" : run_.bound->clips[size_t(clip)].name;
}

std::string Animator::currentStateName(int layer) const {
  ensureStarted();
  if (layer < 0 || layer >= int(run_.layers.size())) return "";
  return run_.bound->layers[size_t(layer)].states[size_t(run_.layers[size_t(layer)].state)].name;
}

float Animator::normalizedTime(int layer) const {
  ensureStarted();
  if (layer < 0 || layer >= int(run_.layers.size())) return 0;
  const LayerRun& r = run_.layers[size_t(layer)];
  int clip = run_.bound->layers[size_t(layer)].states[size_t(r.state)].clip;
  float len = clip < 0 ? 1.f : run_.bound->clips[size_t(clip)].length;
  // Not wrapped for loops: 3 seconds into a 2-second clip gives 1.5, which lets exit times lie
  // beyond the first pass. A state without a clip counts as 1 second long.
  return len > 0 ? r.time / len : (r.time > 0 ? 1.f : 0.f);
}

bool Animator::isInTransition(int layer) const {
  ensureStarted();
  return layer >= 0 && layer < int(run_.layers.size()) && run_.layers[size_t(layer)].prevState >= 0;
}

bool Animator::play(const std::string& state, int layer, float normalized) {
  ensureStarted();
  if (layer < 0 || layer >= int(run_.layers.size())) return false;
  const AnimLayer& l = run_.bound->layers[size_t(layer)];
  for (size_t i = 0; i < l.states.size(); ++i)
    if (l.states[i].name == state) {
      int clip = l.states[i].clip;
      float len = clip < 0 ? 1.f : run_.bound->clips[size_t(clip)].length;
      // Switches without a fade, and restarts the state if it is already current. A normalized
      // value of 0.5 in a 4-second clip starts at 2 seconds; negative values start at 0.
      enter(run_.layers[size_t(layer)], int(i), 0, std::max(normalized, 0.f) * len);
      return true;
    }
  return false;
}

// ---- the machine ----

void Animator::enter(LayerRun& r, int state, float duration, float startTime) {
  // The layer's index is worked out from r's address, so r must be an element of run_.layers and
  // not a copy.
  const AnimLayer& layer = run_.bound->layers[size_t(&r - run_.layers.data())];
  // The state being left needs a clip to fade from; without one the new state has full weight at
  // once. This and the two saves below must come before r.state and r.time are overwritten.
  bool fade = duration > 0 && layer.states[size_t(r.state)].clip >= 0;
  r.prevState = fade ? r.state : -1;
  r.prevTime = r.time;
  r.fade = 0;
  r.fadeDuration = duration;
  r.state = state;
  r.time = startTime;
  // Events from the start of the clip are due, those before a jump point are not.
  r.eventCursor = startTime > 0 ? startTime : -1;
}

bool Animator::holds(const AnimCondition& c) const {
  float v = run_.params[size_t(c.param)];
  switch (c.mode) {
    case CondMode::If: return v != 0;
    case CondMode::IfNot: return v == 0;
    case CondMode::Greater: return v > c.threshold;
    case CondMode::Less: return v < c.threshold;
    // Compared as whole numbers: 2.4 equals 2.
    case CondMode::Equals: return std::lround(v) == std::lround(c.threshold);
    case CondMode::NotEqual: return std::lround(v) != std::lround(c.threshold);
  }
  return false;
}

// Takes at most one transition. Those with from below 0 apply in any state and go first, then
// those of the current state; within each group the first ready one in list order wins. An
// any-state transition into the current state is passed over, as it would otherwise restart that
// state while its conditions hold.
void Animator::checkTransitions(const AnimLayer& layer, LayerRun& r) {
  int idx = int(&r - run_.layers.data());
  auto ready = [&](const AnimTransition& t) {
    if (t.hasExitTime && normalizedTime(idx) < t.exitTime) return false;
    for (auto& c : t.conditions)
      if (!holds(c)) return false;
    return true;
  };
  const AnimTransition* chosen = nullptr;
  for (auto& t : layer.transitions)
    if (t.from < 0 && t.to != r.state && ready(t)) {
      chosen = &t;
      break;
    }
  if (!chosen)
    for (auto& t : layer.transitions)
      if (t.from == r.state && ready(t)) {
        chosen = &t;
        break;
      }
  if (!chosen) return;
  // Only the triggers named by the chosen transition are used up. Layers share the parameters and
  // run in order, so a later layer no longer sees such a trigger in the same update.
  for (auto& c : chosen->conditions)
    if (run_.bound->parameters[size_t(c.param)].type == AnimParamType::Trigger) run_.params[size_t(c.param)] = 0;
  enter(r, chosen->to, chosen->duration, 0);
}

// Picks events with from < time <= to. Since update passes the old cursor and the new time, an
// event on the border between two frames fires once.
void Animator::collectEvents(const AnimClip& clip, float from, float to, std::vector<const AnimEvent*>& out) const {
  if (to <= from || clip.events.empty()) return;
  if (!clip.loop || clip.length <= 0) {
    for (auto& e : clip.events)
      if (e.time > from && e.time <= to) out.push_back(&e);
    return;
  }
  // A looping clip passes its events once per pass; a long frame may cover several passes.
  float len = clip.length;
  // With a length of 2 and an event at 1, moving from 3.5 to 6.5 tries passes 1 to 3, giving times
  // 3, 5 and 7; only 5 lies in the range.
  long first = long(std::floor(std::max(from, 0.f) / len)), last = long(std::floor(to / len));
  // Bounds the work when a very short clip meets a long frame; events of passes beyond the cap are
  // not sent.
  last = std::min(last, first + 64);
  for (long k = first; k <= last; ++k)
    for (auto& e : clip.events) {
      float at = float(k) * len + e.time;
      if (at > from && at <= to) out.push_back(&e);
    }
}

// Adds weighted samples and their weights per binding; update divides one by the other afterwards.
void Animator::sampleClip(int clip, float t, float weight) {
  if (clip < 0 || weight <= 0) return;
  const AnimClip& c = run_.bound->clips[size_t(clip)];
  float lt = c.localTime(t);
  for (auto& cv : c.curves) {
    run_.values[size_t(cv.binding)] += cv.sample(lt) * weight;
    run_.weights[size_t(cv.binding)] += weight;
  }
}

namespace {
// Finds a component's field by name through its visit and records its address and kind: 1 float, 2
// int, 3 bool. The type is told by the address of its FieldOps; a field of another type is passed
// over and ptr stays null.
struct FieldFinder : FieldVisitor {
  const std::string& name;
  void* ptr = nullptr;
  int kind = 0;
  explicit FieldFinder(const std::string& n) : name(n) {}
  void field(const char* n, void* p, const FieldOps& ops) override {
    if (ptr || name != n) return;
    if (&ops == &fieldOps<float>()) kind = 1;
    else if (&ops == &fieldOps<int>()) kind = 2;
    else if (&ops == &fieldOps<bool>()) kind = 3;
    else return;
    ptr = p;
  }
};
}  // namespace

Animator::Target& Animator::target(int b) {
  Target& t = run_.targets[size_t(b)];
  // A found target is looked up again once its object or component is gone. A missing one is not
  // retried until rebind or a new controller, which spares a search each frame.
  if (t.tried && !t.missing && (!t.object || (t.field && !t.component))) t = Target{};  // target destroyed
  if (t.tried) return t;
  t.tried = true;
  t.missing = true;
  const AnimBinding& bind = run_.bound->bindings[size_t(b)];
  // An empty path means the animator's own object.
  Transform* tr = bind.path.empty() ? &transform() : transform().find(bind.path);
  if (tr) {
    t.object = &tr->gameObject();
    if (bind.property != AnimProperty::Field) {
      t.missing = false;
    } else if (const TypeInfo* ti = TypeRegistry::find(bind.component)) {
      if (Component* c = tr->gameObject().getComponent(*ti)) {
        FieldFinder f(bind.field);
        c->visit(f);
        if (f.ptr) {
          t.component = c;
          t.field = f.ptr;
          t.fieldKind = f.kind;
          t.mirrored = c->type().mirrorsFields;
          t.missing = false;
        }
      }
    }
  }
  if (t.missing && run_.warned.insert("binding " + bind.describe()).second)
    Log::warn("Animator on " + gameObject().name + ": nothing to drive at " + bind.describe());
  return t;
}

void Animator::write(int b, float v) {
  Target& t = target(b);
  if (t.missing) return;
  if (t.field) {
    // The value goes in through a raw pointer, so for a type that mirrors its fields the write has
    // to be announced.
    if (t.mirrored) FieldVisitor::noteWrite();
    switch (t.fieldKind) {
      case 1: *static_cast<float*>(t.field) = v; break;
      case 2: *static_cast<int*>(t.field) = int(std::lround(v)); break;
      default: *static_cast<bool*>(t.field) = v > 0.5f; break;
    }
    return;
  }
  // Unchanged values are not written, so a held pose does not count as moving the object.
  Transform& tr = t.object->transform();
  // Changes one axis of a copy and hands the whole vector to apply, keeping the other two as they
  // are.
  auto setAxis = [](Vec3 cur, int axis, float val, auto&& apply) {
    float* c = axis == 0 ? &cur.x : axis == 1 ? &cur.y : &cur.z;
    if (*c == val) return;
    *c = val;
    apply(cur);
  };
  switch (run_.bound->bindings[size_t(b)].property) {
    case AnimProperty::PositionX:
    case AnimProperty::PositionY:
    case AnimProperty::PositionZ:
      // The axis is the distance from PositionX, so the X, Y and Z members must stay consecutive
      // in AnimProperty; the scale case below relies on the same.
      setAxis(tr.localPosition(), int(run_.bound->bindings[size_t(b)].property) - int(AnimProperty::PositionX), v,
              [&](Vec3 p) { tr.setLocalPosition(p); });
      break;
    case AnimProperty::Rotation:
      if (mathf::normalizeAngle(v) != tr.localRotation()) tr.setLocalRotation(v);
      break;
    case AnimProperty::ScaleX:
    case AnimProperty::ScaleY:
    case AnimProperty::ScaleZ:
      setAxis(tr.localScale(), int(run_.bound->bindings[size_t(b)].property) - int(AnimProperty::ScaleX), v,
              [&](Vec3 s) { tr.setLocalScale(s); });
      break;
    case AnimProperty::Field: break;
  }
}

void Animator::update(float dt) {
  ensureStarted();
  const AnimatorController* c = run_.bound;
  if (!c) return;
  // A negative speed holds the pose; nothing plays backwards.
  dt = std::max(dt * speed, 0.f);
  std::vector<float>& out = run_.out;
  std::vector<char>& driven = run_.driven;
  out.assign(c->bindings.size(), 0.f);
  driven.assign(c->bindings.size(), 0);
  std::vector<const AnimEvent*> events;
  for (size_t li = 0; li < c->layers.size(); ++li) {
    const AnimLayer& layer = c->layers[li];
    LayerRun& r = run_.layers[li];
    // A running fade blocks further transitions on its layer. Exit times are tested against the
    // time before this update's step.
    if (r.prevState < 0) checkTransitions(layer, r);
    const AnimState& st = layer.states[size_t(r.state)];
    r.time += dt * std::max(st.speed, 0.f);
    if (st.clip >= 0) {
      const AnimClip& clip = c->clips[size_t(st.clip)];
      collectEvents(clip, r.eventCursor, r.time, events);
      r.eventCursor = r.time;
      // Keep long-running loops precise: drop whole passes once they pile up.
      if (clip.loop && clip.length > 0 && r.time > 4096 * clip.length) {
        float passes = std::floor(r.time / clip.length) * clip.length;
        // Time and cursor drop by the same amount, so no event repeats or is skipped;
        // normalizedTime falls back with them.
        r.time -= passes;
        r.eventCursor -= passes;
      }
    }
    float w = 1;
    if (r.prevState >= 0) {
      r.prevTime += dt * std::max(layer.states[size_t(r.prevState)].speed, 0.f);
      r.fade += dt;
      // With a fade of 0.25 seconds, 0.1 seconds in gives a weight of 0.4 to the new state and 0.6
      // to the old.
      w = r.fadeDuration > 0 ? std::clamp(r.fade / r.fadeDuration, 0.f, 1.f) : 1.f;
    }
    std::fill(run_.values.begin(), run_.values.end(), 0.f);
    std::fill(run_.weights.begin(), run_.weights.end(), 0.f);
    if (r.prevState >= 0 && w < 1) sampleClip(layer.states[size_t(r.prevState)].clip, r.prevTime, 1 - w);
    sampleClip(st.clip, r.time, w);
    // Cleared only after sampling; transitions are checked again from the next update.
    if (r.prevState >= 0 && w >= 1) r.prevState = -1;
    // A later layer overrides what earlier ones drive.
    for (size_t b = 0; b < out.size(); ++b)
      if (run_.weights[b] > 0) {
        // Old 10 and new 20 at w = 0.25 give 12.5. If only the new clip drives the binding, 20 *
        // 0.25 / 0.25 gives the full 20.
        out[b] = run_.values[b] / run_.weights[b];
        driven[b] = 1;
      }
  }
  for (size_t b = 0; b < out.size(); ++b)
    if (driven[b]) write(int(b), out[b]);
  // Sent last: an operation may change parameters or the tree, which the next update sees.
  std::vector<std::pair<std::string, MsgArg>> calls;
  // Name and argument are copied out first, so the sending loop holds no pointers into the clips
  // while operations run.
  for (auto* e : events) calls.emplace_back(e->function, e->arg);
  for (auto& [fn, arg] : calls) gameObject().sendMessage(fn, arg);
}

// ---- service ----

AnimatorService::AnimatorService(Scene&) : lastScaled_(Time::time()), lastReal_(Time::unscaledTime()) {}

void AnimatorService::add(Animator& a) {
  Ref<Animator> r(&a);
  if (std::find(animators_.begin(), animators_.end(), r) == animators_.end()) animators_.push_back(r);
}

size_t AnimatorService::animatorCount() const {
  // Entries of destroyed animators stay in the list until the next afterFrame, so they are left
  // out of the count.
  return size_t(std::count_if(animators_.begin(), animators_.end(), [](auto& r) { return r.get() != nullptr; }));
}

void AnimatorService::afterFrame() {
  double now = Time::time(), real = Time::unscaledTime();
  // Both clocks are tracked, since each animator picks scaled or real time; a clock that went back
  // counts as no time passed.
  float dt = float(std::max(now - lastScaled_, 0.0)), realDt = float(std::max(real - lastReal_, 0.0));
  lastScaled_ = now;
  lastReal_ = real;
  std::erase_if(animators_, [](const Ref<Animator>& r) {
    Animator* a = r.get();
    if (!a) return true;
    if (a->isActiveAndEnabled()) return false;
    // Lets onEnable add the animator again later.
    a->run_.registered = false;
    return true;
  });
  // Index loop: an event may create or enable animators, which then wait for the next frame.
  for (size_t i = 0, n = animators_.size(); i < n; ++i)
    if (Animator* a = animators_[i].get(); a && a->isActiveAndEnabled())
      a->update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? realDt : dt);
}

}  // namespace eng
