// The Props tab of the catalogue: every item there carries the world's item kit, light enough to
// be held when a hand may take it, and the breakable ones leave debris cut from their own picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/assets/Templates.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "world/Aerodynamic.h"
#include "world/AutoMass.h"
#include "world/CameraSoundEffect.h"
#include "world/CustomMassCenter.h"
#include "world/Breakable.h"
#include "world/FluidRenderer.h"
#include "world/HeatSource.h"
#include "world/HitSoundController.h"
#include "world/Properties.h"
#include "world/SnowMelt.h"
#include "world/Splash.h"

using namespace eng;

namespace {

// The file is read whole through a string stream before parsing. Text that fails to parse comes
// back as a default Json with no error raised here, so callers notice a bad file only through what
// is then absent from the data.
Json readJson(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  auto j = parseJson(ss.str());
  return j ? *j : Json();
}

// GoogleTest builds a new fixture for each test, so scene and props start empty every time. The
// registries are reached through static calls and outlive the fixture, which is why both SetUp and
// TearDown reset them.
class PropsContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    Templates::reset();
    PhysicsMaterials::reset();
    PhysicsMaterials::load(readJson(assetsDir() + "/materials/physics_materials.json"), nullptr);
    Templates::loadDir(scene, assetsDir() + "/templates");
    Json cat = readJson(assetsDir() + "/catalogue/catalogue.json");
    // Only the tab named "Props" contributes, and its categories are flattened into one list in
    // catalogue order. A button without a template is still pushed, as an empty name, so it is
    // counted and looked up like the others instead of being dropped unnoticed.
    for (const Json& tab : cat["tabs"])
      if (tab.value("name", "") == "Props")
        for (const Json& category : tab["category"])
          for (const Json& b : category["buttons"]) props.push_back(b.value("template", ""));
  }
  void TearDown() override {
    scene.clear();
    Templates::reset();
    PhysicsMaterials::reset();
  }
  /// The solid colliders of an object and its children.
  static std::vector<Collider*> solids(GameObject& o) {
    // Triggers are left out, so counts and material checks concern only colliders that physically
    // block. Tests that read element 0 depend on the order in which the components are returned.
    std::vector<Collider*> out;
    for (Collider* c : o.getComponentsInChildren<Collider>(true))
      if (!c->isTrigger()) out.push_back(c);
    return out;
  }
  /// The mass AutoMass gives a spawned copy.
  float weighed(const std::string& name) {
    // A failed spawn returns -1, which the caller's lower bound of 0.05 turns into a test failure.
    // The item must have a Rigidbody2D, since its mass is read straight away.
    GameObject* copy = Templates::spawn(scene, name, {0, 100});
    if (!copy) return -1;
    float m = copy->getComponent<Rigidbody2D>()->mass();
    // The body's own mass stands for items without AutoMass. For the others the calculation is run
    // explicitly and the mass read again from the body, so the answer does not depend on a
    // simulation step having passed.
    if (auto* am = copy->getComponent<AutoMass>()) {
      am->CalculateMass();
      m = copy->getComponent<Rigidbody2D>()->mass();
    }
    // The mass has already been copied into m. Flushing at once keeps copies from piling up at the
    // same spot while a test weighs the whole tab.
    scene.destroy(copy);
    scene.flushDestroy();
    return m;
  }
  Scene scene;
  std::vector<std::string> props;
};

// First characters a material name may start with. "5F_Ice", for instance, is accepted for its
// leading '5'.
const std::set<char> kCodes = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'C', 'D', 'F'};

TEST_F(PropsContentTest, EveryPropCarriesTheItemKit) {
  ASSERT_GE(props.size(), 25u);
  for (const std::string& name : props) {
    SCOPED_TRACE(name);
    GameObject* t = Templates::find(name);
    ASSERT_NE(t, nullptr);
    auto* rb = t->getComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), BodyType::Dynamic);
    auto* sr = t->getComponent<SpriteRenderer>();
    ASSERT_TRUE(sr && sr->sprite);
    auto* p = t->getComponent<Properties>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->objectId, 0) << "the spawner gives the save identity";
    EXPECT_NE(t->getComponent<HitSoundController>(), nullptr);
    EXPECT_NE(t->getComponent<Splash>(), nullptr);
    // Armour's code weighs nothing by density: the helmet alone keeps a mass of its own.
    if (name != "Helmet") {
      EXPECT_NE(t->getComponent<AutoMass>(), nullptr);
    }
    std::vector<Collider*> cols = solids(*t);
    // Without this an item with no solid collider would pass, because the loop below would have
    // nothing to check.
    ASSERT_FALSE(cols.empty());
    for (Collider* c : cols) {
      const std::string& m = c->materialName();
      ASSERT_FALSE(m.empty());
      EXPECT_TRUE(kCodes.count(m[0])) << m;
      // A valid first character is not enough: the full name must also be registered among the
      // loaded materials.
      EXPECT_NE(PhysicsMaterials::find(m), nullptr) << m;
    }
  }
}

