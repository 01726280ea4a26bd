#pragma once
/// Idle objects: an object whose body stands still (frozen static, or asleep) and whose stepping
/// components all say they have nothing to do leaves the scene's step and frame lists ("parks")
/// until something acts on it. Ten thousand frozen crates then cost nothing per frame.
///
/// The physics says when a body stops or moves again (setIdle). An object wakes (its components
/// go back onto the hook lists at their places) when its body moves, is pushed or set, when a
/// contact, trigger or joint report reaches it, when a query of the physics finds one of its
/// colliders, when it is moved by game code, gets a message, is looked up by type (the console's
/// set), or gains or loses a component; every parked object wakes when a value a rest test reads
/// changes (watch). Once still again it parks at the end of the next frame.
#include <cstddef>

namespace eng {

class Component;
class GameObject;
class Scene;
struct TypeInfo;

class Idle {
 public:
  /// True when c's onStep, onFrame and onLateFrame would change nothing, now and for as long as
  /// nothing acts on its object and its body stays still.
  using Rests = bool (*)(const Component&);
  /// Registers the test of a type (at start-up, beside the type's registration). An object parks
  /// only when each of its listed components has a test and every test says it rests.
  static void rests(const TypeInfo& type, Rests test);
  /// A value rest tests read that may change without touching any object (the time scale, the
  /// world's temperature): when it changes, every parked object wakes.
  static void watch(float (*value)());
  /// Some parked components read fields that other code writes without any call (a neighbour's
  /// heat): while needs(c) held when it parked, still(c) is asked before every frame, and the
  /// object wakes when it says no.
  static void watchParked(const TypeInfo& type, Rests needs, Rests still);
  /// Engine, before a frame's steps: wakes the watched parked objects that no longer rest.
  static void recheck();

  /// The physics: o's body stopped (frozen or asleep) or moves again.
  static void setIdle(GameObject& o, bool idle);
  /// Something acted on o: when parked, its components are back on the hook lists at once; an
  /// idle object is tested again at the end of the frame.
  static void wake(GameObject& o);
  /// o is parked: its components are off the hook lists.
  static bool parked(const GameObject& o);
  /// Number of parked objects (a hint: zero means no object needs looking up).
  static size_t parkedCount();
  /// Engine, between frames: parks idle objects whose components all rest; wakes every parked
  /// object when a watched value changed.
  static void settle(Scene& scene);
  /// Wakes every parked object.
  static void wakeAll();
  /// o is being destroyed: it no longer counts as parked or idle.
  static void forget(const GameObject& o);
  /// True while wake() puts components back (a running walk takes them at their place).
  static bool waking();

 private:
  static void parkQueued(Scene& scene);
};

}  // namespace eng
