/*
 * Turns screen touches, mouse, wheel, keys and scripted gestures into one list of touches per
 * frame. The feed and script functions only queue changes; beginFrame applies them, so touches,
 * buttons and held keys stay put between two calls of it. Mouse buttons and modifiers are also
 * tracked as they arrive, because the fingers emulated from them must be queued in order with the
 * other events. Everything lives in one State without a lock, so feeding and reading belong on one
 * thread.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <bitset>
#include <set>
#include <utility>

#include "platform/time/Time.h"

namespace eng {
namespace {

enum class RawKind { Down, Move, Up, Cancel };

// A queued change to one finger. Source and raw number identify it only together: the mouse finger
// and scripted finger 0 both have raw number 0.
struct RawEvent {
  RawKind kind;
  TouchSource src;
  int64_t raw;  // identity within its source
  int wantId;   // finger id asked for, -1 for the lowest free one
  Vec2 pos;
  int delay;  // frames to wait before it applies
};

// A finger in the current frame. A lifted one stays listed until the next beginFrame, so that its
// last phase can be read for one frame.
struct Live {
  Touch t;
  int64_t raw = 0;
  bool began = false;  // came down this frame
  bool ended = false;  // lifted this frame
  Vec2 prev;           // position at the end of the previous frame
};

struct HoldScript {
  int64_t raw;
  float seconds;
  double start = -1;  // real time of the frame the finger came down
  bool released = false;
};

// Raw identities of the fingers made from the mouse and the keyboard.
constexpr int64_t kMouseRaw = 0, kSecondRaw = 1, kPinchA = 2, kPinchB = 3;
constexpr size_t kKeys = size_t(Key::Count);

// Fields ending in "In" follow events as they arrive; their counterparts without it change only in
// applyButtonsAndKeys.
struct State {
  Input::Config cfg;
  std::vector<Live> live;
  std::vector<Touch> frame;
  std::vector<RawEvent> queue;
  std::vector<HoldScript> holds;
  // mouse: as it arrives, and as the frame sees it
  Vec2 mouseIn, mouse;
  bool btnIn[3] = {}, btnHeld[3] = {}, btnDown[3] = {}, btnUp[3] = {};
  // Kept as a list, not only as a final state, so a press and release between two frames are both
  // noticed.
  std::vector<std::pair<int, bool>> btnEvents;
  Vec2 wheelIn, wheel;
  // keyboard
  std::vector<std::pair<Key, bool>> keyEvents;
  std::bitset<kKeys> keyIn, keyHeld, keyDown, keyUp;
  std::string textIn, text;
  // Owners holding the keyboard. Each text entry claims it on its own, so one that lets go (the
  // interface service has no focused field every frame) leaves another's claim standing.
  std::set<const void*> captors;
  // fingers made from the mouse and keyboard (state as events arrive)
  std::set<int64_t> screenRaw;
  // These tell what has been queued, which may be ahead of the fingers in live.
  bool primary = false, second = false, pinch = false;
  Vec2 primaryPos, secondPos, pinchCenter;
  float pinchDist = 0;
  double pinchLast = 0;
  // repeated taps
  double lastTapTime = -1e9;
  Vec2 lastTapPos;
  int lastTapCount = 0;
  float pinchDelta = 0;
  std::function<bool(Vec2)> hit;
  int hitToken = 0;
};

State& S() {
  static State s;
  return s;
}

const Touch& noTouch() {
  static const Touch t;
  return t;
}

void push(RawKind k, TouchSource src, int64_t raw, Vec2 pos, int delay = 0, int wantId = -1) {
  S().queue.push_back(RawEvent{k, src, raw, wantId, pos, delay});
}

bool keyInHeld(Key k) { return S().keyIn.test(size_t(k)); }

bool captured() { return !S().captors.empty(); }

// The owner behind the one-argument setKeyboardCaptured.
const char kDefaultCaptor = 0;

// Keeps the mouse fingers in step with the buttons and modifiers as events arrive, so their
// order against other events is kept.
void updateMouseFingers() {
  State& s = S();
  bool emu = s.cfg.emulateGestures;
  bool left = s.btnIn[0], right = s.btnIn[1] && emu;
  bool shift = keyInHeld(Key::LeftShift) || keyInHeld(Key::RightShift);
  bool ctrl = keyInHeld(Key::LeftCtrl) || keyInHeld(Key::RightCtrl);
  // A mouse finger that is already down goes on, but a new one does not start while a screen touch
  // is down, so a press that mirrors a touch adds no extra finger.
  bool wantPrimary = (left || right) && (s.primary || s.screenRaw.empty());
  bool wantSecond = emu && wantPrimary && (right || (left && (shift || ctrl)));
  // Lifts are queued before presses, and the second finger before the first. Since wantSecond
  // implies wantPrimary, letting go of the button ends both.
  if (!wantSecond && s.second) {
    push(RawKind::Up, TouchSource::Gesture, kSecondRaw, s.secondPos);
    s.second = false;
  }
  if (!wantPrimary && s.primary) {
    push(RawKind::Up, TouchSource::Mouse, kMouseRaw, s.primaryPos);
    s.primary = false;
  }
  if (wantPrimary && !s.primary) {
    // A running wheel or key pinch is ended first, so its two fingers do not mix with the mouse
    // finger.
    if (s.pinch) {
      push(RawKind::Up, TouchSource::Gesture, kPinchA, s.pinchCenter - Vec2{s.pinchDist / 2, 0});
      push(RawKind::Up, TouchSource::Gesture, kPinchB, s.pinchCenter + Vec2{s.pinchDist / 2, 0});
      s.pinch = false;
    }
    s.primary = true;
    s.primaryPos = s.mouseIn;
    // Asks for finger id 0; allocateId picks another when 0 is still in use.
    push(RawKind::Down, TouchSource::Mouse, kMouseRaw, s.primaryPos, 0, 0);
  }
  if (wantSecond && !s.second) {
    // The second finger comes a frame later so that finger 0 alone picks what is under it.
    s.second = true;
    // The right button, or left with Shift, uses turnOffset. Left with Ctrl uses spreadOffset,
    // also when Shift is held as well.
    s.secondPos = s.primaryPos + (right || !ctrl ? s.cfg.turnOffset : s.cfg.spreadOffset);
    push(RawKind::Down, TouchSource::Gesture, kSecondRaw, s.secondPos, 1);
  }
}

void pinchMove(int delay) {
  State& s = S();
  push(RawKind::Move, TouchSource::Gesture, kPinchA, s.pinchCenter - Vec2{s.pinchDist / 2, 0}, delay);
  push(RawKind::Move, TouchSource::Gesture, kPinchB, s.pinchCenter + Vec2{s.pinchDist / 2, 0}, delay);
}

// Plays a two-finger pinch from the wheel and the plus and minus keys. It reads the wheel and held
// keys of this frame, so it has to run after applyButtonsAndKeys and before processQueue, which
// applies what it queues.
void updatePinch(double now) {
  State& s = S();
  if (!s.cfg.emulateGestures) return;
  float change = 0;
  // Over the interface the wheel makes no pinch, so scrolling a list does not also zoom.
  if (s.wheel.y != 0 && !(s.hit && s.hit(s.mouse))) change += s.wheel.y * s.cfg.wheelPinchStep;
  int dir = 0;
  if (!captured()) {
    auto held = [&s](Key k) { return s.keyHeld.test(size_t(k)); };
    // Plus and minus held together cancel out to 0.
    dir = int(held(Key::Equals) || held(Key::KeypadPlus)) - int(held(Key::Minus) || held(Key::KeypadMinus));
  }
  change += float(dir) * s.cfg.keyPinchSpeed * Time::unscaledDeltaTime();
  // A held key keeps the pinch alive even when a zero frame time makes change 0.
  bool active = change != 0 || dir != 0;
  if (active) {
    bool startedNow = false;
    if (!s.pinch) {
      if (s.primary || !s.screenRaw.empty()) return;  // fingers are busy
      s.pinch = true;
      startedNow = true;
      s.pinchCenter = s.mouse;
      s.pinchDist = s.cfg.pinchStartDistance;
      push(RawKind::Down, TouchSource::Gesture, kPinchA, s.pinchCenter - Vec2{s.pinchDist / 2, 0});
      push(RawKind::Down, TouchSource::Gesture, kPinchB, s.pinchCenter + Vec2{s.pinchDist / 2, 0});
    }
    if (change != 0) {
      // The fingers sit on either side of the centre, so a change of 30 moves each by 15. The
      // minimum keeps them from meeting or crossing.
      s.pinchDist = std::max(s.cfg.pinchMinDistance, s.pinchDist + change);
      pinchMove(startedNow ? 1 : 0);  // the fingers show Began before they move
    }
    s.pinchLast = now;
  } else if (s.pinch && now - s.pinchLast >= double(s.cfg.pinchEndDelay) - 1e-6) {
    push(RawKind::Up, TouchSource::Gesture, kPinchA, s.pinchCenter - Vec2{s.pinchDist / 2, 0});
    push(RawKind::Up, TouchSource::Gesture, kPinchB, s.pinchCenter + Vec2{s.pinchDist / 2, 0});
    s.pinch = false;
  }
}

// Skips lifted fingers, so a late move or lift cannot change a touch that has already ended;
// endedThisFrame looks for exactly those.
Live* findLive(TouchSource src, int64_t raw) {
  for (auto& l : S().live)
    if (l.t.source == src && l.raw == raw && !l.ended) return &l;
  return nullptr;
}

bool endedThisFrame(TouchSource src, int64_t raw) {
  for (auto& l : S().live)
    if (l.t.source == src && l.raw == raw && l.ended) return true;
  return false;
}

// Ids of fingers lifted this frame still count as used, so one id never stands for two touches in
// the same frame. With 0 and 2 taken, the lowest free id is 1.
int allocateId(int want) {
  std::set<int> used;
  for (auto& l : S().live) used.insert(l.t.fingerId);
  if (want >= 0 && !used.count(want)) return want;
  int id = 0;
  while (used.count(id)) ++id;
  return id;
}

void beginTouch(const RawEvent& e, double now) {
  State& s = S();
  Live l;
  l.raw = e.raw;
  l.began = true;
  l.t.fingerId = allocateId(e.wantId);
  l.t.phase = TouchPhase::Began;
  l.t.position = l.t.startPosition = l.prev = e.pos;
  l.t.source = e.src;
  // The time runs from the last lift to this press. After a lift with tapCount 1, a press soon and
  // close enough gets 2; emulated gesture fingers take no part.
  if (e.src != TouchSource::Gesture && now - s.lastTapTime <= double(s.cfg.multiTapTime) &&
      Vec2::distance(e.pos, s.lastTapPos) <= s.cfg.multiTapDistance)
    l.t.tapCount = s.lastTapCount + 1;
  s.live.push_back(l);
}

void endTouch(Live& l, const RawEvent& e, double now) {
  State& s = S();
  l.t.position = e.pos;
  l.ended = true;
  l.t.phase = e.kind == RawKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
  // Only a real lift can start or continue a series of taps; a cancelled touch leaves the previous
  // record alone.
  if (e.kind == RawKind::Up && l.t.source != TouchSource::Gesture) {
    s.lastTapTime = now;
    s.lastTapPos = e.pos;
    s.lastTapCount = l.t.tapCount;
  }
}

// Applies the events that are due and keeps the rest, in order, for later frames. A finger never
// begins and ends in the same frame, so code that polls once per frame sees both.
void processQueue(double now) {
  State& s = S();
  std::vector<RawEvent> keep;
  // Fingers with an event held back. Their later events wait too, or a lift could overtake the
  // move before it; other fingers are not delayed.
  std::set<std::pair<int, int64_t>> deferred;
  for (RawEvent e : s.queue) {
    auto key = std::make_pair(int(e.src), e.raw);
    if (e.delay > 0) {
      // Counts down even while an earlier event blocks the finger, so a delay is measured in
      // frames since queueing.
      --e.delay;
      keep.push_back(e);
      deferred.insert(key);
      continue;
    }
    if (deferred.count(key)) {
      keep.push_back(e);
      continue;
    }
    Live* l = findLive(e.src, e.raw);
    switch (e.kind) {
      case RawKind::Down:
        // A second press of a finger that is still down only moves it.
        if (l) {
          l->t.position = e.pos;
        } else if (endedThisFrame(e.src, e.raw)) {
          keep.push_back(e);  // the same finger again: down on the next frame
          deferred.insert(key);
        } else {
          beginTouch(e, now);
        }
        break;
      case RawKind::Move:
        if (l && l->began) {  // a press shows where it happened; the movement comes on the next frame
          keep.push_back(e);
          deferred.insert(key);
        } else if (l) {
          l->t.position = e.pos;
        }
        break;
      case RawKind::Up:
      case RawKind::Cancel:
        // A lift without a live finger is dropped.
        if (!l) break;
        if (l->began) {  // down and up between two frames: show the lift on the next one
          keep.push_back(e);
          deferred.insert(key);
        } else {
          endTouch(*l, e, now);
        }
        break;
    }
  }
  s.queue = std::move(keep);
}

void applyButtonsAndKeys() {
  State& s = S();
  for (int i = 0; i < 3; ++i) s.btnDown[i] = s.btnUp[i] = false;
  // Edges come from the events one by one. A button pressed and released between two frames sets
  // both btnDown and btnUp, and ends up not held.
  for (auto [b, down] : s.btnEvents) {
    if (down && !s.btnHeld[b]) s.btnDown[b] = true;
    if (!down && s.btnHeld[b]) s.btnUp[b] = true;
    s.btnHeld[b] = down;
  }
  s.btnEvents.clear();
  s.keyDown.reset();
  s.keyUp.reset();
  for (auto [k, down] : s.keyEvents) {
    size_t i = size_t(k);
    if (down && !s.keyHeld.test(i)) s.keyDown.set(i);
    if (!down && s.keyHeld.test(i)) s.keyUp.set(i);
    s.keyHeld.set(i, down);
  }
  s.keyEvents.clear();
  s.text = std::move(s.textIn);
  s.textIn.clear();
  s.wheel = s.wheelIn;
  s.wheelIn = {};
  s.mouse = s.mouseIn;
}

}  // namespace

const char* touchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "";
}

Input::Config& Input::config() { return S().cfg; }

int Input::touchCount() { return int(S().frame.size()); }
// An index out of range gives a shared default touch instead of failing.
const Touch& Input::getTouch(int index) {
  auto& f = S().frame;
  return index >= 0 && index < int(f.size()) ? f[size_t(index)] : noTouch();
}
const std::vector<Touch>& Input::touches() { return S().frame; }
const Touch* Input::findTouch(int fingerId) {
  for (auto& t : S().frame)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}
Vec2 Input::mousePosition() { return S().mouse; }
bool Input::getMouseButton(MouseButton b) { return S().btnHeld[int(b)]; }
bool Input::getMouseButtonDown(MouseButton b) { return S().btnDown[int(b)]; }
bool Input::getMouseButtonUp(MouseButton b) { return S().btnUp[int(b)]; }
Vec2 Input::mouseScrollDelta() { return S().wheel; }
float Input::pinchDelta() { return S().pinchDelta; }
// Key queries answer false while any owner holds the keyboard, so typing does not trigger
// shortcuts; rawKeyDown ignores the capture.
bool Input::getKey(Key k) { return !captured() && S().keyHeld.test(size_t(k)); }
bool Input::getKeyDown(Key k) { return !captured() && S().keyDown.test(size_t(k)); }
bool Input::getKeyUp(Key k) { return !captured() && S().keyUp.test(size_t(k)); }
bool Input::rawKeyDown(Key k) { return S().keyDown.test(size_t(k)); }
const std::string& Input::inputString() { return S().text; }

bool Input::isPointerOverUI(int fingerId) {
  const Touch* t = findTouch(fingerId);
  return t && isScreenPointOverUI(t->position);
}
// Uses the first touch if there is one, otherwise the mouse.
bool Input::isPointerOverUI() {
  return isScreenPointOverUI(touchCount() > 0 ? getTouch(0).position : mousePosition());
}
bool Input::isScreenPointOverUI(Vec2 p) { return S().hit && S().hit(p); }
// Each new test gets a new token. clearUIHitTest ignores an older one, so an owner that goes away
// late cannot remove its successor's test.
int Input::setUIHitTest(std::function<bool(Vec2)> test) {
  S().hit = std::move(test);
  return ++S().hitToken;
}
void Input::clearUIHitTest(int token) {
  if (token == S().hitToken) S().hit = nullptr;
}
void Input::setKeyboardCaptured(bool on) { setKeyboardCaptured(&kDefaultCaptor, on); }
// Owners form a set, so claiming twice still needs only one release.
void Input::setKeyboardCaptured(const void* owner, bool on) {
  if (on) S().captors.insert(owner);
  else S().captors.erase(owner);
}
bool Input::keyboardCaptured() { return captured(); }

void Input::feedTouch(int64_t rawId, TouchPhase phase, Vec2 pos) {
  State& s = S();
  switch (phase) {
    case TouchPhase::Began:
      // Updated at once, not in beginFrame, because updateMouseFingers and updatePinch use it to
      // stay out of the way of real touches.
      s.screenRaw.insert(rawId);
      push(RawKind::Down, TouchSource::Screen, rawId, pos);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      push(RawKind::Move, TouchSource::Screen, rawId, pos);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      s.screenRaw.erase(rawId);
      push(phase == TouchPhase::Ended ? RawKind::Up : RawKind::Cancel, TouchSource::Screen, rawId, pos);
      break;
  }
}

void Input::feedMouseMove(Vec2 pos) {
  State& s = S();
  Vec2 d = pos - s.mouseIn;
  s.mouseIn = pos;
  // With a second finger down, the mouse moves that one by the same distance and the first stays
  // where it is, which turns or spreads the pair.
  if (s.second) {
    s.secondPos += d;
    push(RawKind::Move, TouchSource::Gesture, kSecondRaw, s.secondPos);
  } else if (s.primary) {
    s.primaryPos = pos;
    push(RawKind::Move, TouchSource::Mouse, kMouseRaw, pos);
  }
}

void Input::feedMouseButton(MouseButton b, bool down) {
  State& s = S();
  int i = int(b);
  s.btnEvents.emplace_back(i, down);
  // Must be set before updateMouseFingers, which reads it.
  s.btnIn[i] = down;
  updateMouseFingers();
}

void Input::feedWheel(Vec2 delta) { S().wheelIn += delta; }

void Input::feedKey(Key k, bool down) {
  // Keeps the index inside the key bitsets, whose set and test throw when it is out of range.
  if (k == Key::Unknown || k >= Key::Count) return;
  State& s = S();
  s.keyEvents.emplace_back(k, down);
  s.keyIn.set(size_t(k), down);
  if (k == Key::LeftShift || k == Key::RightShift || k == Key::LeftCtrl || k == Key::RightCtrl) updateMouseFingers();
}

void Input::feedText(std::string_view utf8) { S().textIn.append(utf8); }

// Lets go of every finger, button and key by queueing the releases, so the game sees them as
// ordinary events in beginFrame.
void Input::releaseAll() {
  State& s = S();
  std::set<std::pair<int, int64_t>> fingers;
  for (auto& l : s.live)
    if (!l.ended) fingers.insert({int(l.t.source), l.raw});
  // A press still waiting in the queue needs a cancel as well, or its finger would come down later
  // with nothing to lift it.
  for (auto& e : s.queue)
    if (e.kind == RawKind::Down) fingers.insert({int(e.src), e.raw});
  for (auto& [src, raw] : fingers) {
    Vec2 pos;
    for (auto& l : s.live)
      if (int(l.t.source) == src && l.raw == raw) pos = l.t.position;
    push(RawKind::Cancel, TouchSource(src), raw, pos, 0);
  }
  s.screenRaw.clear();
  // Cleared directly: the cancels above already cover these fingers, and later button releases
  // must not queue lifts for them.
  s.primary = s.second = s.pinch = false;
  s.holds.clear();
  for (int i = 0; i < 3; ++i)
    if (s.btnIn[i]) {
      s.btnEvents.emplace_back(i, false);
      s.btnIn[i] = false;
    }
  for (size_t i = 0; i < kKeys; ++i)
    if (s.keyIn.test(i)) s.keyEvents.emplace_back(Key(i), false);
  s.keyIn.reset();
}

void Input::injectTouch(int fingerId, TouchPhase phase, Vec2 pos) {
  switch (phase) {
    case TouchPhase::Began: push(RawKind::Down, TouchSource::Script, fingerId, pos, 0, fingerId); break;
    case TouchPhase::Moved: push(RawKind::Move, TouchSource::Script, fingerId, pos); break;
    // Nothing to queue: beginFrame reports Stationary itself for a finger that has not moved.
    case TouchPhase::Stationary: break;
    case TouchPhase::Ended: push(RawKind::Up, TouchSource::Script, fingerId, pos); break;
    case TouchPhase::Canceled: push(RawKind::Cancel, TouchSource::Script, fingerId, pos); break;
  }
}

void Input::tap(Vec2 pos, int fingerId) {
  push(RawKind::Down, TouchSource::Script, fingerId, pos, 0, fingerId);
  // One frame later than the press, so Began and Ended fall in separate frames.
  push(RawKind::Up, TouchSource::Script, fingerId, pos, 1);
}

// The lift is not queued here; beginFrame adds it once the time since the finger came down reaches
// seconds.
void Input::hold(Vec2 pos, float seconds, int fingerId) {
  push(RawKind::Down, TouchSource::Script, fingerId, pos, 0, fingerId);
  S().holds.push_back(HoldScript{fingerId, seconds});
}

// From x = 0 to 100 in 4 frames: the press comes in the first frame, moves to 25, 50, 75 and 100
// in the next four, and the lift in the sixth. At least one frame is used, which also avoids
// dividing by zero.
void Input::drag(Vec2 from, Vec2 to, int frames, int fingerId) {
  frames = std::max(frames, 1);
  push(RawKind::Down, TouchSource::Script, fingerId, from, 0, fingerId);
  for (int i = 1; i <= frames; ++i)
    push(RawKind::Move, TouchSource::Script, fingerId, Vec2::lerp(from, to, float(i) / float(frames)), i);
  push(RawKind::Up, TouchSource::Script, fingerId, to, frames + 1);
}

// A scripted finger counts as done in the frame that shows its lift, although it is still listed
// there.
bool Input::scriptPending() {
  State& s = S();
  if (!s.holds.empty()) return true;
  for (auto& e : s.queue)
    if (e.src == TouchSource::Script) return true;
  for (auto& l : s.live)
    if (l.t.source == TouchSource::Script && !l.ended) return true;
  return false;
}

// Builds the frame in a fixed order: drop lifted fingers, remember positions, latch buttons and
// keys, queue pinches and due lifts, apply the queue, then work out phases and copy the result for
// the getters.
void Input::beginFrame() {
  State& s = S();
  double now = Time::unscaledTime();
  std::erase_if(s.live, [](const Live& l) { return l.ended; });
  for (auto& l : s.live) {
    l.began = false;
    // Taken before the queue is applied, since deltaPosition is measured against it.
    l.prev = l.t.position;
  }
  applyButtonsAndKeys();
  updatePinch(now);
  for (auto& h : s.holds) {
    if (h.start < 0 || h.released || now - h.start < double(h.seconds) - 1e-6) continue;
    Live* l = findLive(TouchSource::Script, h.raw);
    push(RawKind::Up, TouchSource::Script, h.raw, l ? l->t.position : Vec2{});
    h.released = true;
  }
  processQueue(now);
  for (auto& l : s.live) {
    if (l.began) {
      l.t.deltaPosition = {};
      l.t.phase = TouchPhase::Began;
    } else {
      // A lifted finger gets its last movement too, but keeps the Ended or Canceled phase set by
      // endTouch.
      l.t.deltaPosition = l.t.position - l.prev;
      if (!l.ended) l.t.phase = l.t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    }
  }
  // Runs after the queue because the press may have been held back; the time counts from the frame
  // in which the finger really began.
  for (auto& h : s.holds)
    if (h.start < 0)
      if (Live* l = findLive(TouchSource::Script, h.raw); l && l->began) h.start = now;
  std::erase_if(s.holds, [](const HoldScript& h) { return h.released; });
  s.frame.clear();
  for (auto& l : s.live) s.frame.push_back(l.t);
  s.pinchDelta = 0;
  // Change in distance between the first two touches: from 100 apart to 130 gives 30. A finger
  // that has just begun has a zero delta, so its arrival causes no jump.
  if (s.frame.size() >= 2) {
    const Touch &a = s.frame[0], &b = s.frame[1];
    float d1 = Vec2::distance(a.position, b.position);
    float d0 = Vec2::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    s.pinchDelta = d1 - d0;
  }
}

// Clears all input, keyboard claims included, but keeps the settings and the interface test. The
// token survives too, so the test's owner can still clear it and old tokens stay invalid.
void Input::reset() {
  State& s = S();
  Config cfg = s.cfg;
  auto hit = std::move(s.hit);
  int token = s.hitToken;
  s = State{};
  s.cfg = cfg;
  s.hit = std::move(hit);
  s.hitToken = token;
}

}  // namespace eng
