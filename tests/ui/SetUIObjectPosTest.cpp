/*
 * Follows a canvas marker through its life: it grows to a width of 1000 over its world object,
 * tracks that object's position and rotation, and shrinks until it is destroyed. The set-up adds
 * the main camera, whose worldToScreen gives the expected place on the canvas. Shrinking starts
 * either when the marker notices that its object is gone or when isDetroying is set from outside,
 * and both end the same way.
 */
#include "ui/SetUIObjectPos.h"

#include "platform/render/Camera.h"
#include "ui/UiFixture.h"

using eng::Vec2;

namespace {

class SetUIObjectPosTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    auto* cam = scene.create("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<eng::Camera>()->orthographicSize = 5;
    cam->transform().setPosition(eng::Vec3{0, 0, -10});
    camera = cam->getComponent<eng::Camera>();
  }
  eng::GameObject* marker(eng::GameObject* trg) {
    eng::GameObject* m = scene.create("Resize", canvasObj);
    // Kept inactive while it is built, so that trgObject and the child are in place when the
    // marker is switched on.
    m->setActive(false);
    scene.create("Cross", m);
    auto* s = m->addComponent<SetUIObjectPos>();
    s->trgObject = trg;
    m->setActive(true);
    return m;
  }
  float width(eng::GameObject* m) { return eng::rectOf(*m).size().x; }
  eng::Camera* camera = nullptr;
};

TEST_F(SetUIObjectPosTest, GrowsAroundItsObjectAndFollowsIt) {
  auto* obj = scene.create("Crate");
  obj->transform().setPosition(Vec2{1, 2});
  obj->transform().setRotation(30);
  auto* m = marker(obj);
  EXPECT_EQ(width(m), 0);
  run(0.1f);
  EXPECT_GT(width(m), 300);
  EXPECT_LT(width(m), 700);
  EXPECT_EQ(eng::rectOf(*m).size().y, width(m));
  run(0.15f);
  // After 0.25 s in all the width must be exactly 1000, not merely close to it.
  EXPECT_EQ(width(m), 1000);
  Vec2 want = camera->worldToScreen(Vec2{1, 2});
  EXPECT_NEAR(m->transform().position2().x, want.x, 1e-3);
  EXPECT_NEAR(m->transform().position2().y, want.y, 1e-3);
  // The rotation is read from the child, Cross, which turns with the object.
  EXPECT_NEAR(m->transform().child(0)->rotation(), 30, 1e-3);
  obj->transform().setPosition(Vec2{-2, 0});
  frame();
  EXPECT_NEAR(m->transform().position2().x, camera->worldToScreen(Vec2{-2, 0}).x, 1e-3);
}

TEST_F(SetUIObjectPosTest, ShrinksAwayWhenItsObjectIsGone) {
  auto* obj = scene.create("Crate");
  auto* m = marker(obj);
  // The marker destroys itself, after which m dangles; the Ref gives null instead and is what the
  // last check reads.
  eng::Ref<eng::GameObject> ref(m);
  run(0.3f);
  scene.destroy(obj);
  frames(4);  // gone after the first frame, noticed on the second, shrinking from the third
  EXPECT_TRUE(m->getComponent<SetUIObjectPos>()->isDetroying);
  EXPECT_LT(width(m), 1000);
  run(0.1f);
  ASSERT_TRUE(ref.get());
  EXPECT_GT(width(m), 0);
  run(0.15f);
  EXPECT_FALSE(ref.get()) << "gone 0.2 s after its object";
}

TEST_F(SetUIObjectPosTest, AskedToGoItShrinksEvenWithItsObject) {
  auto* obj = scene.create("Crate");
  auto* m = marker(obj);
  eng::Ref<eng::GameObject> ref(m);
  run(0.05f);  // halfway through growing
  // Set before full size is reached, so shrinking has to work from a partly grown marker too.
  m->getComponent<SetUIObjectPos>()->isDetroying = true;
  run(0.25f);
  EXPECT_FALSE(ref.get());
  // Only the marker goes; the object it pointed at is left alone.
  EXPECT_TRUE(obj->activeSelf());
}

}  // namespace