TEST_F(PropsContentTest, HandHeldItemsAreLightAndHeavyOnesAreNotTakeable) {
  int takeable = 0;
  for (const std::string& name : props) {
    GameObject* t = Templates::find(name);
    ASSERT_NE(t, nullptr) << name;
    float m = weighed(name);
    EXPECT_GT(m, 0.05f) << name;
    EXPECT_LT(m, 25.f) << name;
    // The hand limit binds only takeable items. A mass of 10 passes for something fixed in place
    // but fails once canBeTaken is set.
    if (t->getComponent<Properties>()->canBeTaken) {
      ++takeable;
      EXPECT_LT(m, 3.5f) << name << " is takeable but too heavy for a hand";
    }
  }
  // Keeps the weight limit from passing emptily, as it would if no item were marked takeable.
  EXPECT_GE(takeable, 10);
  // the items a player reaches for first
  for (const char* n : {"Hammer", "Bottle", "BottleOfWater", "TeaCup", "Snowball", "Brick", "Apple", "Mug"})
    if (GameObject* t = Templates::find(n)) {
      // Names without a template are skipped here; the other tests assert that each of these eight
      // exists.
      EXPECT_TRUE(t->getComponent<Properties>()->canBeTaken) << n;
    }
}

TEST_F(PropsContentTest, BreakablesLeaveDebrisCutFromTheirPicture) {
  const char* mustBreak[] = {"Crate", "Plank",   "GlassPane",  "Bottle", "BottleOfWater", "Plate",
                             "Mug",   "TeaCup",  "Watermelon", "Apple",  "Brick",         "WingPlank",
                             "ConcreteBlock"};
  std::set<std::string> inTab(props.begin(), props.end());
  for (const char* name : mustBreak) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(inTab.count(name));
    GameObject* t = Templates::find(name);
    ASSERT_NE(t, nullptr);
    auto* b = t->getComponent<Breakable>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(t->tag, "Breakable") << "explosions look for the tag";
    EXPECT_FALSE(b->breakSounds.empty());
    for (auto& clip : b->breakSounds) EXPECT_TRUE(clip != nullptr);
    ASSERT_TRUE(b->onDestroyEffect.get());
    EXPECT_EQ(b->onDestroyEffect->tag, "Particle");
    // a glass pane dropped from a little height breaks, a crate takes a harder knock
    EXPECT_GT(b->breakForce, 3.f);
    EXPECT_LT(b->breakForce, 50.f);
    GameObject* gibs = b->gibsContainer.get();
    ASSERT_NE(gibs, nullptr);
    ASSERT_GE(gibs->children().size(), 2u);
    // Only the first character is compared with the pieces, so debris may use a different material
    // of the same code. Indexing element 0 needs the item to have a solid collider, which the item
    // kit test asserts for the whole tab.
    char code = solids(*t)[0]->materialName()[0];
    Rect pic = t->getComponent<SpriteRenderer>()->sprite->localBounds();
    float pieceArea = 0;
    for (auto& piece : gibs->children()) {
      SCOPED_TRACE(piece->name);
      EXPECT_EQ(piece->tag, "Gib");
      auto* pp = piece->getComponent<Properties>();
      ASSERT_NE(pp, nullptr);
      EXPECT_EQ(pp->objectId, -1) << "debris is never saved";
      auto* rb = piece->getComponent<Rigidbody2D>();
      ASSERT_NE(rb, nullptr);
      EXPECT_EQ(rb->bodyType(), BodyType::Dynamic);
      auto* sr = piece->getComponent<SpriteRenderer>();
      ASSERT_TRUE(sr && sr->sprite);
      // A piece must have a picture of its own, not the whole item's sprite used again.
      EXPECT_NE(sr->sprite->name, t->getComponent<SpriteRenderer>()->sprite->name);
      std::vector<Collider*> cols = solids(*piece);
      ASSERT_FALSE(cols.empty());
      EXPECT_EQ(cols[0]->materialName()[0], code);
      // laid out where it sat in the item
      Vec3 at = piece->transform().localPosition();
      // The piece's position is relative to the gibs container, so comparing it with the item's
      // bounds takes both to share an origin. Only that point is tested, not the piece's extent:
      // with x = -0.5 and w = 1, anything from -0.501 to 0.501 passes.
      EXPECT_GE(at.x, pic.x - 1e-3f);
      EXPECT_LE(at.x, pic.x + pic.w + 1e-3f);
      EXPECT_GE(at.y, pic.y - 1e-3f);
      EXPECT_LE(at.y, pic.y + pic.h + 1e-3f);
      Rect pr = sr->sprite->localBounds();
      // Sums bounding rectangles, so overlaps and empty corners count too and the total can exceed
      // the item's own area.
      pieceArea += pr.w * pr.h;
    }
    // together the pieces cover most of the item, without being many times its size
    EXPECT_GT(pieceArea, 0.4f * pic.w * pic.h);
    // For an item 2 by 1 the sum must lie between 0.8 and 3.2: two pieces of 0.9 each pass, while
    // two full-size copies total 4 and fail.
    EXPECT_LT(pieceArea, 1.6f * pic.w * pic.h);
  }
}

