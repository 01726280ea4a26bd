/*
 * Drives breakable objects to the point of giving way, by contact speed, spent health, a direct
 * call or full charring, and checks what they leave behind: debris, undo entries, freed
 * attachments, sound, particles and paint. The tests build objects with the fixture's helpers,
 * call the component by hand or let frames run, then read its flags or look objects up by name.
 * Breaking marks an object as being destroyed at once, but the tests run a frame before expecting
 * it to be gone. Scene-wide helpers are reached through GlobalSetting, so a test that needs one
 * sets it before Break. The last few tests cover short-lived debris behaviours without any
 * breakable object.
 */
#include <gtest/gtest.h>

#include "world/RigidBodyData.h"
#include "world/UndoBehaviour.h"
#include "platform/audio/AudioSource.h"
#include "world/Breakable.h"
#include "world/DecalManager.h"
#include "world/WorldFixture.h"

using namespace eng;

namespace {

class BreakableTest : public WorldTest {
 protected:
  // Extends the fixture's Item, so a test reaches the object, box and Properties as well as the
  // breakable through one value. It is an aggregate with a base: the Item comes first in the
  // braces, then the added pointer.
  struct Crate : Item {
    Breakable* breakable;
  };
  Crate crate(const std::string& name = "Crate", Vec2 pos = {}) {
    Item a = item(name, pos);
    return {a, a.obj->addComponent<Breakable>()};
  }
  /// A debris container of n pieces side by side, each a small body with Properties.
  GameObject* gibs(int n) {
    GameObject* g = templateObject("Gibs");
    for (int i = 0; i < n; ++i) {
      GameObject* p = scene.create("Piece" + std::to_string(i), g);
      // Three pieces land at x = -0.3, 0 and 0.3. Their boxes are 0.4 wide, so neighbours overlap
      // by 0.1 and would push each other apart if they were allowed to collide.
      p->transform().setLocalPosition({-0.3f + 0.3f * i, 0, 0});
      p->tag = "Gib";
      p->addComponent<Rigidbody2D>();
      p->addComponent<BoxCollider2D>()->setSize({0.4f, 0.4f});
      p->addComponent<SpriteRenderer>()->sprite = sprite(40, 40);
      p->addComponent<Properties>();
    }
    return g;
  }
  // Builds a contact by hand so a test can give an exact relative velocity without simulating a
  // crash. Only these three fields are set; a handler that starts to read others needs them filled
  // in here too.
  static Collision contact(Collider* mine, Collider* other, Vec2 relative) {
    Collision c;
    c.collider = mine;
    c.otherCollider = other;
    c.relativeVelocity = relative;
    return c;
  }
};

// The length of the relative velocity counts, not one axis, and it must exceed the force: (30, 40)
// has length exactly 50 and holds, while (30, 40.01) has about 50.008 and breaks. No force is set
// here, so 50 is the default.
TEST_F(BreakableTest, ContactFasterThanTheBreakForceBreaks) {
  struct Case {
    Vec2 relative;
    bool breaks;
  } cases[] = {{{0, 50}, false}, {{0, 50.01f}, true}, {{30, 40}, false}, {{30, 40.01f}, true}};
  Item wall = item("Wall", {5, 0});
  for (const Case& c : cases) {
    Crate k = crate();
    k.breakable->onContactBegin(contact(k.box, wall.box, c.relative));
    EXPECT_EQ(k.breakable->breaked, c.breaks) << c.relative.x << ", " << c.relative.y;
    EXPECT_EQ(k.obj->isDestroying(), c.breaks);
    // The cases share one scene and one spot, so each crate is cleared away, with a frame to
    // finish the job, before the next is made.
    scene.destroy(k.obj);
    frames(1);
  }
}

// At 500 the contact is ten times faster than the force an ordinary object would break at, so the
// other object's tag is what decides.
TEST_F(BreakableTest, BulletsNeverBreakByContact) {
  Crate k = crate();
  Item bullet = item("Bullet", {5, 0});
  bullet.obj->tag = "Bullet";
  k.breakable->onContactBegin(contact(k.box, bullet.box, {0, 500}));
  EXPECT_FALSE(k.breakable->breaked);
}

TEST_F(BreakableTest, AHardLandingBreaksThroughThePhysics) {
  Item floor = item("Floor", {0, -1}, {20, 1});
  floor.props->Freeze();
  Crate k = crate("Crate", {0, 10});
  // A fall of about 10 units ends near 14 units a second, well under the default of 50, so the
  // force is lowered. The fall takes about 1.4 s: after the first 60 frames the crate is still in
  // the air, after 120 it has landed.
  k.breakable->breakForce = 5;
  frames(60);
  EXPECT_TRUE(scene.find("Crate")) << "still falling";
  frames(60);
  EXPECT_FALSE(scene.find("Crate")) << "landing at about 14 units a second";
}

// Health starts at 50 and reaching exactly zero breaks, so 25 + 25 is enough and 49.9 is not. The
// last case shows that a negative hit gives health back: if -20 were ignored, 10 + 45 = 55 would
// break the crate.
TEST_F(BreakableTest, HitsSpendHealth) {
  struct Case {
    std::vector<float> hits;
    bool breaks;
  } cases[] = {{{50}, true}, {{25, 25}, true}, {{25}, false}, {{49.9f}, false}, {{10, -20, 45}, false}};
  for (const Case& c : cases) {
    Crate k = crate();
    for (float h : c.hits) k.breakable->Hit(h);
    EXPECT_EQ(k.breakable->breaked, c.breaks) << c.hits.size() << " hits";
    scene.destroy(k.obj);
    frames(1);
  }
}

// While the switch is off, neither hits, nor a direct Break, nor charring may destroy the object,
// and maxHealth must stay 50 for the later refill.
TEST_F(BreakableTest, ASwitchedOffBreakableSurvivesUntilMadeBreakableAgain) {
  Crate k = crate();
  k.breakable->breakable = false;
  k.breakable->Hit(200);
  k.breakable->Break();
  k.props->Burn(1);
  frames(2);
  EXPECT_FALSE(k.breakable->breaked);
  EXPECT_FALSE(k.obj->isDestroying());
  EXPECT_EQ(k.breakable->maxHealth, 50);
  // Refills health from maxHealth, so the earlier hit of 200 no longer counts and the next 25
  // leaves 25. The charring is not undone: it is still complete and breaks the crate on the next
  // frame.
  k.breakable->MakeBreakable();
  EXPECT_EQ(k.breakable->health, 50);
  k.breakable->Hit(25);
  EXPECT_FALSE(k.breakable->breaked) << "back to full health";
  frames(1);
  EXPECT_FALSE(scene.find("Crate")) << "and still fully charred";
}

// Burn amounts add up, and the crate gives way when the sum reaches 1. Charring is noticed during
// a frame, not inside Burn, hence a frame after each call.
TEST_F(BreakableTest, FullyCharredObjectsBreak) {
  Crate k = crate();
  k.props->Burn(0.99f);
  frames(1);
  EXPECT_FALSE(k.breakable->breaked);
  k.props->Burn(0.01f);
  frames(1);
  EXPECT_FALSE(scene.find("Crate"));
}

// Listeners run before the object is marked for destruction, so they can still use it. The second
// Break and the later hit find it already broken and must not notify again, which keeps the count
// at 1.
TEST_F(BreakableTest, BreaksOnceAndTellsItsListenersFirst) {
  Crate k = crate();
  int heard = 0;
  bool stillWhole = false;
  k.breakable->subscribeOnBreak([&] {
    ++heard;
    stillWhole = !k.obj->isDestroying();
  });
  // Adding 100 instead of 1 makes a listener that survived its removal stand out in the total.
  int gone = k.breakable->subscribeOnBreak([&] { heard += 100; });
  k.breakable->unsubscribeOnBreak(gone);
  k.breakable->Break();
  k.breakable->Break();
  k.breakable->Hit(100);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(stillWhole);
}

TEST_F(BreakableTest, DebrisInheritsMotionHeatAndCharAndNeverCollidesWithinItself) {
  Crate k = crate("Crate", {2, 3});
  k.breakable->gibsContainer = gibs(3);
  k.props->temperature = k.props->lastTemperature = 300;
  k.props->Burn(0.4f);
  // The pieces take their velocity from this recorded value. It is set by hand just before Break,
  // with no frame in between.
  k.props->lastVelocity = {4, -2, 0};
  k.breakable->Break();

  std::vector<GameObject*> pieces;
  for (int i = 0; i < 3; ++i) pieces.push_back(scene.find("Piece" + std::to_string(i)));
  for (GameObject* p : pieces) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->transform().parent(), nullptr) << "released to the top level";
    EXPECT_EQ(p->getComponent<Rigidbody2D>()->velocity(), (Vec2{4, -2}));
    auto* pp = p->getComponent<Properties>();
    EXPECT_EQ(pp->temperature, 300);
    EXPECT_FLOAT_EQ(pp->burnScale(), 0.4f);
  }
  // The crate stands at x = 2 and the first piece is offset by -0.3, which gives 1.7 in the world
  // even after the piece has lost its parent.
  EXPECT_NEAR(pieces[0]->transform().position().x, 1.7f, 1e-5f) << "laid out like the object";
  for (size_t i = 0; i < pieces.size(); ++i)
    for (size_t j = i + 1; j < pieces.size(); ++j)
      EXPECT_TRUE(Physics2D::isIgnoringCollision(*pieces[i]->getComponent<Collider>(), *pieces[j]->getComponent<Collider>()));
  frames(1);
  // The cloned container has no further use once its pieces are at the top level, so it goes along
  // with the crate.
  EXPECT_FALSE(scene.find("Gibs(Clone)"));
  EXPECT_FALSE(scene.find("Crate"));
}

