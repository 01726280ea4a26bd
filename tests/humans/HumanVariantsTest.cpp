// The humans of the catalogue: every button of the Humans tab spawns a whole human, and the
// variants differ from the plain human where they say they do.
#include <cmath>
#include <fstream>
#include <sstream>

#include "HumanFixture.h"

using namespace eng;

namespace {

// Returns the names in catalogue order, duplicates included. Text that does not parse gives an
// empty list, which the size check in the first test turns into a failure.
std::vector<std::string> humansTab() {
  std::ifstream f(assetsDir() + "/catalogue/catalogue.json");
  std::stringstream ss;
  ss << f.rdbuf();
  auto j = parseJson(ss.str());
  std::vector<std::string> out;
  if (!j) return out;
  for (auto& tab : (*j)["tabs"])
    if (tab["name"] == "Humans")
      for (auto& cat : tab["category"])
        for (auto& b : cat["buttons"]) out.push_back(b["template"].get<std::string>());
  return out;
}

// Adds nothing to HumanTest: no human stands ready, so each test spawns the template it is about.
class HumanVariantsTest : public HumanTest {};

}  // namespace

TEST_F(HumanVariantsTest, EveryButtonOfTheHumansTabSpawnsAWholeLivingHuman) {
  std::vector<std::string> tab = humansTab();
  ASSERT_GE(tab.size(), 5u) << "a human, a second skin and the variants";
  // x grows before it is used: the first human stands at -4.5, the next at -3, and so on.
  float x = -6;
  for (const std::string& t : tab) {
    SCOPED_TRACE(t);
    // spawnHuman overwrites the fixture's human, so after the loop it points at the last one; the
    // second half therefore finds the roots by tag.
    GameObject* h = spawnHuman(t, {x += 1.5f, 0.9f});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->tag, "Ragdoll");
    EXPECT_EQ(h->getComponentsInChildren<HumanController>().size(), 14u);
    EXPECT_EQ(h->getComponentsInChildren<Pixel>().size(), 14u);
    ASSERT_NE(h->getComponentInChildren<Head>(), nullptr);
    EXPECT_NE(h->getComponentInChildren<Head>()->mouth.get(), nullptr) << "a mouth to drown with";
    EXPECT_EQ(h->getComponentsInChildren<IsOnGround>().size(), 2u);
  }
  // Two seconds on the ground: a variant that loses a limb or gets hurt just by standing there
  // shows it in controllersCount or in health.
  frames(120);
  for (GameObject* h : scene.findAllWithTag("Ragdoll")) {
    if (h->getComponent<HumanController>()) continue;  // limbs carry the tag too
    EXPECT_EQ(h->getComponentInChildren<Head>()->controllersCount, 14) << h->name;
    for (HumanController* c : h->getComponentsInChildren<HumanController>())
      EXPECT_EQ(c->health, 100) << h->name << " " << c->gameObject().name;
  }
}

TEST_F(HumanVariantsTest, TheDiverBreathesUnderWater) {
  spawnHuman("HumanDiver");
  settle();
  EXPECT_TRUE(head()->canBreathUnderWater);
  // The flag is set by hand, with no water in the scene. The 30 seconds that follow outlast a
  // plain human, who has no oxygen left after 20 and no integrity after about 26.
  head()->mouth->isUnderWater = true;
  frames(300, 0.1f);
  EXPECT_EQ(head()->oxygen, 100);
  EXPECT_EQ(head()->integrity, 1500);
}

TEST_F(HumanVariantsTest, TheImmortalOneCannotBeHurtBurntOrTornApart) {
  spawnHuman("HumanImmortal");
  settle();
  for (HumanController* c : human->getComponentsInChildren<HumanController>()) {
    EXPECT_TRUE(c->isImmortal) << c->gameObject().name;
    EXPECT_FALSE(c->gameObject().getComponent<Properties>()->canBurn) << c->gameObject().name;
    // The joint is tested first because a limb may have none. An infinite break force means no
    // finite pull can part the limb.
    if (c->distJoint) { EXPECT_TRUE(std::isinf(c->distJoint->breakForce())) << c->gameObject().name; }
  }
  HumanController* h = limb("Head");
  // Far more than the 100 health and 1500 integrity a human has, so even a small share of the
  // damage getting through would show.
  h->Hit(h->transform().position2(), 10000, 0);
  frames(2);
  EXPECT_EQ(h->health, 100);
  EXPECT_EQ(head()->integrity, 1500);
}

TEST_F(HumanVariantsTest, TheFireproofOneDoesNotBurn) {
  spawnHuman("HumanFireproof");
  settle();
  for (HumanController* c : human->getComponentsInChildren<HumanController>()) {
    EXPECT_FALSE(c->gameObject().getComponent<Properties>()->canBurn) << c->gameObject().name;
    EXPECT_FALSE(c->isImmortal);
  }
  HumanController* arm = limb("UpperArmL");
  arm->Burn(0.3f);
  EXPECT_EQ(arm->health, 100);
  arm->Hit(arm->transform().position2(), 30);
  EXPECT_EQ(arm->health, 70) << "but it can be hurt";
}

TEST_F(HumanVariantsTest, ABloodColourReachesEveryLimbAndItsBleeding) {
  spawnHuman("HumanBlueBlood");
  settle();
  // The head's colour is the reference: the limb must match it, and so must the particles of a
  // fresh wound.
  Color blue = head()->color;
  EXPECT_GT(blue.b, blue.r);
  HumanController* c = limb("UpperBody");
  EXPECT_EQ(c->color, blue);
  c->Hit(c->transform().position2(), 10, 0);
  ASSERT_FALSE(c->woundsGameObjects.empty());
  auto* ps = c->woundsGameObjects[0]->getComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FLOAT_EQ(ps->startColor.b, blue.b);
  EXPECT_FLOAT_EQ(ps->startColor.r, blue.r);
}

TEST_F(HumanVariantsTest, NewHumansGetASlightlyDifferentSizeUnlessTheirsIsSet) {
  // Both start outside the allowed range, so the first human replaces them.
  float lo = 2, hi = 0;
  for (int i = 0; i < 12; ++i) {
    GameObject* h = Templates::spawn(scene, "Human", {float(i) * 2, 50});
    float s = h->transform().localScale().x;
    EXPECT_EQ(h->transform().localScale().y, s);
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  EXPECT_GE(lo, 0.95f);
  EXPECT_LE(hi, 1.03f);
  EXPECT_GT(hi - lo, 0.01f) << "not all the same";
  // A human already at another size (a save, a resize) keeps it.
  GameObject* big = Templates::find("Human");
  ASSERT_NE(big, nullptr);
  // find gives the template itself, not a copy in the scene, so this changes every later spawn
  // until the scale is put back below.
  big->transform().setLocalScale({1.2f, 1.2f, 1});
  GameObject* h = Templates::spawn(scene, "Human", {0, 60});
  EXPECT_FLOAT_EQ(h->transform().localScale().x, 1.2f);
  big->transform().setLocalScale({1, 1, 1});
}
