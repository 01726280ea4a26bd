// Undo with redo on one history, and the context menu's size and placement rules.
#include <gtest/gtest.h>

#include "input/ContextMenu.h"
#include "saves/SaveRecords.h"
#include "platform/core/Scene.h"
#include "world/UndoBehaviour.h"

using eng::GameObject;

namespace {
// No engine runs here, so a test calls scene.flushDestroy() itself before it checks which objects
// are gone.
class UndoTest : public ::testing::Test {
 protected:
  void SetUp() override { undo = scene.create("Undo")->addComponent<UndoBehaviour>(); }
  void TearDown() override { scene.clear(); }
  // Each spawned object becomes an entry of its own, so one Undo takes back one spawn.
  GameObject* spawn(const char* name, float x) {
    GameObject* o = scene.create(name);
    o->transform().setPosition(eng::Vec3{x, 1, 0});
    undo->AddElement(o);
    return o;
  }
  bool alive(const char* name) { return scene.find(name) != nullptr; }
  eng::Scene scene;
  UndoBehaviour* undo = nullptr;
};
}  // namespace

TEST_F(UndoTest, UndoSkipsEmptiedEntriesAndDoesNothingOnAnEmptyHistory) {
  undo->Undo();  // nothing recorded: nothing happens
  EXPECT_TRUE(undo->history.empty());
  spawn("A", 0);
  GameObject* b = spawn("B", 1);
  // B is destroyed behind the history's back: its entry is still on top when Undo runs, but holds
  // nothing to remove.
  scene.destroy(b);
  scene.flushDestroy();
  undo->Undo();
  scene.flushDestroy();
  EXPECT_FALSE(alive("A")) << "B's entry had nothing left, so A goes";
  EXPECT_EQ(undo->doneCount(), 0u);
  EXPECT_EQ(undo->undone, 1) << "only A can come back; B's empty entry is dropped";
}

TEST_F(UndoTest, RedoBringsBackWhatWasUndoneUntilANewSpawnClearsIt) {
  spawn("A", 2);
  spawn("B", 3);
  undo->Undo();
  // B is undone first and A second, which is why the first Redo below returns A.
  undo->Undo();
  scene.flushDestroy();
  EXPECT_FALSE(alive("A"));
  EXPECT_FALSE(alive("B"));
  ASSERT_TRUE(undo->Redo());
  GameObject* a = scene.find("A");
  ASSERT_TRUE(a) << "the entry undone last comes back first";
  EXPECT_FALSE(alive("B"));
  EXPECT_FLOAT_EQ(a->transform().position().x, 2);
  EXPECT_TRUE(a->activeInHierarchy());
  undo->Undo();  // and it can be undone again
  scene.flushDestroy();
  EXPECT_FALSE(alive("A"));
  spawn("C", 4);  // a new action: nothing left to redo
  EXPECT_EQ(undo->undone, 0);
  EXPECT_FALSE(undo->Redo());
  scene.flushDestroy();
  EXPECT_FALSE(alive("A"));
  EXPECT_FALSE(alive("B"));
}

TEST(ContextMenuLayout, GrowsToFourRowsAtMostAndStaysInsideItsParent) {
  // The width passes through and each row adds 145 to the height: two rows give 290, while six are
  // cut to four and give 580.
  EXPECT_EQ(ContextMenu::targetSizeFor(330, 6), (eng::Vec2{330, 580}));
  EXPECT_EQ(ContextMenu::targetSizeFor(330, 2), (eng::Vec2{330, 290}));
  // A menu opened at the top-right corner of a 1280 x 720 canvas moves in.
  eng::Vec2 p = ContextMenu::clampInside({640, 360}, {330, 580}, {1280, 720});
  // Positions are centres measured from the middle of the canvas, so half the menu must fit before
  // the edge: x at most 640 - 165 = 475, y at most 360 - 290 = 70.
  EXPECT_FLOAT_EQ(p.x, 640 - 165);
  EXPECT_FLOAT_EQ(p.y, 360 - 290);
  // This menu already fits (10 + 165 is under 640, 20 + 145 under 360), so its position must not
  // change.
  EXPECT_EQ(ContextMenu::clampInside({10, -20}, {330, 290}, {1280, 720}), (eng::Vec2{10, -20}));
}

TEST(SaveName, KeepsLettersDigitsAndSpacesUpToTwenty) {
  // Characters that are not kept vanish without a substitute, and of the 25 letters typed in the
  // third case the first 20 stay.
  struct Case {
    const char* typed;
    const char* kept;
  } cases[] = {{"my/save!!", "mysave"},
               {"../../etc/passwd", "etcpasswd"},
               {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"},
               {"Tower 2", "Tower 2"},
               {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(saves::keepNameCharacters(c.typed), c.kept) << c.typed;
}
