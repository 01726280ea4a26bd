// The trigger of a held device: what runs while it is pulled, what goes off once per pull, and
// what ignores it.
#include <gtest/gtest.h>

#include "input/StandIns.h"
#include "platform/core/Scene.h"
#include "weapons/Gun.h"
#include "weapons/ItemThrower.h"

TEST(HeldTrigger, RunsGunsAndThrowersWhilePulledAndFiresOnceDevicesOncePerPull) {
  eng::Scene scene;
  auto* o = scene.create("device");
  auto* gun = o->addComponent<Gun>();
  auto* thrower = o->addComponent<ItemThrower>();
  auto* det = o->addComponent<inputtest::OnceDevice>();
  auto* plain = o->addComponent<Mechanic>();  // a switch or a motor ignores the trigger
  Mechanic::pullHeldTrigger(*o, true);
  EXPECT_EQ(gun->activationInput, 1);
  EXPECT_EQ(thrower->activationInput, 1);
  EXPECT_EQ(det->actives, 1);
  EXPECT_EQ(det->activationInput, 0) << "detonators and traps are switched by Active, not their input";
  EXPECT_EQ(plain->activationInput, 0);
  Mechanic::pullHeldTrigger(*o, false);
  EXPECT_EQ(gun->activationInput + thrower->activationInput, 0);
  EXPECT_EQ(det->actives, 1) << "releasing does not fire a detonator again";
  auto* child = scene.create("barrel", o);
  auto* inner = child->addComponent<inputtest::TriggerDevice>();
  Mechanic::pullHeldTrigger(*o, true);
  EXPECT_EQ(inner->activationInput, 0) << "only the held object's own devices";
}
