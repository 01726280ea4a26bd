/*
 * Follows a decal from painting to removal: who may receive one, how it is placed and masked, what
 * makes an older one give way, and how it fades. AddDecal makes the decal a child of the painted
 * object and enters it in the manager's decalsList, whose oldest entry is the first to go when the
 * limit is passed. The decal's DecalDestroyer then raises its appear scale to 1 and, after
 * DestroyDecal, lowers it until the object is gone. Leaving the list and leaving the scene are
 * separate events: a decal pushed out by the limit is still visible while it fades.
 */
#include <gtest/gtest.h>

#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"
#include "saves/SettingsData.h"
#include "world/DecalManager.h"
#include "world/ParticleEffect.h"
#include "world/WorldFixture.h"

using namespace eng;

namespace {

class DecalTest : public WorldTest {
 protected:
  // Set 0 holds two pictures and set 1 a single one at 50 pixels per unit, which the test of close
  // decals needs. The manager is also published in GlobalSetting for code that looks for it there.
  void SetUp() override {
    WorldTest::SetUp();
    GameObject* m = scene.create("Decals");
    manager = m->addComponent<DecalManager>();
    manager->decals.push_back({"blood", {sprite(20, 20), sprite(20, 20)}});
    manager->decals.push_back({"coarse", {sprite(20, 20, 50)}});
    GlobalSetting::decalManager = manager;
  }
  /// A big painted surface without Properties.
  GameObject* wall(Vec2 size = {100, 100}) {
    GameObject* w = scene.create("Wall");
    // At 10 pixels per unit the default wall of 100 by 100 units needs a picture of only 1000 by
    // 1000 pixels.
    w->addComponent<SpriteRenderer>()->sprite = sprite(int(size.x * 10), int(size.y * 10), 10);
    return w;
  }
  GameObject* paint(GameObject* o, Vec2 at, int set = 0) { return manager->AddDecal(o, set, at, {}, Color::white()); }
  static DecalDestroyer* fader(GameObject* d) { return d->getComponent<DecalDestroyer>(); }
  DecalManager* manager = nullptr;
};

// A refusal returns null and adds nothing to the list, so callers must expect null. The bullet
// does have a sprite and is turned down for its tag; index 7 lies beyond the two sets.
TEST_F(DecalTest, BulletsObjectsWithoutSpritesAndUnknownSetsGetNothing) {
  GameObject* bullet = wall();
  bullet->tag = "Bullet";
  EXPECT_EQ(paint(bullet, {0, 0}), nullptr);
  EXPECT_EQ(paint(scene.create("Empty"), {0, 0}), nullptr);
  EXPECT_EQ(paint(wall(), {0, 0}, 7), nullptr);
  EXPECT_TRUE(manager->decalsList.empty());
}

TEST_F(DecalTest, ADecalIsAChildAtItsPointWithTheSetsPictureAndColour) {
  GameObject* w = wall();
  w->transform().setPosition(Vec2{3, 0});
  GameObject* d = manager->AddDecal(w, 0, {1, 2}, {0.3f, 0.3f, 0.3f}, {1, 0, 0, 0.5f});
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->transform().parent(), &w->transform());
  // The point is given in world space: on a wall standing at x = 3, the decal still ends up at x =
  // 1.
  EXPECT_EQ(d->transform().position2(), (Vec2{1, 2}));
  EXPECT_EQ(d->tag, "Decal");
  auto* sr = d->getComponent<SpriteRenderer>();
  EXPECT_TRUE(sr->sprite == manager->decals[0].sprites[0] || sr->sprite == manager->decals[0].sprites[1]);
  EXPECT_EQ(sr->color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(sr->maskInteraction, MaskInteraction::VisibleInsideMask);
  EXPECT_FLOAT_EQ(d->transform().lossyScale().x, 0.3f);
  EXPECT_EQ(manager->AddDecal(w, 0, {5, 5}, {}, Color::white())->transform().lossyScale(), (Vec3{1, 1, 1}))
      << "a zero scale means 1";
}

TEST_F(DecalTest, WithoutPropertiesTheDecalIsUprightAndMaskedByTheObjectsSprite) {
  GameObject* w = wall();
  GameObject* d = paint(w, {0, 0});
  EXPECT_EQ(d->transform().rotation(), 0);
  // The wall was made without a mask or sorting group, so painting the first decal has to add
  // both; without the mask, a decal near the edge would show outside the wall.
  auto* mask = w->getComponent<SpriteMask>();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->sprite, w->getComponent<SpriteRenderer>()->sprite);
  EXPECT_TRUE(w->getComponent<SortingGroup>());

