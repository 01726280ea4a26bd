/*
 * Smallest check: a scene without an engine creates a named object.
 */
#include <gtest/gtest.h>
#include "platform/core/Scene.h"
TEST(CoreSmoke, CreatesObject) {
  eng::Scene s;
  auto* o = s.create("A");
  EXPECT_EQ(o->name, "A");
}
