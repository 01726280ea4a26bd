// The shipped vehicles and motors as the spawn menu places them: wires and saves reach each
// vehicle's lead device, a tap on the body drives every motor, the brakes hold while it is off, and
// a saved car comes back with its brake and direction on both wheels.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "mechanics/MechanicSave.h"
#include "mechanics/MotorWheel.h"
#include "mechanics/Vehicle.h"
#include "platform/assets/Templates.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderService.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "world/GlobalSetting.h"

using namespace eng;

namespace {

class VehicleTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    Random::seed(2);
    GlobalSetting::resetShared();
    Templates::reset();
    PhysicsMaterials::reset();
    // The materials are loaded before the templates, and an ASSERT ends the set-up early if the
    // file does not parse, so no test body runs on half a world.
    std::ifstream f(assetsDir() + "/materials/physics_materials.json");
    std::stringstream ss;
    ss << f.rdbuf();
    auto j = parseJson(ss.str());
    ASSERT_TRUE(j);
    PhysicsMaterials::load(*j);
    scene.service<PhysicsWorld>();
    scene.service<AudioService>();
    scene.service<RenderService>();
    ASSERT_GT(Templates::loadDir(scene, assetsDir() + "/templates"), 0);
    ground = Templates::spawn(scene, "Map_Flatgrass", {0, 0});
    ASSERT_TRUE(ground);
  }
  void TearDown() override {
    // The scene goes first, while the templates and materials its objects were made with are still
    // loaded.
    scene.clear();
    Scheduler::instance().clear();
    Templates::reset();
    PhysicsMaterials::reset();
    GlobalSetting::resetShared();
    Time::reset();
  }
  Scene scene;
  Engine engine{scene};
  GameObject* ground = nullptr;
};

TEST_F(VehicleTemplatesTest, EachVehicleIsDrivenThroughItsLeadAndHoldsItsBrakesWhileOff) {
  struct Case {
    const char* name;
    // Spawn height above the ground, chosen per vehicle so that it drops onto its wheels.
    float y;
    int motors;
  } cases[] = {{"Car", 1.2f, 2}, {"Truck", 1.4f, 2}, {"Plane", 1.0f, 4}, {"RocketSled", 0.6f, 3}, {"MotorWheel", 0.4f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* v = Templates::spawn(scene, c.name, {0, c.y});
    ASSERT_TRUE(v);
    auto* veh = v->getComponent<Vehicle>();
    ASSERT_TRUE(veh);
    ASSERT_EQ(veh->motors.size(), size_t(c.motors));
    for (auto& m : veh->motors) {
      ASSERT_TRUE(m.get()) << "every motor reference resolves";
      // A reference left pointing at the template, or at another copy, would resolve as well;
      // comparing the roots catches that.
      EXPECT_EQ(&m->transform().root(), &v->transform()) << "and points into the copy";
    }
    EXPECT_EQ(Mechanic::findOn(*v), veh->lead()) << "wires and saves reach the lead";
    auto wheels = v->getComponentsInChildren<MotorWheel>();
    ASSERT_FALSE(wheels.empty());
    // One second, at 0.02 a step, to land and come to rest. The start position is read only
    // afterwards, so sliding during the landing does not count as driving.
    engine.steps(50);
    for (MotorWheel* w : wheels) EXPECT_EQ(w->frictionJoint->maxTorque(), 10) << "parked on its brakes";
    float x0 = v->transform().position2().x;
    EXPECT_NEAR(v->getComponent<Rigidbody2D>()->velocity().x, 0, 0.05f);

    v->sendMessage("Active");  // a tap on the body
    engine.steps(60);
    for (auto& m : veh->motors) EXPECT_EQ(m->activationInput, 1);
    for (MotorWheel* w : wheels) EXPECT_EQ(w->frictionJoint->maxTorque(), 0) << "brakes released while it runs";
    EXPECT_GT(v->transform().position2().x - x0, 1) << "it moves forward (to the right)";

    v->sendMessage("Active");
    // Two steps let the lead's new input reach the other motors before they are compared.
    engine.steps(2);
    for (auto& m : veh->motors) EXPECT_EQ(m->activationInput, 0);
    scene.destroy(v);
    engine.steps(1);
  }
}

// Both changes are made before saving, so the copy cannot pass by simply keeping its defaults: the
// brake is released and the direction reversed from -1 to 1.
TEST_F(VehicleTemplatesTest, ASavedCarComesBackWithItsBrakeAndDirectionOnBothWheels) {
  GameObject* car = Templates::spawn(scene, "Car", {0, 1.2f});
  auto* veh = car->getComponent<Vehicle>();
  veh->setBrakes(false);
  MotorWheel::findUnder(*car)->reverse();
  MechanicData saved = mechanics::GetMechanicData(*Mechanic::findOn(*car));
  // The last two numbers are the changes just made, direction 1 and brake 0.
  EXPECT_EQ(saved.floatParameters, (std::vector<float>{1300, 35, 1, 0}));

  // Placed to the side because the first car is still in the scene.
  GameObject* back = Templates::spawn(scene, "Car", {6, 1.2f});
  mechanics::SetMechanicData(saved, *Mechanic::findOn(*back));
  // The data is written to the lead wheel only; this step lets the vehicle hand it to the second
  // wheel.
  engine.steps(1);
  for (MotorWheel* w : back->getComponentsInChildren<MotorWheel>()) {
    EXPECT_FALSE(w->brakeEngaged()) << w->gameObject().name;
    EXPECT_EQ(w->input.isReversed, 1) << w->gameObject().name;
  }
  // The vehicle's own answer has to agree with its wheels.
  EXPECT_FALSE(back->getComponent<Vehicle>()->brakesEngaged());
}

}  // namespace
