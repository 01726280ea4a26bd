/*
 * Converts between PNG bytes and RGBA pixels stored bottom row first, with stb doing the
 * compression work. Decoding goes through stages, each refusing bad input before the next begins:
 * the header fields, the caller's size limits, a trial inflate measured against the exact size the
 * header implies, and then the real decode. Encoding checks the pixel count and flips the rows
 * back to PNG's top-down order. The Image accessors tolerate coordinates outside the picture.
 */
#include "platform/io/Png.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <limits>

namespace eng {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores numbers with the high byte first: 00 00 01 02 is 258. Each byte is widened before its
// shift, since shifting a promoted int by 24 could reach the sign bit.
std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

int channelsOf(int colorType) {
  switch (colorType) {
    case 0: return 1;  // grey
    case 2: return 3;  // RGB
    case 3: return 1;  // palette index
    case 4: return 2;  // grey + alpha
    case 6: return 4;  // RGBA
    // readPngHeader refuses unknown colour types through depthAllowed, so a checked header does
    // not get here.
    default: return 0;
  }
}

bool depthAllowed(int colorType, int depth) {
  switch (colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

// The exact number of bytes the image data must inflate to: every row of every pass (seven
// passes when interlaced) with its filter byte.
std::uint64_t inflatedSize(const PngHeader& h) {
  const std::uint64_t bitsPerPixel = std::uint64_t(channelsOf(h.colorType)) * std::uint64_t(h.bitDepth);
  // A row is one filter byte plus its pixels rounded up to whole bytes: 10 pixels of 1 bit take 1
  // + 2 = 3 bytes. A pass with no columns or no rows adds nothing, not even filter bytes.
  auto rows = [&](std::uint64_t w, std::uint64_t n) { return w == 0 || n == 0 ? 0 : n * (1 + (w * bitsPerPixel + 7) / 8); };
  const std::uint64_t W = std::uint64_t(h.width), H = std::uint64_t(h.height);
  if (!h.interlaced) return rows(W, H);
  // The interlace passes: pass p takes every dx-th column from x0 and every dy-th row from y0.
  static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
  static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
  std::uint64_t total = 0;
  for (int p = 0; p < 7; ++p) {
    // Rounds up the number of columns the pass touches: for width 5, the second pass starts at
    // column 4 and gets (5 - 4 + 7) / 8 = 1. For width 3 it starts past the edge, and the
    // comparison keeps the unsigned subtraction from wrapping.
    std::uint64_t pw = W > std::uint64_t(x0[p]) ? (W - x0[p] + dx[p] - 1) / dx[p] : 0;
    std::uint64_t ph = H > std::uint64_t(y0[p]) ? (H - y0[p] + dy[p] - 1) / dy[p] : 0;
    total += rows(pw, ph);
  }
  return total;
}

// Walks the chunks after IHDR and joins the image data, refusing a chunk that runs past the end.
Result<std::string> joinImageData(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // Starts right behind the 8-byte signature, so IHDR is stepped over like any other chunk that is
  // not image data.
  std::size_t pos = 8, n = bytes.size();
  std::string data;
  while (pos + 8 <= n) {
    std::uint32_t len = be32(p + pos);
    std::string_view type(bytes.data() + pos + 4, 4);
    // A chunk is length, type, data and a 4-byte checksum. The length is compared with what
    // remains rather than added to pos, so a huge value cannot overflow the sum. The second test
    // relies on the first having passed.
    if (len > n - pos - 8 || n - pos - 8 - len < 4) return fail("PNG chunk runs past the end of the file");
    // One compressed stream may be split over several IDAT chunks at any byte, so they must be
    // joined in file order before inflating.
    if (type == "IDAT") data.append(bytes.data() + pos + 8, len);
    if (type == "IEND") break;
    pos += 12 + std::size_t(len);
  }
  if (data.empty()) return fail("PNG has no image data");
  return data;
}

}  // namespace

// Negative sizes become 0, giving an image without pixels. The products are computed in size_t, as
// an int could overflow for large pictures.
Image::Image(int w, int h, Color32 fill) : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h) {
  pixels.resize(std::size_t(width) * std::size_t(height) * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = fill.r;
    pixels[i + 1] = fill.g;
    pixels[i + 2] = fill.b;
    pixels[i + 3] = fill.a;
  }
}

Color32 Image::get(int x, int y) const {
  // Outside the picture the result is a default Color32, and set does nothing there, so callers
  // may draw across the edges without clipping.
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const std::uint8_t* q = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  return {q[0], q[1], q[2], q[3]};
}

void Image::set(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* q = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  q[0] = c.r;
  q[1] = c.g;
  q[2] = c.b;
  q[3] = c.a;
}

Result<PngHeader> readPngHeader(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 8 || std::memcmp(p, kSignature, 8) != 0) return fail("Not a PNG file");
  // The signature, the chunk's length and type, 13 header bytes and the checksum make 33 bytes;
  // the fixed offsets read below all lie within them.
  if (bytes.size() < 8 + 8 + 13 + 4) return fail("PNG file is truncated");
  if (be32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return fail("PNG file does not start with its header");
  const unsigned char* ihdr = p + 16;
  std::uint32_t w = be32(ihdr), h = be32(ihdr + 4);
  PngHeader out;
  out.bitDepth = ihdr[8];
  out.colorType = ihdr[9];
  // The upper bound keeps the casts to int below from turning negative.
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return fail("PNG has an invalid size");
  if (!depthAllowed(out.colorType, out.bitDepth)) return fail("PNG has an invalid colour type or bit depth");
  if (ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] > 1) return fail("PNG uses an unknown compression, filter or interlace");
  out.width = int(w);
  out.height = int(h);
  out.interlaced = ihdr[12] == 1;
  return out;
}