// A piece starts at the ambient temperature and takes the broken object's at once: a hot or
// burning object's debris goes on burning unless it was charred through.
TEST_F(BreakableTest, DebrisOfAHotObjectCatchesFireOnItsFirstFrameUnlessCharredThrough) {
  // The cases bracket the limits: 171 degrees still ignites and 150 does not, while charring of
  // 0.9 still burns and a full 1 leaves nothing to burn.
  const struct {
    float temperature, burn;
    bool burning;
  } cases[] = {{300, 0.4f, true}, {300, 0, true}, {171, 0.9f, true}, {300, 1, false}, {150, 0.4f, false}, {20, 0, false}};
  fireTemplate();
  int n = 0;
  for (auto c : cases) {
    SCOPED_TRACE(c.temperature);
    SCOPED_TRACE(c.burn);
    Crate k = crate("Crate" + std::to_string(n), {3.f * n, 0});  // apart: no heat passes between them
    ++n;
    k.breakable->gibsContainer = gibs(1);
    k.props->temperature = k.props->lastTemperature = c.temperature;
    k.props->Burn(c.burn);
    k.breakable->Break();
    auto* piece = scene.find("Piece0")->getComponent<Properties>();
    EXPECT_EQ(piece->temperature, c.temperature);
    frames(1);
    EXPECT_EQ(piece->isOnFire, c.burning);
    EXPECT_EQ(piece->thisFire.get() != nullptr, c.burning);
    // Each round's debris is called Piece0, so the finished piece is renamed to keep the next
    // lookup from finding it.
    piece->gameObject().name = "Done";
  }
}

