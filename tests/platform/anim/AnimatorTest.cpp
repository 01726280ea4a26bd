/*
 * Runs Animator components in a small scene and checks what they write and call. The fixture
 * parses a controller from inline JSON, hands it to a new Animator and steps the engine by fixed
 * frames. In a frame the animator tests its transitions, advances the clip, writes curve values to
 * the objects and fields named by path, and calls operations for the events it passes. Targets
 * have to exist when the paths are first resolved, so tests create them before the first frame;
 * later ones need rebind().
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectJson.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace {

/// Stands in for a limb or a weapon part: fields a clip can drive and operations events call.
class AnimTestLimb : public eng::Component {
  COMPONENT(AnimTestLimb, eng::Component)
 public:
  float restRotation = 0;
  int frame = 0;
  bool lit = false;
  std::string label;
  int shots = 0;
  std::vector<float> aims;
  // Curves reach a field through the name given here, as in "AnimTestLimb.frame". The call
  // counters are left out because they only record what events did.
  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("restRotation", restRotation);
    v("frame", frame);
    v("lit", lit);
    v("label", label);
  }
  // Events look up operations by these names; the functions themselves need no other registration
  // to be called from a clip.
  static void describe(eng::TypeInfo& t) {
    t.message("Shoot", &AnimTestLimb::Shoot);
    t.message("Aim", &AnimTestLimb::Aim);
  }
  void Shoot() { ++shots; }
  void Aim(float a) { aims.push_back(a); }
};
REGISTER_COMPONENT(AnimTestLimb)

constexpr float kFrame = 0.05f;

class AnimatorTest : public ::testing::Test {
 protected:
  // Time and the scheduler are shared by all tests in the process, so a time scale or a pending
  // task left by one test would otherwise leak into the next.
  void SetUp() override {
    eng::Time::reset();
    eng::Scheduler::instance().clear();
  }
  // Demands a controller without problems, so a slip in a test's JSON shows up here and not as a
  // puzzling value later. The fixed name "Test" is also the one under which the template test
  // looks it up.
  eng::AnimatorControllerPtr controller(const char* text) {
    auto j = eng::parseJson(text);
    EXPECT_TRUE(j);
    auto l = eng::parseAnimatorController("Test", j ? *j : eng::Json());
    EXPECT_TRUE(l.controller) << l.error;
    EXPECT_TRUE(l.problems.empty()) << (l.problems.empty() ? "" : l.problems[0]);
    return l.controller;
  }
  // The scene owns the new object and its component; the returned pointer is only borrowed.
  // Children and limbs can still be added before the first frame.
  eng::Animator* animator(const char* text, const char* name = "Root") {
    auto* a = scene.create(name)->addComponent<eng::Animator>();
    a->controller = controller(text);
    return a;
  }
  // Goes through the whole engine, so the time scale applies, unlike a direct call to the
  // animator's update().
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // Must be declared before the engine, which takes a reference to it: members are built in this
  // order and destroyed in reverse.
  eng::Scene scene;
  eng::Engine engine{scene};
};

// Each row starts in A, sets a value that must not fire, then one that must. The comparisons are
// strict: exactly 0.5 does not pass "greater 0.5", and exactly -1 does not pass "less -1".
TEST_F(AnimatorTest, TransitionsOnParameters) {
  struct Case {
    const char* what;
    const char* param;      // declaration
    const char* condition;  // JSON of the one condition
    std::function<void(eng::Animator&)> before, after;  // before: must not fire; after: must
  };
  std::vector<Case> cases = {
      {"bool true", R"("P": "bool")", R"({"param": "P"})", [](auto& a) { a.setBool("P", false); },
       [](auto& a) { a.setBool("P", true); }},
      {"bool false", R"({"name": "P", "type": "bool", "default": true})", R"({"param": "P", "mode": "ifNot"})",
       [](auto& a) { a.setBool("P", true); }, [](auto& a) { a.setBool("P", false); }},
      {"trigger", R"("P": "trigger")", R"({"param": "P"})", [](auto&) {}, [](auto& a) { a.setTrigger("P"); }},
      {"float greater", R"("P": "float")", R"({"param": "P", "mode": "greater", "value": 0.5})",
       [](auto& a) { a.setFloat("P", 0.5f); }, [](auto& a) { a.setFloat("P", 0.51f); }},
      {"float less", R"("P": "float")", R"({"param": "P", "mode": "less", "value": -1})",
       [](auto& a) { a.setFloat("P", -1); }, [](auto& a) { a.setFloat("P", -1.5f); }},
      {"int equals", R"("P": "int")", R"({"param": "P", "mode": "equals", "value": 2})",
       [](auto& a) { a.setInteger("P", 1); }, [](auto& a) { a.setInteger("P", 2); }},
      {"int not equal", R"("P": "int")", R"({"param": "P", "mode": "notEqual", "value": 0})",
       [](auto& a) { a.setInteger("P", 0); }, [](auto& a) { a.setInteger("P", 3); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string p = c.param;
    // A declaration that starts with a brace is already a full object and goes into a list. The
    // short form is a bare pair and needs braces round it, so "P": "bool" becomes {"P": "bool"}.
    std::string params = p[0] == '{' ? "[" + p + "]" : "{" + p + "}";
    std::string text = R"({"parameters": )" + params + R"(, "states": ["A", "B"],
      "transitions": [{"from": "A", "to": "B", "conditions": [)" + c.condition + "]}]}";
    // Animators from earlier rows stay in the scene, but each has its own controller and parameter
    // values, so they cannot move this one.
    auto* a = animator(text.c_str());
    EXPECT_EQ(a->currentStateName(), "A");
    c.before(*a);
    frames(3);
    EXPECT_EQ(a->currentStateName(), "A");
    c.after(*a);
    frames(1);
    EXPECT_EQ(a->currentStateName(), "B");
  }
}

TEST_F(AnimatorTest, TriggersWaitUntilATransitionUsesThem) {
  auto* a = animator(R"({"parameters": {"Sit": "trigger", "Ready": "bool"}, "states": ["Stand", "Sit"],
    "transitions": [{"from": "Stand", "to": "Sit", "conditions": [{"param": "Sit"}, {"param": "Ready"}]},
                    {"from": "Sit", "to": "Stand", "conditions": [{"param": "Sit"}]}]})");
  // Ready is still false, so the transition fails as a whole and must not use up the trigger.
  a->setTrigger("Sit");
  frames(3);
  EXPECT_EQ(a->currentStateName(), "Stand");
  EXPECT_TRUE(a->getBool("Sit")) << "an unused trigger stays set";
  a->setBool("Ready", true);
  frames(1);
  EXPECT_EQ(a->currentStateName(), "Sit");
  EXPECT_FALSE(a->getBool("Sit")) << "consumed, so it does not also take the way back";
  // If the trigger were still set, these frames would lead back to Stand, as that transition waits
  // for the same trigger.
  frames(3);
  EXPECT_EQ(a->currentStateName(), "Sit");
  a->setTrigger("Sit");
  // Cleared before any frame has run, so no transition ever sees it.
  a->resetTrigger("Sit");
  frames(1);
  EXPECT_EQ(a->currentStateName(), "Sit");
}

TEST_F(AnimatorTest, ExitTimeAndAnyState) {
  // The exit time counts in clip lengths, so 1 means the end of the 0.5 s clip. The list's first
  // state would be the default anyway; it is named here to make the start plain.
  auto* a = animator(R"({"parameters": {"Stop": "trigger"},
    "clips": {"Shot": {"length": 0.5}},
    "states": ["Shot", "Idle", "Off"], "defaultState": "Shot",
    "transitions": [{"from": "Shot", "to": "Idle", "exitTime": 1},
                    {"from": "*", "to": "Off", "conditions": [{"param": "Stop"}]}]})");
  frames(9);  // 0.45 s
  EXPECT_EQ(a->currentStateName(), "Shot");
  // 0.45 s of a 0.5 s clip is 0.9.
  EXPECT_NEAR(a->normalizedTime(), 0.9f, 1e-4f);
  frames(2);  // reaches the end, then leaves on the next check
  EXPECT_EQ(a->currentStateName(), "Idle");
  a->setTrigger("Stop");
  frames(1);
  EXPECT_EQ(a->currentStateName(), "Off");
  // Off is already playing, so the transition is passed over and the trigger stays unused.
  a->setTrigger("Stop");
  frames(2);
  EXPECT_TRUE(a->getBool("Stop")) << "any-state transitions never lead to the state already playing";
}

TEST_F(AnimatorTest, ClipsDriveAFieldAndAChildRotation) {
  auto* a = animator(R"({"clips": {"Close": {"curves": [
      {"path": "Body/Limb", "field": "AnimTestLimb.restRotation", "keys": [[0, 10], [1, 50]]},
      {"path": "Body/Limb", "field": "AnimTestLimb.frame", "keys": [[0, 0], [1, 4]]},
      {"path": "Body/Limb", "field": "AnimTestLimb.lit", "keys": [[0, 0], [0.5, 1]]},
      {"path": "Jaw", "property": "rotation", "keys": [[0, 0], [1, -90]]},
      {"path": "Jaw", "property": "position.y", "keys": [[0, 1], [1, 2]]},
      {"path": "Jaw", "property": "scale.x", "keys": [[0, 1], [1, -1]]}]}},
    "states": ["Close"]})");
  // Paths start below the animator's own object and go down one child per slash, so Body/Limb
  // needs both objects.
  auto* body = scene.create("Body", &a->gameObject());
  auto* limb = scene.create("Limb", body)->addComponent<AnimTestLimb>();
  auto* jaw = scene.create("Jaw", &a->gameObject());
  frames(1);
  // One frame is 0.05 s: 10 + (50 - 10) * 0.05 = 12.
  EXPECT_FLOAT_EQ(limb->restRotation, 12);
  frames(9);  // 0.5 s
  EXPECT_NEAR(limb->restRotation, 30, 1e-3f);
  // Curve values are floats and are converted to the field's type: halfway from 0 to 4 is frame 2,
  // and lit turns true as its curve reaches 1.
  EXPECT_EQ(limb->frame, 2);
  EXPECT_TRUE(limb->lit);
  // Halfway to -90 is -45, which the transform reports as 315; the final -90 below likewise reads
  // as 270.
  EXPECT_NEAR(jaw->transform().localRotation(), 315, 1e-3f);
  EXPECT_NEAR(jaw->transform().localPosition().y, 1.5f, 1e-4f);
  // The scale runs from 1 to -1 and so passes through 0 at the middle.
  EXPECT_NEAR(jaw->transform().localScale().x, 0, 1e-4f);
  frames(20);  // not looping: holds the last keys
  EXPECT_FLOAT_EQ(limb->restRotation, 50);
  EXPECT_NEAR(jaw->transform().localRotation(), 270, 1e-3f);
  EXPECT_FLOAT_EQ(jaw->transform().localScale().x, -1);
  EXPECT_EQ(a->currentClipName(), "Close");
}

TEST_F(AnimatorTest, LoopingClipsWrap) {
  auto* a = animator(R"({"clips": {"Swing": {"loop": true, "length": 1,
      "curves": [{"path": ".", "field": "AnimTestLimb.restRotation", "keys": [[0, 0], [1, 100]]}]}},
    "states": ["Swing"]})");
  auto* limb = a->gameObject().addComponent<AnimTestLimb>();
  frames(25);  // 1.25 s
  EXPECT_NEAR(limb->restRotation, 25, 1e-3f);
  // The curve is sampled at the wrapped time 0.25, but the normalized time keeps counting passes
  // and reads 1.25.
  EXPECT_NEAR(a->normalizedTime(), 1.25f, 1e-4f);
}

TEST_F(AnimatorTest, EventsCallOperationsByName) {
  auto* a = animator(R"({"clips": {
      "Fire": {"loop": true, "length": 0.5, "events": [{"time": 0, "function": "Shoot"},
                                                      {"time": 0.2, "function": "Aim", "arg": 0.75},
                                                      {"time": 0.3, "function": "NobodyHasThis"}]}},
    "states": ["Fire"]})");
  auto* limb = a->gameObject().addComponent<AnimTestLimb>();
  auto* other = scene.create("Other")->addComponent<AnimTestLimb>();
  frames(1);
  EXPECT_EQ(limb->shots, 1) << "an event at 0 fires as the state starts";
  frames(3);  // 0.2 s
  ASSERT_EQ(limb->aims.size(), 1u);
  EXPECT_FLOAT_EQ(limb->aims[0], 0.75f);
  // Twenty frames in all. Aim is passed at 0.2 and 0.7, hence two calls against three of Shoot.
  frames(16);  // 1.0 s: passes at 0, 0.5 and 1.0
  EXPECT_EQ(limb->shots, 3);
  EXPECT_EQ(limb->aims.size(), 2u);
  // Going from 1.0 to 2.5 passes Shoot at 1.5, 2.0 and 2.5, and Aim at 1.2, 1.7 and 2.2. The event
  // at 1.0 fired in the frame before and must not fire again, so a step excludes its start and
  // includes its end.
  a->update(1.5f);  // one long frame covers three passes
  EXPECT_EQ(limb->shots, 6);
  EXPECT_EQ(limb->aims.size(), 5u);
  EXPECT_EQ(other->shots, 0) << "only the animator's own object hears its events";
}

TEST_F(AnimatorTest, FirstLayerClipName) {
  auto* a = animator(R"({"parameters": {"Sit": "trigger", "StopAnimation": "trigger"},
    "clips": {"Stand": {"loop": true, "length": 1}, "Sit": {"length": 1}, "Wave": {"length": 1}},
    "layers": [{"states": ["Stand", "Sit", {"name": "None", "clip": null}],
                "transitions": [{"from": "*", "to": "Sit", "conditions": [{"param": "Sit"}]},
                                {"from": "*", "to": "None", "conditions": [{"param": "StopAnimation"}]}]},
               {"states": ["Wave"]}]})");
  EXPECT_EQ(a->currentClipName(0), "Stand") << "known before the first update";
  EXPECT_EQ(a->currentClipName(1), "Wave");
  // A layer index past the last one gives an empty name instead of an error.
  EXPECT_EQ(a->currentClipName(2), "");
  a->setTrigger("Sit");
  frames(1);
  EXPECT_EQ(a->currentClipName(), "Sit");
  a->setTrigger("StopAnimation");
  frames(1);
  EXPECT_EQ(a->currentStateName(), "None");
  EXPECT_EQ(a->currentClipName(), "") << "a state without a clip plays nothing";
  // play() jumps to a state by name without any transition. For an unknown name it returns false
  // and leaves the current state alone.
  EXPECT_TRUE(a->play("Stand"));
  EXPECT_FALSE(a->play("Dance"));
  EXPECT_EQ(a->currentClipName(), "Stand");
}

TEST_F(AnimatorTest, LaterLayersOverrideEarlierOnes) {
  auto* a = animator(R"({"clips": {
      "Base": {"curves": [{"path": ".", "field": "AnimTestLimb.restRotation", "keys": [[0, 1]]},
                          {"path": ".", "field": "AnimTestLimb.frame", "keys": [[0, 1]]}]},
      "Top": {"curves": [{"path": ".", "field": "AnimTestLimb.restRotation", "keys": [[0, 2]]}]}},
    "layers": [{"states": ["Base"]}, {"states": ["Top"]}]})");
  auto* limb = a->gameObject().addComponent<AnimTestLimb>();
  frames(1);
  // Both layers drive this field and the later write wins. The frame field is driven by the first
  // layer only and keeps its value.
  EXPECT_FLOAT_EQ(limb->restRotation, 2);
  EXPECT_EQ(limb->frame, 1);
}

TEST_F(AnimatorTest, CrossfadeBlendsValues) {
  auto* a = animator(R"({"parameters": {"Go": "bool"},
    "clips": {"A": {"curves": [{"path": ".", "field": "AnimTestLimb.restRotation", "keys": [[0, 0]]}]},
              "B": {"curves": [{"path": ".", "field": "AnimTestLimb.restRotation", "keys": [[0, 100]]}]}},
    "states": ["A", "B"],
    "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go"}], "duration": 0.2}]})");
  auto* limb = a->gameObject().addComponent<AnimTestLimb>();
  frames(1);
  a->setBool("Go", true);
  // The blend already advances in the frame that starts it, so two frames give 0.1 / 0.2 = 0.5 and
  // a value of 0 * 0.5 + 100 * 0.5 = 50.
  frames(2);  // 0.1 s into 0.2
  EXPECT_TRUE(a->isInTransition());
  // The target state counts as current from the start of the blend, not from its end.
  EXPECT_EQ(a->currentStateName(), "B");
  EXPECT_NEAR(limb->restRotation, 50, 1e-3f);
  frames(2);
  EXPECT_FALSE(a->isInTransition());
  EXPECT_FLOAT_EQ(limb->restRotation, 100);
}

TEST_F(AnimatorTest, ScaledAnimatorsStopWithTimeAndUnscaledOnesRun) {
  const char* text = R"({"clips": {"Spin": {"loop": true, "length": 10,
      "curves": [{"path": ".", "property": "rotation", "keys": [[0, 0], [10, 360]]}],
      "events": [{"time": 0.5, "function": "Shoot"}]}}, "states": ["Spin"]})";
  auto* world = animator(text, "World");
  auto* panel = animator(text, "Panel");
  panel->updateMode = eng::AnimatorUpdateMode::UnscaledTime;
  auto* worldLimb = world->gameObject().addComponent<AnimTestLimb>();
  auto* panelLimb = panel->gameObject().addComponent<AnimTestLimb>();
  // One frame at normal speed puts both animators at 0.05 s, or 0.005 of the 10 s clip.
  frames(1);
  eng::Time::setTimeScale(0);
  frames(20);  // one real second
  EXPECT_NEAR(world->normalizedTime(), 0.005f, 1e-5f);
  // The panel runs on to 1.05 s while the world stands still. At 36 degrees a second that is 37.8,
  // and the event at 0.5 s is passed on the panel alone.
  EXPECT_NEAR(panel->normalizedTime(), 0.105f, 1e-5f);
  EXPECT_NEAR(panel->transform().localRotation(), 37.8f, 1e-2f);
  EXPECT_EQ(worldLimb->shots, 0);
  EXPECT_EQ(panelLimb->shots, 1);
  eng::Time::setTimeScale(0.5f);
  frames(20);
  // Twenty frames at half speed add 0.5 s to the world's 0.05 s, and 0.55 / 10 = 0.055.
  EXPECT_NEAR(world->normalizedTime(), 0.055f, 1e-5f);
}

TEST_F(AnimatorTest, PhysicsStepsRunByHandAdvanceScaledAnimators) {
  auto* a = animator(R"({"clips": {"Spin": {"length": 10}}, "states": ["Spin"]})");
  // No frame runs here; the physics steps alone move the clip. 25 steps reach 0.5 s of 10 s, which
  // is 0.02 s a step.
  engine.steps(25);
  EXPECT_NEAR(a->normalizedTime(), 0.05f, 1e-4f);
}

TEST_F(AnimatorTest, SpeedScalesTheAdvance) {
  auto* a = animator(R"({"clips": {"C": {"length": 1}}, "states": [{"name": "Fast", "clip": "C", "speed": 2}]})");
  a->speed = 0.5f;
  frames(4);
  // The state's speed and the animator's multiply: 0.2 s * 2 * 0.5 = 0.2. Using just one of them
  // would give 0.4 or 0.1.
  EXPECT_NEAR(a->normalizedTime(), 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownNamesAreHarmless) {
  eng::LogCapture log;
  auto* a = animator(R"({"parameters": {"Walk": "bool"}, "clips": {"C": {"curves": [
      {"path": "Missing", "property": "rotation", "keys": [[0, 1]]},
      {"path": ".", "field": "AnimTestLimb.label", "keys": [[0, 1]]}]}}, "states": ["C"]})");
  // With the limb present, the label curve fails because of the field's type and not because its
  // component is missing.
  a->gameObject().addComponent<AnimTestLimb>();
  a->setBool("Run", true);
  // Set twice, and three frames follow, to show that an unknown name is reported once and not at
  // each use.
  a->setBool("Run", true);
  EXPECT_FALSE(a->getBool("Run"));
  EXPECT_FALSE(a->hasParameter("Run"));
  EXPECT_TRUE(a->hasParameter("Walk"));
  frames(3);
  EXPECT_EQ(log.count("no parameter Run"), 1);
  EXPECT_EQ(log.count("Missing:rotation"), 1);
  EXPECT_EQ(log.count("AnimTestLimb.label"), 1) << "a string field cannot be animated";

  // An animator without a controller has no layers and must get through a frame without playing
  // anything.
  auto* bare = scene.create("Bare")->addComponent<eng::Animator>();
  frames(1);
  EXPECT_EQ(bare->currentClipName(), "");
  EXPECT_EQ(bare->layerCount(), 0);
}

TEST_F(AnimatorTest, ClonesDriveTheirOwnTree) {
  auto* a = animator(R"({"clips": {"C": {"curves": [
      {"path": "Limb", "field": "AnimTestLimb.restRotation", "keys": [[0, 0], [1, 10]]}]}}, "states": ["C"]})");
  auto* limb = scene.create("Limb", &a->gameObject())->addComponent<AnimTestLimb>();
  frames(10);
  auto* copy = scene.instantiate(a->gameObject());
  auto* copyLimb = copy->transform().find("Limb")->gameObject().getComponent<AnimTestLimb>();
  // The copy takes over the field value of the moment, 5, before its own animator has run.
  EXPECT_FLOAT_EQ(copyLimb->restRotation, 5);
  frames(4);
  EXPECT_NEAR(limb->restRotation, 7, 1e-4f);
  // After four frames the original is at 0.7 s and the copy at 0.2 s. Had the copy kept the
  // original's targets, its own limb would still read 5.
  EXPECT_NEAR(copyLimb->restRotation, 2, 1e-4f) << "the copy starts its own clip";
  EXPECT_EQ(scene.service<eng::AnimatorService>().animatorCount(), 2u);
}

TEST_F(AnimatorTest, DestroyedTargetsAreDroppedAndRebindFindsNewOnes) {
  auto* a = animator(R"({"clips": {"C": {"curves": [
      {"path": "Jaw", "property": "position.x", "keys": [[0, 3]]}]}}, "states": ["C"]})");
  auto* jaw = scene.create("Jaw", &a->gameObject());
  frames(1);
  EXPECT_FLOAT_EQ(jaw->transform().localPosition().x, 3);
  scene.destroy(jaw);
  // The curve is still playing, so these frames check that the animator no longer writes to the
  // destroyed object.
  frames(2);
  auto* jaw2 = scene.create("Jaw", &a->gameObject());
  frames(1);
  EXPECT_FLOAT_EQ(jaw2->transform().localPosition().x, 0) << "a path that was missing stays unbound";
  // Resolves the paths again, which is needed after objects are added under an animator that is
  // already running.
  a->rebind();
  frames(1);
  EXPECT_FLOAT_EQ(jaw2->transform().localPosition().x, 3);
}

TEST_F(AnimatorTest, ReadFromTemplateJsonInlineOrByName) {
  eng::AnimatorControllers::add(controller(R"({"states": ["Idle"]})"));  // registered as "Test"
  // One Animator names the registered controller and the other carries its definition inline; both
  // end up on the same object.
  eng::Json j = {{"name", "Trap"},
                 {"components",
                  {{{"type", "Animator"}, {"controller", "Test"}, {"updateMode", "UnscaledTime"}},
                   {{"type", "Animator"}, {"add", true}, {"controller", {{"states", {"Open", "Shut"}}}}}}}};
  auto r = eng::loadTree(scene, j, nullptr, [](const std::string&) { return nullptr; });
  ASSERT_TRUE(r.root) << r.error;
  EXPECT_TRUE(r.problems.empty()) << r.problems[0];
  auto anims = r.root->getComponents<eng::Animator>();
  ASSERT_EQ(anims.size(), 2u);
  EXPECT_EQ(anims[0]->updateMode, eng::AnimatorUpdateMode::UnscaledTime);
  EXPECT_EQ(anims[0]->currentStateName(), "Idle");
  EXPECT_EQ(anims[1]->currentStateName(), "Open");
  // Writing back keeps the form that was read: a name for the registered controller, the full
  // definition for the inline one.
  EXPECT_EQ(eng::dumpComponent(*anims[0])["controller"], "Test");
  EXPECT_EQ(eng::dumpComponent(*anims[1])["controller"]["states"][1], "Shut");
  // The store outlives the fixture, so the "Test" entry must not be left for other tests to find.
  eng::AnimatorControllers::reset();
}

}  // namespace
