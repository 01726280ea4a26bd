// A frozen crate at rest has left the hook lists; bullets that hit it still damage and break it.
#include "../weapons/WeaponsFixture.h"
#include "platform/core/Idle.h"

using namespace eng;

namespace {

class IdleHitTest : public WeaponsTest {};

TEST_F(IdleHitTest, BulletsDamageAndBreakAParkedFrozenCrate) {
  GameObject* crate = Templates::spawn(scene, "Crate", {1.5f, 0});
  ASSERT_NE(crate, nullptr);
  crate->getComponent<Properties>()->Freeze();
  auto* br = crate->getComponent<Breakable>();
  ASSERT_NE(br, nullptr);
  // A Ref and not the raw pointer, since the second bullet destroys the crate and the wait below
  // must be able to ask whether it is still there.
  Ref<GameObject> ref(crate);
  // With 30 lost per hit, 50 leaves 20 after the first bullet and the second takes more than
  // remains, so one crate covers both outcomes.
  br->health = 50;
  for (int i = 0; i < 3; ++i) engine.frame(1.f / 60);
  ASSERT_TRUE(Idle::parked(*crate)) << "frozen and at rest";
  Ref<Bullet> b(fire(400));
  until([&] { return !b || b->gone() || b->transform().position().x > 4; });
  ASSERT_TRUE(ref);
  EXPECT_NEAR(br->health, 20, 1e-3) << "the first bullet took 30";
  for (int i = 0; i < 3; ++i) engine.frame(1.f / 60);
  EXPECT_TRUE(Idle::parked(*crate)) << "still whole, it rests again";
  Ref<Bullet> b2(fire(400));
  until([&] { return !ref || ref->isDestroying(); }, 120);
  EXPECT_TRUE(!ref || ref->isDestroying()) << "the second bullet broke it";
}

}  // namespace
