// Medical items from their real templates: bandage, splint, heart monitor and tea.
#include "HumanFixture.h"
#include <functional>

#include "humans/Bandage.h"
#include "humans/Effects.h"
#include "humans/HeartMonitor.h"
#include "humans/Splint.h"
#include "humans/Tea.h"
#include "world/Breakable.h"

using namespace eng;

namespace {

class MedicalTest : public HumanTest {
 protected:
  void SetUp() override {
    HumanTest::SetUp();
    spawnFloatingHuman();
    settle();
  }
  /// An item template put on a limb as its touch would (at the limb's centre plus an offset).
  template <class Item>
  GameObject* onLimb(const std::string& tmpl, const std::string& limbName, Vec2 offset = {}) {
    // The item starts 5 units to the side so that its start runs before it can touch the limb; it
    // is moved there afterwards.
    GameObject* o = Templates::spawn(scene, tmpl, limbObject(limbName)->transform().position2() + Vec2{5, 0});
    EXPECT_NE(o, nullptr) << tmpl;
    settle();
    o->getComponent<Rigidbody2D>()->setPosition(limbObject(limbName)->transform().position2() + offset);
    // Called directly, with no contact needed. The item may refuse the limb, so callers check
    // weared themselves.
    o->getComponent<Item>()->WearToObj(limbObject(limbName), true);
    return o;
  }
  // Counts only direct children that still emit, so a bandage passes by stopping the effects,
  // whether or not it removes them.
  int emitting(const HumanController& c) const {
    int n = 0;
    for (auto& ch : c.gameObject().children())
      if (ch->compareTag("Particle"))
        if (auto* ps = ch->getComponent<ParticleSystem>(); ps && ps->isEmitting()) ++n;
    return n;
  }
};

}  // namespace

TEST_F(MedicalTest, ABandageOnABleedingArmStopsItAndGivesBack10HealthEvenAbove100) {
  HumanController* arm = limb("UpperArmL");
  for (int i = 0; i < 3; ++i) arm->Hit(arm->transform().position2(), 3, 0);
  ASSERT_EQ(arm->woundCount, 3);
  ASSERT_GT(emitting(*arm), 0);
  // The three hits have lowered it. From a full 100, the 10 health given back must show as 110.
  arm->health = 100;
  float integrity = head()->integrity;
  GameObject* b = onLimb<Bandage>("Bandage", "UpperArmL", {0, 0.05f});
  auto* bandage = b->getComponent<Bandage>();
  ASSERT_TRUE(bandage->weared);
  EXPECT_EQ(b->parent(), &arm->gameObject()) << "rides on the limb";
  EXPECT_EQ(arm->woundCount, 0);
  EXPECT_EQ(emitting(*arm), 0);
  EXPECT_FLOAT_EQ(arm->health, 110) << "not clamped";
  EXPECT_FLOAT_EQ(head()->integrity, integrity + 100);
  EXPECT_NEAR(b->transform().localPosition().y, 0.05f, 0.02f) << "wraps at the height where it touched";
  // The body of the item is gone only after a frame has run.
  settle();
  EXPECT_EQ(b->getComponent<Rigidbody2D>(), nullptr) << "no body of its own";
  ASSERT_EQ(arm->clothesIds.size(), 1u);
  // 1.2 seconds, in which three open wounds would have cost about 1.2 blood.
  frames(60, 0.02f);
  EXPECT_FLOAT_EQ(arm->blood, 100) << "no more blood is lost";
  bandage->TakeOff();
  settle();
  EXPECT_TRUE(arm->clothesIds.empty()) << "a removed bandage is not restored by a save";
}

TEST_F(MedicalTest, ABandageDroppedOnALimbWrapsTheLimbItTouches) {
  // Over the back of the torso, where no arm lies.
  GameObject* b = Templates::spawn(scene, "Bandage", limbObject("UpperBody")->transform().position2() - Vec2{0.09f, 0});
  // A frame without time is enough, because the bandage already lies on the torso when it starts.
  settle();
  EXPECT_TRUE(b->getComponent<Bandage>()->weared);
  EXPECT_EQ(b->parent(), limbObject("UpperBody"));
}

// The refusal leaves the splint unworn and unattached, even though it was placed right at the
// head's centre.
TEST_F(MedicalTest, ASplintNeverGoesOnTheHead) {
  GameObject* s = onLimb<Splint>("Splint", "Head");
  EXPECT_FALSE(s->getComponent<Splint>()->weared);
  EXPECT_NE(s->parent(), limbObject("Head"));
}

