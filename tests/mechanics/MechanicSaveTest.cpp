/*
 * Takes device settings into a MechanicData record with GetMechanicData, often through JSON, and
 * applies them to another device with SetMechanicData. The record holds no field names: numbers go
 * to one list and bools to another in the order a device's input record visits them, so a value
 * finds its field by position alone. Reordering those fields would therefore send saved values to
 * the wrong places. The remaining tests feed in records that are short, long, damaged or out of
 * range and check which fields still change.
 */
#include "mechanics/MechanicSave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mechanics/ButtonF.h"
#include "mechanics/ButtonM.h"
#include "mechanics/Gyroscope.h"
#include "mechanics/Lever.h"
#include "mechanics/MotorWheel.h"
#include "mechanics/Piston.h"
#include "mechanics/Propeller.h"
#include "mechanics/Ranger.h"
#include "mechanics/Thruster.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/core/Scene.h"

using namespace eng;

namespace {

class MechanicSaveTest : public ::testing::Test {
 protected:
  // Each call makes a new object, so two devices of one type in a test share no state.
  template <class T>
  T* add() {
    return scene.create("Device")->addComponent<T>();
  }
  /// The record as a save file holds it, read back.
  static MechanicData throughJson(const MechanicData& d) {
    Json j = writeRecord(d);
    MechanicData back;
    ValueReader r;
    // These checks are not fatal: after a failed read the record is still returned, and the
    // caller's comparisons run as well.
    EXPECT_TRUE(readRecord(back, j, r));
    EXPECT_TRUE(r.problems().empty());
    return back;
  }
  Scene scene;
};

TEST_F(MechanicSaveTest, MotorWheelReversedSavesItsIntsAsFloatsAndRestoresThemTruncated) {
  auto* w = add<MotorWheel>();
  // isReversed starts at -1, so reversing makes it 1 and the saved list below differs from the
  // defaults.
  w->reverse();
  w->activationInput = 0.5f;
  MechanicData d = mechanics::GetMechanicData(*w);
  EXPECT_EQ(d.activationInput, 0.5f);
  // The order is maxTorque, torque, isReversed, useBrake. The two ints take float slots like the
  // others.
  EXPECT_EQ(d.floatParameters, (std::vector<float>{5000, 50, 1, 1}));
  EXPECT_TRUE(d.boolParameters.empty());

  auto* same = add<MotorWheel>();
  mechanics::SetMechanicData(throughJson(d), *same);
  EXPECT_EQ(same->input.isReversed, 1) << "the float 1 comes back as the int 1";
  EXPECT_EQ(same->activationInput, 0.5f);

  auto* back = add<MotorWheel>();
  MechanicData saved;
  saved.activationInput = 1;
  // 1.9 becomes 1 and -0.7 becomes 0. Rounding to nearest would give 2 and -1 instead.
  saved.floatParameters = {7000, 20, 1.9f, -0.7f};
  mechanics::SetMechanicData(saved, *back);
  EXPECT_EQ(back->input.maxTorque, 7000);
  EXPECT_EQ(back->input.torque, 20);
  EXPECT_EQ(back->input.isReversed, 1) << "truncated toward zero";
  EXPECT_EQ(back->input.useBrake, 0) << "truncated toward zero";
  EXPECT_FALSE(back->brakeEngaged());
  EXPECT_EQ(back->activationInput, 1);
}

TEST_F(MechanicSaveTest, IntParametersOutOfRangeAreClampedNotUndefined) {
  // In C++ converting NaN or a float beyond the int range to int is undefined, so the limits must
  // be applied before the conversion. NaN has no nearest end and becomes 0; -3.99 is in range and
  // only loses its fraction.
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
    auto* w = add<MotorWheel>();
    MechanicData d;
    // The third slot is the one that reaches isReversed; the others are fillers.
    d.floatParameters = {1, 2, c.saved, 0};
    mechanics::SetMechanicData(d, *w);
    EXPECT_EQ(w->input.isReversed, c.want) << c.saved;
  }
}

TEST_F(MechanicSaveTest, EachMotorSavesItsInputRecordInOrderAndGetsItBack) {
  auto* p = add<Propeller>();
  p->input.speed = 3.5f;  // a running propeller is saved spinning
  EXPECT_EQ(mechanics::GetMechanicData(*p).floatParameters, (std::vector<float>{250, 3.5f}));
  auto* t = add<Thruster>();
  t->input.force = 900;
  auto* pi = add<Piston>();
  pi->input.speed = 2;
  pi->maxDist = 0.5f;  // a device field, not part of the record
  auto* g = add<Gyroscope>();
  g->input.targetRotation = 90;
  // The targets are new devices, so whatever they report beyond their own defaults has to come
  // from the record.
  struct Case {
    Mechanic* from;
    Mechanic* to;
    std::vector<float> want;
  } cases[] = {{p, add<Propeller>(), {250, 3.5f}},
               {t, add<Thruster>(), {900}},
               {pi, add<Piston>(), {2}},
               {g, add<Gyroscope>(), {90}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from->type().name);
    MechanicData d = mechanics::GetMechanicData(*c.from);
    EXPECT_EQ(d.floatParameters, c.want);
    mechanics::SetMechanicData(throughJson(d), *c.to);
    // The target is read back through GetMechanicData, so a value that was applied to the wrong
    // field would show up in the wrong slot.
    EXPECT_EQ(mechanics::GetMechanicData(*c.to).floatParameters, c.want);
  }
  // The source piston had 0.5, but its copy keeps the default 0.26 because maxDist is never
  // written to the record.
  EXPECT_EQ(static_cast<Piston*>(cases[2].to)->maxDist, 0.26f);
}

