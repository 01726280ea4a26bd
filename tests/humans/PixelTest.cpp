// The damage picture of a limb: bruises, openings and holes from its three layers, healing back,
// the head's eye, the first of April, and pictures that do not fit their layers.
#include <cmath>

#include "HumanFixture.h"

using namespace eng;

namespace {

// Green tells these colours apart best: it falls from 150 in skin to 30 in flesh, while red only
// moves from 200 to 180. The tests therefore detect a bruise by a drop in green.
constexpr Color32 kSkin{200, 150, 120, 255};
constexpr Color32 kFlesh{180, 30, 30, 255};
constexpr Color32 kBone{240, 240, 230, 255};
constexpr Color32 kLid{236, 188, 150, 255};
constexpr int kSize = 20;

// Fixture for one limb whose texture is read back pixel by pixel. The pointers stay null until a
// test builds its limb, and at() reads through px, so it may be called only after that; hc is set
// only for limbs that get a controller.
class PixelTest : public HumanTest {
 protected:
  /// A 20 x 20 limb at the origin: skin, flesh and a deep layer that is bone on the left half and
  /// empty (holes) on the right half. Texture pixel (i, j) lies at world ((i - 10) / 100, (j - 10) / 100).
  Pixel* limbPicture(bool withController = false, bool isHead = false, int layerSize = kSize, int pictureSize = kSize) {
    obj = scene.create("Limb");
    // The limb stays inactive until its layers, eye and controller are in place. Activating it
    // earlier would let its components start on half-filled fields.
    obj->setActive(false);
    auto* sr = obj->addComponent<SpriteRenderer>();
    sr->sprite = picture(pictureSize, pictureSize, kSkin, "limb");
    px = obj->addComponent<Pixel>();
    px->firstSprite = picture(layerSize, layerSize, kSkin);
    px->secondSprite = picture(layerSize, layerSize, kFlesh);
    auto deep = picture(layerSize, layerSize, kBone);
    // With 20 columns this clears columns 10 to 19, so a wound around x = 5 meets bone and one
    // around x = 15 meets nothing.
    for (int y = 0; y < layerSize; ++y)
      for (int x = layerSize / 2; x < layerSize; ++x) deep->texture->setPixel32(x, y, {0, 0, 0, 0});
    px->thirdSprite = deep;
    px->targetPixel = {5, 5};
    px->targetColor = kLid.toColor();
    if (withController) {
      hc = obj->addComponent<HumanController>();
      hc->isHead = isHead;
      // The limb serves as its own head, so a test changes the head's health or infection directly
      // through hc.
      hc->head = obj;
    }
    obj->setActive(true);
    settle();
    return px;
  }
  // The 10 is half of kSize, so this holds for 20 x 20 pictures only: world(5, 10) is (-0.05, 0),
  // five pixels left of the centre.
  static Vec2 world(float i, float j) { return {(i - 10) / 100.f, (j - 10) / 100.f}; }
  Color32 at(int i, int j) const { return px->texture->getPixel32(i, j); }

  GameObject* obj = nullptr;
  Pixel* px = nullptr;
  HumanController* hc = nullptr;
};

// Measured in texture pixels, the same unit as the radius given to the hits.
float dist(int i, int j, float ci, float cj) { return std::hypot(float(i) - ci, float(j) - cj); }

}  // namespace

TEST_F(PixelTest, AWeakHitOnlyBruisesTowardTheFlesh) {
  limbPicture();
  px->Hit(world(5, 10), 0.5f, 8, 0);
  int bruised = 0;
  for (int j = 0; j < kSize; ++j)
    for (int i = 0; i < kSize; ++i) {
      Color32 c = at(i, j);
      ASSERT_EQ(c.a, 255) << "a bruise stays skin at " << i << "," << j;
      ASSERT_GE(c.r, kFlesh.r);
      ASSERT_LE(c.r, kSkin.r);
      if (dist(i, j, 5, 10) >= 8) { ASSERT_EQ(c, kSkin) << "outside the radius nothing changes"; }
      // Adds 1 for each pixel whose green fell. 175 pixels lie closer than 8 to (5, 10) once the
      // left edge cuts the disc, so the floor of 20 below is a loose one.
      bruised += c.g < kSkin.g;
    }
  EXPECT_GT(bruised, 20);
}

