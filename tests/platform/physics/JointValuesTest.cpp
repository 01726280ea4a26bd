// Joint values from files (templates, saves, mods) and from code pass one check on their way into
// Box2D: finite and within bounds a world of metres needs. A refused value is logged with the
// joint, the object and the field, and left out (the joint is not made, or made without it);
// the world steps on. Unchecked, some of these abort inside Box2D (a target's pull of 1e30 Hz
// makes an infinite stiffness) and others fill the bodies with NaN.
#include <cmath>
#include <string>
#include <vector>

#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsTestUtil.h"

using namespace eng;
using namespace phystest;

namespace {

struct JointCase {
  const char* name;   // the template's name
  const char* joint;  // the joint component, with its bad fields
  const char* why;    // the refusal logged after "<Type> on <object>: "
  bool made;          // the joint acts all the same (without the refused value)
};

const std::vector<JointCase>& jointCases() {
  static const std::vector<JointCase> cases = {
      {"FarAnchor", R"("type": "HingeJoint2D", "anchor": [1e9, 0])", "anchor (1e+09, 0) refused", false},
      {"FarWorldAnchor",
       R"("type": "HingeJoint2D", "autoConfigureConnectedAnchor": false, "connectedAnchor": [0, 3e7])",
       "connectedAnchor (0, 3e+07) refused", false},
      {"FastMotor", R"("type": "HingeJoint2D", "useMotor": true, "motorSpeed": 1e30, "maxMotorTorque": 100)",
       "motorSpeed 1e+30 refused", true},
      {"PushyMotor", R"("type": "HingeJoint2D", "useMotor": true, "motorSpeed": 90, "maxMotorTorque": -5)",
       "maxMotorTorque -5 refused", true},
      {"WideLimits", R"("type": "HingeJoint2D", "useLimits": true, "lowerAngle": -1e9, "upperAngle": 10)",
       "lowerAngle -1e+09 refused", true},
      {"TurnedRef", R"("type": "HingeJoint2D", "referenceAngle": 1e20)", "referenceAngle 1e+20 refused", false},
      {"LongRod", R"("type": "DistanceJoint2D", "autoConfigureDistance": false, "distance": 1e9)",
       "distance 1e+09 refused", false},
      {"FastSpring", R"("type": "SpringJoint2D", "frequency": 1e30)", "frequency 1e+30 refused", false},
      {"DampSpring", R"("type": "SpringJoint2D", "frequency": 2, "dampingRatio": -1)", "dampingRatio -1 refused", false},
      {"FastWeld", R"("type": "FixedJoint2D", "frequency": 1e30)", "frequency 1e+30 refused", true},
      {"FarSlide", R"("type": "SliderJoint2D", "useLimits": true, "lowerTranslation": -1e9, "upperTranslation": 1)",
       "lowerTranslation -1e+09 refused", true},
      {"TurnedSlide", R"("type": "SliderJoint2D", "angle": 1e30)", "angle 1e+30 refused", false},
      {"StrongSlide", R"("type": "SliderJoint2D", "useMotor": true, "motorSpeed": 1, "maxMotorForce": 1e30)",
       "maxMotorForce 1e+30 refused", true},
      {"HardBrake", R"("type": "FrictionJoint2D", "maxForce": 1e30, "maxTorque": 5)", "maxForce 1e+30 refused", true},
      // Box2D asserts on an infinite stiffness: this one aborted the game.
      {"FastPull", R"("type": "TargetJoint2D", "frequency": 1e30)", "frequency 1e+30 refused", true},
      {"FarPull", R"("type": "TargetJoint2D", "autoConfigureTarget": false, "target": [1e30, 0])",
       "target (1e+30, 0) refused", false},
      {"StrongPull", R"("type": "TargetJoint2D", "maxForce": 1e30)", "maxForce 1e+30 refused", true},
  };
  return cases;
}

class JointValuesTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Templates::reset();
  }
  void TearDown() override {
    scene.clear();
    Templates::reset();
    PhysicsTest::TearDown();
  }
};

std::string typeOf(const char* joint) {
  std::string j = joint;
  auto at = j.find("\"type\": \"") + 9;
  return j.substr(at, j.find('"', at) - at);
}

}  // namespace

TEST_F(JointValuesTest, ValuesFromFilesOutsideTheirBoundsAreLoggedAndLeftOut) {
  floor(-3);
  for (const JointCase& c : jointCases()) {
    std::string text = std::string(R"({"name": ")") + c.name +
                       R"(", "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]}, {)" +
                       c.joint + "}]}";
    ASSERT_NE(Templates::addFromText(scene, c.name, text, std::string(c.name) + ".json"), nullptr) << c.name;
    LogCapture log;
    GameObject* copy = Templates::spawn(scene, c.name, {0, 0});
    ASSERT_NE(copy, nullptr) << c.name;
    engine.steps(3);
    std::string line = typeOf(c.joint) + " on " + copy->name + ": " + c.why;
    EXPECT_TRUE(log.contains(line)) << c.name << ": no line \"" << line << "\"";
    auto* joint = copy->getComponent<Joint>();
    ASSERT_NE(joint, nullptr) << c.name;
    EXPECT_EQ(joint->isActive(), c.made) << c.name;
    Vec2 p = copy->transform().position2();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.y) < 10) << c.name << " stays a usable body";
    scene.destroy(copy);
    scene.flushDestroy();
  }
}

TEST_F(JointValuesTest, SettersRefuseValuesOutOfBoundsAndKeepTheOldOnes) {
  GameObject* a = box("Weight", {0, 0});
  auto* spring = a->addComponent<SpringJoint2D>();
  auto* hinge = box("Arm", {3, 0})->addComponent<HingeJoint2D>();
  auto* pull = box("Ball", {6, 0})->addComponent<TargetJoint2D>();
  engine.steps(1);
  ASSERT_TRUE(spring->isActive() && hinge->isActive() && pull->isActive());
  LogCapture log;
  spring->setFrequency(2);
  spring->setFrequency(std::nanf(""));
  spring->setFrequency(5e3f);
  EXPECT_EQ(spring->frequency(), 2);
  spring->setDistance(-1);
  spring->setDistance(2e6f);
  EXPECT_NE(spring->distance(), -1);
  hinge->setMotor(90, 100);
  hinge->setMotor(2e6f, 100);
  hinge->setMotor(90, INFINITY);
  EXPECT_EQ(hinge->motorSpeed(), 90);
  EXPECT_EQ(hinge->maxMotorTorque(), 100);
  hinge->setAnchor({0, 2e4f});
  EXPECT_EQ(hinge->anchor(), (Vec2{0, 0}));
  pull->setTarget({1e7f, 0});
  EXPECT_NE(pull->target().x, 1e7f);
  for (const char* line : {"SpringJoint2D on Weight: frequency nan refused (a number from 0 to 1000)",
                           "SpringJoint2D on Weight: frequency 5000 refused", "SpringJoint2D on Weight: distance -1 refused",
                           "SpringJoint2D on Weight: distance 2e+06 refused", "HingeJoint2D on Arm: motorSpeed 2e+06 refused",
                           "HingeJoint2D on Arm: maxMotorTorque inf refused", "HingeJoint2D on Arm: anchor (0, 20000) refused",
                           "TargetJoint2D on Ball: target (1e+07, 0) refused"})
    EXPECT_TRUE(log.contains(line)) << "no line \"" << line << "\"";
  engine.steps(3);
  EXPECT_TRUE(spring->isActive() && hinge->isActive() && pull->isActive()) << "the joints go on as they were";
}
