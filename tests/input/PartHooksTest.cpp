/*
 * Checks the helpers that reach components, fields and operations by name, and the two rules built
 * on them: when the constraint tool lets an object be dragged, and how held devices are triggered.
 * Each test puts Stand components on an object, calls a helper and reads the plain fields to see
 * what arrived. An unknown name is reported by the result, as null, false or an empty optional.
 */
#include "input/PartHooks.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"

#include "input/StandIns.h"

using namespace inputtest;

TEST(PartHooks, FieldsByName) {
  eng::Scene scene;
  auto* o = scene.create("o");
  auto* c = o->addComponent<Stand<kOther>>();
  EXPECT_EQ(input::componentNamed(*o, "Lamp"), c);
  EXPECT_EQ(input::componentNamed(*o, "Gun"), nullptr);
  EXPECT_TRUE(input::setNumberField(*c, "selectedID", 12));
  EXPECT_EQ(c->selectedID, 12);
  EXPECT_TRUE(input::setNumberField(*c, "canBeActivated", 1));
  EXPECT_TRUE(c->canBeActivated);
  EXPECT_EQ(input::numberField(*o, "canBeActivated"), 1.f);
  EXPECT_FALSE(input::setNumberField(*c, "noSuchField", 1));
  EXPECT_FALSE(input::numberField(*o, "noSuchField").has_value());
  // The result counts the references that were set: 1 for trg, and 0 when the named field holds a
  // number.
  EXPECT_EQ(input::setObjectField(*o, "trg", o), 1);
  EXPECT_EQ(c->trg.get(), o);
  EXPECT_EQ(input::setObjectField(*o, "selectedID", o), 0) << "a number field is not a reference";
  EXPECT_TRUE(input::callOperation(*c, "Active"));
  EXPECT_FALSE(input::callOperation(*c, "Ignite"));
  EXPECT_EQ(c->actives, 1);
}

TEST(PartHooks, ConstraintToolAllowsDraggingWhenIdleOrLevitating) {
  eng::Scene scene;
  EXPECT_TRUE(input::constraintAllowsDrag(nullptr));
  auto* o = scene.create("ConstraintButton");
  auto* tool = o->addComponent<Stand<kTool>>();
  // 13 is refused although 12 is allowed, so the rule is a match on single values and not a range.
  for (auto [id, allowed] : {std::pair{0, true}, {12, true}, {1, false}, {4, false}, {13, false}}) {
    tool->selectedID = id;
    EXPECT_EQ(input::constraintAllowsDrag(o), allowed) << id;
  }
}

TEST(PartHooks, TriggerOfHeldDevices) {
  eng::Scene scene;
  auto* o = scene.create("device");
  auto* gun = o->addComponent<Stand<kGun>>();
  auto* spray = o->addComponent<Stand<kSpray>>();
  auto* thrower = o->addComponent<Stand<kThrower>>();
  auto* det = o->addComponent<Stand<kDetonator>>();
  auto* trap = o->addComponent<Stand<kTrap>>();
  auto* lamp = o->addComponent<Stand<kOther>>();
  // All six components sit on one object, so a single call has to sort them: three get an input of
  // 1, two get Active, and the last is left alone.
  input::activateDevice(*o);
  EXPECT_EQ(gun->activationInput, 1);
  EXPECT_EQ(spray->activationInput, 1);
  EXPECT_EQ(thrower->activationInput, 1);
  EXPECT_EQ(det->actives, 1);
  EXPECT_EQ(trap->actives, 1);
  EXPECT_EQ(det->activationInput, 0) << "detonators and traps are switched by Active, not their input";
  EXPECT_EQ(lamp->actives + lamp->activationInput, 0);
  input::setDeviceInput(*o, 0);
  EXPECT_EQ(gun->activationInput + spray->activationInput + thrower->activationInput, 0);
  EXPECT_EQ(det->actives, 1) << "releasing does not fire a detonator again";
}
