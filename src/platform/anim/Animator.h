#pragma once
/// Animator: runs an AnimatorController's state machines on its object. Its clips drive declared
/// fields and child transforms and call operations by name (GameObject::sendMessage) at their event
/// times.
///
/// Updating: AnimatorService::afterFrame (order 250, after every onFrame and onLateFrame) advances
/// each animator once per frame by the scaled clock's advance (updateMode Normal: standing still
/// at time scale 0, and covering the steps of Engine::steps) or by real time (UnscaledTime: for
/// interface animators that must move while the world is stopped). Parameters set during a frame
/// are seen by that frame's update; values the clips write are seen from the next physics step on.
/// Per layer and update: transitions are checked (any-state ones first, then the current state's,
/// in file order; the first that holds fires), then time advances, the clips' values are written
/// and the events passed are sent.
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace eng {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

class Animator : public Component {
  COMPONENT(Animator, Component)
 public:
  AnimatorControllerPtr controller;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  /// Multiplies the advance of every layer.
  float speed = 1;

  void visit(FieldVisitor& v) override;

  // ---- parameters (an unknown name is logged once and ignored) ----
  /// Sets a bool (or trigger) parameter.
  void setBool(const std::string& name, bool v);
  /// A bool or trigger parameter (false when unknown).
  bool getBool(const std::string& name) const;
  /// Sets a float (or int) parameter; NaN and infinities are ignored.
  void setFloat(const std::string& name, float v);
  /// A float parameter (0 when unknown).
  float getFloat(const std::string& name) const;
  /// Sets an int (or float) parameter.
  void setInteger(const std::string& name, int v);
  /// An int parameter, rounded (0 when unknown).
  int getInteger(const std::string& name) const;
  /// Sets a trigger; it stays set until a transition that uses it fires.
  void setTrigger(const std::string& name);
  /// Clears a trigger that no transition has used yet.
  void resetTrigger(const std::string& name);
  /// True when the controller declares the parameter (never logs).
  bool hasParameter(const std::string& name) const;

  // ---- state ----
  /// Layers of the controller (0 without one).
  int layerCount() const;
  /// Name of the clip the layer's current state plays ("" when it plays none).
  std::string currentClipName(int layer = 0) const;
  /// Name of the layer's current state ("" without a controller).
  std::string currentStateName(int layer = 0) const;
  /// Seconds since the current state began over its clip's length (not wrapped).
  float normalizedTime(int layer = 0) const;
  /// A crossfade into the current state is still running.
  bool isInTransition(int layer = 0) const;
  /// Jumps to a state by name at once, at a point of its clip (in clip lengths); false if unknown.
  bool play(const std::string& state, int layer = 0, float normalizedTime = 0);

  /// Advances by dt seconds (AnimatorService calls it; tests may call it directly).
  void update(float dt);
  /// Finds the driven objects and fields again (after the tree under the animator changed).
  void rebind();

  /// Registers with the AnimatorService.
  void onEnable();

 private:
  friend class AnimatorService;
  struct LayerRun {
    int state = 0;
    float time = 0;          // seconds since the state began
    float eventCursor = -1;  // events up to this state time have been sent
    int prevState = -1;      // crossfading from this state
    float prevTime = 0, fade = 0, fadeDuration = 0;
  };
  struct Target {
    Ref<GameObject> object;
    Ref<Component> component;
    void* field = nullptr;
    int fieldKind = 0;  // 1 float, 2 int, 3 bool
    bool mirrored = false;  // the component's type mirrors its fields: writes are told
    bool tried = false, missing = false;
  };
  struct Runtime {
    const AnimatorController* bound = nullptr;
    std::vector<float> params;
    std::vector<LayerRun> layers;
    std::vector<Target> targets;
    std::vector<float> values, weights, out;
    std::vector<char> driven;
    std::set<std::string> warned;
    bool registered = false;
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
  };

  void ensureStarted() const;
  int param(const std::string& name) const;
  void enter(LayerRun& run, int state, float duration, float startTime);
  void checkTransitions(const AnimLayer& layer, LayerRun& run);
  bool holds(const AnimCondition& c) const;
  void sampleClip(int clip, float t, float weight);
  void collectEvents(const AnimClip& clip, float from, float to, std::vector<const AnimEvent*>& out) const;
  Target& target(int binding);
  void write(int binding, float v);
  mutable Runtime run_;
};

/// Advances every enabled Animator of the scene once per frame.
class AnimatorService : public SceneService {
 public:
  explicit AnimatorService(Scene& scene);
  int order() const override { return 250; }
  void afterFrame() override;
  /// Registers an animator (Animator does it when enabled).
  void add(Animator& a);
  /// Animators registered and alive.
  size_t animatorCount() const;

 private:
  std::vector<Ref<Animator>> animators_;
  double lastScaled_ = 0, lastReal_ = 0;
};

/// Update modes read "Normal" / "UnscaledTime" or their index.
template <>
struct FieldTraits<AnimatorUpdateMode> {
  static Json write(const AnimatorUpdateMode& m, FieldWriter&) {
    return m == AnimatorUpdateMode::UnscaledTime ? "UnscaledTime" : "Normal";
  }
  static bool read(AnimatorUpdateMode& m, const Json& j, FieldReader&) {
    if (j.is_string()) {
      if (j.get<std::string>() == "Normal") m = AnimatorUpdateMode::Normal;
      else if (j.get<std::string>() == "UnscaledTime") m = AnimatorUpdateMode::UnscaledTime;
      else return false;
      return true;
    }
    if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 1) return false;
    m = AnimatorUpdateMode(j.get<int>());
    return true;
  }
};

}  // namespace eng
