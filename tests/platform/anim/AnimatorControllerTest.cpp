/*
 * Checks animation data without running a scene: curve sampling, clip time, the parser that turns
 * JSON into a controller, and the store that loads controllers by name. The parser's result has
 * three outcomes. A controller with no problems read cleanly, one with problems was kept minus the
 * parts that made no sense, and an empty controller comes with an error text. The store is static
 * and shared by the whole process, so the test that points it at a temporary directory resets it
 * when done.
 */
#include "platform/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/core/Log.h"

namespace {

// Bad text is recorded as a failure but still yields a default Json, so the caller goes on without
// dereferencing an empty result.
eng::Json parse(const char* text) {
  auto j = eng::parseJson(text);
  EXPECT_TRUE(j) << text;
  return j ? *j : eng::Json();
}

TEST(AnimCurve, LinearBetweenKeysAndHeldOutside) {
  eng::AnimCurve c;
  c.keys = {{0.5f, 10}, {1.5f, 30}, {2.f, 0}};
  struct Case {
    float t, want;
  };
  // Halfway from 0.5 to 1.5 gives (10 + 30) / 2 = 20, and 1.75 is halfway from 1.5 to 2, giving
  // 15. Times 0 and 9 lie outside the keys and take the nearest end value.
  for (Case k : {Case{0, 10}, Case{0.5f, 10}, Case{1, 20}, Case{1.5f, 30}, Case{1.75f, 15}, Case{9, 0}}) {
    SCOPED_TRACE(k.t);
    EXPECT_FLOAT_EQ(c.sample(k.t), k.want);
  }
  // With no keys there is no end value to hold, so the result is 0.
  EXPECT_EQ(eng::AnimCurve{}.sample(1), 0.f);
}

TEST(AnimClip, LocalTimeWrapsWhenLoopingAndHoldsOtherwise) {
  eng::AnimClip loop;
  loop.length = 2;
  loop.loop = true;
  eng::AnimClip once = loop;
  once.loop = false;
  // Looping drops whole passes, 5 - 2 * 2 = 1, while a clip that does not loop stops at its length
  // of 2.
  EXPECT_FLOAT_EQ(loop.localTime(5), 1);
  EXPECT_FLOAT_EQ(once.localTime(5), 2);
  EXPECT_FLOAT_EQ(once.localTime(0.5f), 0.5f);
}

// The text mixes the accepted spellings on purpose: keys as pairs or objects, states as bare
// strings or objects, and a target given by field or by property.
TEST(AnimatorControllerParse, ReadsTheShortForm) {
  auto l = eng::parseAnimatorController("Human", parse(R"({
    "parameters": {"Walk": "bool", "Velocity": "float", "Sit": "trigger", "Mode": "int"},
    "clips": {
      "Stand": {"loop": true, "curves": [
        {"path": "Head", "field": "HumanController.restRotation", "keys": [[1, 5], [0, 0]]},
        {"path": ".", "property": "rotation", "keys": [{"time": 0.5, "value": 3}]}]},
      "Sit": {"length": 2, "events": [{"time": 0.3, "function": "Sat", "arg": 2}, {"time": 0.1, "function": "Sitting"}]}
    },
    "defaultState": "Stand",
    "states": [{"name": "Stand"}, "Sit", {"name": "Off", "clip": null}, {"name": "Fast", "clip": "Stand", "speed": 2}],
    "transitions": [{"from": "*", "to": "Sit", "conditions": [{"param": "Sit"}], "duration": 0.25},
                    {"from": "Sit", "to": "Stand", "exitTime": 1},
                    {"from": "Stand", "to": "Off", "conditions": [{"param": "Velocity", "mode": "greater", "value": 2}]}]
  })"));
  ASSERT_TRUE(l.controller) << l.error;
  EXPECT_TRUE(l.problems.empty()) << l.problems[0];
  const eng::AnimatorController& c = *l.controller;
  ASSERT_EQ(c.parameters.size(), 4u);
  // Index 2 is Sit because parameters keep their written order; sorted by name, Velocity would
  // stand here.
  EXPECT_EQ(c.parameters[2].type, eng::AnimParamType::Trigger);
  ASSERT_EQ(c.clips.size(), 2u);
  // Stand states no length. Its curves end at 1 and 0.5, and the clip comes out 1 long.
  EXPECT_FLOAT_EQ(c.clips[0].length, 1);  // the last key
  EXPECT_TRUE(c.clips[0].loop);
  EXPECT_FLOAT_EQ(c.clips[0].curves[0].keys[0].time, 0);  // keys sorted
  EXPECT_FLOAT_EQ(c.clips[1].length, 2);
  EXPECT_EQ(c.clips[1].events[0].function, "Sitting");  // events sorted
  // Sat, at 0.3, moved behind Sitting, at 0.1. Its argument is a variant that holds an int because
  // the JSON number is whole.
  EXPECT_EQ(std::get<int>(c.clips[1].events[1].arg), 2);
  // Bindings belong to the controller rather than to a clip. The field text is split at the dot
  // into component and field, and the path "." is stored as an empty string.
  ASSERT_EQ(c.bindings.size(), 2u);
  EXPECT_EQ(c.bindings[0].component, "HumanController");
  EXPECT_EQ(c.bindings[0].field, "restRotation");
  EXPECT_EQ(c.bindings[1].path, "");
  EXPECT_EQ(c.bindings[1].property, eng::AnimProperty::Rotation);
  // States written at the top level, without "layers", form a single layer with a default name.
  ASSERT_EQ(c.layers.size(), 1u);
  const eng::AnimLayer& layer = c.layers[0];
  EXPECT_EQ(layer.name, "Base");
  ASSERT_EQ(layer.states.size(), 4u);
  // A state refers to its clip by index into the controller's clips, and -1 means that it plays
  // none.
  EXPECT_EQ(layer.states[0].clip, 0);
  EXPECT_EQ(layer.states[1].clip, 1);  // a state plays the clip of its name
  EXPECT_EQ(layer.states[2].clip, -1);
  EXPECT_FLOAT_EQ(layer.states[3].speed, 2);
  ASSERT_EQ(layer.transitions.size(), 3u);
  // The "*" source is stored as -1, since no single state index can stand for it.
  EXPECT_EQ(layer.transitions[0].from, -1);
  EXPECT_FLOAT_EQ(layer.transitions[0].duration, 0.25f);
  EXPECT_TRUE(layer.transitions[1].hasExitTime);
  EXPECT_EQ(layer.transitions[2].conditions[0].mode, eng::CondMode::Greater);
}

// Each row holds exactly one mistake. The parser must still return a controller, report that
// mistake once and start the report with the controller's name.
TEST(AnimatorControllerParse, SkipsAndReportsWhatMakesNoSense) {
  struct Case {
    const char* what;
    const char* json;
    const char* problem;
  };
  const char* states = R"("states": ["A", "B"])";
  // Puts the fragment under test behind a valid list of two states, so that nothing else in the
  // text can cause a report.
  auto with = [&](const std::string& extra) { return "{" + std::string(states) + ", " + extra + "}"; };
  std::vector<std::pair<Case, std::string>> cases = {
      {{"unknown parameter type", nullptr, "unknown type"}, with(R"("parameters": {"X": "vector"})")},
      {{"unknown condition parameter", nullptr, "unknown parameter Y"},
       with(R"("transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Y"}]}])")},
      {{"greater on a bool", nullptr, "does not suit"},
       with(R"("parameters": {"W": "bool"}, "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "W", "mode": "greater"}]}])")},
      {{"ifNot on a trigger", nullptr, "does not suit"},
       with(R"("parameters": {"T": "trigger"}, "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "T", "mode": "ifNot"}]}])")},
      {{"unknown mode", nullptr, "unknown mode"},
       with(R"("parameters": {"W": "bool"}, "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "W", "mode": "maybe"}]}])")},
      {{"unknown target state", nullptr, "unknown state"}, with(R"("transitions": [{"from": "A", "to": "C", "exitTime": 1}])")},
      {{"nothing to wait for", nullptr, "needs a condition"}, with(R"("transitions": [{"from": "A", "to": "B"}])")},
      {{"bad field path", nullptr, "Component.field"},
       with(R"("clips": {"A": {"curves": [{"path": "x", "field": "restRotation", "keys": [[0, 1]]}]}})")},
      {{"unknown property", nullptr, "known property"},
       with(R"("clips": {"A": {"curves": [{"path": "x", "property": "colour", "keys": [[0, 1]]}]}})")},
      {{"curve without keys", nullptr, "no keys"},
       with(R"("clips": {"A": {"curves": [{"path": "x", "property": "rotation", "keys": []}]}})")},
      {{"event without function", nullptr, "an event needs"}, with(R"("clips": {"A": {"events": [{"time": 1}]}})")},
      {{"state clip unknown", nullptr, "unknown clip"}, R"({"states": [{"name": "A", "clip": "Nope"}]})"},
      {{"default state unknown", nullptr, "unknown default state"}, with(R"("defaultState": "Z")")},
  };
  for (auto& [c, text] : cases) {
    SCOPED_TRACE(c.what);
    auto l = eng::parseAnimatorController("Test", parse(text.c_str()));
    ASSERT_TRUE(l.controller) << l.error;
    // This must stop the test on failure, because the lines below read the first problem.
    ASSERT_EQ(l.problems.size(), 1u);
    EXPECT_NE(l.problems[0].find(c.problem), std::string::npos) << l.problems[0];
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(l.problems[0].rfind("Test: ", 0), 0u);
    // A transition with neither a condition nor an exit time has nothing to wait for, so none may
    // survive, even when its only condition was the part thrown out.
    for (auto& t : l.controller->layers[0].transitions) EXPECT_FALSE(t.conditions.empty() && !t.hasExitTime);
  }
}

