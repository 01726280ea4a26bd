#pragma once
/// The game clocks. Scaled time stops at time scale 0; real (unscaled) time never stops.
/// During a physics step deltaTime() is the fixed step; during a frame it is the frame's scaled time.
#include <cmath>

namespace eng {

class Time {
 public:
  /// Length of one physics step in scaled seconds.
  static constexpr float fixedDeltaTime = 0.02f;
  /// At most this many physics steps run in one frame; a longer backlog is dropped.
  static constexpr int maxStepsPerFrame = 8;

  static float deltaTime() { return s().inStep ? fixedDeltaTime : s().frameDt; }
  static float unscaledDeltaTime() { return s().realDt; }
  /// Scaled seconds since start (the step's time inside a physics step).
  static double time() { return s().inStep ? s().fixedTime : s().time; }
  static double unscaledTime() { return s().realTime; }
  static double fixedTime() { return s().fixedTime; }
  /// The largest time scale: beyond it one frame would ask for thousands of steps of catch-up.
  static constexpr float maxTimeScale = 100.f;
  /// The scale scaled time runs at: 0 while held, else the one set.
  static float timeScale() { return s().held ? 0.f : s().scale; }
  /// Sets the time scale, clamped to [0, maxTimeScale]; not a number or infinite is refused
  /// (false) and the scale stays.
  static bool setTimeScale(float v) {
    if (!std::isfinite(v)) return false;
    s().scale = v < 0 ? 0 : (v > maxTimeScale ? maxTimeScale : v);
    return true;
  }
  /// Holds the world still while something covers the game (an advertisement): timeScale()
  /// reads 0 until released, and the scale set meanwhile comes back then. Real time goes on.
  static void hold(bool on) { s().held = on; }
  static bool held() { return s().held; }
  static long frameCount() { return s().frames; }
  static long stepCount() { return s().steps; }
  static bool inPhysicsStep() { return s().inStep; }

  // Driven by the engine loop (and by tests that step by hand).
  static void beginFrame(float realDt) {
    auto& t = s();
    t.realDt = realDt;
    t.frameDt = realDt * timeScale();
    t.realTime += realDt;
    t.time += t.frameDt;
    ++t.frames;
  }
  static void beginStep() { s().inStep = true; }
  static void endStep() {
    auto& t = s();
    t.inStep = false;
    t.fixedTime += fixedDeltaTime;
    ++t.steps;
  }
  /// Brings the frame clock up to the physics clock (after steps run by hand).
  static void syncToFixed() {
    if (s().time < s().fixedTime) s().time = s().fixedTime;
  }
  /// Back to time zero and scale 1 (tests, a fresh engine).
  static void reset() { s() = State{}; }

 private:
  struct State {
    float scale = 1, realDt = 0, frameDt = 0;
    double time = 0, realTime = 0, fixedTime = 0;
    long frames = 0, steps = 0;
    bool inStep = false, held = false;
  };
  static State& s() {
    static State st;
    return st;
  }
};

}  // namespace eng
