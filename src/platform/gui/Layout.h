#pragma once
/// Automatic placement of children: rows, columns and grids, and rectangles that take the size of
/// what they hold. The interface service runs layout once per frame (and on request) from each
/// canvas down, parents before children.
///
/// Sizes a group uses for a child along an axis: with childControl on that axis, the child's
/// preferred size (LayoutElement, else a nested group's, else a Text's, else its current size),
/// grown by its share of spare room when it is flexible (childForceExpand, or a LayoutElement's
/// flexible size); without childControl, the child's current size, with spare room spread between
/// the children when childForceExpand is on. A placed child is anchored at the group's top-left.
#include <array>

#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"

namespace eng {

/// Overrides of a child's sizes for its group; -1 leaves a value unset.
class LayoutElement : public Component {
  COMPONENT(LayoutElement, Component)
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  void visit(FieldVisitor& v) override;
};

class LayoutGroup : public Component {
  COMPONENT(LayoutGroup, Component)
 public:
  /// left, right, top, bottom
  std::array<float, 4> padding{0, 0, 0, 0};
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  void visit(FieldVisitor& v) override;
  /// Places the children (the layout pass calls it).
  virtual void arrange() {}
  /// Preferred size of the group from its children and padding.
  virtual Vec2 preferredSize() { return {}; }
  /// Children that take part: active, with a rectangle, not ignoreLayout.
  std::vector<RectTransform*> layoutChildren() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
 public:
  float spacing = 0;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool reverseArrangement = false;
  void visit(FieldVisitor& v) override;
  void arrange() override;
  Vec2 preferredSize() override;
  /// 0: a row (horizontal), 1: a column (vertical).
  int mainAxis() const { return axis_; }

 protected:
  int axis_ = 0;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 public:
  HorizontalLayoutGroup() { axis_ = 0; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 public:
  VerticalLayoutGroup() { axis_ = 1; }
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
  COMPONENT(GridLayoutGroup, LayoutGroup)
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
  void visit(FieldVisitor& v) override;
  void arrange() override;
  Vec2 preferredSize() override;
  /// Columns and rows for n children in the current width.
  std::pair<int, int> gridShape(int n) const;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

/// Sizes its own rectangle to what it holds (a scroll view's content, a label's frame).
class ContentSizeFitter : public Component {
  COMPONENT(ContentSizeFitter, Component)
 public:
  FitMode horizontalFit = FitMode::Unconstrained, verticalFit = FitMode::Unconstrained;
  void visit(FieldVisitor& v) override;
  void fit();
};

namespace layout {
/// Preferred, minimum and flexible sizes of an element as a group sees it.
Vec2 preferredSize(RectTransform& rt);
Vec2 minSize(RectTransform& rt);
Vec2 flexibleSize(RectTransform& rt);
/// Runs fitters, positions and groups from rt down.
void layoutTree(RectTransform& rt);
}  // namespace layout

}  // namespace eng