// A controller needs at least one state to play. Without one the result is an error and no
// controller, unlike the smaller mistakes that are only reported.
TEST(AnimatorControllerParse, FatalWithoutStates) {
  for (const char* text : {R"([])", R"({})", R"({"states": []})", R"({"layers": [{"states": []}]})"}) {
    SCOPED_TRACE(text);
    auto l = eng::parseAnimatorController("Empty", parse(text));
    EXPECT_FALSE(l.controller);
    EXPECT_FALSE(l.error.empty());
  }
}

TEST(AnimatorControllerParse, LayersKeepTheirOwnMachines) {
  auto l = eng::parseAnimatorController("Gun", parse(R"({
    "parameters": {"Shoot": "bool"},
    "clips": {"Idle": {}, "Fire": {"length": 0.3}},
    "layers": [{"name": "Body", "states": ["Idle"]},
               {"states": ["Idle", "Fire"], "defaultState": "Fire",
                "transitions": [{"from": "Fire", "to": "Idle", "conditions": [{"param": "Shoot", "mode": "ifNot"}]}]}]
  })"));
  ASSERT_TRUE(l.controller) << l.error;
  ASSERT_EQ(l.controller->layers.size(), 2u);
  EXPECT_EQ(l.controller->layers[0].name, "Body");
  // The second layer has no name and gets one from its index, counted from 0.
  EXPECT_EQ(l.controller->layers[1].name, "Layer 1");
  // The default state is an index into the layer's own list, where Fire comes second.
  EXPECT_EQ(l.controller->layers[1].defaultState, 1);
  EXPECT_EQ(l.controller->layers[1].transitions.size(), 1u);
}