TEST_F(MedicalTest, ASplintHealsABrokenBoneTheFirstFrameItIsBackInsideItsStrictRangeMirroredToo) {
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    respawnFloating();
    if (mirrored) human->transform().setLocalScale({-1, 1, 1});
    HumanController* c = limb("UpperLegL");
    c->BreakBone();
    ASSERT_TRUE(c->isBoneBreak);
    // With time stopped the joint keeps its angle, so the range can be moved around it. It also
    // shows that the splint does its work while time stands.
    Time::setTimeScale(0);
    // A joint angle may hold whole turns; these are removed before it is compared with a range.
    float a = std::fmod(c->hinge->jointAngle(), 360.f);
    // For a mirrored human the limits are negated and swapped when applied, so they are stored
    // that way round here. A wanted range of 1 to 60 is stored as -60 to -1 and becomes 1 to 60
    // again.
    auto setRange = [&](float lo, float hi) { c->boneLimits = mirrored ? Vec2{-hi, -lo} : Vec2{lo, hi}; };
    setRange(a + 1, a + 60);  // outside
    GameObject* s = onLimb<Splint>("Splint", "UpperLegL");
    ASSERT_TRUE(s->getComponent<Splint>()->weared);
    // The broken bone had left the limb at zero, and the splint gives it 10.
    EXPECT_FLOAT_EQ(c->health, 10);
    frames(3);
    EXPECT_TRUE(c->isBoneBreak);
    // The lower end equals the joint's angle. The test is strict, so the bone stays broken until
    // the range reaches half a degree further.
    setRange(a, a + 60);  // on the end: still not inside
    frames(2);
    EXPECT_TRUE(c->isBoneBreak);
    setRange(a - 0.5f, a + 60);
    frames(1);
    EXPECT_FALSE(c->isBoneBreak) << "set the first frame it is inside";
    EXPECT_TRUE(c->hinge->useLimits());
    Time::setTimeScale(1);
  }
}

TEST_F(MedicalTest, TheHeartMonitorBeatsByIntegrityAndSoundsTheFlatLineOnce) {
  // These values fit two straight lines: the speed climbs from 2 at 800 to 7 at 400, then falls to
  // 0 at 0. Halfway points check both: 600 gives 4.5 and 200 gives 3.5.
  struct Row {
    float integrity, speed;
  } rows[] = {{1500, 2}, {800, 2}, {600, 4.5f}, {400, 7}, {200, 3.5f}, {0, 0}};
  for (const Row& r : rows) EXPECT_FLOAT_EQ(HeartMonitor::speedFor(r.integrity), r.speed) << r.integrity;
  Color strong = HeartMonitor::colorFor(1500), weak = HeartMonitor::colorFor(50);
  EXPECT_GT(strong.g, strong.b);
  EXPECT_GT(strong.g, 0.5f) << "yellow-green when strong";
  EXPECT_GT(weak.r, weak.g) << "red when weak";
  Color dead = HeartMonitor::colorFor(0);
  EXPECT_EQ(dead.r + dead.g + dead.b, 0.f);

  // The monitor behind the chest watches that human (both held still in the air).
  Vec2 g = Physics2D::gravity();
  // Gravity is shared by the whole process, not owned by the scene, so the old value is put back
  // at the end.
  Physics2D::setGravity({0, 0});
  GameObject* m = Templates::spawn(scene, "HeartMonitor", limbObject("UpperBody")->transform().position2() - Vec2{0.04f, 0});
  // A static body stays where it is, so the monitor cannot drift away from the chest it reads.
  m->getComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
  settle();
  frames(2, 0.02f);
  auto* hm = m->getComponent<HeartMonitor>();
  ASSERT_EQ(hm->upperBody.get(), limbObject("UpperBody"));
  EXPECT_FLOAT_EQ(hm->speed(), 2);
  int beats = 0;
  float top = -1;
  // Three seconds, long enough for several beats at speed 2. The counter adds up frames with a
  // raised pulse, so one beat may count more than once.
  for (int i = 0; i < 150; ++i) {
    frames(1, 0.02f);
    if (hm->pulseAddition > 0) ++beats;
    for (Vec2 p : hm->pulseLine) top = std::max(top, p.y);
  }
  EXPECT_GT(beats, 0) << "it beats";
  EXPECT_NEAR(top, HeartMonitor::kBaseLine + HeartMonitor::kBeatHeight, 1e-4f) << "a beat raises the line by 0.05";
  EXPECT_EQ(hm->heart->transform().position2().x, limbObject("UpperBody")->transform().position2().x);
  // The monitor has to have seen the human alive; the flat line sounds at the change from living
  // to dead.
  EXPECT_TRUE(hm->wasAlive);
  limb("Head")->health = 0;
  head()->integrity = 0;
  frames(2, 0.02f);
  EXPECT_TRUE(hm->deadSound) << "the flat line starts";
  EXPECT_FLOAT_EQ(hm->speed(), 0);
  Physics2D::setGravity(g);
}

