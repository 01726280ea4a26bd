/*
 * Renders an object tree's sprites to a texture on the CPU and caches the results as icons by
 * template name. collect gathers the drawable renderers with their transforms relative to the
 * root, and draw sorts them and rasterises one quad for each. render fits the view to the sprites'
 * bounds, while renderRegion uses the rectangle it is given. iconFor wraps render with the cache
 * and registers the sprite under its icon name.
 */
#include "spawn/IconCache.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/SoftRaster.h"
#include "platform/render/SpriteRenderer.h"

namespace {

std::map<std::string, std::shared_ptr<eng::Sprite>>& cache() {
  static std::map<std::string, std::shared_ptr<eng::Sprite>> c;
  return c;
}

// Holds a borrowed renderer pointer, so a list of pieces must not outlive the tree it was
// collected from.
struct Piece {
  const eng::SpriteRenderer* r;
  eng::Affine2 m;  // relative to the root
  size_t order;
};

// Templates sit under an inactive holder, so the walk follows each object's own flag, not the
// hierarchy's: what would be drawn once the template is cloned.
void collect(const eng::GameObject& o, const eng::Affine2& rootInv, std::vector<Piece>& out) {
  // An inactive object removes its whole subtree. For the rest, order is the position in this
  // parent-first walk and later breaks sorting ties.
  if (!o.activeSelf()) return;
  for (auto* r : o.getComponents<eng::SpriteRenderer>())
    if (r->enabled() && r->sprite && r->sprite->texture && r->color.a > 0.01f)
      out.push_back({r, rootInv * o.transform().world(), out.size()});
  for (auto& ch : o.children()) collect(*ch, rootInv, out);
}

// A tiled sprite takes its extent from the renderer's size: pivot (0.5, 0.5) and size 4 x 2 give
// the rectangle (-2, -1, 4, 2).
eng::Rect localRect(const eng::SpriteRenderer& r) {
  eng::Rect L = r.drawMode == eng::SpriteDrawMode::Tiled
                    ? eng::Rect{-r.sprite->pivot.x * r.size.x, -r.sprite->pivot.y * r.size.y, r.size.x, r.size.y}
                    : r.sprite->localBounds();
  return L;
}

}  // namespace

namespace {
void draw(std::vector<Piece>& pieces, eng::Vec2 centre, eng::Vec2 half, eng::Texture& tex);
}  // namespace

std::shared_ptr<eng::Texture> IconCache::renderRegion(const eng::GameObject& root, eng::Rect region, int w, int h) {
  auto tex = eng::Texture::create(w, h);
  std::vector<Piece> pieces;
  collect(root, root.transform().world().inverse(), pieces);
  // An empty region must stop here because draw divides by its half size. The caller still gets a
  // texture, with nothing drawn on it.
  if (pieces.empty() || region.w <= 0 || region.h <= 0) return tex;
  draw(pieces, region.center(), {region.w * 0.5f, region.h * 0.5f}, *tex);
  return tex;
}

