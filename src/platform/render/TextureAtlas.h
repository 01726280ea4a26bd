#pragma once
/// The texture atlas: small point-sampled pictures (limb damage pictures, prop sprites, particle
/// dots) are copied into shared pages of kPageSize x kPageSize pixels, so sprites of different
/// pictures can be drawn in one call. A picture keeps its own Texture and its sprites keep their
/// own rectangles; the atlas follows the picture: when its version changes, the picture is copied
/// into its place in the page again, and the renderer uploads only the changed part of the page.
///
/// pack() turns a built DrawList into the same drawing over pages: each batch of a packed picture
/// draws from the page with the picture's place on every vertex (its uv stay the picture's own: the
/// shaders find the texel as on the picture's texture, noise included, and fetch it from the room),
/// and
/// neighbouring batches that now share every state are joined (plain Sprite-shader batches count
/// as World ones without effects, which draw the same pixels). Nothing is reordered, so what the
/// player sees is the same pixel for pixel.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture.h"

namespace eng {

class DrawList;

/// Tells every atlas that a picture is gone (Texture's destructor calls it).
void textureGoneFromAtlases(uint64_t textureId);

class TextureAtlas {
 public:
  static constexpr int kPageSize = 2048;
  /// Pictures wider or taller than this keep their own texture.
  static constexpr int kMaxSide = 256;
  /// At most this many pages; pictures that find no room then keep their own texture.
  static constexpr int kMaxPages = 8;

  /// Where a picture lives: its page and the page pixel of its own pixel (0, 0).
  struct Place {
    const Texture* page = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
  };
  /// A pixel rectangle of a page: corner and size.
  struct Region {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Region&) const = default;
  };

  /// The atlas the renderer draws with.
  static TextureAtlas& shared();

  TextureAtlas();
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  /// True for pictures the atlas takes: point sampled and at most kMaxSide on each side.
  static bool fits(const Texture& t);
  /// The picture's place, packing it on first use and copying its changed pixels; null when it
  /// does not fit or no page has room.
  const Place* place(const Texture& t);
  /// Rewrites a built list to draw from the pages and joins the batches that then match.
  void pack(DrawList& list);
  /// The pixels of a page that changed after its version `since`, as one rectangle (the box around
  /// them). False when not known (not a page, or too long ago): then upload the whole page.
  bool changedSince(const Texture& page, uint32_t since, Region& out) const;
  /// The same, asked of every atlas (the GL renderer does, for textures whose version changed).
  static bool pageChangedSince(const Texture& page, uint32_t since, Region& out);
  /// The picture went away: its room is free again.
  void forget(uint64_t textureId);
  /// Empties every page (tests).
  void clear();

  int pageCount() const { return int(pages_.size()); }
  int pictureCount() const { return int(entries_.size()); }
  /// Pixels copied into pages since the start (counts the work of following changes).
  uint64_t pixelsCopied() const { return pixelsCopied_; }

 private:
  struct Shelf {
    int y = 0, h = 0, x = 0;
  };
  static constexpr int kHistory = 64;
  struct Change {
    uint32_t version = 0;
    Region r;
  };
  struct Page {
    std::shared_ptr<Texture> tex;
    /// Copies not yet applied to the page (the box around them), and the last applies.
    Region pending;
    Change history[kHistory];
    std::vector<Shelf> shelves;
    int top = 0;  // first row above every shelf
    int used = 0; // pictures on the page
    /// Freed rooms by exact size (width, height), reused first.
    std::vector<Place> freeRooms;
  };
  struct Entry {
    Place where;
    int page = 0;
    uint32_t version = 0;
  };
  bool allocate(int w, int h, Entry& e);
  bool allocateIn(int pageIndex, int w, int h, Entry& e);
  const Place* placeNow(const Texture& t);
  void copy(const Texture& t, const Entry& e);
  /// Applies each page's pending copies as one change.
  void flush();

  std::vector<Page> pages_;
  std::unordered_map<uint64_t, Entry> entries_;
  uint64_t pixelsCopied_ = 0;
};

}  // namespace eng
