// The human template as a ragdoll on a real map: it lands and folds at its joints, and a pile of
// humans settles and stays in one piece.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/assets/Templates.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "humans/Head.h"
#include "humans/HumanController.h"
#include "spawn/MapInfo.h"

using namespace eng;

namespace {

constexpr float kStep = 0.02f;
constexpr float kHipHeight = 0.85f;  // the human's root stands this far above its soles

class RagdollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    Templates::reset();
    PhysicsMaterials::reset();
    std::ifstream f(assetsDir() + "/materials/physics_materials.json");
    std::stringstream ss;
    ss << f.rdbuf();
    auto j = parseJson(ss.str());
    ASSERT_TRUE(j);
    PhysicsMaterials::load(*j);
    Templates::loadDir(scene, assetsDir() + "/templates");
    useMap("Flatgrass");
  }
  void useMap(const std::string& key) {
    if (map) scene.destroy(map);
    scene.flushDestroy();
    map = Templates::spawn(scene, "Map_" + key, {0, 0});
    ASSERT_NE(map, nullptr);
    info = map->getComponent<MapInfo>();
  }
  void TearDown() override {
    scene.clear();
    Templates::reset();
    PhysicsMaterials::reset();
  }

  /// A human; a dead one is a plain ragdoll (no balance, no pose held through the joints).
  GameObject* human(float x, float soleHeight, bool alive = true) {
    GameObject* h = Templates::spawn(scene, "Human", {x, soleHeight + kHipHeight});
    EXPECT_NE(h, nullptr);
    humans.push_back(h);
    if (!alive) {
      Head* head = h->transform().find("Head")->gameObject().getComponent<Head>();
      head->integrity = 0;
      for (HumanController* c : h->getComponentsInChildren<HumanController>()) c->health = 0;
    }
    return h;
  }

  /// What is wrong with the humans now, or "" when every limb is where a limb may be. Joints may
  /// give by `stretch` (hard landings load a limb chain for a step or two).
  std::string check(float stretch = 0.03f, float floorTolerance = 0.06f) {
    std::ostringstream out;
    for (GameObject* h : humans) {
      for (Rigidbody2D* rb : h->getComponentsInChildren<Rigidbody2D>()) {
        Vec2 p = rb->position();
        std::string who = rb->gameObject().name;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(rb->rotation()))
          out << who << " is not finite; ";
        else if (!info->contains(p))
          out << who << " left the map at " << p.x << "," << p.y << "; ";
        for (Collider* c : rb->attachedColliders())
          if (!c->isTrigger() && c->bounds().y < -floorTolerance)
            out << who << " is in the floor at " << c->bounds().y << "; ";
      }
      for (Joint* j : h->getComponentsInChildren<Joint>()) {
        if (j->isBroken() || !j->isActive()) out << j->gameObject().name << " came apart; ";
        // A hinge holds one point of both limbs; the tearing rod keeps its length.
        float gap = (j->worldAnchor() - j->worldConnectedAnchor()).length();
        if (auto* rod = dynamic_cast<DistanceJoint2D*>(j)) gap = std::fabs(rod->currentDistance() - rod->distance());
        if (gap > stretch) out << j->gameObject().name << " " << j->type().name << " stretched " << gap << "; ";
      }
    }
    return out.str();
  }

  float fastest() const {
    float v = 0;
    for (GameObject* h : humans)
      for (Rigidbody2D* rb : h->getComponentsInChildren<Rigidbody2D>()) v = std::max(v, rb->velocity().length());
    return v;
  }

  /// Runs n steps, checking after every `every`; returns the first problem seen.
  std::string run(int n, int every, float* maxSpeed = nullptr, std::map<Joint*, float>* maxReaction = nullptr) {
    for (int i = 0; i < n; i += every) {
      engine.steps(std::min(every, n - i));
      if (maxSpeed) *maxSpeed = std::max(*maxSpeed, fastest());
      if (maxReaction)
        for (GameObject* h : humans)
          for (Joint* j : h->getComponentsInChildren<Joint>())
            (*maxReaction)[j] = std::max((*maxReaction)[j], j->reactionForce().length());
      std::string p = check(0.1f);
      if (!p.empty()) return "after " + std::to_string((i + every) * kStep) + " s: " + p;
    }
    return "";
  }

  Scene scene;
  Engine engine{scene};
  GameObject* map = nullptr;
  MapInfo* info = nullptr;
  std::vector<GameObject*> humans;
};

float headHeight(GameObject* h) {
  return h->transform().find("Head")->gameObject().getComponent<Rigidbody2D>()->position().y;
}

}  // namespace

