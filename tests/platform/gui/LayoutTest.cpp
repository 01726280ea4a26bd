/*
 * Checks where layout groups put their children, by building small trees, running gui->layout()
 * and comparing screen rectangles worked out by hand. Changes to a group, an element or a size are
 * followed by another layout() before positions are read. Screen y grows upward, so a column
 * starts at the panel's top edge and subtracts. The cases cover columns, rows, grids, a page
 * fitted to its content, and children that opt out.
 */
#include "platform/gui/Layout.h"

#include "platform/gui/GuiFixture.h"

using namespace eng;
using guitest::expectRect;

namespace {

// The panel is anchored and pivoted at its bottom-left corner, so resizing it moves only the right
// and top edges: 300 x 400 spans x 100 to 400 and y 100 to 500.
class GuiLayoutTest : public guitest::GuiFixture {
 protected:
  // A 300 x 400 panel whose bottom-left corner is at screen (100, 100).
  GameObject* panel() { return node("Panel", {100, 100}, {300, 400}, nullptr, {0, 0}, {0, 0}); }
  // Every child starts at the same place, so any difference in position afterwards comes from the
  // group.
  GameObject* child(GameObject* parent, Vec2 size, const std::string& name = "Item") {
    return node(name, {0, 0}, size, parent);
  }
};

TEST_F(GuiLayoutTest, ColumnPlacesChildrenTopDownWithPaddingAndSpacing) {
  GameObject* p = panel();
  auto* g = p->addComponent<VerticalLayoutGroup>();
  g->padding = {10, 10, 20, 20};
  g->spacing = 5;
  // With expansion off the children are packed one after another at their own sizes, instead of
  // being spread over the panel.
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  GameObject* a = child(p, {100, 50});
  GameObject* b = child(p, {200, 60});
  // An inactive child takes neither room nor spacing: the next one sits just 5 below b, although
  // this one is 999 tall.
  GameObject* skipped = child(p, {999, 999});
  skipped->setActive(false);
  GameObject* c = child(p, {50, 30});
  gui->layout();
  // top edge at 500; 20 padding; 5 between
  expectRect(screenRect(a), {110, 500 - 20 - 50, 100, 50});
  // 430 is the bottom edge of a, so b starts at 430 - 5 - 60 = 365, and c in turn at 365 - 5 - 30
  // = 330.
  expectRect(screenRect(b), {110, 430 - 5 - 60, 200, 60});
  expectRect(screenRect(c), {110, 365 - 5 - 30, 50, 30});

  g->childAlignment = TextAnchor::UpperCenter;
  // Reversed, the last child is on top: c, b, a. Centring uses the 280 left inside the padding, so
  // c is at x 110 + 115 = 225 and a at 110 + 90 = 200.
  g->reverseArrangement = true;
  gui->layout();
  expectRect(screenRect(c), {100 + 10 + (280 - 50) / 2.f, 500 - 20 - 30, 50, 30});
  expectRect(screenRect(a), {100 + 10 + (280 - 100) / 2.f, 500 - 20 - 30 - 5 - 60 - 5 - 50, 100, 50});
}

TEST_F(GuiLayoutTest, ControlledChildrenShareTheRowByFlexibleSize) {
  GameObject* p = panel();
  rectOf(*p).setSizeDelta({320, 100});
  auto* g = p->addComponent<HorizontalLayoutGroup>();
  g->spacing = 10;
  // The group now sets the children's sizes, which is why they are created with size zero: every
  // width below comes from the layout.
  g->childControlWidth = g->childControlHeight = true;
  GameObject* a = child(p, {0, 0});
  GameObject* b = child(p, {0, 0});
  GameObject* c = child(p, {0, 0});
  // a wants 60 and does not grow; b and c grow, c twice as much
  auto* la = a->addComponent<LayoutElement>();
  la->preferredWidth = 60;
  la->flexibleWidth = 0;
  // Without forced expansion only the flexible weights divide the spare room, so a stays at 60.
  g->childForceExpandWidth = false;
  b->addComponent<LayoutElement>()->flexibleWidth = 1;
  c->addComponent<LayoutElement>()->flexibleWidth = 2;
  gui->layout();
  // spare room: 320 - 60 - 20 = 240 -> b 80, c 160; height stretched to 100
  expectRect(screenRect(a), {100, 100, 60, 100});
  // The row is filled exactly: a ends at 160, b runs from 170 to 250, and c from 260 to 420, the
  // panel's right edge.
  expectRect(screenRect(b), {170, 100, 80, 100});
  expectRect(screenRect(c), {260, 100, 160, 100});

  // with too little room the preferred widths shrink toward the minimum
  rectOf(*p).setSizeDelta({40, 100});
  // Two gaps of 10 leave 20 of the 40 units. That is below the 60 a prefers, so it falls to its
  // minimum of 20.
  la->minWidth = 20;
  gui->layout();
  EXPECT_NEAR(screenRect(a).w, 20, 1e-3f);
}

TEST_F(GuiLayoutTest, ForceExpandSpreadsUncontrolledChildrenWithoutResizingThem) {
  GameObject* p = panel();
  // The group's defaults are what is tested here: the cells expand, but the children keep their 50
  // x 50 size.
  auto* g = p->addComponent<HorizontalLayoutGroup>();
  g->childAlignment = TextAnchor::MiddleCenter;
  GameObject* a = child(p, {50, 50});
  GameObject* b = child(p, {50, 50});
  gui->layout();
  // two cells of 150; each child centred in its cell, and in the height
  expectRect(screenRect(a), {100 + 50, 100 + 175, 50, 50});
  expectRect(screenRect(b), {100 + 150 + 50, 100 + 175, 50, 50});
}

// The first row's bottom edge is 500 - 5 - 40 = 455. Columns advance by 80 + 10 and rows by 40 +
// 5, so in three columns child 2 is at x 105 + 180 = 285 and child 3 wraps to x 105, y 410.
TEST_F(GuiLayoutTest, GridFillsRowsFromTheStartCorner) {
  GameObject* p = panel();
  auto* g = p->addComponent<GridLayoutGroup>();
  g->cellSize = {80, 40};
  g->spacing = {10, 5};
  g->padding = {5, 5, 5, 5};
  // The corner changes the order of filling, not where the block of cells lies. With two columns,
  // UpperRight puts child 0 in the second column at x 195. LowerLeft puts it in the last of three
  // rows, 90 below the first.
  struct Case {
    GridConstraint constraint;
    int count;
    GridCorner corner;
    int index;
    Rect want;
  } cases[] = {
      // flexible: (300 - 10 + 10) / 90 = 3 columns
      {GridConstraint::Flexible, 0, GridCorner::UpperLeft, 0, {105, 455, 80, 40}},
      {GridConstraint::Flexible, 0, GridCorner::UpperLeft, 2, {285, 455, 80, 40}},
      {GridConstraint::Flexible, 0, GridCorner::UpperLeft, 3, {105, 410, 80, 40}},
      {GridConstraint::FixedColumnCount, 2, GridCorner::UpperLeft, 3, {195, 410, 80, 40}},
      {GridConstraint::FixedColumnCount, 2, GridCorner::UpperRight, 0, {195, 455, 80, 40}},
      {GridConstraint::FixedColumnCount, 2, GridCorner::LowerLeft, 0, {105, 455 - 90, 80, 40}},
  };
  std::vector<GameObject*> kids;
  // The 1 x 1 size is there to be overridden, since the grid gives each child the cell size.
  for (int i = 0; i < 5; ++i) kids.push_back(child(p, {1, 1}));
  for (auto& c : cases) {
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    g->startCorner = c.corner;
    gui->layout();
    // Names the failing table row, as all cases share one check.
    SCOPED_TRACE(std::to_string(int(c.constraint)) + " corner " + std::to_string(int(c.corner)) + " #" +
                 std::to_string(c.index));
    expectRect(screenRect(kids[size_t(c.index)]), c.want);
  }
  g->constraint = GridConstraint::FixedColumnCount;
  g->constraintCount = 2;
  // Five children in two columns need three rows, so the preferred size is 180 x 140, padding
  // included.
  EXPECT_EQ(g->preferredSize(), (Vec2{5 + 5 + 80 * 2 + 10, 5 + 5 + 40 * 3 + 5 * 2}));
}

TEST_F(GuiLayoutTest, FitterSizesAPageToItsRows) {
  // the spawn menu's shape: a column of rows of up to three buttons
  GameObject* page = node("Page", {0, 0}, {330, 10}, nullptr, {0.5f, 1}, {0.5f, 1});
  auto* col = page->addComponent<VerticalLayoutGroup>();
  col->spacing = 10;
  col->padding = {0, 0, 15, 15};
  col->childForceExpandHeight = false;
  auto* fit = page->addComponent<ContentSizeFitter>();
  // Only the height is fitted; the page keeps its width of 330 and loses its starting height of
  // 10.
  fit->verticalFit = FitMode::PreferredSize;
  std::vector<GameObject*> rows;
  for (int r = 0; r < 2; ++r) {
    GameObject* row = child(page, {330, 100}, "Row");
    row->addComponent<HorizontalLayoutGroup>()->spacing = 15;
    for (int b = 0; b < (r == 0 ? 3 : 1); ++b) child(row, {100, 100}, "Button");
    rows.push_back(row);
  }
  // The header has no height of its own; its 40 comes from the LayoutElement and takes effect
  // because the column controls child heights.
  GameObject* header = child(page, {330, 0}, "Header");
  auto* le = header->addComponent<LayoutElement>();
  le->preferredHeight = 40;
  // It was created after the rows, so it has to be moved to the front to be laid out on top.
  header->transform().setAsFirstSibling();
  col->childControlHeight = true;
  gui->layout();
  // The sum is 290: the header and two rows, two gaps of 10, and 15 of padding at each end. Each
  // row's 100 comes from its buttons.
  EXPECT_NEAR(rectOf(*page).size().y, 15 + 40 + 10 + 100 + 10 + 100 + 15, 1e-3f);
  Rect pr = screenRect(page);
  EXPECT_NEAR(pr.y + pr.h, 720, 1e-3f) << "the page hangs from the top";
  // first row: three buttons 15 apart, spread over the row
  Rect b0 = screenRect(rows[0]->children()[0].get()), b2 = screenRect(rows[0]->children()[2].get());
  // Three buttons and two gaps take 3 * 100 + 2 * 15 = 330, the page's full width, so they reach
  // 165 to either side of the screen centre at 640.
  EXPECT_NEAR(b0.x, 640 - 165, 1e-3f);
  EXPECT_NEAR(b2.x + b2.w, 640 + 165, 1e-3f);
  EXPECT_NEAR(b0.y, 720 - 15 - 40 - 10 - 100, 1e-3f);
}

TEST_F(GuiLayoutTest, IgnoredChildrenKeepTheirOwnPlace) {
  GameObject* p = panel();
  p->addComponent<VerticalLayoutGroup>();
  GameObject* free = child(p, {30, 30});
  free->addComponent<LayoutElement>()->ignoreLayout = true;
  rectOf(*free).setAnchoredPosition({7, 9});
  // Gives the column a child to arrange beside the ignored one.
  child(p, {30, 30});
  gui->layout();
  EXPECT_EQ(rectOf(*free).anchoredPosition(), (Vec2{7, 9}));
  // The anchors are checked too, because the same anchored position under other anchors would be a
  // different place.
  EXPECT_EQ(rectOf(*free).anchorMin, (Vec2{0.5f, 0.5f}));
}

}  // namespace