TEST_F(PropsContentTest, WorldItemsCarryTheirBehaviour) {
  GameObject* t = Templates::find("Campfire");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->getComponent<HeatSource>(), nullptr);
  EXPECT_TRUE(t->getComponent<HeatSource>()->keepBurning);
  EXPECT_TRUE(t->getComponent<Properties>()->canBurn);
  EXPECT_GT(t->getComponent<HeatSource>()->temperature, 500.f) << "glows";

  t = Templates::find("HotPlate");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->getComponent<HeatSource>(), nullptr);
  // Unlike the campfire, the plate starts hot without being fuel: it neither keeps burning nor can
  // burn.
  EXPECT_FALSE(t->getComponent<HeatSource>()->keepBurning);
  EXPECT_FALSE(t->getComponent<Properties>()->canBurn);
  EXPECT_GE(t->getComponent<HeatSource>()->temperature, 800.f) << "red hot: it glows plainly";

  for (const char* n : {"Snowball", "Snowman", "IceBlock"}) {
    SCOPED_TRACE(n);
    t = Templates::find(n);
    ASSERT_NE(t, nullptr);
    auto* melt = t->getComponent<SnowMelt>();
    ASSERT_NE(melt, nullptr);
    ASSERT_TRUE(melt->waterEffect.get());
    EXPECT_EQ(melt->waterEffect->tag, "Particle");
    auto* start = t->getComponent<HeatSource>();
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->hold) << "snow thaws when heated";
    EXPECT_LT(start->temperature, 0.f) << "starts frosted";
    // The whole name is compared here, stricter than the first-character check used for debris.
    EXPECT_EQ(solids(*t)[0]->materialName(), "5F_Ice");
  }

  for (const char* n : {"BottleOfWater", "TeaCup"}) {
    SCOPED_TRACE(n);
    t = Templates::find(n);
    ASSERT_NE(t, nullptr);
    auto* fluid = t->getComponent<FluidRenderer>();
    ASSERT_NE(fluid, nullptr);
    GameObject* surface = fluid->fluid.get();
    ASSERT_NE(surface, nullptr);
    // The surface must be a direct child of this very template, not an object belonging to another
    // one.
    EXPECT_EQ(surface->transform().parent(), &t->transform());
    EXPECT_EQ(surface->tag, "EffectParticle") << "goes with the broken container";
    auto* sr = surface->getComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->maskInteraction, MaskInteraction::VisibleInsideMask);
    ASSERT_NE(t->getComponent<SpriteMask>(), nullptr);
    // The surface shows only inside a mask, so the container's mask needs a sprite to give it a
    // shape.
    EXPECT_TRUE(t->getComponent<SpriteMask>()->sprite != nullptr);
  }

  // several colliders of one shape stay several (the snowman stands on its lowest ball)
  ASSERT_NE(Templates::find("Snowman"), nullptr);
  // An exact count, so merging the three balls into one collider fails, while adding a trigger
  // changes nothing.
  EXPECT_EQ(solids(*Templates::find("Snowman")).size(), 3u);
  ASSERT_NE(Templates::find("Hammer"), nullptr);
  EXPECT_EQ(solids(*Templates::find("Hammer")).size(), 2u);

  t = Templates::find("WingPlank");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->getComponent<Aerodynamic>(), nullptr);
  EXPECT_GT(t->getComponent<Aerodynamic>()->muliplier, 0.f);

  t = Templates::find("Hammer");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->tag, "MelleeWeapon");
  ASSERT_NE(t->getComponent<CustomMassCenter>(), nullptr);
  EXPECT_GT(t->getComponent<CustomMassCenter>()->mass.y, 0.05f) << "the balance point is up in the head";
}

}  // namespace
