#pragma once
/// The batch planner: fewer draw calls for a draw list without changing a single pixel.
///
/// It runs after the atlas, on the world part and on the interface part of a list each on its own
/// (the interface is drawn on another surface; its marks are not shared):
///  1. Mask references: every masked group has a stencil reference of its own. Groups share one
///     when sharing cannot change what a stencil test sees: a group takes a reference only once
///     every earlier group holding it is done, and only when the pixels it tests lie apart from
///     every mark those groups left.
///  2. Order: a batch joins an earlier batch of the same state when it may be drawn before the
///     batches in between. Two batches may swap when their pixels cannot meet (their boxes on
///     screen lie apart, piece by piece), when one only writes the stencil and the other neither
///     reads nor writes it, or when both write the same mark. A batch that clears the stencil is
///     never passed.
/// Boxes hold the target pixels whose centres a piece may cover, with an eighth of a pixel to spare
/// for the GL rasteriser's snapping; the CPU rasteriser covers the same centres.
#include <cstddef>

namespace eng {

class DrawList;

class BatchPlanner {
 public:
  /// What one plan did.
  struct Result {
    int batchesBefore = 0, batchesAfter = 0;
    /// Masked groups, and the stencil references they use after sharing.
    int maskGroups = 0, maskRefs = 0;
  };
  /// How far back a batch looks for a batch of its state, and how many box tests it may spend
  /// on the way (beyond that it stays where it is).
  static constexpr int kLookBack = 48;
  static constexpr int kTestBudget = 4096;

  /// Rewrites list in place: references shared, batches moved and joined, indices in draw order.
  static Result plan(DrawList& list);
  /// Only the sharing of mask references (tests).
  static Result shareMaskRefs(DrawList& list);
};

}  // namespace eng