TEST(AnimatorControllers, LoadsNamedFilesOnce) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that happen at the same time out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("anim-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // store reads it.
  std::ofstream(dir / "Trap.json") << R"({"parameters": {"Close": "trigger"}, "states": ["Open", "Shut"],
    "transitions": [{"from": "Open", "to": "Shut", "conditions": [{"param": "Close"}]}]})";
  std::ofstream(dir / "Broken.json") << "{ nope";
  eng::AnimatorControllers::setDirectory(dir.string());
  eng::LogCapture log;
  auto a = eng::AnimatorControllers::get("Trap");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "Trap");
  EXPECT_FALSE(a->inlined);
  // The second lookup hands back the same object instead of parsing the file again.
  EXPECT_EQ(eng::AnimatorControllers::get("Trap"), a);
  // Unreadable text, an absent file and names that point outside the directory all give null. Each
  // is asked for twice but logged once, so a lookup repeated often does not flood the log.
  for (const char* bad : {"Broken", "Missing", "../anim-x/Trap", "/etc/passwd"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(eng::AnimatorControllers::get(bad));
    EXPECT_FALSE(eng::AnimatorControllers::get(bad));
    EXPECT_EQ(log.count(bad), 1);
  }
  eng::AnimatorControllers::reset();
  fs::remove_all(dir);
}

}  // namespace
