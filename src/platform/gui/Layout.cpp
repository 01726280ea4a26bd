/*
 * Computes sizes and positions for rows, columns, grids and self-sizing rectangles.
 * layout::layoutTree drives a pass: on each object it runs the fitter, then refreshes the
 * rectangle, then lets the group arrange its children, and only then descends, so a child is laid
 * out inside the rectangle its parent has just given it. Groups measure children through
 * layout::preferredSize, minSize and flexibleSize, and preferredSize calls back into a nested
 * group, so measuring recurses down the tree. Results are written to the children's RectTransforms
 * through place(). No measurement is kept between calls, so each one reflects the sizes at that
 * moment.
 */
#include "platform/gui/Layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace eng {

REGISTER_COMPONENT(LayoutElement)
REGISTER_COMPONENT(LayoutGroup)
REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup)
REGISTER_COMPONENT(HorizontalLayoutGroup)
REGISTER_COMPONENT(VerticalLayoutGroup)
REGISTER_COMPONENT(GridLayoutGroup)
REGISTER_COMPONENT(ContentSizeFitter)

namespace {

float& at(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float at(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A disabled LayoutElement counts as absent, so neither its sizes nor its ignoreLayout flag has
// any effect.
LayoutElement* elementOf(RectTransform& rt) {
  auto* le = rt.gameObject().getComponent<LayoutElement>();
  return le && le->isActiveAndEnabled() ? le : nullptr;
}

// Places a child along one axis: `from` is the distance from the group's left (x) or top (y)
// edge, in the group's units; the child is anchored at the group's top-left.
void place(RectTransform& k, int axis, float from, float size) {
  Vec2 mn = k.anchorMin, mx = k.anchorMax;
  // Both anchors collapse to one point on this axis, which makes sizeDelta the actual size. Y
  // grows upwards, so the top edge is 1. The other axis keeps its anchors.
  at(mn, axis) = at(mx, axis) = axis == 0 ? 0.f : 1.f;
  if (mn != k.anchorMin || mx != k.anchorMax) k.setAnchors(mn, mx);
  Vec2 sd = k.sizeDelta();
  at(sd, axis) = size;
  k.setSizeDelta(sd);
  Vec2 ap = k.anchoredPosition();
  // The anchored position belongs to the pivot, not the edge, so the part of the size before the
  // pivot is added. With from 10, size 40 and pivot 0.25, x becomes 10 + 10 = 20, while y becomes
  // -(10 + 30) = -40, because pivot.y is counted from the bottom.
  at(ap, axis) = axis == 0 ? from + size * k.pivot.x : -(from + size * (1 - k.pivot.y));
  k.setAnchoredPosition(ap);
}

// Finds the next rectangles below an object. One without a RectTransform is passed through, so
// rectangles deeper down still get their layout; an inactive object ends the branch.
void layoutObject(GameObject& o) {
  if (!o.activeInHierarchy()) return;
  if (auto* rt = o.getComponent<RectTransform>()) {
    layout::layoutTree(*rt);
    return;
  }
  for (auto& ch : o.children()) layoutObject(*ch);
}

}  // namespace

void LayoutElement::visit(FieldVisitor& v) {
  Super::visit(v);
  v("ignoreLayout", ignoreLayout);
  v("minWidth", minWidth);
  v("minHeight", minHeight);
  v("preferredWidth", preferredWidth);
  v("preferredHeight", preferredHeight);
  v("flexibleWidth", flexibleWidth);
  v("flexibleHeight", flexibleHeight);
}

void LayoutGroup::visit(FieldVisitor& v) {
  Super::visit(v);
  v("padding", padding);
  v("childAlignment", childAlignment);
}

// The result keeps sibling order, which is the order the groups place children in.
std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
  std::vector<RectTransform*> out;
  for (auto& ch : gameObject().children()) {
    if (!ch->activeInHierarchy()) continue;
    auto* rt = ch->getComponent<RectTransform>();
    if (!rt) continue;
    if (auto* le = elementOf(*rt); le && le->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

void HorizontalOrVerticalLayoutGroup::visit(FieldVisitor& v) {
  Super::visit(v);
  v("spacing", spacing);
  v("childControlWidth", childControlWidth);
  v("childControlHeight", childControlHeight);
  v("childForceExpandWidth", childForceExpandWidth);
  v("childForceExpandHeight", childForceExpandHeight);
  v("reverseArrangement", reverseArrangement);
}

// Works in two steps: first every child gets a cell length along the main axis, then a walk over
// the cells places the children. Axis numbers (0 for x, 1 for y) let the same code serve rows and
// columns.
void HorizontalOrVerticalLayoutGroup::arrange() {
  RectTransform& self = rectOf(gameObject());
  auto kids = layoutChildren();
  if (kids.empty()) return;
  const int a = axis_, c = 1 - a;
  const Vec2 size = self.size();
  // padding is left, right, top, bottom; "start" is the left or top edge
  const float padStartMain = a == 0 ? padding[0] : padding[2], padEndMain = a == 0 ? padding[1] : padding[3];
  const float padStartCross = a == 0 ? padding[2] : padding[0], padEndCross = a == 0 ? padding[3] : padding[1];
  const float innerMain = at(size, a) - padStartMain - padEndMain;
  const float innerCross = at(size, c) - padStartCross - padEndCross;
  const bool ctlMain = a == 0 ? childControlWidth : childControlHeight;
  const bool ctlCross = a == 0 ? childControlHeight : childControlWidth;
  const bool expMain = a == 0 ? childForceExpandWidth : childForceExpandHeight;
  const bool expCross = a == 0 ? childForceExpandHeight : childForceExpandWidth;
  const Vec2 align = anchorFractions(childAlignment);
  const float alignMain = at(align, a), alignCross = at(align, c);

  const size_t n = kids.size();
  std::vector<float> sz(n), mn(n), flex(n);
  // Main-axis sizes are all read before the first place() call, because place() changes the
  // anchors that a child's current size depends on.
  for (size_t i = 0; i < n; ++i) {
    RectTransform& k = *kids[i];
    if (ctlMain) {
      sz[i] = at(layout::preferredSize(k), a);
      mn[i] = std::min(sz[i], at(layout::minSize(k), a));
    } else {
      // With equal preferred and minimum sizes, a child that is not controlled can't shrink.
      sz[i] = mn[i] = at(k.size(), a);
    }
    flex[i] = at(layout::flexibleSize(k), a);
    // Forced expansion gives a weight of at least 1; a child with a larger flexible size keeps its
    // larger share.
    if (expMain) flex[i] = std::max(flex[i], 1.f);
  }
  const float gaps = spacing * float(n - 1);
  const float total = std::accumulate(sz.begin(), sz.end(), 0.f) + gaps;
  const float extra = innerMain - total;
  const float flexSum = std::accumulate(flex.begin(), flex.end(), 0.f);
  std::vector<float> cell = sz;
  // Spare room is split by weight. With 300 inside, sizes 50 and 100 and spacing 10, extra is 140;
  // weights 1 and 3 add 35 and 105, giving cells of 85 and 205.
  if (extra > 0 && flexSum > 0) {
    for (size_t i = 0; i < n; ++i) cell[i] += extra * flex[i] / flexSum;
  } else if (extra < 0 && ctlMain) {  // not enough room: shrink from preferred toward minimum sizes
    float prefSum = std::accumulate(sz.begin(), sz.end(), 0.f), minSum = std::accumulate(mn.begin(), mn.end(), 0.f);
    // t is the fraction of the way from minimum to preferred that fits. With 160 inside, gaps of
    // 10, preferred 100 and 100, and minimums 40 and 60, t is (150 - 100) / 100 = 0.5 and the
    // cells become 70 and 80. If even the minimums don't fit, t stops at 0 and the children run
    // past the end edge. Equal sums skip the division by zero.
    float t = prefSum > minSum ? mathf::clamp01((innerMain - gaps - minSum) / (prefSum - minSum)) : 0;
    for (size_t i = 0; i < n; ++i) cell[i] = mn[i] + (sz[i] - mn[i]) * t;
  }
  const float used = std::accumulate(cell.begin(), cell.end(), 0.f) + gaps;
  // Only leftover room is aligned; an overfull group starts at the padding, whatever the
  // alignment.
  float pos = padStartMain + (used < innerMain ? (innerMain - used) * alignMain : 0);
  for (size_t j = 0; j < n; ++j) {
    // Reversal changes only the order of the walk; sz and cell stay indexed by child.
    size_t i = reverseArrangement ? n - 1 - j : j;
    RectTransform& k = *kids[i];
    float childMain = ctlMain ? cell[i] : sz[i];
    // A child that is not controlled keeps its size and is aligned within its wider cell: size 50
    // in a cell of 120 with alignMain 0.5 starts 35 in.
    float inCell = ctlMain ? 0 : (cell[i] - sz[i]) * alignMain;
    float childCross = at(k.size(), c);
    if (ctlCross) {
      // Across the main axis there is nothing to share, so any positive flexible size simply means
      // the full inner extent. The minimum is applied last and may push the child beyond that
      // extent.
      float flexC = std::max(at(layout::flexibleSize(k), c), expCross ? 1.f : 0.f);
      childCross = flexC > 0 ? innerCross : at(layout::preferredSize(k), c);
      childCross = std::max(childCross, at(layout::minSize(k), c));
    }
    place(k, a, pos + inCell, childMain);
    // Unlike on the main axis, the difference may be negative here: a child that is too large
    // overhangs in proportion to alignCross, equally on both sides at 0.5.
    place(k, c, padStartCross + (innerCross - childCross) * alignCross, childCross);
    pos += cell[i] + spacing;
  }
}

// Adds up child sizes along the main axis and takes the largest across it. Flexible sizes and
// forced expansion play no part, since they only distribute room that is already there. Without
// children the result is the padding alone.
Vec2 HorizontalOrVerticalLayoutGroup::preferredSize() {
  auto kids = layoutChildren();
  const int a = axis_, c = 1 - a;
  const bool ctlMain = a == 0 ? childControlWidth : childControlHeight;
  const bool ctlCross = a == 0 ? childControlHeight : childControlWidth;
  float main = 0, cross = 0;
  for (RectTransform* k : kids) {
    Vec2 pref = (ctlMain || ctlCross) ? layout::preferredSize(*k) : Vec2{};
    Vec2 cur = k->size();
    main += ctlMain ? at(pref, a) : at(cur, a);
    cross = std::max(cross, ctlCross ? at(pref, c) : at(cur, c));
  }
  // The check also keeps the unsigned size() - 1 from wrapping around at zero.
  if (!kids.empty()) main += spacing * float(kids.size() - 1);
  Vec2 out;
  at(out, a) = main + (a == 0 ? padding[0] + padding[1] : padding[2] + padding[3]);
  at(out, c) = cross + (c == 0 ? padding[0] + padding[1] : padding[2] + padding[3]);
  return out;
}

void GridLayoutGroup::visit(FieldVisitor& v) {
  Super::visit(v);
  v("cellSize", cellSize);
  v("spacing", spacing);
  v("startCorner", startCorner);
  v("startAxis", startAxis);
  v("constraint", constraint);
  v("constraintCount", constraintCount);
}

// Treats n below 1 as 1, so both counts returned are at least 1 and callers can divide by them.
std::pair<int, int> GridLayoutGroup::gridShape(int n) const {
  n = std::max(n, 1);
  Vec2 size = rectOf(gameObject()).size();
  float w = size.x - padding[0] - padding[1], h = size.y - padding[2] - padding[3];
  int cols = 1, rows = 1;
  auto fit = [](float avail, float cell, float gap) {
    // k cells need k * cell + (k - 1) * gap, hence the gap added to the available length: 320 with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps an exact fit from
    // being rounded down to one fewer. A step of zero or less yields 1 instead of a division by
    // it.
    return cell + gap > 0 ? std::max(1, int(std::floor((avail + gap + 0.001f) / (cell + gap)))) : 1;
  };
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      cols = std::max(1, constraintCount);
      // Integer division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
      rows = (n + cols - 1) / cols;
      break;
    case GridConstraint::FixedRowCount:
      rows = std::max(1, constraintCount);
      cols = (n + rows - 1) / rows;
      break;
    case GridConstraint::Flexible:
      // Fills along the start axis first: as many cells as fit there, but no more than there are
      // children, and the other count follows.
      if (startAxis == GridAxis::Horizontal) {
        cols = std::min(fit(w, cellSize.x, spacing.x), n);
        rows = (n + cols - 1) / cols;
      } else {
        rows = std::min(fit(h, cellSize.y, spacing.y), n);
        cols = (n + rows - 1) / rows;
      }
      break;
  }
  return {cols, rows};
}

// Gives each child exactly cellSize; the children's own preferred, minimum and flexible sizes are
// not consulted.
void GridLayoutGroup::arrange() {
  auto kids = layoutChildren();
  if (kids.empty()) return;
  int n = int(kids.size());
  auto [cols, rows] = gridShape(n);
  // with a fixed count along the other axis the grid may hold fewer in use
  int usedCols = startAxis == GridAxis::Horizontal ? std::min(cols, n) : (n + rows - 1) / rows;
  // For five children, four fixed columns and a vertical start axis, gridShape gives 4 by 2, but
  // filling downwards uses only (5 + 1) / 2 = 3 columns. The block is aligned as three columns
  // wide.
  int usedRows = startAxis == GridAxis::Horizontal ? (n + cols - 1) / cols : std::min(rows, n);
  Vec2 size = rectOf(gameObject()).size();
  float innerW = size.x - padding[0] - padding[1], innerH = size.y - padding[2] - padding[3];
  float bw = float(usedCols) * cellSize.x + float(usedCols - 1) * spacing.x;
  float bh = float(usedRows) * cellSize.y + float(usedRows - 1) * spacing.y;
  Vec2 align = anchorFractions(childAlignment);
  float ox = padding[0] + (innerW - bw) * align.x, oy = padding[2] + (innerH - bh) * align.y;
  bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int col, row;
    if (startAxis == GridAxis::Horizontal) {
      col = i % usedCols;
      row = i / usedCols;
    } else {
      row = i % usedRows;
      col = i / usedRows;
    }
    // Mirroring within the used cells puts child 0 at the start corner: with three used columns,
    // column 0 becomes 2.
    if (fromRight) col = usedCols - 1 - col;
    if (fromBottom) row = usedRows - 1 - row;
    place(*kids[size_t(i)], 0, ox + float(col) * (cellSize.x + spacing.x), cellSize.x);
    place(*kids[size_t(i)], 1, oy + float(row) * (cellSize.y + spacing.y), cellSize.y);
  }
}

// A Flexible grid's shape comes from its current size, so the answer changes with the rectangle: a
// narrower grid with a horizontal start axis may ask for more height.
Vec2 GridLayoutGroup::preferredSize() {
  int n = int(layoutChildren().size());
  // gridShape would count an empty grid as one cell, so this case is answered first.
  if (n == 0) return {padding[0] + padding[1], padding[2] + padding[3]};
  auto [cols, rows] = gridShape(n);
  int usedCols = startAxis == GridAxis::Horizontal ? std::min(cols, n) : (n + rows - 1) / rows;
  int usedRows = startAxis == GridAxis::Horizontal ? (n + cols - 1) / cols : std::min(rows, n);
  return {padding[0] + padding[1] + float(usedCols) * cellSize.x + float(usedCols - 1) * spacing.x,
          padding[2] + padding[3] + float(usedRows) * cellSize.y + float(usedRows - 1) * spacing.y};
}

void ContentSizeFitter::visit(FieldVisitor& v) {
  Super::visit(v);
  v("horizontalFit", horizontalFit);
  v("verticalFit", verticalFit);
}

// Changes only sizeDelta, so anchors and anchored position stay and the rectangle grows or shrinks
// around its pivot.
void ContentSizeFitter::fit() {
  RectTransform& rt = rectOf(gameObject());
  // width first: a wrapped label's height depends on it
  if (horizontalFit != FitMode::Unconstrained)
    rt.setSizeWithCurrentAnchors(0, horizontalFit == FitMode::PreferredSize ? layout::preferredSize(rt).x
                                                                            : layout::minSize(rt).x);
  // Measured afresh rather than reused from the width step, because preferredSize reads the
  // rectangle's size at the time of the call.
  if (verticalFit != FitMode::Unconstrained)
    rt.setSizeWithCurrentAnchors(1, verticalFit == FitMode::PreferredSize ? layout::preferredSize(rt).y
                                                                          : layout::minSize(rt).y);
}

namespace layout {

// Sources in rising priority: current size, then an enabled group or else an enabled Text, then
// the LayoutElement's values for each axis separately, and finally the minimum as a floor. A
// preferredWidth of 50 with a minWidth of 80 gives 80.
Vec2 preferredSize(RectTransform& rt) {
  GameObject& o = rt.gameObject();
  Vec2 cur = rt.size();
  Vec2 pref = cur;
  if (auto* g = o.getComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) {
    pref = g->preferredSize();
  } else if (auto* t = o.getComponent<Text>(); t && t->isActiveAndEnabled()) {
    pref = {Text::measure(t->text, t->fontSize).x, t->preferredSize(cur.x).y};
  }
  if (auto* le = elementOf(rt)) {
    // Zero is a real override; only negative values count as unset.
    if (le->preferredWidth >= 0) pref.x = le->preferredWidth;
    if (le->preferredHeight >= 0) pref.y = le->preferredHeight;
  }
  Vec2 mn = minSize(rt);
  return {std::max(pref.x, mn.x), std::max(pref.y, mn.y)};
}

// Only a LayoutElement supplies a minimum; nested groups and texts add none of their own.
Vec2 minSize(RectTransform& rt) {
  Vec2 out;
  if (auto* le = elementOf(rt)) {
    if (le->minWidth >= 0) out.x = le->minWidth;
    if (le->minHeight >= 0) out.y = le->minHeight;
  }
  return out;
}

// These are weights, not lengths: arrange() divides by their sum along the main axis and only
// tests for above zero across it.
Vec2 flexibleSize(RectTransform& rt) {
  Vec2 out;
  if (auto* le = elementOf(rt)) {
    if (le->flexibleWidth >= 0) out.x = le->flexibleWidth;
    if (le->flexibleHeight >= 0) out.y = le->flexibleHeight;
  }
  return out;
}

void layoutTree(RectTransform& rt) {
  GameObject& o = rt.gameObject();
  if (!o.activeInHierarchy()) return;
  // The fitter must come before arrange(), which divides up the size found here. Children come
  // last, because arrange() sets the rectangles their own layout starts from.
  if (auto* f = o.getComponent<ContentSizeFitter>(); f && f->isActiveAndEnabled()) f->fit();
  rt.refresh();
  if (auto* g = o.getComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) g->arrange();
  for (size_t i = 0; i < o.children().size(); ++i) layoutObject(*o.children()[i]);
}

}  // namespace layout

}  // namespace eng