TEST_F(PixelTest, AStrongHitOpensTheInnerHalfAndBruisesTheOuterHalf) {
  limbPicture();
  // Half of radius 8 is 4. The first three samples lie at distances 0, 2 and 2, the last three at
  // 5, 6 and 5. An alpha of 0.99 is 252.45 of 255, stored as 252.
  px->Hit(world(5, 10), 2, 8, 0);
  // Inner half (d < 4): opened; the deep layer is bone here, so the pixel stays visible at 0.99.
  for (auto [i, j] : {std::pair{5, 10}, {7, 10}, {5, 12}}) EXPECT_EQ(at(i, j).a, 252) << i << "," << j;
  // Outer half: bruised skin.
  for (auto [i, j] : {std::pair{10, 10}, {5, 16}, {0, 10}}) EXPECT_EQ(at(i, j).a, 255) << i << "," << j;
}

TEST_F(PixelTest, WhereTheDeepLayerIsEmptyAWoundIsAHoleAndHealingClosesIt) {
  limbPicture();
  Vec2 p = world(15, 10);  // the right half has no bone
  px->Hit(p, 2, 8, 0);
  EXPECT_EQ(at(15, 10).a, 0) << "an opened pixel over an empty deep layer is a hole";
  EXPECT_EQ(at(17, 10).a, 0);
  px->Heal(p, 3, 8, 0);
  for (int j = 7; j <= 13; ++j)
    for (int i = 12; i <= 18; ++i)
      if (dist(i, j, 15, 10) < 3) { EXPECT_EQ(at(i, j).a, 255) << "healed at " << i << "," << j; }
}

TEST_F(PixelTest, APixelOpenedDownToTheBoneIsNeverChangedAgain) {
  limbPicture();
  // Two finished states are written by hand: fully opaque bone, and bone with the alpha 252 that
  // an opened pixel gets. Both must count as final, whichever way the pixel came to be bone.
  px->texture->setPixel32(5, 10, kBone);
  px->texture->setPixel32(6, 10, {kBone.r, kBone.g, kBone.b, 252});
  // Burn picks only about one pixel in four, so a single round could miss both pixels; five rounds
  // give it several chances at each.
  for (int k = 0; k < 5; ++k) {
    px->DirectHit(world(5, 10), 6, 8, 2);
    px->Hit(world(5, 10), 2, 8, 0);
    px->AreaHit(world(5, 10), 2, 8, 2, 0.8f);
    px->PointBurn(world(5, 10), 2, 8, 0.3f);
    px->Burn(2);
  }
  EXPECT_EQ(at(5, 10), kBone);
  EXPECT_EQ(at(6, 10), (Color32{kBone.r, kBone.g, kBone.b, 252}));
}

TEST_F(PixelTest, ADirectHitHasAFullPowerCoreAWeakerRingAndEndsAtRadiusLessThickness) {
  limbPicture();
  // (6, 11) is 1.41 pixels from the hit and so in the core. (5, 14) is 4 away, where a third of
  // power 3 leaves 1, enough to bruise but not to open.
  px->DirectHit(world(5, 10), 3, 8, 2);
  EXPECT_EQ(at(5, 10).a, 252) << "core (within 2 pixels): opened at full power";
  EXPECT_EQ(at(6, 11).a, 252);
  EXPECT_EQ(at(5, 14).a, 255) << "ring at a third of the power: only bruised";
  EXPECT_LT(at(5, 14).g, kSkin.g);
  EXPECT_EQ(at(5, 16), kSkin) << "d = 6 = radius - thickness: out of reach";
  EXPECT_EQ(at(11, 10), kSkin);
}