std::shared_ptr<eng::Texture> IconCache::render(const eng::GameObject& root, int size) {
  auto tex = eng::Texture::create(size, size);
  std::vector<Piece> pieces;
  eng::Affine2 rootInv = root.transform().world().inverse();
  collect(root, rootInv, pieces);
  if (pieces.empty()) return tex;

  // Bounds of every piece in root space, to fit the picture.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  // All four corners are transformed, since under rotation any of them can become the extreme one.
  for (auto& p : pieces) {
    eng::Rect L = localRect(*p.r);
    eng::Vec2 c[4] = {{L.x, L.y}, {L.x + L.w, L.y}, {L.x + L.w, L.y + L.h}, {L.x, L.y + L.h}};
    for (auto& q : c) {
      eng::Vec2 w = p.m.point(q);
      x0 = std::min(x0, w.x), x1 = std::max(x1, w.x), y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
    }
  }
  // The minimum keeps half above zero for a flat or zero-sized item, as draw divides by it.
  float w = std::max(x1 - x0, 1e-3f), h = std::max(y1 - y0, 1e-3f);
  // The larger side sets both axes, which keeps proportions: a 2 x 1 item gives half = 1.08, so in
  // 64 pixels it spans about 59 x 30.
  float half = std::max(w, h) * 0.5f * 1.08f;  // a thin margin so outlines are not cut
  draw(pieces, {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {half, half}, *tex);
  return tex;
}

namespace {
void draw(std::vector<Piece>& pieces, eng::Vec2 centre, eng::Vec2 half, eng::Texture& tex) {
  // Back to front: sorting layer, then order within the layer, then walk order.
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    if (a.r->sortingLayerIndex() != b.r->sortingLayerIndex()) return a.r->sortingLayerIndex() < b.r->sortingLayerIndex();
    if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
    return a.order < b.order;
  });

  eng::DrawList list;
  list.targetWidth = tex.width();
  list.targetHeight = tex.height();
  list.clearMode = eng::CameraClear::None;
  // Maps the view's edges to -1 and 1. With centre.x 3 and half.x 2, x = 5 becomes 2.5 - 1.5 = 1.
  list.worldToClip = {1 / half.x, 0, 0, 1 / half.y, -centre.x / half.x, -centre.y / half.y};
  for (auto& p : pieces) {
    const eng::SpriteRenderer& r = *p.r;
    const eng::Sprite& s = *r.sprite;
    eng::DrawState st;
    st.texture = s.texture.get();
    list.setState(st);
    float u0, v0, u1, v1;
    s.uv(u0, v0, u1, v1);
    eng::Rect L = localRect(r);
    bool tiled = r.drawMode == eng::SpriteDrawMode::Tiled;
    eng::Vec2 ss = s.size();
    // Counts repeats per axis: a width of 4 over a sprite 1 wide gives 4. An axis without sprite
    // size falls back to 1.
    eng::Vec2 tiles{tiled && ss.x > 0 ? L.w / ss.x : 1.f, tiled && ss.y > 0 ? L.h / ss.y : 1.f};
    eng::Vec2 loc[4] = {{L.x, L.y}, {L.x + L.w, L.y}, {L.x + L.w, L.y + L.h}, {L.x, L.y + L.h}};
    eng::Vec2 uvs[4] = {{0, 0}, {tiles.x, 0}, {tiles.x, tiles.y}, {0, tiles.y}};
    eng::DrawVertex v[4];
    for (int i = 0; i < 4; ++i) {
      // Flipping negates positions about the local origin while each corner keeps its texture
      // coordinates, which mirrors the picture.
      eng::Vec2 q{r.flipX ? -loc[i].x : loc[i].x, r.flipY ? -loc[i].y : loc[i].y};
      eng::Vec2 wpt = p.m.point(q);
      v[i].x = wpt.x;
      v[i].y = wpt.y;
      // Tiled quads carry repeat counts as u and v, and others carry real texture coordinates. The
      // sprite's texture rectangle goes along in rect for both, with ex[3] telling them apart.
      if (tiled) {
        v[i].u = uvs[i].x;
        v[i].v = uvs[i].y;
      } else {
        v[i].u = i == 0 || i == 3 ? u0 : u1;
        v[i].v = i < 2 ? v0 : v1;
      }
      v[i].rect[0] = u0;
      v[i].rect[1] = v0;
      v[i].rect[2] = u1 - u0;
      v[i].rect[3] = v1 - v0;
      v[i].ex[3] = tiled ? 1.f : 0.f;
      v[i].color = eng::Color32::from(r.color);
    }
    list.quad(v[0], v[1], v[2], v[3]);
  }
  eng::SoftRaster::draw(list, tex, true);
  tex.filter = eng::FilterMode::Point;
  tex.apply();
}
}  // namespace

std::shared_ptr<eng::Sprite> IconCache::iconFor(const eng::GameObject& templ) {
  auto& c = cache();
  // A hit may hold null, which is a remembered result too. Templates sharing a name share an icon.
  if (auto it = c.find(templ.name); it != c.end()) return it->second;
  std::shared_ptr<eng::Sprite> sprite;
  auto tex = render(templ);
  bool any = std::any_of(tex->pixels().begin(), tex->pixels().end(), [](eng::Color32 p) { return p.a > 0; });
  if (any) {
    std::string name = "icon/" + templ.name;
    tex->name = name;
    sprite = eng::Sprite::create(tex, {}, {0.5f, 0.5f}, 100, name);
    eng::Sprites::add(name, sprite);
  }
  // Null is stored as well, so a template that draws nothing is rendered only once.
  c[templ.name] = sprite;
  return sprite;
}

// Only this map is emptied. Sprites registered by iconFor are not removed here, and the next
// request renders and registers again.
void IconCache::clear() { cache().clear(); }