// Undoing the creation of an object must also cover its debris. The crate's entry grows from one
// object to three, with the crate still first and the pieces after it in order, and the entry of
// the unrelated object stays as it was.
TEST_F(BreakableTest, DebrisJoinsTheUndoEntryOfTheBrokenObject) {
  GameObject* u = scene.create("Undo");
  auto* undo = u->addComponent<UndoBehaviour>();
  GlobalSetting::undoBehaviour = undo;
  Crate other = crate("Other", {5, 0});
  Crate k = crate();
  undo->history.push_back({{other.obj}});
  undo->history.push_back({{k.obj}});
  k.breakable->gibsContainer = gibs(2);
  k.breakable->Break();
  EXPECT_EQ(undo->history[0].obj.size(), 1u);
  ASSERT_EQ(undo->history[1].obj.size(), 3u);
  EXPECT_EQ(undo->history[1].obj[1]->name, "Piece0");
  EXPECT_EQ(undo->history[1].obj[2]->name, "Piece1");
}

// An ordinary child such as the knife survives at the top level. Children tagged Editor or
// Particle, and those carrying RigidBodyData, disappear with the crate.
TEST_F(BreakableTest, AttachmentsAreReleasedAndSetUpPartsGo) {
  Crate k = crate();
  GameObject* stuck = scene.create("Knife", k.obj);
  GameObject* editor = scene.create("Handle", k.obj);
  editor->tag = "Editor";
  GameObject* fx = scene.create("Smoke", k.obj);
  fx->tag = "Particle";
  GameObject* glued = scene.create("Glued", k.obj);
  glued->addComponent<RigidBodyData>();
  k.breakable->Break();
  frames(1);
  EXPECT_TRUE(scene.find("Knife"));
  EXPECT_EQ(stuck->transform().parent(), nullptr);
  EXPECT_FALSE(scene.find("Handle"));
  EXPECT_FALSE(scene.find("Smoke"));
  EXPECT_FALSE(scene.find("Glued"));
}