TEST_F(RagdollTest, DroppedFromTwoUnitsItLandsAndFoldsWithoutComingApart) {
  GameObject* h = human(2, 2.0f, false);
  EXPECT_EQ(check(), "") << "the template starts in one piece";
  float maxSpeed = 0;
  std::map<Joint*, float> maxReaction;
  EXPECT_EQ(run(250, 1, &maxSpeed, &maxReaction), "");
  // Free fall from 2 units reaches about 6.3 m/s; a limb much faster was flung by its joints.
  EXPECT_LT(maxSpeed, 9.f) << "limbs flew apart";
  EXPECT_LT(headHeight(h), 1.0f) << "a dead human folds to the ground";
  EXPECT_LT(fastest(), 0.3f) << "it has come to rest";
  EXPECT_EQ(check(), "") << "at rest every joint holds tight";
  // Every joint stays inside its bone limits (a little slack for the solver), but for a bone the
  // fall broke: a limb bent far past its limits breaks, and its hinge goes free.
  int broken = 0;
  for (HingeJoint2D* j : h->getComponentsInChildren<HingeJoint2D>()) {
    if (!j->useLimits()) {
      EXPECT_TRUE(j->gameObject().getComponent<HumanController>()->isBoneBreak) << j->gameObject().name;
      ++broken;
      continue;
    }
    EXPECT_GE(j->jointAngle(), j->lowerAngle() - 6) << j->gameObject().name;
    EXPECT_LE(j->jointAngle(), j->upperAngle() + 6) << j->gameObject().name;
  }
  EXPECT_LE(broken, 2) << "at most the ankles, folded under the shins";
  RecordProperty("broken bones", std::to_string(broken));
  // Landing must stay well below the tearing forces of the limbs.
  for (DistanceJoint2D* j : h->getComponentsInChildren<DistanceJoint2D>()) {
    EXPECT_LT(maxReaction[j], j->breakForce() * 0.5f) << j->gameObject().name;
    RecordProperty("landing." + j->gameObject().name, std::to_string(int(maxReaction[j])));
  }
}

TEST_F(RagdollTest, TwentyHumansPiledUpStayWholeAndTheDeadOnesSettle) {
  // Dead humans are plain ragdolls and must come to rest; living ones keep trying to stand up on
  // the pile, so they only have to stay in one piece and near where they fell.
  for (bool alive : {false, true}) {
    SCOPED_TRACE(alive ? "living" : "dead");
    for (GameObject* h : humans) scene.destroy(h);
    scene.flushDestroy();
    humans.clear();
    // Four staggered columns of five, close enough that they land on one another.
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 4; ++col)
        human(4.0f + col * 0.45f + (row % 2) * 0.2f, 0.5f + row * 1.9f, alive);
    EXPECT_EQ(check(), "");
    float maxSpeed = 0;
    EXPECT_EQ(run(1500, 25, &maxSpeed), "") << "30 s of simulated time";
    EXPECT_LT(maxSpeed, 20.f);
    if (!alive) {
      EXPECT_LT(fastest(), 0.5f) << "the pile has settled";
      EXPECT_EQ(check(), "") << "at rest every joint holds tight";
    }
    // A pile, not a spread: they stay near where they fell.
    for (GameObject* h : humans) {
      Vec2 p = h->transform().find("Head/UpperBody")->gameObject().getComponent<Rigidbody2D>()->position();
      EXPECT_NEAR(p.x, 5.f, 8.f);
      EXPECT_LT(p.y, 4.f);
    }
  }
}

TEST_F(RagdollTest, WaterFloatsLayersSixAndEightAndSinksTheRest) {
  useMap("Water");
  // Crates dropped into the middle of the pool: one ordinary, one on each floating layer.
  struct Case {
    int layer;
    bool floats;
  };
  const Case cases[] = {{0, false}, {6, true}, {8, true}, {4, false}};
  std::vector<std::pair<Case, Rigidbody2D*>> crates;
  float x = 4.0f;
  for (const Case& c : cases) {
    GameObject* crate = Templates::spawn(scene, "Crate", {x, 1.0f});
    ASSERT_NE(crate, nullptr);
    crate->setLayer(c.layer);
    crates.push_back({c, crate->getComponent<Rigidbody2D>()});
    x += 2.0f;
  }
  // The force area has no drag, so floating crates bob about the surface rather than come to
  // rest: look at where they spend their time.
  std::vector<float> sum(crates.size(), 0), highest(crates.size(), -1e9f);
  const int samples = 80;
  for (int i = 0; i < samples; ++i) {
    engine.steps(5);
    for (size_t k = 0; k < crates.size(); ++k) {
      float y = crates[k].second->position().y;
      ASSERT_TRUE(std::isfinite(y));
      sum[k] += y / samples;
      highest[k] = std::max(highest[k], y);
    }
  }
  for (size_t k = 0; k < crates.size(); ++k) {
    const Case& c = crates[k].first;
    float y = crates[k].second->position().y;
    if (c.floats) {
      EXPECT_GT(sum[k], info->waterLevel - 1.2f) << "layer " << c.layer << " stays up";
      EXPECT_LT(highest[k], info->waterLevel + 3.0f) << "layer " << c.layer << " is not flung out";
    } else {
      EXPECT_LT(y, info->waterLevel - 1.4f) << "layer " << c.layer << " sinks to the bottom";
      EXPECT_LT(highest[k], 1.5f);
    }
  }
}