TEST_F(PixelTest, AnInfectedLimbBruisesTowardPurpleFlesh) {
  limbPicture(true);
  px->Hit(world(5, 10), 0.9f, 6, 0);
  int lowestRed = 255;
  for (int j = 0; j < kSize; ++j)
    for (int i = 0; i < kSize; ++i) lowestRed = std::min<int>(lowestRed, at(i, j).r);
  EXPECT_GE(lowestRed, kFlesh.r) << "clean flesh is red";

  // Set long after the limb was built, so the next hit has to take up the tint when it paints.
  hc->infected = true;
  px->Hit(world(15, 10), 0.9f, 6, 0);
  lowestRed = 255;
  // Skin has blue 30 below green and clean flesh has the two equal, so a value above 0 can come
  // only from the purple flesh. In the same way, clean blends keep red at 180 or more, well over
  // the limit of 120.
  int bluest = 0;
  for (int j = 0; j < kSize; ++j)
    for (int i = 10; i < kSize; ++i) {
      lowestRed = std::min<int>(lowestRed, at(i, j).r);
      bluest = std::max<int>(bluest, at(i, j).b - at(i, j).g);
    }
  // Grey level of the flesh (180+30+30)/3 = 80, tinted (0.568, 0.078, 0.818): about (45, 6, 65).
  EXPECT_LT(lowestRed, 120) << "infected flesh is purple";
  EXPECT_GT(bluest, 0);
  EXPECT_EQ(px->infectedFilter(kFlesh.toColor()).a, 1.f);
}

TEST_F(PixelTest, FireCharsAboutAQuarterOfTheLimbEachTime) {
  limbPicture();
  // Copies the Texture and not just its pointer, so the burn cannot change the picture it is
  // compared with.
  auto before = std::make_shared<Texture>(*px->texture);
  px->Burn(0.3f);
  int n = changed(*before, *px->texture);
  // For 400 independent picks at one in four the mean is 100 and the standard deviation about 8.7,
  // so both bounds lie more than four deviations out and a random failure is very unlikely.
  EXPECT_GT(n, 60);
  EXPECT_LT(n, 140) << "one pixel in four, of 400";
  for (int j = 0; j < kSize; ++j)
    for (int i = 0; i < kSize; ++i) {
      Color32 c = at(i, j);
      ASSERT_EQ(c.a, 255) << "a weak fire only darkens the skin";
      ASSERT_LE(c.r, kSkin.r);
    }
}

TEST_F(PixelTest, PaintPositionsFollowTheLimbsTurnAndScale) {
  limbPicture();
  obj->transform().setPosition(Vec2{1, 2});
  obj->transform().setRotation(90);
  obj->transform().setLocalScale({2, 2, 1});
  // Local (0.03, 0.01) at scale 2 and turned by 90 degrees is world (1 - 0.02, 2 + 0.06).
  Vec2 h = px->toTexture({1 - 0.02f, 2 + 0.06f});
  // Local 0.03 and 0.01 are 3 and 1 pixels from the centre (10, 10), which gives (13, 11).
  EXPECT_NEAR(h.x, 13, 1e-3);
  EXPECT_NEAR(h.y, 11, 1e-3);
  px->Hit({100, 100}, 2, 8, 0);
  EXPECT_EQ(changed(*px->tex2D, *px->texture), 0) << "a hit outside the limb changes nothing";
}

// ---------------------------------------------------------------- eye

