#include "platform/render/TextureAtlas.h"

#include <algorithm>
#include <string>

#include "platform/render/DrawList.h"

namespace eng {
namespace {

/// Every atlas alive, told when a picture goes away.
std::vector<TextureAtlas*>& liveAtlases() {
  static std::vector<TextureAtlas*>* v = new std::vector<TextureAtlas*>();
  return *v;
}

}  // namespace

void textureGoneFromAtlases(uint64_t id) {
  for (TextureAtlas* a : liveAtlases()) a->forget(id);
}

TextureAtlas& TextureAtlas::shared() {
  // made once and kept to the end, so pictures destroyed late still find it
  static TextureAtlas* a = new TextureAtlas();
  return *a;
}

TextureAtlas::TextureAtlas() { liveAtlases().push_back(this); }

TextureAtlas::~TextureAtlas() {
  auto& v = liveAtlases();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool TextureAtlas::fits(const Texture& t) {
  return t.filter == FilterMode::Point && t.width() <= kMaxSide && t.height() <= kMaxSide;
}

bool TextureAtlas::allocateIn(int pi, int w, int h, Entry& e) {
  Page& p = pages_[size_t(pi)];
  auto done = [&](int x, int y) {
    e.page = pi;
    e.where = {p.tex.get(), x, y, w, h};
    ++p.used;
    return true;
  };
  for (size_t i = 0; i < p.freeRooms.size(); ++i)
    if (p.freeRooms[i].w == w && p.freeRooms[i].h == h) {
      Place r = p.freeRooms[i];
      p.freeRooms.erase(p.freeRooms.begin() + long(i));
      return done(r.x, r.y);
    }
  // a shelf about as tall as the picture with room left on it
  for (Shelf& s : p.shelves)
    if (s.h >= h && s.h <= h + h / 4 + 2 && s.x + w <= kPageSize) {
      int x = s.x;
      s.x += w;
      return done(x, s.y);
    }
  if (p.top + h > kPageSize || w > kPageSize) return false;
  p.shelves.push_back({p.top, h, w});
  p.top += h;
  return done(0, p.shelves.back().y);
}

bool TextureAtlas::allocate(int w, int h, Entry& e) {
  for (int i = 0; i < int(pages_.size()); ++i)
    if (allocateIn(i, w, h, e)) return true;
  if (int(pages_.size()) >= kMaxPages) return false;
  Page p;
  p.tex = Texture::create(kPageSize, kPageSize);
  p.tex->filter = FilterMode::Point;
  p.tex->name = "atlas page " + std::to_string(pages_.size());
  pages_.push_back(std::move(p));
  return allocateIn(int(pages_.size()) - 1, w, h, e);
}

void TextureAtlas::copy(const Texture& t, const Entry& e) {
  Page& p = pages_[size_t(e.page)];
  Texture& page = *p.tex;
  const std::vector<Color32>& src = t.pixels();
  int w = t.width(), h = t.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) page.setPixel32(e.where.x + x, e.where.y + y, src[size_t(y) * size_t(w) + size_t(x)]);
  Region& r = p.pending;
  if (r.w == 0) {
    r = {e.where.x, e.where.y, w, h};
  } else {
    int x0 = std::min(r.x, e.where.x), y0 = std::min(r.y, e.where.y);
    int x1 = std::max(r.x + r.w, e.where.x + w), y1 = std::max(r.y + r.h, e.where.y + h);
    r = {x0, y0, x1 - x0, y1 - y0};
  }
  pixelsCopied_ += uint64_t(w) * uint64_t(h);
}

void TextureAtlas::flush() {
  for (Page& p : pages_) {
    if (p.pending.w == 0) continue;
    p.tex->apply();
    p.history[p.tex->version() % kHistory] = {p.tex->version(), p.pending};
    p.pending = {};
  }
}

bool TextureAtlas::changedSince(const Texture& page, uint32_t since, Region& out) const {
  for (const Page& p : pages_) {
    if (p.tex.get() != &page) continue;
    uint32_t now = page.version();
    if (since > now || now - since > uint32_t(kHistory)) return false;
    int x0 = kPageSize, y0 = kPageSize, x1 = 0, y1 = 0;
    for (uint32_t v = since + 1; v <= now; ++v) {
      const Change& c = p.history[v % kHistory];
      if (c.version != v) return false;  // a version the atlas did not make
      x0 = std::min(x0, c.r.x);
      y0 = std::min(y0, c.r.y);
      x1 = std::max(x1, c.r.x + c.r.w);
      y1 = std::max(y1, c.r.y + c.r.h);
    }
    out = since == now ? Region{} : Region{x0, y0, x1 - x0, y1 - y0};
    return true;
  }
  return false;
}

bool TextureAtlas::pageChangedSince(const Texture& page, uint32_t since, Region& out) {
  for (const TextureAtlas* a : liveAtlases())
    if (a->changedSince(page, since, out)) return true;
  return false;
}

const TextureAtlas::Place* TextureAtlas::place(const Texture& t) {
  const Place* p = placeNow(t);
  flush();
  return p;
}

const TextureAtlas::Place* TextureAtlas::placeNow(const Texture& t) {
  auto it = entries_.find(t.id());
  if (it != entries_.end()) {
    Entry& e = it->second;
    if (fits(t) && e.where.w == t.width() && e.where.h == t.height()) {
      if (e.version != t.version()) {
        copy(t, e);
        e.version = t.version();
      }
      return &e.where;
    }
    forget(t.id());  // resized or no longer point sampled
  }
  if (!fits(t)) return nullptr;
  Entry e;
  if (!allocate(t.width(), t.height(), e)) return nullptr;
  copy(t, e);
  e.version = t.version();
  return &entries_.emplace(t.id(), e).first->second.where;
}

void TextureAtlas::forget(uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  Page& p = pages_[size_t(it->second.page)];
  p.freeRooms.push_back(it->second.where);
  entries_.erase(it);
  if (--p.used == 0) {  // an empty page starts over
    p.shelves.clear();
    p.freeRooms.clear();
    p.top = 0;
  }
}

void TextureAtlas::clear() {
  entries_.clear();
  pages_.clear();
}

void TextureAtlas::pack(DrawList& list) {
  for (DrawBatch& b : list.batches) {
    const Texture* t = b.state.texture;
    // a glow map is sampled at the same uv as the picture, so those batches keep their picture
    if (!t || b.state.aux || b.indexCount == 0) continue;
    const Place* p = placeNow(*t);
    if (!p) continue;
    uint32_t lo = list.indices[b.firstIndex], hi = lo;
    for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
      lo = std::min(lo, list.indices[i]);
      hi = std::max(hi, list.indices[i]);
    }
    bool plain = b.state.shader == ShaderKind::Sprite;
    // the uv stay the picture's own: the shaders find the texel as on the picture's texture and
    // fetch it from the room, so every pixel is the same
    for (uint32_t i = lo; i <= hi; ++i) {
      DrawVertex& v = list.vertices[i];
      plain = plain && v.fx[0] == 0 && v.fx[1] == 0 && v.fx[2] == 0;
      v.atlas[0] = float(p->x);
      v.atlas[1] = float(p->y);
      v.atlas[2] = float(p->w);
      v.atlas[3] = float(p->h);
    }
    b.state.texture = p->page;
    // The World shader with no glow, frost or char leaves every pixel as the Sprite shader
    // draws it, so plain sprites join the World runs around them.
    if (plain) b.state.shader = ShaderKind::World;
  }
  flush();
  // join neighbours that now share every state; the UI part stays apart
  std::vector<DrawBatch> out;
  out.reserve(list.batches.size());
  size_t ui = list.uiBatch == DrawList::npos ? DrawList::npos : std::min(list.uiBatch, list.batches.size());
  size_t newUi = DrawList::npos;
  for (size_t i = 0; i < list.batches.size(); ++i) {
    const DrawBatch& b = list.batches[i];
    if (i == ui) newUi = out.size();
    bool join = !out.empty() && i != ui && !b.clearStencil && out.back().state == b.state &&
                out.back().firstIndex + out.back().indexCount == b.firstIndex;
    if (join) out.back().indexCount += b.indexCount;
    else out.push_back(b);
  }
  if (ui != DrawList::npos && newUi == DrawList::npos) newUi = out.size();
  list.batches = std::move(out);
  list.uiBatch = newUi;
}

}  // namespace eng