TEST_F(BreakableTest, SoundAndBurstOnBreaking) {
  GameObject* emitter = templateObject("Emitter");
  emitter->addComponent<AudioSource>();
  GlobalSetting::soundEmmiter = emitter;
  GameObject* burst = templateObject("Burst");
  burst->addComponent<ParticleSystem>();
  GlobalSetting::effectsAudioMixerGroup = MixerGroup::Effects;
  Crate k = crate("Crate", {1, 1});
  k.obj->transform().setLocalScale({2, 1, 1});
  // With a single clip in the list, whichever one is picked has a known name.
  k.breakable->breakSounds = {makeSilentClip("crack", 1)};
  k.breakable->onDestroyEffect = burst;
  Time::setTimeScale(0.5f);
  k.breakable->Break();

  GameObject* s = scene.find("Emitter(Clone)");
  ASSERT_NE(s, nullptr);
  auto* src = s->getComponent<AudioSource>();
  EXPECT_EQ(src->clip->name, "crack");
  EXPECT_EQ(src->pitch, 0.5f) << "sounds follow the time scale";
  EXPECT_TRUE(src->isPlaying());
  GameObject* b = scene.find("Burst(Clone)");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->transform().localScale(), (Vec3{2, 1, 1}));
  auto* ps = b->getComponent<ParticleSystem>();
  EXPECT_EQ(ps->shape, ParticleShape::Sprite);
  // The burst takes the broken object's picture as its emission shape. The crate can still be read
  // here because no frame has run since Break.
  EXPECT_EQ(ps->shapeSprite, k.obj->getComponent<SpriteRenderer>()->sprite);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(BreakableTest, PaintOnBreakSplashesNearbyObjectsButNotHumans) {
  GameObject* m = scene.create("Decals");
  auto* manager = m->addComponent<DecalManager>();
  manager->decals.push_back({"juice", {sprite(20, 20)}});
  GlobalSetting::decalManager = manager;
  Item table = item("Table", {0, -0.25f}, {4, 0.2f});
  table.props->Freeze();
  // The limb is only 0.6 away and is passed over for its tag; the object at 5 is simply too far.
  Item limb = item("Limb", {0.6f, 0});
  limb.obj->tag = "Ragdoll";
  Crate k = crate("Crate", {0, 0});
  k.obj->transform().setLocalScale({0.2f, 0.2f, 1});
  k.breakable->paintOnBreak = true;
  k.breakable->paintColor = {1, 0.5f, 0, 0.5f};
  Item far = item("Far", {5, 0});
  k.breakable->Break();
  ASSERT_EQ(table.props->decals.size(), 1u);
  GameObject* d = table.props->decals[0].get();
  // The paint keeps its red, green and blue, but its alpha of 0.5 is replaced by 0.8.
  EXPECT_EQ(d->getComponent<SpriteRenderer>()->color, (Color{1, 0.5f, 0, 0.8f}));
  // The decal is a child of the table, so its local scale is multiplied by the table's to get the
  // size in the world, 0.3.
  EXPECT_EQ(d->transform().localScale().x * table.obj->transform().lossyScale().x, 0.3f);
  EXPECT_TRUE(limb.props->decals.empty());
  EXPECT_TRUE(far.props->decals.empty());
}

