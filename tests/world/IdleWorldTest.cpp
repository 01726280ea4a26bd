// Props at rest leave the hook lists; these are the ways the world acts on such a prop, each of
// which must bring it back so that it reacts as a prop that never rested would.
#include <gtest/gtest.h>

#include "input/ContextMenu.h"
#include "platform/core/Idle.h"
#include "world/UndoBehaviour.h"
#include "world/WorldFixture.h"

using namespace eng;

namespace {

class IdleWorldTest : public WorldTest {
 protected:
  /// A frozen prop; parked once a frame has seen it at rest.
  Item frozen(const std::string& name, Vec2 pos = {}, Vec2 size = {1, 1}) {
    Item a = item(name, pos, size);
    // Freezing makes the body static, so the prop is at rest at once and needs no time to fall and
    // settle.
    a.props->Freeze();
    return a;
  }
  static float ambient() { return GlobalSetting::envorimentTemperature; }
};

TEST_F(IdleWorldTest, FireSpreadsFromABurningPropToTheRestingPropsItLiesOn) {
  fireTemplate();
  Item shelf = frozen("Shelf", {0, 0}, {4, 1});
  Item crate = item("Crate", {0, 1.0f});
  frames(150);
  ASSERT_FALSE(crate.rb->isAwake()) << "the crate settled and sleeps";
  ASSERT_TRUE(Idle::parked(*shelf.obj));
  ASSERT_TRUE(Idle::parked(*crate.obj)) << "touching a prop at the world's temperature does not keep it running";
  // Only the crate is told to burn, and it is parked when the message arrives: the message has to
  // bring it back before its fire can reach the shelf by contact.
  crate.obj->sendMessage("Ignite");
  frames(10);
  EXPECT_TRUE(crate.props->isOnFire);
  EXPECT_TRUE(shelf.props->isOnFire) << "the fire passed to the frozen shelf under it";
  EXPECT_FALSE(Idle::parked(*shelf.obj));
  const float t = shelf.props->temperature;
  frames(10);
  EXPECT_GT(shelf.props->temperature, t) << "the shelf's own frame burns on";
}

TEST_F(IdleWorldTest, APropWhoseSupportGoesFalls) {
  Item shelf = frozen("Shelf", {0, 0}, {4, 1});
  Item crate = item("Crate", {0, 1.0f});
  frames(150);
  ASSERT_TRUE(Idle::parked(*crate.obj)) << "settled, asleep and parked";
  const float y = crate.obj->transform().position().y;
  scene.destroy(shelf.obj);
  frames(20);
  EXPECT_FALSE(Idle::parked(*crate.obj));
  EXPECT_LT(crate.obj->transform().position().y, y - 0.2f) << "nothing holds it up";
  EXPECT_TRUE(crate.props->propertiesInCollision.empty()) << "its frame let the shelf go";
}

TEST_F(IdleWorldTest, ParkedPropsFollowAChangeOfTheWorldsTemperature) {
  Item a = frozen("A");
  Item b = frozen("B", {3, 0});
  frames(2);
  ASSERT_TRUE(Idle::parked(*a.obj) && Idle::parked(*b.obj));
  const float before = ambient();
  // Neither prop is told of this change, so parked props have to notice the new value without a
  // call made on them.
  GlobalSetting::envorimentTemperature = before + 50;
  frames(30);
  EXPECT_GT(a.props->temperature, before + 1) << "warming towards the new temperature";
  // Exact equality holds only if both props came back in the same frame and warmed by the same
  // steps.
  EXPECT_EQ(a.props->temperature, b.props->temperature);
  GlobalSetting::envorimentTemperature = before;
  frames(600);
  // Also exact: the temperature has to land on the ambient value itself, not merely come near it.
  EXPECT_EQ(a.props->temperature, before) << "back at the old temperature";
  frames(2);
  EXPECT_TRUE(Idle::parked(*a.obj)) << "and at rest again";
}

TEST_F(IdleWorldTest, CopiesUndoneAndRedonePropsRunLikeNewOnes) {
  GameObject* u = scene.create("Undo");
  auto* undo = u->addComponent<UndoBehaviour>();
  GlobalSetting::undoBehaviour = undo;
  Item a = frozen("A");
  undo->AddElement(a.obj);
  frames(2);
  ASSERT_TRUE(Idle::parked(*a.obj));

  // Each case yields a prop to put through the same checks. The redone one is looked up by name,
  // so the old pointer is not relied on after the undo.
  struct Case {
    const char* what;
    std::function<GameObject*()> make;
  } cases[] = {
      {"a copy", [&] { return scene.instantiate(*a.obj, Vec3(5, 0, 0), 0); }},
      {"undone and redone", [&] {
         undo->Undo();
         frames(1);
         EXPECT_FALSE(scene.find("A")) << "undone";
         EXPECT_TRUE(undo->Redo());
         return scene.find("A");
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* o = c.make();
    ASSERT_NE(o, nullptr);
    auto* p = o->getComponent<Properties>();
    ASSERT_NE(p, nullptr);
    frames(3);
    ASSERT_TRUE(Idle::parked(*o)) << "frozen and at rest, it parks like the original";
    p->temperature = ambient() + 100;
    // Burn(0) adds no charring; it serves as the call that brings the parked prop back, after
    // which its own frame can cool it.
    p->Burn(0);  // acted on through the game's own call
    frames(10);
    EXPECT_LT(p->temperature, ambient() + 100) << "its frame cools it";
    EXPECT_TRUE(o->getComponent<Rigidbody2D>()->isStatic()) << "still frozen";
  }
}

}  // namespace

// Outside the unnamed namespace, yet the fixture is still visible here because its names reach to
// the end of the same source file.
TEST_F(IdleWorldTest, GravitySwitchedOnFromTheMenuDropsARestingFloatingProp) {
  Item crate = item("Crate", {0, 3});
  // Without gravity the crate can fall asleep at height 3 with nothing under it.
  crate.props->gravity = false;
  frames(150);
  ASSERT_TRUE(Idle::parked(*crate.obj)) << "floating without gravity, asleep and parked";
  const float y = crate.obj->transform().position().y;
  GameObject* m = scene.create("Menu");
  auto* menu = m->addComponent<ContextMenu>();
  menu->trg = crate.obj;
  // Setting the flag is not enough: the prop's frame passes it on to the body's gravity scale, and
  // a parked prop has no frame running. The menu call must therefore wake it too.
  menu->Gravity();
  frames(30);
  EXPECT_TRUE(crate.props->gravity);
  EXPECT_LT(crate.obj->transform().position().y, y - 0.5f) << "with gravity back it falls";
}
