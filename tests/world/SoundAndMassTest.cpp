/*
 * Tests body mass from collider area and material, centre of mass and lift, the zoom-driven
 * lowpass, and the sounds of knocks and sliding. Mass tests assemble an object, let AutoMass
 * calculate and compare with areas worked out by hand. Sound tests mostly pass hand-built contacts
 * to a HitSoundController and identify the chosen sound set by clip name. The mixer and main
 * camera setting are global, so the sound tests reset the mixer before and after use.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "world/Aerodynamic.h"
#include "world/AutoMass.h"
#include "world/CameraSoundEffect.h"
#include "world/CustomMassCenter.h"
#include "world/HitSoundController.h"
#include "world/SoundController.h"
#include "world/WorldFixture.h"

using namespace eng;

namespace {
constexpr float kM = Properties::kColliderMargin;

class MassTest : public WorldTest {
 protected:
  /// A body with one collider of each given kind; the box is stored shrunk by the margin.
  AutoMass* massOf(const std::string& material, Vec2 boxSize, Vec3 scale = {1, 1, 1}) {
    GameObject* o = scene.create("Thing");
    // The object is assembled while inactive and switched on last, so AutoMass starts with the
    // scale, body, size and material in place. The frame that follows gives it the chance to
    // calculate before the mass is read.
    o->setActive(false);
    o->transform().setLocalScale(scale);
    o->addComponent<Rigidbody2D>();
    auto* box = o->addComponent<BoxCollider2D>();
    box->setSize(boxSize);
    box->setSharedMaterial(material);
    auto* m = o->addComponent<AutoMass>();
    o->setActive(true);
    frames(1);
    return m;
  }
};

TEST_F(MassTest, AOneUnitWoodBoxWeighsItsDensity) {
  // The margin is added back to the stored size, giving 1 x 1. With an area of 1 the mass equals
  // the density, 12.8.
  AutoMass* m = massOf("DE_Wood", {1 - kM, 1 - kM});
  EXPECT_NEAR(m->mass, 12.8f, 1e-4f);
  EXPECT_NEAR(m->gameObject().getComponent<Rigidbody2D>()->mass(), 12.8f, 1e-4f);
}

TEST_F(MassTest, DensityByMaterialCode) {
  struct Case {
    const char* material;
    // The leading code decides, not the readable word: 3H_Flesh has density 1, while plain "Flesh"
    // gets 25 like FI_Concrete. An empty or unknown material falls back to 1.
    float density;
  } cases[] = {{"8G_Metal", 31.2f}, {"1A_Cloth", 10.75f}, {"7A_Kevlar", 10.75f}, {"3H_Flesh", 1},
               {"4K_Fruit", 13.2f}, {"CE_WeaponWood", 13.2f}, {"2J_Ceramic", 18},  {"AA_Rubber", 16.8f},
               {"9L_Paper", 13.6f}, {"5F_Glass", 12.5f},     {"FI_Concrete", 25}, {"", 1},
               {"ZZ_Unknown", 1},   {"Flesh", 25}};
  for (const Case& c : cases) {
    // With the margin restored the box is 2 x 0.5, again an area of 1, so the mass can be compared
    // with the density directly.
    AutoMass* m = massOf(c.material, {2 - kM, 0.5f - kM});
    EXPECT_NEAR(m->mass, c.density, 1e-3f) << c.material;
  }
  // Both boxes have the same size, so area and margin cancel and only the ratio of the densities
  // is left.
  EXPECT_NEAR(massOf("8G_Metal", {1, 1})->mass / massOf("1A_Cloth", {1, 1})->mass, 31.2f / 10.75f, 1e-5f);
}

TEST_F(MassTest, ScaleMultipliesTheBodysMassAndMassAdditionAddsOnTop) {
  // The margin is in world units, so in local units it shrinks by the scale: kM / 2 across and kM
  // / 3 up. Adding it back gives 1 x 1 and a mass of 12.8, and the body then gets 12.8 x 2 x 3 =
  // 76.8.
  AutoMass* m = massOf("DE_Wood", {1 - kM / 2, 1 - kM / 3}, {2, 3, 1});
  EXPECT_NEAR(m->mass, 12.8f, 1e-3f) << "area in the collider's own units, with the margin in world units";
  auto* rb = m->gameObject().getComponent<Rigidbody2D>();
  EXPECT_NEAR(rb->mass(), 12.8f * 6, 1e-2f);
  m->gameObject().transform().setLocalScale({-2, 3, 1});
  // The addition comes after scaling and is not multiplied by it: 76.8 + 5 = 81.8. A width scale
  // of -2 counts as 2, both for the margin and for the factor.
  m->massAddition = 5;
  m->CalculateMass();
  EXPECT_NEAR(rb->mass(), 5 + 12.8f * 6, 1e-2f) << "mirroring does not make mass negative";
}

TEST_F(MassTest, CirclesCapsulesPolygonsAndChildColliders) {
  GameObject* o = scene.create("Mixed");
  o->setActive(false);
  o->addComponent<Rigidbody2D>();
  auto* circle = o->addComponent<CircleCollider2D>();
  circle->setRadius(0.5f);
  auto* capsule = o->addComponent<CapsuleCollider2D>();
  capsule->setSize({0.5f, 2});  // vertical: (2 - 0.5) x 0.5 + pi x 0.25^2
  auto* lying = o->addComponent<CapsuleCollider2D>();
  lying->setSize({2, 0.5f});  // the same lying down
  auto* poly = o->addComponent<PolygonCollider2D>();
  poly->setPoints({{0, 0}, {2, 0}, {0, 1}});  // a triangle of area 1
  GameObject* part = scene.create("Part", o);
  auto* partBox = part->addComponent<BoxCollider2D>();
  partBox->setSize({1 - kM, 1 - kM});
  partBox->setSharedMaterial("8G_Metal");
  o->addComponent<Properties>();
  auto* m = o->addComponent<AutoMass>();
  o->setActive(true);
  m->CalculateMass();
  // One capsule is 0.75 + 0.196 = 0.946. The colliders without a material have density 1 and weigh
  // their area, so the total is about 0.785 + 1.893 + 1 + 31.2 = 34.88.
  float capsuleArea = 1.5f * 0.5f + kPi * 0.0625f;
  // the child's box counts as the object's: its stored size plus the margin is 1 x 1, of metal
  float want = kPi * 0.25f + 2 * capsuleArea + 1 + 31.2f;
  EXPECT_NEAR(m->mass, want, 1e-3f);
}

TEST_F(MassTest, CustomCentreOfMassAndLift) {
  GameObject* o = scene.create("Wing");
  o->setActive(false);
  auto* rb = o->addComponent<Rigidbody2D>();
  // Without gravity, any vertical speed after the step comes from lift alone.
  rb->setGravityScale(0);
  o->addComponent<BoxCollider2D>();
  o->addComponent<CustomMassCenter>()->mass = {0.25f, -0.1f};
  auto* lift = o->addComponent<Aerodynamic>();
  lift->muliplier = 0.5f;
  o->setActive(true);
  frames(1);
  EXPECT_EQ(rb->centerOfMass(), (Vec2{0.25f, -0.1f}));

  rb->setVelocity({2, 0});
  engine.steps(1);
  // f = |v . right| x |v|^2 = 8; force 0.5 x 8 up for one step on a 1 kg body
  EXPECT_NEAR(rb->velocity().y, 0.5f * 8 * Time::fixedDeltaTime, 1e-3f);
  // The velocity is now at right angles to the body's right axis, so the dot product and with it
  // the force are zero. The horizontal speed must stay as it was just set.
  rb->setVelocity({0, 2});
  float vx = rb->velocity().x;
  engine.steps(1);
  EXPECT_NEAR(rb->velocity().x, vx, 1e-4f) << "moving along its up axis gives no lift";
}

TEST(CameraSoundEffectTest, LowpassFollowsTheZoom) {
  struct Case {
    // The cutoff is 22000 divided by the camera size and never rises above 22000: size 10 gives
    // 2200, while 0.5 would give 44000 and is capped. Size 0 must also give the cap.
    float size, hz;
  } cases[] = {{10, 2200}, {1, 22000}, {0.5f, 22000}, {2, 11000}, {0, 22000}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CameraSoundEffect::lowpassFor(c.size), c.hz) << c.size;
}

TEST_F(MassTest, TheEffectsLowpassFollowsTheMainCamera) {
  AudioMixer::main().reset();
  GameObject* cam = scene.create("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->addComponent<Camera>();
  cam->addComponent<CameraSoundEffect>();
  camera->orthographicSize = 10;
  frames(1);
  EXPECT_FLOAT_EQ(AudioMixer::main().effectsLowpass(), 2200);
  camera->orthographicSize = 0.5f;
  frames(1);
  EXPECT_FLOAT_EQ(AudioMixer::main().effectsLowpass(), 22000);
  AudioMixer::main().reset();
}

class HitSoundTest : public MassTest {
 protected:
  void SetUp() override {
    MassTest::SetUp();
    AudioMixer::main().reset();
    GameObject* cam = scene.create("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->addComponent<Camera>();
    bank = cam->addComponent<SoundController>();
    for (int i = 0; i < 8; ++i) {
      // The set's number is part of each clip name, so a name such as "scrape4" shows both the set
      // and the kind of sound that was picked.
      std::string n = std::to_string(i);
      bank->pack.push_back({"set" + n,
                            {makeSilentClip("soft" + n, 1)},
                            {makeSilentClip("bullet" + n, 1)},
                            {makeSilentClip("scrape" + n, 1)}});
    }
    GlobalSetting::mainCamera = camera;
  }
  void TearDown() override {
    AudioMixer::main().reset();
    MassTest::TearDown();
  }
  struct Noisy : Item {
    HitSoundController* hs;
  };
  Noisy noisy(const std::string& material, Vec2 pos = {}, const std::string& tag = "Untagged") {
    Item a = item("Noisy", pos, {1, 1}, material);
    a.obj->tag = tag;
    auto* hs = a.obj->addComponent<HitSoundController>();
    frames(1);
    return {a, hs};
  }
  // Builds the contact by hand, so a test fixes the exact speed and the pair of colliders without
  // having to make two bodies meet in the simulation.
  static Collision contact(Collider* mine, Collider* other, Vec2 relative) {
    Collision c;
    c.collider = mine;
    c.otherCollider = other;
    c.relativeVelocity = relative;
    return c;
  }
  /// Name and volume of the knock the source plays now ("" when silent).
  static std::pair<std::string, float> playing(AudioSource* s) {
    // The last voice is taken as the current knock; a source without voices gives an empty name
    // and zero volume, which the silent cases compare against.
    auto v = s->voices();
    if (v.empty()) return {"", 0};
    return {v.back()->clip->name, v.back()->volumeScale};
  }
  Camera* camera = nullptr;
  SoundController* bank = nullptr;
};

TEST_F(HitSoundTest, SourcesAreMadeFullyPositionalOnTheEffectsGroup) {
  Item a = item("Old", {}, {1, 1});
  a.obj->addComponent<AudioSource>();
  auto* hs = a.obj->addComponent<HitSoundController>();
  frames(1);
  auto sources = a.obj->getComponents<AudioSource>();
  EXPECT_EQ(sources.size(), 2u) << "sources already there are removed";
  ASSERT_TRUE(hs->source && hs->frictionSource);
  EXPECT_EQ(hs->source->spatialBlend, 1);
  EXPECT_EQ(hs->source->minDistance, 10);
  EXPECT_EQ(hs->frictionSource->group, MixerGroup::Effects);
  // Both pitches must follow the time scale, so sounds slow down with the world.
  Time::setTimeScale(0.25f);
  frames(1);
  EXPECT_EQ(hs->source->pitch, 0.25f);
  EXPECT_EQ(hs->frictionSource->pitch, 0.25f);
}

TEST_F(HitSoundTest, ABulletOnRubberPlaysSetZerosBulletImpact) {
  Noisy n = noisy("AA_Rubber");
  Item bullet = item("Bullet", {5, 0}, {0.1f, 0.1f}, "8G_Metal");
  bullet.obj->tag = "Bullet";
  // The relative speed of 0.1 is far below the limit of 1 for ordinary knocks. The Bullet tag on
  // the other object still brings a sound, at the full volume of 0.3.
  n.hs->onContactBegin(contact(n.box, bullet.box, {0, 0.1f}));
  auto [clip, volume] = playing(n.hs->source.get());
  EXPECT_EQ(clip, "bullet0");
  EXPECT_FLOAT_EQ(volume, 0.3f);
}

TEST_F(HitSoundTest, KnocksBySpeedMaterialAndTag) {
  struct Case {
    const char* mine;
    const char* tag;
    const char* theirs;
    float speed;
    const char* clip;
    // Volume is speed / 20, capped at 0.3: a speed of 4 gives 0.2, while 10 would give 0.5 and is
    // cut to 0.3.
    float volume;
  } cases[] = {
      {"DE_Wood", "Untagged", "FI_Concrete", 4, "soft4", 0.2f},
      {"DE_Wood", "Untagged", "FI_Concrete", 10, "soft4", 0.3f},
      {"DE_Wood", "Untagged", "FI_Concrete", 1, "", 0},       // not faster than 1
      {"DE_Wood", "Untagged", "FI_Concrete", 1.01f, "soft4", 1.01f / 20},
      {"DE_Wood", "Untagged", "Flesh", 5, "", 0},             // bumping into flesh is silent
      {"DE_Wood", "Untagged", "", 5, "", 0},                  // so is a collider without material
      {"", "Untagged", "FI_Concrete", 5, "", 0},
      {"8B_Metal", "Weapon", "FI_Concrete", 4, "soft2", 0.2f},  // metal knocks by tag
      {"8B_Metal", "Mechanic", "FI_Concrete", 4, "soft1", 0.2f},
      {"8B_Metal", "MelleeWeapon", "FI_Concrete", 4, "soft3", 0.2f},
      {"8B_Metal", "Untagged", "FI_Concrete", 4, "soft6", 0.2f},
      {"DE_Wood", "Weapon", "FI_Concrete", 4, "soft4", 0.2f},   // the tag only counts for metal
  };
  Item other = item("Other", {5, 0});
  for (const Case& c : cases) {
    other.box->setSharedMaterial(c.theirs);
    Noisy n = noisy(c.mine, {0, 0}, c.tag);
    n.hs->onContactBegin(contact(n.box, other.box, {0, c.speed}));
    auto [clip, volume] = playing(n.hs->source.get());
    EXPECT_EQ(clip, c.clip) << c.mine << " " << c.tag << " on " << c.theirs << " at " << c.speed;
    if (*c.clip) {
      EXPECT_FLOAT_EQ(volume, c.volume) << c.mine << " at " << c.speed;
    }
    // Each case places its object at the same spot, so the old one has to go before the next is
    // made.
    scene.destroy(n.obj);
    frames(1);
  }
}

TEST_F(HitSoundTest, ASuddenChangeOfSpinKnocksEvenWhenSlow) {
  Item other = item("Other", {5, 0}, {1, 1}, "FI_Concrete");
  Noisy n = noisy("DE_Wood");
  n.props->gravity = false;
  frames(1);
  // The controller compares the spin with that of the last frame. The contact must therefore
  // follow without a frame in between, or 150 would already be the old value and no change would
  // be seen.
  n.rb->setAngularVelocity(150);  // since the last frame
  n.hs->onContactBegin(contact(n.box, other.box, {0, 0.5f}));
  EXPECT_EQ(playing(n.hs->source.get()).first, "soft4");
}

TEST_F(HitSoundTest, SlidingLoopsAScrapeUntilItStops) {
  Item floor = item("Floor", {0, -1}, {40, 1}, "FI_Concrete");
  floor.props->Freeze();
  Noisy n = noisy("DE_Wood", {0, 0});
  // With rotation locked the box slides on its face instead of tumbling. The 30 frames let it
  // settle on the floor before it is pushed.
  n.rb->setFreezeRotation(true);
  frames(30);
  n.rb->setVelocity({4, 0});
  engine.steps(2);
  AudioSource* fs = n.hs->frictionSource.get();
  EXPECT_TRUE(fs->loop);
  EXPECT_TRUE(fs->isPlaying());
  EXPECT_EQ(fs->clip->name, "scrape4");
  // The scrape follows the current sliding speed by the same rule as knocks, so about 4 / 20 = 0.2
  // here. The tolerance covers the speed lost to friction between the controller's update and this
  // reading.
  EXPECT_NEAR(fs->volume, std::clamp(n.rb->velocity().length() / 20, 0.f, 0.3f), 0.02f);
  frames(120);
  EXPECT_FALSE(fs->isPlaying()) << "friction stopped it";
}

}  // namespace