  Item item1 = item("Box", {10, 10}, {3, 3});
  bool turned = false;
  // The turn is random and could come out as zero once, so five decals are tried, spread from x =
  // 9.4 to 10.6.
  for (int i = 0; i < 5; ++i) turned |= paint(item1.obj, {10.f + 0.3f * i - 0.6f, 10})->transform().rotation() != 0;
  EXPECT_TRUE(turned) << "decals on objects with Properties keep a random turn";
}

// All four spots lie within 0.05 of the origin and so count as close. Painting the third keeps the
// first and removes the second, so repeated hits on one spot do not pile up.
TEST_F(DecalTest, WithoutPropertiesASpotKeepsOneOfTheCloseDecals) {
  GameObject* w = wall();
  GameObject* a = paint(w, {0, 0});
  GameObject* b = paint(w, {0.05f, 0});
  EXPECT_FALSE(a->isDestroying()) << "the first close one is kept";
  GameObject* c = paint(w, {0, 0.05f});
  EXPECT_FALSE(a->isDestroying());
  EXPECT_TRUE(b->isDestroying()) << "later close ones as fine as the set's first sprite go";
  EXPECT_FALSE(c->isDestroying());
  GameObject* coarse = paint(w, {0, 0.02f}, 1);
  EXPECT_TRUE(c->isDestroying()) << "20 pixels per unit against the coarse set's 50: replaced";
  EXPECT_FALSE(coarse->isDestroying());
}

TEST_F(DecalTest, The401stDecalFadesTheFirst) {
  GameObject* w = wall();
  std::vector<GameObject*> made;
  // Forty columns and ten rows, 2 units apart, keep the decals from counting as close to each
  // other, so that only the limit can remove one.
  for (int i = 0; i < 400; ++i) made.push_back(paint(w, {-40.f + float(i % 40) * 2, -40.f + float(i / 40) * 2}));
  EXPECT_EQ(manager->decalsList.size(), 400u);
  for (GameObject* d : made) ASSERT_FALSE(fader(d)->isFadingOut());
  paint(w, {45, 45});
  EXPECT_EQ(manager->decalsList.size(), 400u);
  EXPECT_TRUE(fader(made[0])->isFadingOut());
  EXPECT_FALSE(fader(made[1])->isFadingOut());

  // A first entry already gone is just dropped.
  scene.destroy(made[1]);
  // Lets the destruction finish, so the oldest entry is dead at the next paint. That entry leaves
  // and the new decal enters, which keeps the size at 400 without fading a living one.
  frames(1);
  paint(w, {45, 40});
  EXPECT_FALSE(fader(made[2])->isFadingOut());
  EXPECT_EQ(manager->decalsList.size(), 400u);
}

TEST_F(DecalTest, TheWorldLimitFollowsTheUserSetting) {
  GameObject* s = scene.create("Settings");
  auto* settings = s->addComponent<SettingsData>();
  settings->DecalsLimit = 3;
  GlobalSetting::settings = settings;
  GameObject* w = wall();
  GameObject* first = paint(w, {0, 0});
  // Together with the first, this makes four decals against a limit of 3, so exactly one has to
  // go.
  for (int i = 1; i <= 3; ++i) paint(w, {float(i), 0});
  EXPECT_EQ(manager->decalsList.size(), 3u);
  EXPECT_TRUE(fader(first)->isFadingOut());
}

