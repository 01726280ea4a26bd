/*
 * Draws a list's triangles in software, batch by batch in list order. Each triangle is projected
 * to pixels, each covered pixel gets weights for the three vertices, and the interpolated values
 * pass through stencil, texture lookup, shading and blending. Colour and stencil live in buffers
 * of the target's size that carry over from batch to batch, so the order of batches decides the
 * picture. The target itself is written once, at the end of run().
 */
#include "platform/render/SoftRaster.h"

#include <cmath>

#include "platform/render/Shading.h"

namespace eng {
namespace {

// A vertex in target pixels; v points into the draw list and gives the values to interpolate.
struct ScreenVert {
  float x, y;
  const DrawVertex* v;
};

// Stays in 0..1 below zero too: -0.25 gives 0.75, so a repeated pattern runs on without mirroring.
float fract(float x) { return x - std::floor(x); }

// Clamping keeps the far edge inside: uv 1 on 64 texels gives 64, held to 63.
int texelOf(float uv, int size) { return std::clamp(int(std::floor(uv * float(size))), 0, size - 1); }

/// Interpolated value of a vertex member.
template <class F>
float lerp3(const ScreenVert* t, const float* l, F get) {
  return get(*t[0].v) * l[0] + get(*t[1].v) * l[1] + get(*t[2].v) * l[2];
}

/// A pixel on an edge belongs to one of the two triangles that share it (consistent tie rule).
bool owns(float e, float dx, float dy) { return e > 0 || (e == 0 && (dy < 0 || (dy == 0 && dx > 0))); }

// Keeps the pixels as float colours while drawing, so stacked layers are not rounded to bytes
// after every blend. The constructor takes over what the target already holds.
class Raster {
 public:
  Raster(const DrawList& l, Texture& t) : list_(l), target_(t), w_(t.width()), h_(t.height()) {
    color_.resize(size_t(w_) * h_);
    for (size_t i = 0; i < color_.size(); ++i) color_[i] = t.pixels()[i].toColor();
    stencil_.assign(size_t(w_) * h_, 0);
  }

  void run() {
    for (size_t bi = 0; bi < list_.batches.size(); ++bi) {
      const DrawBatch& b = list_.batches[bi];
      // the GL renderer draws the interface into the window, whose stencil starts empty
      if (b.clearStencil || bi == list_.uiBatch) std::fill(stencil_.begin(), stencil_.end(), 0);
      // One or two indices left over at the end of a batch are ignored.
      for (uint32_t i = 0; i + 2 < b.indexCount; i += 3) {
        const uint32_t* ix = &list_.indices[b.firstIndex + i];
        triangle(b.state, &list_.vertices[ix[0]], &list_.vertices[ix[1]], &list_.vertices[ix[2]]);
      }
    }
    std::vector<Color32> px(color_.size());
    for (size_t i = 0; i < px.size(); ++i) px[i] = Color32::from(color_[i]);
    target_.setPixels(px);
  }

 private:
  ScreenVert project(const DrawVertex* v) const {
    // Maps clip -1..1 to 0..size: x 0.5 on a 64 wide target gives 48. Y is not flipped, so row 0
    // lies at clip y -1.
    Vec2 c = list_.worldToClip.point({v->x, v->y});
    return {(c.x * 0.5f + 0.5f) * float(w_), (c.y * 0.5f + 0.5f) * float(h_), v};
  }