Result<Image> decodePng(std::string_view bytes, int maxWidth, int maxHeight) {
  auto header = readPngHeader(bytes);
  if (!header) return fail(header.message());
  if (header->width > maxWidth || header->height > maxHeight)
    return fail("Picture too large: " + std::to_string(header->width) + "x" + std::to_string(header->height) +
                " (limit " + std::to_string(maxWidth) + "x" + std::to_string(maxHeight) + ")");
  // The stb calls take lengths as int, so larger sizes must be refused before the casts.
  if (bytes.size() > std::size_t(std::numeric_limits<int>::max())) return fail("PNG file too large");

  // The decoder grows its inflate buffer without bound, so a small file could inflate to
  // gigabytes. Inflate once into a buffer of exactly the size the checked header needs: data
  // that does not fit is refused before the decoder runs.
  auto idat = joinImageData(bytes);
  if (!idat) return fail(idat.message());
  std::uint64_t need = inflatedSize(*header);
  if (need > std::uint64_t(std::numeric_limits<int>::max()) || idat->size() > std::size_t(std::numeric_limits<int>::max()))
    return fail("Picture too large");
  {
    // Lives in its own block so that it is freed before the real decode allocates memory. For a
    // 2x2 RGBA picture with 8 bits per channel it holds 2 * (1 + 8) = 18 bytes.
    std::vector<char> probe(need);
    // Returns the number of bytes written, or -1 when the stream is corrupt or needs more room
    // than the buffer has.
    int got = stbi_zlib_decode_buffer(probe.data(), int(need), idat->data(), int(idat->size()));
    if (got < 0) return fail("PNG image data is corrupt or inflates past its size");
    if (std::uint64_t(got) < need) return fail("PNG image data is truncated");
  }

  int w = 0, h = 0, comp = 0;
  // The last argument asks for four channels whatever the file holds, so the copy below can count
  // on 4 bytes per pixel; comp receives the file's own channel count.
  stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &comp, 4);
  if (!px) return fail(std::string("PNG cannot be decoded: ") + stbi_failure_reason());
  if (w != header->width || h != header->height) {
    // The buffer belongs to stb, so each way out after a successful decode has to free it.
    stbi_image_free(px);
    return fail("PNG cannot be decoded: size differs from its header");
  }
  Image img;
  img.width = w;
  img.height = h;
  img.pixels.resize(std::size_t(w) * std::size_t(h) * 4);
  const std::size_t row = std::size_t(w) * 4;
  for (int y = 0; y < h; ++y)  // PNG rows run top to bottom; ours bottom to top
    std::memcpy(&img.pixels[std::size_t(h - 1 - y) * row], px + std::size_t(y) * row, row);
  stbi_image_free(px);
  return img;
}

Result<std::string> encodePng(const Image& image) {
  if (image.empty()) return fail("Cannot encode an empty picture");
  const std::size_t row = std::size_t(image.width) * 4;
  // The fields of an Image can be set separately, so the count is checked here; with too few
  // pixels the row copies below would read past the end.
  if (image.pixels.size() != row * std::size_t(image.height)) return fail("Picture has the wrong number of pixels");
  if (row > std::size_t(std::numeric_limits<int>::max() / 2)) return fail("Picture too large to encode");
  std::vector<std::uint8_t> flipped(image.pixels.size());
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&flipped[std::size_t(y) * row], &image.pixels[std::size_t(image.height - 1 - y) * row], row);
  std::string out;
  // stb hands back &out as ctx, and each piece is appended to it. The lambda captures nothing,
  // which lets it convert to the plain function pointer stb expects.
  auto sink = [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size)); };
  if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 4, flipped.data(), int(row)))
    return fail("PNG encoding failed");
  return out;
}

}  // namespace eng