TEST_F(DecalTest, FadesRunOncePerFrameAndStandStillWhileTimeIsStopped) {
  GameObject* d = paint(wall(), {0, 0});
  DecalDestroyer* f = fader(d);
  EXPECT_NEAR(f->appearScale(), 0.1f, 1e-6f) << "the first step is taken at once";
  // Fading in takes 0.1 a frame: 0.1 at creation plus four frames gives 0.5. Ten more would
  // overshoot, so the value has to be capped at 1.
  frames(4);
  EXPECT_NEAR(f->appearScale(), 0.5f, 1e-5f);
  Time::setTimeScale(0);
  frames(20);
  EXPECT_NEAR(f->appearScale(), 0.5f, 1e-5f) << "stopped time holds the fade";
  Time::setTimeScale(1);
  frames(10);
  EXPECT_EQ(f->appearScale(), 1) << "ends at exactly 1";
  EXPECT_EQ(d->getComponent<SpriteRenderer>()->drawMaterial().getFloat("_AppearScale"), 1);

  f->DestroyDecal();
  // Fading out takes 0.01 a frame and its first step also comes at once: 51 steps leave 0.49.
  // About 49 more remain, which the final 52 frames cover.
  frames(50);
  EXPECT_NEAR(f->appearScale(), 0.49f, 1e-4f);
  Time::setTimeScale(0);
  frames(100);
  EXPECT_TRUE(scene.find("Decal")) << "a fade-out stands still too";
  Time::setTimeScale(1);
  frames(52);
  EXPECT_FALSE(scene.find("Decal"));
}

TEST_F(DecalTest, FadeOutInterruptsAFadeIn) {
  GameObject* d = paint(wall(), {0, 0});
  frames(2);
  fader(d)->DestroyDecal();
  float a = fader(d)->appearScale();
  // If the fade-in were still running, its 0.1 a frame would outweigh the fade-out's 0.01 and the
  // scale would rise.
  frames(1);
  EXPECT_LT(fader(d)->appearScale(), a);
}

// Skips the fade, which would take about a hundred frames; here one frame is enough.
TEST_F(DecalTest, KillDecalsDestroysEveryDecalAtOnce) {
  GameObject* w = wall();
  paint(w, {0, 0});
  paint(w, {1, 0});
  manager->KillDecals();
  EXPECT_TRUE(manager->decalsList.empty());
  frames(1);
  EXPECT_FALSE(scene.find("Decal"));
}

TEST_F(DecalTest, TheDecalTemplateIsUsedWhenSet) {
  GameObject* t = templateObject("Splat");
  t->tag = "Decal";
  t->addComponent<SpriteRenderer>()->sortingOrder = 5;
  t->addComponent<DecalDestroyer>();
  manager->decal = t;
  GameObject* d = paint(wall(), {0, 0});
  EXPECT_EQ(d->name, "Splat(Clone)");
  EXPECT_EQ(d->getComponent<SpriteRenderer>()->sortingOrder, 5);
  // The template's DecalDestroyer was given no material, so the clone must have received one by
  // the time painting returns.
  EXPECT_NE(fader(d)->material, nullptr);
}

TEST_F(DecalTest, AnExtinguishingSprayWashesCloseDecalsOffObjectsWithoutProperties) {
  // The query is static and shared by every particle system, so the old one is kept and put back
  // for the tests that follow.
  ParticleCollisionQuery saved = ParticleSystem::collisionQuery;
  ParticleSystem::collisionQuery = [](const ParticleRay& ray, ParticleRayHit& hit) {
    RaycastHit2D h = Physics2D::linecast(ray.from, ray.to, ray.layerMask, false);
    if (!h) return false;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.fraction = h.fraction;
    hit.object = &h.collider->gameObject();
    return true;
  };
  GameObject* w = wall({4, 4});
  w->addComponent<BoxCollider2D>()->setSize({4, 4});
  GameObject* near = paint(w, {0, -1.9f});
  GameObject* far = paint(w, {1.5f, 1.5f});
  GameObject* s = scene.create("Hose");
  // The hose is 1 unit below the wall's lower edge at y = -2. At speed 10 the spray arrives after
  // about 0.1 s, well within the 20 frames, and strikes 0.1 from the near decal but almost 4 from
  // the far one.
  s->transform().setPosition(Vec2{0, -3});
  auto* ps = s->addComponent<ParticleSystem>();
  ps->collision = true;
  ps->shape = ParticleShape::Point;
  ps->startSpeed = MinMax(10);
  ps->rateOverTime = 100;
  s->addComponent<ParticleEffect>()->effectName = "Extinguish";
  frames(20);
  ParticleSystem::collisionQuery = saved;
  EXPECT_TRUE(fader(near)->isFadingOut());
  EXPECT_FALSE(fader(far)->isFadingOut());
}

}  // namespace
