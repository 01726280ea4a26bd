// A heat source holds its temperature against cooling and contact, keeps a hearth burning without
// charring it away, warms what rests on it and gives up under water.
#include "world/HeatSource.h"
#include "world/WorldFixture.h"

using namespace eng;

namespace {

class HeatSourceTest : public WorldTest {
 protected:
  Item source(const std::string& name, float t, bool burning, Vec2 pos = {}) {
    Item a = item(name, pos);
    auto* h = a.obj->addComponent<HeatSource>();
    h->temperature = t;
    h->keepBurning = burning;
    a.props->Freeze();
    return a;
  }
};

TEST_F(HeatSourceTest, HoldsItsTemperatureWhileAPlainObjectCools) {
  Item plate = source("Plate", 700, false);
  Item plain = item("Plain", {5, 0});
  plain.props->Freeze();
  plain.props->temperature = 700;
  frames(120);
  EXPECT_FLOAT_EQ(plate.props->temperature, 700);
  EXPECT_LT(plain.props->temperature, 692);
  // it glows as a thing at that heat does
  EXPECT_NEAR(plate.props->thisMaterial->getFloat("_Intensivity"), 0.5f, 0.02f);
  EXPECT_FALSE(plate.props->isOnFire);
}

TEST_F(HeatSourceTest, WithoutHoldItOnlySetsTheStartingTemperature) {
  Item snow = source("Snow", -10, false);
  snow.obj->getComponent<HeatSource>()->hold = false;
  frames(2);
  EXPECT_NEAR(snow.props->temperature, -10, 0.01f);
  EXPECT_GT(snow.props->thisMaterial->getFloat("_FreezeScale"), 0.7f);
  snow.props->temperature = 80;  // heated by something
  frames(1);
  EXPECT_GT(snow.props->temperature, 79) << "no longer held";
}

TEST_F(HeatSourceTest, KeptFireNeverChars) {
  fireTemplate();
  Item fire = source("Campfire", 600, true);
  frames(2);
  ASSERT_TRUE(fire.props->isOnFire);
  fire.props->Burn(0.9f);
  frames(2);
  EXPECT_LE(fire.props->burnScale(), 0.5f);
  // put out by hand, it catches again once allowed to (5 s)
  fire.props->Extinguish();
  frames(60);
  EXPECT_FALSE(fire.props->isOnFire);
  frames(5 * 60);
  EXPECT_TRUE(fire.props->isOnFire);
}

TEST_F(HeatSourceTest, AFirePutOutBeforeItsFirstFlameStillGoes) {
  fireTemplate();
  Item a = item("A");
  a.props->Freeze();
  a.props->Ignite();
  ASSERT_TRUE(a.props->thisFire);
  ASSERT_EQ(a.props->thisFire->getComponent<ParticleSystem>()->particleCount(), 0);
  a.props->Extinguish();
  frames(1);
  EXPECT_FALSE(a.props->thisFire);
  a.props->fireTicker = 0;
  a.props->Ignite();
  EXPECT_TRUE(a.props->isOnFire) << "it can burn again";
}

TEST_F(HeatSourceTest, WarmsAndIgnitesWhatRestsOnIt) {
  fireTemplate();
  Item fire = source("Campfire", 600, true, {0, 0});
  ASSERT_NE(fire.props, nullptr);
  Item log = item("Log", {0, 1.0f});
  log.props->temperature = 19;  // off ambient, so its thermal work runs from the start
  frames(90);
  EXPECT_TRUE(log.props->isOnFire);
  EXPECT_GT(log.props->temperature, 40);
}

TEST_F(HeatSourceTest, UnderWaterItCoolsAndStaysOut) {
  fireTemplate();
  Item fire = source("Campfire", 600, true);
  frames(2);
  ASSERT_TRUE(fire.props->isOnFire);
  fire.props->isUnderWater = true;
  fire.props->Extinguish();
  fire.props->temperature = 300;
  frames(6 * 60);
  EXPECT_FALSE(fire.props->isOnFire);
  EXPECT_LT(fire.props->temperature, 300);
}

}  // namespace