  void triangle(const DrawState& st, const DrawVertex* a, const DrawVertex* b, const DrawVertex* c) {
    ScreenVert t[3] = {project(a), project(b), project(c)};
    // Twice the signed area; the sign tells the winding.
    float area = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
    // Vertices in a line cover nothing, and their area would be a divisor near zero below.
    if (std::fabs(area) < 1e-12f) return;
    // Both windings are drawn. Swapping two vertices makes the area positive, so inside means
    // positive for all three edges.
    if (area < 0) {
      std::swap(t[1], t[2]);
      area = -area;
    }
    // The bounding box is cut to the target, which keeps every buffer index in range.
    int x0 = std::max(0, int(std::floor(std::min({t[0].x, t[1].x, t[2].x}))));
    int x1 = std::min(w_ - 1, int(std::ceil(std::max({t[0].x, t[1].x, t[2].x}))));
    int y0 = std::max(0, int(std::floor(std::min({t[0].y, t[1].y, t[2].y}))));
    int y1 = std::min(h_ - 1, int(std::ceil(std::max({t[0].y, t[1].y, t[2].y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = float(x) + 0.5f, py = float(y) + 0.5f;
        float e[3];
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k) {
          const ScreenVert& p = t[(k + 1) % 3];
          const ScreenVert& q = t[(k + 2) % 3];
          float dx = q.x - p.x, dy = q.y - p.y;
          // Edge k lies opposite vertex k, so e[k] / area is that vertex's weight. For (0,0),
          // (4,0), (0,4) the area is 16; the centre (0.5, 0.5) gives 12, 2 and 2, so weights 0.75,
          // 0.125 and 0.125.
          e[k] = dx * (py - p.y) - dy * (px - p.x);
          // Triangles on either side of a shared edge run along it in opposite directions, so the
          // tie rule gives a centre exactly on it to one of them and it is not blended twice.
          inside = owns(e[k], dx, dy);
        }
        if (!inside) continue;
        float l[3] = {e[0] / area, e[1] / area, e[2] / area};
        fragment(st, t, l, size_t(y) * w_ + x);
      }
  }

  void fragment(const DrawState& st, const ScreenVert* t, const float* l, size_t at) {
    uint8_t& sten = stencil_[at];
    if (st.stencil == StencilOp::Inside && sten != st.stencilRef) return;
    if (st.stencil == StencilOp::Outside && sten == st.stencilRef) return;
    float u = lerp3(t, l, [](const DrawVertex& v) { return v.u; });
    float v = lerp3(t, l, [](const DrawVertex& d) { return d.v; });
    float wrap = lerp3(t, l, [](const DrawVertex& d) { return d.ex[3]; });
    // Here u and v count repeats: 2.25 lands a quarter of the way into the rect. The rect comes
    // from the first vertex uninterpolated, so all three should carry the same one.
    if (wrap > 0.5f) {
      float r[4];
      for (int k = 0; k < 4; ++k) r[k] = t[0].v->rect[k];
      u = r[0] + fract(u) * r[2];
      v = r[1] + fract(v) * r[3];
    }
    Color tex = Color::white();
    int tx = 0, ty = 0;
    if (st.texture) {
      const float* a = t[0].v->atlas;
      // Clamping to the picture's own size keeps edge samples off its neighbours in the page, and
      // tx, ty stay picture coordinates for the noise pattern.
      if (a[2] > 0) {  // a picture in an atlas page: its texel as on its own texture, from its room
        tx = texelOf(u, int(a[2]));
        ty = texelOf(v, int(a[3]));
        tex = st.texture->getPixel(int(a[0]) + tx, int(a[1]) + ty);
      } else {
        tx = texelOf(u, st.texture->width());
        ty = texelOf(v, st.texture->height());
        tex = st.texture->getPixel(tx, ty);
      }
    }
    // A mask batch leaves colour alone and marks only texels whose alpha is above the cutoff;
    // without a texture alpha is 1.
    if (st.stencil == StencilOp::Write) {
      if (tex.a > st.alphaCutoff) sten = st.stencilRef;
      return;
    }
    float melt = 1;
    if (st.aux) {
      Color m = st.aux->getPixel(texelOf(u, st.aux->width()), texelOf(v, st.aux->height()));
      // A black or fully transparent texel of the map gives 0, which stops the glow there.
      melt = std::max({m.r, m.g, m.b}) * m.a;
    }
    Color vc{lerp3(t, l, [](const DrawVertex& d) { return d.color.r / 255.f; }),
             lerp3(t, l, [](const DrawVertex& d) { return d.color.g / 255.f; }),
             lerp3(t, l, [](const DrawVertex& d) { return d.color.b / 255.f; }),
             lerp3(t, l, [](const DrawVertex& d) { return d.color.a / 255.f; })};
    float fx[4], ex[4];
    for (int k = 0; k < 4; ++k) {
      fx[k] = t[0].v->fx[k] * l[0] + t[1].v->fx[k] * l[1] + t[2].v->fx[k] * l[2];
      ex[k] = t[0].v->ex[k] * l[0] + t[1].v->ex[k] * l[1] + t[2].v->ex[k] * l[2];
    }
    shading::Fragment f = shading::shade(st.shader, tex, vc, fx, ex, tx, ty, melt, list_.time);
    Color& d = color_[at];
    float sa = f.color.a;
    if (sa <= 0) return;
    if (st.blend == BlendMode::Additive) {
      d = {mathf::clamp01(d.r + f.color.r * sa), mathf::clamp01(d.g + f.color.g * sa),
           mathf::clamp01(d.b + f.color.b * sa), mathf::clamp01(d.a + sa * (1 - d.a))};
      return;
    }
    // "over" with straight alpha, so a transparent target keeps true colours at soft edges
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) return;
    // Dividing by the joint alpha undoes the weighting: over an empty pixel the source colour
    // comes out unchanged, and 0.5 over 0.5 gives alpha 0.75.
    d = {(f.color.r * sa + d.r * d.a * (1 - sa)) / oa, (f.color.g * sa + d.g * d.a * (1 - sa)) / oa,
         (f.color.b * sa + d.b * d.a * (1 - sa)) / oa, oa};
  }

  const DrawList& list_;
  Texture& target_;
  int w_, h_;
  std::vector<Color> color_;
  std::vector<uint8_t> stencil_;
};

}  // namespace

void SoftRaster::draw(const DrawList& list, Texture& target, bool clear) {
  // Must come before Raster is made, since its constructor copies the target's pixels.
  if (clear) target.fill({0, 0, 0, 0});
  Raster(list, target).run();
}

}  // namespace eng
