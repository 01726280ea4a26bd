#pragma once
/// Animator controllers: parameters, clips and per-layer state machines, loaded from JSON (a file
/// assets/anim/<name>.json or inline in a template). Controllers are immutable and shared by every
/// Animator that uses them.
///
/// Format:
///   {"parameters": {"Walk": "bool", "Velocity": "float", "Count": "int", "Sit": "trigger"},
///                  (or [{"name": "Walk", "type": "bool", "default": true}, ...])
///    "clips": {"Sit": {"length": 1, "loop": false,
///              "curves": [{"path": "Head/UpperBody", "field": "HumanController.restRotation",
///                          "keys": [[0, 10], [0.5, 40]]},
///                         {"path": "JawL", "property": "rotation", "keys": [[0, 0], [0.2, 45]]}],
///              "events": [{"time": 0.1, "function": "Shoot", "arg": 1}]}},
///    "defaultState": "Stand",
///    "states": [{"name": "Stand", "clip": "Stand", "speed": 1}, {"name": "Sit"}, {"name": "Idle", "clip": null}],
///    "transitions": [{"from": "Stand", "to": "Sit", "conditions": [{"param": "Sit"}],
///                     "exitTime": 0.9, "duration": 0.2}, {"from": "*", "to": "Idle", ...}]}
/// or, for several layers, "layers": [{"name": "Base", "defaultState", "states", "transitions"}, ...]
/// (later layers override earlier ones where they drive the same value).
/// - A curve's "path" names a descendant of the animator's object ("" or "." for the object itself);
///   it drives either "field" ("Component.field": a declared float, int or bool field) or
///   "property": "position.x|y|z", "rotation" (local z degrees), "scale.x|y|z". Keys are linear;
///   before the first key the first value holds, after the last the last. "length" defaults to the
///   last key or event time.
/// - A state without "clip" plays the clip of its own name when there is one; "clip": null plays none.
/// - Conditions: {"param", "mode", "value"} with mode "if" (bool true or trigger set; the default),
///   "ifNot", "greater", "less", "equals", "notEqual". Triggers used by a transition are consumed
///   when it fires. "exitTime" is in clip lengths (1 = the end of the first pass) and must be
///   reached as well as every condition; "from": "*" is any state (checked first; never to itself).
///   "duration" > 0 crossfades values over that many seconds; 0 switches at once.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Message.h"

namespace eng {

enum class AnimParamType { Bool, Float, Int, Trigger };

struct AnimParamDef {
  std::string name;
  AnimParamType type = AnimParamType::Float;
  float defaultValue = 0;
};

enum class AnimProperty { Field, PositionX, PositionY, PositionZ, Rotation, ScaleX, ScaleY, ScaleZ };

/// One animated value: a field or a transform property of the object at path.
struct AnimBinding {
  std::string path;
  AnimProperty property = AnimProperty::Field;
  std::string component, field;  // for Field
  /// "path:Component.field" or "path:rotation", for messages.
  std::string describe() const;
};

struct AnimKey {
  float time = 0, value = 0;
};

struct AnimCurve {
  int binding = 0;  // index into AnimatorController::bindings
  std::vector<AnimKey> keys;
  /// Linear between keys, held before the first and after the last.
  float sample(float t) const;
};

struct AnimEvent {
  float time = 0;
  std::string function;
  MsgArg arg;
};

struct AnimClip {
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimCurve> curves;
  std::vector<AnimEvent> events;  // by time
  /// Clip time for a time since the state started (wrapped when looping, held at the end if not).
  float localTime(float t) const;
};

enum class CondMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
  int param = 0;
  CondMode mode = CondMode::If;
  float threshold = 0;
};

struct AnimTransition {
  int from = -1;  // -1: any state
  int to = 0;
  std::vector<AnimCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;
  float duration = 0;
};

struct AnimState {
  std::string name;
  int clip = -1;  // -1: plays nothing
  float speed = 1;
};

struct AnimLayer {
  std::string name;
  int defaultState = 0;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimParamDef> parameters;
  std::vector<AnimBinding> bindings;
  std::vector<AnimClip> clips;
  std::vector<AnimLayer> layers;
  /// Made from a template's inline JSON rather than a named file.
  bool inlined = false;
  Json source;

  /// Index of a parameter, or -1.
  int findParameter(const std::string& n) const;
  /// Index of a clip, or -1.
  int findClip(const std::string& n) const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

/// A parsed controller (null on a fatal error) and what was skipped on the way.
struct ControllerLoad {
  AnimatorControllerPtr controller;
  std::vector<std::string> problems;
  std::string error;
};

/// Builds a controller from JSON; entries that make no sense are skipped and reported.
ControllerLoad parseAnimatorController(const std::string& name, const Json& j);

/// Controllers by name: assets/anim/<name>.json, read the first time a name is asked for.
class AnimatorControllers {
 public:
  /// The controller of that name, or null (logged once) when its file is missing or broken.
  static AnimatorControllerPtr get(const std::string& name);
  /// Registers a controller made in code under its name.
  static void add(AnimatorControllerPtr c);
  /// Folder of the controller files (default assetsDir()/anim). Forgets what was loaded.
  static void setDirectory(const std::string& dir);
  /// Forgets every controller (tests).
  static void reset();
};

/// Controller fields read a controller name, or an inline controller object, from template JSON.
template <>
struct FieldTraits<AnimatorControllerPtr> {
  static Json write(const AnimatorControllerPtr& c, FieldWriter&);
  static bool read(AnimatorControllerPtr& c, const Json& j, FieldReader& r);
};

}  // namespace eng