TEST_F(MedicalTest, TeaTintsTheWaterItBreaksInAndNothingOnLand) {
  GameObject* water = scene.create("Water");
  water->tag = "Water";
  auto* sr = water->addComponent<SpriteRenderer>();
  sr->color = {0.2f, 0.4f, 0.8f, 0.6f};
  // Land comes first, while the water still has its own colour.
  for (bool inWater : {false, true}) {
    SCOPED_TRACE(inWater);
    GameObject* cup = Templates::spawn(scene, "Tea", {10, 50});
    ASSERT_NE(cup, nullptr);
    settle();
    auto* splash = cup->getComponent<Splash>();
    ASSERT_NE(splash, nullptr);
    if (inWater) {
      // No real contact with water is made: the two fields are filled in as if the cup lay in it.
      splash->isUnderWater = true;
      splash->water = water;
    }
    Color before = sr->color;
    ASSERT_NE(cup->getComponent<Tea>(), nullptr);
    Color tea = cup->getComponent<Tea>()->teaColor;
    cup->getComponent<Breakable>()->Break();
    settle();
    if (inWater) {
      // Each channel moves 2% of the way to the tea's colour. A tea with red 0.7 would take the
      // water's 0.2 to 0.21.
      EXPECT_NEAR(sr->color.r, before.r + (tea.r - before.r) * 0.02f, 1e-4f);
      EXPECT_NEAR(sr->color.b, before.b + (tea.b - before.b) * 0.02f, 1e-4f);
    } else {
      EXPECT_EQ(sr->color.r, before.r);
    }
  }
}

namespace {

/// A syringe thrown needle-first into the torso of a floating human.
class SyringeTest : public MedicalTest {
 protected:
  // The syringe starts 0.45 to the left of the limb. Adding the limb's own velocity makes it close
  // in at 14 units per second even while the human moves, so at 0.02 a frame it needs about two
  // frames. Without gravity it flies straight.
  GameObject* throwInto(const std::string& tmpl, const std::string& limbName) {
    Vec2 at = limbObject(limbName)->transform().position2() - Vec2{0.45f, 0};
    GameObject* s = Templates::spawn(scene, tmpl, at);
    EXPECT_NE(s, nullptr) << tmpl;
    settle();
    auto* b = s->getComponent<Rigidbody2D>();
    b->setGravityScale(0);
    b->setVelocity(body(limbName)->velocity() + Vec2{14, 0});
    return s;
  }
};

}  // namespace

TEST_F(SyringeTest, AHealingSyringeStuckInALimbHealsItFromTheNeedle) {
  HumanController* c = limb("UpperBody");
  c->Hit(c->transform().position2(), 50);
  ASSERT_FLOAT_EQ(c->health, 50);
  throwInto("SyringeHeal", "UpperBody");
  // The highest value is kept because the spread may be over, and back at zero, before the loop
  // ends.
  float most = 0;
  for (int i = 0; i < 20; ++i) {
    frames(1, 0.02f);
    most = std::max(most, c->healMultiply);
  }
  EXPECT_GT(most, 0) << "a healing spread started";
  ASSERT_FALSE(c->healPositions.empty() && most == 0);
  frames(40, 0.02f);
  EXPECT_FLOAT_EQ(c->health, 100);
}

TEST_F(SyringeTest, ASyringeDoesNothingToALimbWhoseInfectionIsSpreading) {
  // The head: nothing else lies in front of it.
  for (bool spreading : {true, false}) {
    SCOPED_TRACE(spreading);
    respawnFloating();
    HumanController* c = limb("Head");
    if (spreading) {
      // The effect is not yet running after this call; the frame that follows starts it, and the
      // assertion makes sure of that before the throw.
      c->InfectPx({0, 0});
      frames(1, 0.01f);
      ASSERT_TRUE(c->isOnEffect);
    }
    GameObject* s = throwInto("SyringeHeal", "Head");
    float most = 0;
    for (int i = 0; i < 15; ++i) {
      frames(1, 0.02f);
      most = std::max(most, c->healMultiply);
    }
    // The round without infection proves that the throw does reach the head, so a zero in the
    // other round is due to the infection.
    EXPECT_EQ(most > 0, !spreading);
    scene.destroy(s);
  }
}

TEST_F(SyringeTest, EachSyringeInjectsItsOperation) {
  // Each check looks its limbs up by name whenever it is called, because respawnFloating replaces
  // the human between cases; a pointer kept from outside would go stale.
  struct Case {
    const char* tmpl;
    std::function<bool()> done;
  } cases[] = {
      {"SyringeVirus", [this] { return limb("UpperBody")->onInfectMultiply > 0; }},
      {"SyringeImmortal", [this] { return limb("UpperBody")->isImmortal; }},
      {"SyringeBreathing", [this] { return head()->canBreathUnderWater; }},
      {"SyringeAcid", [this] {
         // Either sign will do: places eaten by the acid, or health already lost.
         return !limbObject("UpperBody")->getComponent<Effects>()->acidPositions.empty() ||
                limb("UpperBody")->health < 100;
       }},
      {"SyringeFireproof", [this] { return !limbObject("FootL")->getComponent<Properties>()->canBurn; }},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.tmpl);
    respawnFloating();
    GameObject* s = throwInto(k.tmpl, "UpperBody");
    bool done = false;
    // Checked after every frame, for up to 0.6 seconds, so an effect that soon passes is still
    // noticed.
    for (int i = 0; i < 30 && !done; ++i) {
      frames(1, 0.02f);
      done = k.done();
    }
    EXPECT_TRUE(done);
    // respawnFloating destroys the human alone, so the used syringe has to be removed here.
    scene.destroy(s);
  }
}