// ---- debris helpers ----

TEST_F(BreakableTest, GibsStopCollidingAfterAFifthOfASecond) {
  Item g = item("Gib");
  g.obj->addComponent<GibsDisableCollision>();
  frames(6);  // 0.1 s
  EXPECT_EQ(g.obj->layer(), 0);
  // Thirteen frames make about 0.217 s, just past the fifth of a second.
  frames(7);
  EXPECT_EQ(g.obj->layer(), 31);
}

TEST_F(BreakableTest, FakePhysicFragmentsFlyUpFallAndGo) {
  GameObject* f = scene.create("Chip");
  auto* fp = f->addComponent<FakePhysic>();
  EXPECT_GE(fp->yShift, 0.4f);
  EXPECT_LE(fp->yShift, 0.7f);
  EXPECT_LE(std::fabs(fp->xShift), 0.5f);
  float y0 = fp->yShift;
  // A step moves the chip by the current shift and then lowers the shift by 0.03. Even from the
  // highest start, 0.7, it passes y = -30 after about 75 steps, so the 200 below are ample.
  engine.steps(1);
  EXPECT_NEAR(f->transform().position().y, y0, 1e-6f);
  EXPECT_NEAR(fp->yShift, y0 - 0.03f, 1e-6f);
  // The reference turns false once the object is destroyed, where a plain pointer would dangle.
  Ref<GameObject> chip(f);
  engine.steps(200);
  EXPECT_FALSE(chip) << "gone below y = -30";
}

TEST_F(BreakableTest, DesintegrateDarkensFadesAndFreesItsChildren) {
  GameObject* o = scene.create("Ghost");
  auto* sr = o->addComponent<SpriteRenderer>();
  GameObject* kid = scene.create("Kid", o);
  o->addComponent<Desintegrate>();
  frames(6, 0.1f);
  // Six frames of 0.1 s take 0.54 off the alpha, 0.09 each, while the colour darkens a little
  // faster. At that rate twelve frames take off 1.08, so the second batch finishes the object.
  EXPECT_NEAR(sr->color.a, 1 - 0.54f, 1e-4f);
  EXPECT_NEAR(sr->color.r, 0.4f, 1e-4f);
  frames(6, 0.1f);
  EXPECT_FALSE(scene.find("Ghost"));
  EXPECT_EQ(kid->transform().parent(), nullptr);

  GameObject* bare = scene.create("Bare");
  bare->addComponent<Desintegrate>();
  frames(1);
  EXPECT_FALSE(bare->getComponent<Desintegrate>()) << "nothing to fade: the component goes";
  EXPECT_TRUE(scene.find("Bare"));
}

}  // namespace