TEST_F(MechanicSaveTest, BoolsGoToTheirOwnListAndOtherFieldsAreSkipped) {
  struct Mixed : Record {
    float value = 9;
    std::string label = "not a number";
    bool flag = true;
    int count = 3;
    void visit(FieldVisitor& v) override {
      v("value", value);
      v("label", label);
      v("flag", flag);
      v("count", count);
    }
  } rec;
  MechanicData d;
  mechanics::GetMechanicsData(rec, d);
  // count lands directly after value, as 3.0: the string and the bool between them take no slot in
  // the float list.
  EXPECT_EQ(d.floatParameters, (std::vector<float>{9, 3}));
  EXPECT_EQ(d.boolParameters, (std::vector<bool>{true}));
}

TEST_F(MechanicSaveTest, AShortRecordAppliesWhatItHoldsAndLeavesTheRest) {
  auto* w = add<MotorWheel>();
  MechanicData d;
  d.activationInput = 0.25f;
  d.floatParameters = {6000};
  mechanics::SetMechanicData(d, *w);
  EXPECT_EQ(w->input.maxTorque, 6000);
  EXPECT_EQ(w->input.torque, 50);
  // With one number in the list only maxTorque is written. These are the defaults, not zeros.
  EXPECT_EQ(w->input.isReversed, -1);
  EXPECT_EQ(w->input.useBrake, 1);
  EXPECT_EQ(w->activationInput, 0.25f);

  d.floatParameters.clear();
  mechanics::SetMechanicData(d, *w);
  // An empty list changes no parameter, so the 6000 from the first call stays.
  EXPECT_EQ(w->input.maxTorque, 6000);
  d.floatParameters = {1, 2, 3, 4, 5, 6, 7};  // longer than the record: the rest is ignored
  mechanics::SetMechanicData(d, *w);
  // The fourth number goes to the fourth field; 5, 6 and 7 have no field left to go to.
  EXPECT_EQ(w->input.useBrake, 4);
}

TEST_F(MechanicSaveTest, DevicesWithoutParametersKeepOnlyTheirInputAndUnknownOnesSayInvalidType) {
  struct Case {
    Mechanic* device;
    bool invalid;
  } cases[] = {{add<ButtonF>(), true}, {add<Lever>(), true}, {add<Mechanic>(), true},
               {add<Ranger>(), false}, {add<ButtonM>(), false}, {add<MotorWheel>(), false}};
  for (const Case& c : cases) {
    // A new capture for each case keeps one device's message from counting for the next.
    LogCapture log;
    c.device->activationInput = 1;
    MechanicData d = mechanics::GetMechanicData(*c.device);
    EXPECT_EQ(d.activationInput, 1) << c.device->type().name;
    // The float list is empty exactly when the device offers no input record.
    EXPECT_EQ(d.floatParameters.empty(), c.device->savedInput() == nullptr) << c.device->type().name;
    // Checked before SetMechanicData runs, so a message found here came from reading the device.
    EXPECT_EQ(log.contains("Invalid type"), c.invalid) << c.device->type().name;

    MechanicData in;
    in.activationInput = 0.75f;
    mechanics::SetMechanicData(in, *c.device);
    // The input is restored for the devices logged as invalid too.
    EXPECT_EQ(c.device->activationInput, 0.75f);
  }
}

TEST_F(MechanicSaveTest, RecordJsonKeepsItsLayoutAndToleratesDamage) {
  MechanicData d;
  d.activationInput = 0.5f;
  d.floatParameters = {1.5f, -2};
  // Whole floats keep a decimal point, and an empty list is written rather than left out.
  EXPECT_EQ(dumpCompact(writeRecord(d)), R"({"activationInput":0.5,"floatParameters":[1.5,-2.0],"boolParameters":[]})");
  EXPECT_EQ(throughJson(d).floatParameters, d.floatParameters);

  // A damaged entry keeps its place (read as 0) so the numbers after it still reach their fields.
  auto bad = parseJson(R"({"activationInput":"x","floatParameters":[1,"a",null,3],"boolParameters":[true,7,"y"]})");
  ASSERT_TRUE(bad);
  MechanicData dam;
  ValueReader r;
  // Bad values are collected in the reader and do not fail the read; only the wrong outer shape,
  // as with the array below, returns false.
  ASSERT_TRUE(readRecord(dam, *bad, r));
  EXPECT_EQ(dam.activationInput, 0);
  EXPECT_EQ(dam.floatParameters, (std::vector<float>{1, 0, 0, 3}));
  EXPECT_EQ(dam.boolParameters, (std::vector<bool>{true, true, false}));
  // The four are "x", "a", null and "y". The 7 among the bools is read as true without a
  // complaint.
  EXPECT_EQ(r.problems().size(), 4u);
  EXPECT_FALSE(readRecord(dam, Json::array(), r));
}

TEST_F(MechanicSaveTest, ARangeFinderRecordKeepsItsFieldOrderInJson) {
  Ranger::In in;
  in.maxDist = 2;
  // mode comes first and is written as a whole number, while maxDist keeps its decimal point.
  EXPECT_EQ(dumpCompact(writeRecord(in)), R"({"mode":0,"maxDist":2.0})");
}

}  // namespace