TEST_F(PixelTest, TheEyeIsATwoByTwoGroupThatOpensClosesAndIsBlindedTogether) {
  limbPicture(true, true);
  for (auto [i, j] : {std::pair{5, 5}, {6, 5}, {5, 6}, {6, 6}}) EXPECT_EQ(at(i, j), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(at(7, 5), kSkin);

  // A closed eye of a live head opens at the next blink tick.
  for (auto [i, j] : {std::pair{5, 5}, {6, 5}, {5, 6}, {6, 6}}) px->texture->setPixel32(i, j, kLid);
  px->opened = false;
  px->Blink();
  EXPECT_TRUE(px->opened);
  for (auto [i, j] : {std::pair{5, 5}, {6, 5}, {5, 6}, {6, 6}}) EXPECT_EQ(at(i, j), (Color32{0, 0, 0, 255}));

  // An open eye closes now and then (1 in 40), the whole group at once.
  int closes = 0;
  // Each round gives an open eye one chance in 40 to close, so about 400 / 40 = 10 closings are
  // expected, comfortably between the bounds of 3 and 25.
  for (int k = 0; k < 400; ++k) {
    px->Blink();
    if (!px->opened) {
      ++closes;
      for (auto [i, j] : {std::pair{5, 5}, {6, 5}, {5, 6}, {6, 6}}) ASSERT_EQ(at(i, j), kLid);
      // Reopens the eye, so that the next round again starts from an open one and the count stays
      // a count of closings.
      px->Blink();
    }
  }
  EXPECT_GT(closes, 3);
  EXPECT_LT(closes, 25);

  px->Blind();
  for (auto [i, j] : {std::pair{5, 5}, {6, 5}, {5, 6}, {6, 6}}) EXPECT_EQ(at(i, j), (Color32{255, 255, 255, 255}));
  // An eye that still blinked would close at least once in 200 ticks with a chance of about 99.4
  // %, and from then on the pixel would be lid-coloured or black, not white.
  for (int k = 0; k < 200; ++k) px->Blink();
  EXPECT_EQ(at(5, 5), (Color32{255, 255, 255, 255})) << "a blinded eye no longer blinks";
}

TEST_F(PixelTest, ADeadHeadsOpenEyeClosesOnceAndStaysClosed) {
  limbPicture(true, true);
  hc->health = 0;
  px->Blink();
  EXPECT_FALSE(px->opened);
  EXPECT_EQ(at(6, 6), kLid);
  // A live head's closed eye opens at the very next tick, so these ticks would show at once if the
  // dead one still did.
  for (int k = 0; k < 100; ++k) px->Blink();
  EXPECT_FALSE(px->opened);
  EXPECT_EQ(at(5, 5), kLid);
}

TEST_F(PixelTest, TheBlinkTickRunsEveryThreeTenthsOfASecond) {
  limbPicture(true, true);
  for (auto [i, j] : {std::pair{5, 5}, {6, 5}, {5, 6}, {6, 6}}) px->texture->setPixel32(i, j, kLid);
  px->opened = false;
  // Two frames make 0.2 s and four make 0.4 s: past the first tick, but short of a second at 0.6 s
  // that might close the eye again.
  frames(2, 0.1f);
  EXPECT_FALSE(px->opened) << "no tick before 0.3 s";
  frames(2, 0.1f);
  EXPECT_TRUE(px->opened);
}

TEST_F(PixelTest, OnTheFirstOfAprilTheEyesMirrorPixelChangesToo) {
  GlobalSetting::isFoolDay = true;
  limbPicture(true, true);
  // (width - 1 - x, height - y) for the eye's pixels (5..6, 5..6) of a 20 x 20 picture.
  for (auto [i, j] : {std::pair{14, 15}, {13, 15}, {14, 14}, {13, 14}}) EXPECT_EQ(at(i, j), (Color32{0, 0, 0, 255}));
  // For the eye's first pixel, x is 20 - 1 - 5 = 14 and y is 20 - 5 = 15, the mirror pixel checked
  // below.
  px->Blind();
  EXPECT_EQ(at(14, 15), (Color32{255, 255, 255, 255}));
}

TEST_F(PixelTest, OnTheFirstOfAprilTheFoolPictureIsShown) {
  GlobalSetting::isFoolDay = true;
  // Built by hand because limbPicture leaves foolSprite unset and activates the limb before it
  // returns.
  obj = scene.create("Limb");
  obj->setActive(false);
  obj->addComponent<SpriteRenderer>()->sprite = picture(kSize, kSize, kSkin);
  px = obj->addComponent<Pixel>();
  px->firstSprite = picture(kSize, kSize, kSkin);
  px->secondSprite = picture(kSize, kSize, kFlesh);
  px->thirdSprite = picture(kSize, kSize, kBone);
  px->foolSprite = picture(kSize, kSize, {10, 200, 10, 255});
  obj->setActive(true);
  settle();
  EXPECT_EQ(at(3, 3), (Color32{10, 200, 10, 255}));
}

// ---------------------------------------------------------------- pictures that do not fit

TEST_F(PixelTest, LayersOfDifferentSizesAreRefusedNotReadOutOfRange) {
  // Starts before any limb is built, so that messages logged during setup are caught too.
  LogCapture log;
  limbPicture(true, true, 10, 10);  // picture 10 x 10 too, so only the flesh and deep layers are checked below
  EXPECT_TRUE(px->canPaint()) << "matching sizes paint";

  scene.clear();
  obj = scene.create("Limb");
  obj->setActive(false);
  obj->addComponent<SpriteRenderer>()->sprite = picture(kSize, kSize, kSkin);
  px = obj->addComponent<Pixel>();
  px->firstSprite = picture(kSize, kSize, kSkin);
  // Too narrow and too tall at once: reading it at x = 8 to 19, as the 20 x 20 picture would need,
  // runs past its width.
  px->secondSprite = picture(8, 30, kFlesh);
  px->thirdSprite = picture(kSize, kSize, kBone);
  obj->setActive(true);
  settle();
  EXPECT_FALSE(px->canPaint());
  EXPECT_TRUE(log.contains("different sizes"));
  auto before = std::make_shared<Texture>(*px->texture);
  // The farthest corner is about 14.1 pixels from the centre, so a radius of 30 covers the whole
  // picture and would reach every misfitting position if painting were not refused.
  px->Hit({0, 0}, 2, 30, 0);
  px->DirectHit({0, 0}, 6, 30, 2);
  px->AreaHit({0, 0}, 2, 30, 2, 0.8f);
  px->PointBurn({0, 0}, 2, 30, 0.3f);
  px->Heal({0, 0}, 3, 30, 0.3f);
  px->Burn(2);
  EXPECT_EQ(changed(*before, *px->texture), 0);
}

TEST_F(PixelTest, APictureThatDoesNotFitItsLayersGivesWayToTheSkinLayer) {
  LogCapture log;
  limbPicture(true, true, kSize, 16);
  EXPECT_TRUE(log.contains("does not match its layers"));
  EXPECT_EQ(px->texture->width(), kSize);
  EXPECT_EQ(px->texture->height(), kSize);
  EXPECT_TRUE(px->canPaint());
  px->Hit(world(10, 10), 2, 30, 0);  // reads every layer at every pixel
  // All pixels lie within 15, the inner half of radius 30, so far more than 100 should change.
  EXPECT_GT(changed(*px->tex2D, *px->texture), 100);
}

TEST_F(PixelTest, AnEyeOutsideThePictureIsNeverWritten) {
  obj = scene.create("Head");
  obj->setActive(false);
  obj->addComponent<SpriteRenderer>()->sprite = picture(kSize, kSize, kSkin);
  px = obj->addComponent<Pixel>();
  px->firstSprite = picture(kSize, kSize, kSkin);
  px->secondSprite = picture(kSize, kSize, kFlesh);
  px->thirdSprite = picture(kSize, kSize, kBone);
  px->targetPixel = {19, 19};  // the group's other three pixels fall outside
  hc = obj->addComponent<HumanController>();
  hc->isHead = true;
  hc->head = obj;
  obj->setActive(true);
  settle();
  EXPECT_EQ(at(19, 19), (Color32{0, 0, 0, 255}));
  // Moves the eye after setup, below the range in x and beyond it in y, so the calls that follow
  // have no valid pixel to write.
  px->targetPixel = {-40, 90};
  px->Blind();
  px->Blink();
  hc->health = 0;
  px->Blink();
  // The black left from setup shows this: Blind would have turned the pixel white had it still
  // written there.
  EXPECT_EQ(at(19, 19), (Color32{0, 0, 0, 255})) << "nothing else was touched";
}
