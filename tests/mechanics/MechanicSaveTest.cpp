#include "mechanics/MechanicSave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mechanics/ButtonF.h"
#include "mechanics/ButtonM.h"
#include "mechanics/Lever.h"
#include "platform/core/Record.h"
#include "mechanics/Ranger.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace eng;

namespace {

// Devices that save parameters, standing in for the motors until they exist: a type named as the
// motor and an `input` record of the motor's fields, in its order.
template <class In>
class MotorStandIn : public Mechanic {
 public:
  using Super = Mechanic;
  explicit MotorStandIn(std::string name) : name_(std::move(name)) {}
  In input;
  const TypeInfo& type() const override {
    static std::map<std::string, TypeInfo> types;
    TypeInfo& t = types[name_];
    t.name = name_;
    return t;
  }
  std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<MotorStandIn>(*this); }
  void visit(FieldVisitor& v) override {
    Mechanic::visit(v);
    v("input", input);
    v("afterInput", afterInput);
  }
  float afterInput = 42;  // a device field after the record: never saved

 private:
  std::string name_;
};

struct WheelIn : Record {
  float maxTorque = 5000, torque = 50;
  int isReversed = -1, useBrake = 1;
  void visit(FieldVisitor& v) override {
    v("maxTorque", maxTorque);
    v("torque", torque);
    v("isReversed", isReversed);
    v("useBrake", useBrake);
  }
};
struct PropellerIn : Record {
  float force = 250, speed = 0;
  void visit(FieldVisitor& v) override {
    v("force", force);
    v("speed", speed);
  }
};
struct OneFloatIn : Record {
  float value = 0;
  std::string label = "not a number";
  bool flag = true;
  void visit(FieldVisitor& v) override {
    v("value", value);
    v("label", label);
    v("flag", flag);
  }
};

class MechanicSaveTest : public ::testing::Test {
 protected:
  template <class T, class... A>
  T* add(A&&... a) {
    GameObject* o = scene.create("Device");
    return static_cast<T*>(o->addComponent(std::make_unique<T>(std::forward<A>(a)...)));
  }
  Scene scene;
};

TEST_F(MechanicSaveTest, MotorWheelReversedSavesItsIntsAsFloatsAndRestoresThemTruncated) {
  auto* w = add<MotorStandIn<WheelIn>>("MotorWheel");
  w->input.isReversed = 1;
  w->activationInput = 0.5f;
  MechanicData d = mechanics::GetMechanicData(*w);
  EXPECT_EQ(d.activationInput, 0.5f);
  EXPECT_EQ(d.floatParameters, (std::vector<float>{5000, 50, 1, 1}));
  EXPECT_TRUE(d.boolParameters.empty());

  auto* back = add<MotorStandIn<WheelIn>>("MotorWheel");
  MechanicData saved;
  saved.activationInput = 1;
  saved.floatParameters = {7000, 20, 1.9f, -0.7f};
  mechanics::SetMechanicData(saved, *back);
  EXPECT_EQ(back->input.maxTorque, 7000);
  EXPECT_EQ(back->input.torque, 20);
  EXPECT_EQ(back->input.isReversed, 1) << "truncated toward zero";
  EXPECT_EQ(back->input.useBrake, 0) << "truncated toward zero";
  EXPECT_EQ(back->activationInput, 1);
  EXPECT_EQ(back->afterInput, 42);
}

TEST_F(MechanicSaveTest, IntParametersOutOfRangeAreClampedNotUndefined) {
  struct Case {
    float saved;
    int want;
  } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
               {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
               {-std::numeric_limits<float>::infinity(), std::numeric_limits<int>::min()},
               {1e30f, std::numeric_limits<int>::max()},
               {-1e30f, std::numeric_limits<int>::min()},
               {-3.99f, -3}};
  for (const Case& c : cases) {
    auto* w = add<MotorStandIn<WheelIn>>("MotorWheel");
    MechanicData d;
    d.floatParameters = {1, 2, c.saved, 0};
    mechanics::SetMechanicData(d, *w);
    EXPECT_EQ(w->input.isReversed, c.want) << c.saved;
  }
}

