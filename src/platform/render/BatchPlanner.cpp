#include "platform/render/BatchPlanner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/DrawList.h"

namespace eng {

namespace {

/// A box of target pixels, both ends included.
struct PlanBox {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0 || y1 < y0; }
  void add(const PlanBox& o) {
    if (o.empty()) return;
    if (empty()) {
      *this = o;
      return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
  }
};

bool planBoxesMeet(const PlanBox& a, const PlanBox& b) {
  if (a.empty() || b.empty()) return false;
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

/// The pieces (quads, or triangles where a batch is not made of quads) of the batches of a list,
/// with their boxes on the target.
class PlanPieces {
 public:
  PlanPieces(const DrawList& l, size_t end) : list_(l) {
    first_.reserve(end + 1);
    for (size_t i = 0; i < end; ++i) {
      const DrawBatch& b = l.batches[i];
      first_.push_back(uint32_t(boxes_.size()));
      PlanBox all;
      uint32_t step = b.indexCount % 6 == 0 ? 6 : 3;
      for (uint32_t k = 0; k + step <= b.indexCount; k += step) {
        PlanBox p = pieceBox(b.firstIndex + k, step);
        boxes_.push_back(p);
        all.add(p);
      }
      whole_.push_back(all);
    }
    first_.push_back(uint32_t(boxes_.size()));
  }
  const PlanBox& whole(size_t batch) const { return whole_[batch]; }
  uint32_t begin(size_t batch) const { return first_[batch]; }
  uint32_t end(size_t batch) const { return first_[batch + 1]; }
  const PlanBox& piece(uint32_t i) const { return boxes_[i]; }

  /// False when some piece of batch a may share a pixel with some piece of batch b, or when
  /// telling costs more than budget allows.
  bool apart(size_t a, size_t b, int& budget) const {
    if (!planBoxesMeet(whole(a), whole(b))) return true;
    for (uint32_t p = begin(b); p < end(b); ++p) {
      if (--budget < 0) return false;
      if (!planBoxesMeet(piece(p), whole(a))) continue;
      for (uint32_t q = begin(a); q < end(a); ++q) {
        if (--budget < 0) return false;
        if (planBoxesMeet(piece(p), piece(q))) return false;
      }
    }
    return true;
  }

 private:
  PlanBox pieceBox(uint32_t from, uint32_t count) const {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    bool finite = true;
    for (uint32_t k = 0; k < count; ++k) {
      uint32_t vi = list_.indices[from + k];
      if (vi >= list_.vertices.size()) {
        finite = false;
        break;
      }
      const DrawVertex& v = list_.vertices[vi];
      Vec2 c = list_.worldToClip.point({v.x, v.y});
      float px = (c.x * 0.5f + 0.5f) * float(list_.targetWidth), py = (c.y * 0.5f + 0.5f) * float(list_.targetHeight);
      if (!std::isfinite(px) || !std::isfinite(py)) {
        finite = false;
        break;
      }
      lo[0] = std::min(lo[0], px);
      lo[1] = std::min(lo[1], py);
      hi[0] = std::max(hi[0], px);
      hi[1] = std::max(hi[1], py);
    }
    // outside the target (with room to spare) pixels are never drawn: clamp there, which also
    // keeps the conversion to int in range
    const float limX = float(list_.targetWidth) + 8, limY = float(list_.targetHeight) + 8;
    if (!finite) return {-8, -8, int(limX), int(limY)};
    // pixel p is drawn when its centre p + 0.5 lies inside; kSlack covers the GL rasteriser's
    // snapping of corners to its sub-pixel grid (a 256th of a pixel on the drivers we know)
    constexpr float kSlack = 0.125f;
    auto cell = [](float v, float lim, bool up) {
      v = std::clamp(v, -8.f, lim);
      return up ? int(std::ceil(v - 0.5f + kSlack)) : int(std::floor(v - 0.5f - kSlack));
    };
    return {cell(lo[0], limX, false), cell(lo[1], limY, false), cell(hi[0], limX, true), cell(hi[1], limY, true)};
  }

  const DrawList& list_;
  std::vector<PlanBox> whole_, boxes_;
  std::vector<uint32_t> first_;
};

size_t planWorldEnd(const DrawList& l) { return std::min(l.worldBatchEnd(), l.batches.size()); }

bool planWritesMark(const DrawState& s) { return s.stencil == StencilOp::Write; }
bool planReadsMark(const DrawState& s) { return s.stencil == StencilOp::Inside || s.stencil == StencilOp::Outside; }

enum class PlanSwap { Never, Always, IfApart };

/// May two batches be drawn in either order? Clearing the stencil is a wall; a stencil write and
/// a batch that ignores the stencil touch different buffers; two writes of one mark leave the same
/// marks in any order; everything else only when no pixel is shared.
PlanSwap planSwap(const DrawBatch& a, const DrawBatch& b) {
  if (a.clearStencil || b.clearStencil) return PlanSwap::Never;
  const DrawState &x = a.state, &y = b.state;
  bool xw = planWritesMark(x), yw = planWritesMark(y);
  if ((xw && y.stencil == StencilOp::Off) || (yw && x.stencil == StencilOp::Off)) return PlanSwap::Always;
  if (xw && yw && x.stencilRef == y.stencilRef) return PlanSwap::Always;
  return PlanSwap::IfApart;
}

struct PlanMaskGroup {
  size_t first = 0, last = 0;
  std::vector<size_t> writes, tests;  // batches
  PlanBox writeBox, testBox;
  int epoch = 0;
  uint8_t ref = 0;
};

/// Could a test of g see a mark h left? (true also when telling costs too much)
bool planMarksMeet(const PlanPieces& pc, const PlanMaskGroup& g, const PlanMaskGroup& h, int& budget) {
  if (!planBoxesMeet(g.testBox, h.writeBox)) return false;
  for (size_t t : g.tests)
    for (size_t w : h.writes)
      if (!pc.apart(t, w, budget)) return true;
  return false;
}

}  // namespace

BatchPlanner::Result BatchPlanner::shareMaskRefs(DrawList& list) {
  Result r;
  r.batchesBefore = r.batchesAfter = list.drawCalls();
  size_t end = planWorldEnd(list);
  std::vector<PlanMaskGroup> groups;
  std::vector<int> groupOf(end, -1);
  {
    int epoch = 0;
    int current[256];
    std::fill(std::begin(current), std::end(current), -1);
    for (size_t i = 0; i < end; ++i) {
      const DrawBatch& b = list.batches[i];
      if (b.clearStencil) {
        ++epoch;
        std::fill(std::begin(current), std::end(current), -1);
      }
      if (b.state.stencil == StencilOp::Off) continue;
      // a mark of 0 is the cleared stencil itself: nothing can be renamed safely around it
      if (b.state.stencilRef == 0) return r;
      int& g = current[b.state.stencilRef];
      if (g < 0) {
        g = int(groups.size());
        groups.emplace_back();
        groups.back().first = i;
        groups.back().epoch = epoch;
      }
      groupOf[i] = g;
      groups[size_t(g)].last = i;
    }
  }
  r.maskGroups = int(groups.size());
  if (groups.empty()) return r;
  PlanPieces pieces(list, end);
  for (size_t i = 0; i < end; ++i) {
    if (groupOf[i] < 0) continue;
    PlanMaskGroup& g = groups[size_t(groupOf[i])];
    if (planWritesMark(list.batches[i].state)) {
      g.writes.push_back(i);
      g.writeBox.add(pieces.whole(i));
    } else if (planReadsMark(list.batches[i].state)) {
      g.tests.push_back(i);
      g.testBox.add(pieces.whole(i));
    }
  }
  // give each group the first reference it can share, in the order the groups start
  std::vector<std::vector<size_t>> holders(256);
  int epoch = -1, budget = kTestBudget * 4;
  for (size_t gi = 0; gi < groups.size(); ++gi) {
    PlanMaskGroup& g = groups[gi];
    if (g.epoch != epoch) {
      epoch = g.epoch;
      for (auto& h : holders) h.clear();
    }
    for (int ref = 1; ref < 256; ++ref) {
      bool ok = true;
      for (size_t hi : holders[size_t(ref)]) {
        const PlanMaskGroup& h = groups[hi];
        if (h.last >= g.first || planMarksMeet(pieces, g, h, budget)) {
          ok = false;
          break;
        }
      }
      if (ok) {
        g.ref = uint8_t(ref);
        holders[size_t(ref)].push_back(gi);
        r.maskRefs = std::max(r.maskRefs, ref);
        break;
      }
    }
  }
  for (size_t i = 0; i < end; ++i)
    if (groupOf[i] >= 0) list.batches[i].state.stencilRef = groups[size_t(groupOf[i])].ref;
  return r;
}

namespace {

struct PlannedBatch {
  DrawBatch head;  // state and clear of the first batch
  std::vector<size_t> parts;
  PlanBox box;
};

/// Batches [from, to) in a planned order: each joins the latest batch of its state that it may be
/// drawn right after, looking back past the batches it may swap with.
std::vector<PlannedBatch> planRange(const DrawList& list, const PlanPieces& pieces, size_t from, size_t to) {
  std::vector<PlannedBatch> out;
  out.reserve(to - from);
  for (size_t i = from; i < to; ++i) {
    const DrawBatch& b = list.batches[i];
    if (b.indexCount == 0 && !b.clearStencil) continue;
    int budget = BatchPlanner::kTestBudget;
    size_t into = out.size();
    size_t stop = out.size() > size_t(BatchPlanner::kLookBack) ? out.size() - size_t(BatchPlanner::kLookBack) : 0;
    for (size_t k = out.size(); k-- > stop;) {
      const PlannedBatch& p = out[k];
      if (!b.clearStencil && p.head.state == b.state) {
        into = k;
        break;
      }
      PlanSwap s = planSwap(p.head, b);
      if (s == PlanSwap::Never) break;
      if (s == PlanSwap::IfApart && planBoxesMeet(p.box, pieces.whole(i))) {
        bool apart = true;
        for (size_t part : p.parts)
          if (!pieces.apart(i, part, budget)) {
            apart = false;
            break;
          }
        if (!apart) break;
      }
      if (--budget < 0) break;
    }
    if (into == out.size()) {
      out.push_back({});
      out.back().head = b;
    }
    out[into].parts.push_back(i);
    out[into].box.add(pieces.whole(i));
  }
  return out;
}

}  // namespace

BatchPlanner::Result BatchPlanner::plan(DrawList& list) {
  Result r = shareMaskRefs(list);
  if (list.batches.empty()) return r;
  // the interface is drawn on another surface after the world: each part is planned on its own
  size_t end = planWorldEnd(list);
  PlanPieces pieces(list, list.batches.size());
  std::vector<PlannedBatch> world = planRange(list, pieces, 0, end);
  std::vector<PlannedBatch> ui = planRange(list, pieces, end, list.batches.size());
  // the indices again, in the planned order
  std::vector<uint32_t> indices;
  indices.reserve(list.indices.size());
  std::vector<DrawBatch> batches;
  batches.reserve(world.size() + ui.size());
  for (const auto* part : {&world, &ui})
    for (const PlannedBatch& p : *part) {
      DrawBatch nb = p.head;
      nb.firstIndex = uint32_t(indices.size());
      for (size_t pi : p.parts) {
        const DrawBatch& b = list.batches[pi];
        indices.insert(indices.end(), list.indices.begin() + b.firstIndex,
                       list.indices.begin() + b.firstIndex + b.indexCount);
      }
      nb.indexCount = uint32_t(indices.size()) - nb.firstIndex;
      batches.push_back(nb);
    }
  list.indices = std::move(indices);
  list.batches = std::move(batches);
  if (list.uiBatch != DrawList::npos) list.uiBatch = world.size();
  r.batchesAfter = list.drawCalls();
  return r;
}

}  // namespace eng