TEST_F(MechanicSaveTest, ParametersGoToTheirFieldsByClass) {
  auto* p = add<MotorStandIn<PropellerIn>>("Propeller");
  p->input.speed = 3.5f;  // a running propeller is saved spinning
  EXPECT_EQ(mechanics::GetMechanicData(*p).floatParameters, (std::vector<float>{250, 3.5f}));
  MechanicData d;
  d.floatParameters = {100, 4};
  mechanics::SetMechanicData(d, *p);
  EXPECT_EQ(p->input.force, 100);
  EXPECT_EQ(p->input.speed, 4);

  for (const char* cls : {"Thruster", "Piston", "Gyroscope"}) {
    auto* m = add<MotorStandIn<OneFloatIn>>(cls);
    m->input.value = 9;
    MechanicData got = mechanics::GetMechanicData(*m);
    EXPECT_EQ(got.floatParameters, (std::vector<float>{9})) << cls << ": strings are skipped";
    EXPECT_EQ(got.boolParameters, (std::vector<bool>{true})) << cls;
  }
}

TEST_F(MechanicSaveTest, AShortRecordAppliesWhatItHoldsAndLeavesTheRest) {
  auto* w = add<MotorStandIn<WheelIn>>("MotorWheel");
  MechanicData d;
  d.activationInput = 0.25f;
  d.floatParameters = {6000};
  mechanics::SetMechanicData(d, *w);
  EXPECT_EQ(w->input.maxTorque, 6000);
  EXPECT_EQ(w->input.torque, 50);
  EXPECT_EQ(w->input.isReversed, -1);
  EXPECT_EQ(w->input.useBrake, 1);
  EXPECT_EQ(w->activationInput, 0.25f);

  d.floatParameters.clear();
  mechanics::SetMechanicData(d, *w);
  EXPECT_EQ(w->input.maxTorque, 6000);
}

TEST_F(MechanicSaveTest, DevicesWithoutParametersKeepOnlyTheirInputAndUnknownOnesSayInvalidType) {
  struct Case {
    Mechanic* device;
    bool invalid;
  } cases[] = {{add<ButtonF>(), true}, {add<Lever>(), true}, {add<Mechanic>(), true},
               {add<Ranger>(), false}, {add<ButtonM>(), false}};
  for (const Case& c : cases) {
    LogCapture log;
    c.device->activationInput = 1;
    MechanicData d = mechanics::GetMechanicData(*c.device);
    EXPECT_EQ(d.activationInput, 1) << c.device->type().name;
    EXPECT_TRUE(d.floatParameters.empty()) << c.device->type().name;
    EXPECT_EQ(log.contains("Invalid type"), c.invalid) << c.device->type().name;

    MechanicData in;
    in.activationInput = 0.75f;
    in.floatParameters = {1, 2, 3};
    mechanics::SetMechanicData(in, *c.device);
    EXPECT_EQ(c.device->activationInput, 0.75f);
  }
}

TEST_F(MechanicSaveTest, RecordJsonRoundTripsAndToleratesDamage) {
  MechanicData d;
  d.activationInput = 0.5f;
  d.floatParameters = {1.5f, -2};
  FieldWriter w;
  Json j = FieldTraits<MechanicData>::write(d, w);
  EXPECT_EQ(dumpCompact(j), R"({"activationInput":0.5,"floatParameters":[1.5,-2.0],"boolParameters":[]})");

  struct Reader : FieldReader {
    void resolveObject(Ref<GameObject>&, const std::string&) override {}
    void resolveComponent(std::function<void(Component*)>, const std::string&, const std::string&) override {}
    void problem(const std::string&) override {}
  } rd;
  MechanicData back;
  ASSERT_TRUE(FieldTraits<MechanicData>::read(back, j, rd));
  EXPECT_EQ(back.activationInput, 0.5f);
  EXPECT_EQ(back.floatParameters, d.floatParameters);

  auto bad = parseJson(R"({"activationInput":"x","floatParameters":[1,"a",null,3],"boolParameters":7})");
  ASSERT_TRUE(bad);
  MechanicData dam;
  ASSERT_TRUE(FieldTraits<MechanicData>::read(dam, *bad, rd));
  EXPECT_EQ(dam.activationInput, 0);
  EXPECT_EQ(dam.floatParameters, (std::vector<float>{1, 3}));
  EXPECT_TRUE(dam.boolParameters.empty());
  EXPECT_FALSE(FieldTraits<MechanicData>::read(dam, Json::array(), rd));
}

TEST_F(MechanicSaveTest, ARangeFinderRecordKeepsItsFieldOrderInJson) {
  Ranger::In in;
  in.maxDist = 2;
  FieldWriter w;
  EXPECT_EQ(dumpCompact(FieldTraits<Ranger::In>::write(in, w)), R"({"mode":0,"maxDist":2.0})");
}

}  // namespace
