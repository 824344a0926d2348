/*
 * Keeps a picture as a row-major vector of w*h colours, where pixel (x, y) sits at index y*w + x.
 * Each drawing method clips against the picture, so callers may pass coordinates partly or wholly
 * outside it. Line and RectOutline are built on Point, which draws through SetPixel or FillRect.
 * The bitmap half converts a Surface to and from 24-bit uncompressed bitmap bytes: DecodeBmp and
 * EncodeBmp work in memory, and ReadBmp and WriteBmp add the file step.
 */
#include "platform/pixels/surface.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace px {

// Negative sizes become 0, giving an empty picture with no pixels; the size product is taken in
// size_t so a large w*h does not overflow int.
Surface::Surface(int w, int h, Colour fill)
    : w_(std::max(w, 0)), h_(std::max(h, 0)), px_(std::size_t(w_) * std::size_t(h_), fill) {}

std::int32_t Surface::GetPixel(int x, int y) const {
  // -1 outside lets callers tell a miss apart from a colour of the 0x00RRGGBB form.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return -1;
  return std::int32_t(px_[std::size_t(y) * w_ + x]);
}

void Surface::SetPixel(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  px_[std::size_t(y) * w_ + x] = c;
}

void Surface::Fill(Colour c) { std::fill(px_.begin(), px_.end(), c); }

void Surface::FillRect(Rect r, Colour c) {
  // Clamps the rectangle to the picture: {-5, 2, 10, 3} on a 640-wide picture fills columns 0..4
  // of rows 2..4. A rectangle above, below or with no height leaves y0 >= y1, so the row loop does
  // nothing.
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, w_), y1 = std::min(r.y + r.h, h_);
  if (x0 >= x1) return;  // wholly left or right of the picture
  for (int y = y0; y < y1; ++y)
    std::fill(px_.begin() + std::ptrdiff_t(y) * w_ + x0, px_.begin() + std::ptrdiff_t(y) * w_ + x1, c);
}

namespace {
// Clips a w x h block copied from (sx, sy) of a sw x sh source to (dx, dy) of
// a dw x dh destination. Returns false when nothing is left.
bool Clip(int& dx, int& dy, int& sx, int& sy, int& w, int& h, int sw, int sh, int dw, int dh) {
  // Each negative start moves both corners and shortens the block by the same amount: sx = -3, dx
  // = 10, w = 8 becomes sx = 0, dx = 13, w = 5. The block is then cut to what remains of each
  // picture.
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min({w, sw - sx, dw - dx});
  h = std::min({h, sh - sy, dh - dy});
  return w > 0 && h > 0;
}
}  // namespace

void Surface::Blit(int dx, int dy, const Surface& src, int sx, int sy, int w, int h, BlitOp op) {
  // After clipping, every row read and written lies inside both pictures, so the indexing below
  // needs no further checks.
  if (!Clip(dx, dy, sx, sy, w, h, src.w_, src.h_, w_, h_)) return;
  // A copy from a picture onto itself may overlap: go through a row buffer.
  std::vector<Colour> row;
  if (&src == this) row.resize(std::size_t(w));
  for (int j = 0; j < h; ++j) {
    const Colour* s = &src.px_[std::size_t(sy + j) * src.w_ + sx];
    if (&src == this) {
      std::copy(s, s + w, row.begin());
      s = row.data();
    }
    Colour* d = &px_[std::size_t(dy + j) * w_ + dx];
    if (op == BlitOp::Copy) {
      std::copy(s, s + w, d);
    } else {
      // Combines the channels bitwise: ORing 0x00FF0000 onto 0x000000FF gives 0x00FF00FF, and a
      // black source pixel leaves the target unchanged.
      for (int i = 0; i < w; ++i) d[i] |= s[i];
    }
  }
}

void Surface::BlitKeyed(int dx, int dy, const Surface& src, int sx, int sy, int w, int h) {
  if (!Clip(dx, dy, sx, sy, w, h, src.w_, src.h_, w_, h_)) return;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const Colour c = src.px_[std::size_t(sy + j) * src.w_ + sx + i];
      if (c != kTransparentKey) px_[std::size_t(dy + j) * w_ + dx + i] = c;
    }
}

void Surface::StretchBlit(Rect dst, const Surface& src, Rect s, bool keyed) {
  if (dst.w <= 0 || dst.h <= 0 || s.w <= 0 || s.h <= 0) return;
  for (int j = 0; j < dst.h; ++j) {
    const int y = dst.y + j;
    // Each destination row maps back by j * s.h / dst.h, taken in 64 bits so the product cannot
    // overflow; stretching 2 source rows to 5 picks rows 0, 0, 0, 1, 1. Pixels that land outside
    // either picture are skipped one at a time rather than clipped up front.
    const int syy = s.y + int(std::int64_t(j) * s.h / dst.h);
    if (y < 0 || y >= h_ || syy < 0 || syy >= src.h_) continue;
    for (int i = 0; i < dst.w; ++i) {
      const int x = dst.x + i;
      const int sxx = s.x + int(std::int64_t(i) * s.w / dst.w);
      if (x < 0 || x >= w_ || sxx < 0 || sxx >= src.w_) continue;
      const Colour c = src.px_[std::size_t(syy) * src.w_ + sxx];
      if (keyed && c == kTransparentKey) continue;
      px_[std::size_t(y) * w_ + x] = c;
    }
  }
}

void Surface::Point(int x, int y, Colour c, int pen) {
  if (pen <= 1) {
    SetPixel(x, y, c);
    return;
  }
  // Pen 2 at (10, 10) fills the square from (9, 9) to (10, 10).
  FillRect({x - pen / 2, y - pen / 2, pen, pen}, c);
}

void Surface::Line(int x1, int y1, int x2, int y2, Colour c, int pen) {
  // Bresenham, both ends included.
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // err holds the running error with dy kept negative; each step moves x, y or both, and the loop
  // ends only after drawing (x2, y2).
  int err = dx + dy;
  for (;;) {
    Point(x1, y1, c, pen);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x1 += sx; }
    if (e2 <= dx) { err += dx; y1 += sy; }
  }
}

void Surface::RectOutline(int x1, int y1, int x2, int y2, Colour c, int pen) {
  // The sides share their corners, so each corner is drawn twice in the same colour.
  Line(x1, y1, x2, y1, c, pen);
  Line(x2, y1, x2, y2, c, pen);
  Line(x2, y2, x1, y2, c, pen);
  Line(x1, y2, x1, y1, c, pen);
}

// ---- 24-bit bitmaps -------------------------------------------------------

namespace {
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint16_t(b[at] | b[at + 1] << 8);
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
}  // namespace

bool DecodeBmp(const std::vector<std::uint8_t>& b, Surface& out) {
  // 54 bytes is the 14-byte file header plus the 40-byte info header the fields below are read
  // from; a smaller info header is refused.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  const std::uint32_t offset = U32(b, 10);
  const std::uint32_t header = U32(b, 14);
  if (header < 40) return false;
  const std::int32_t w = std::int32_t(U32(b, 18));
  const std::int32_t rawH = std::int32_t(U32(b, 22));
  const std::uint16_t bpp = U16(b, 28);
  const std::uint32_t compression = U32(b, 30);
  if (bpp != 24 || compression != 0) return false;
  // A negative height marks rows stored top first; sizes are capped at 8192 either way.
  if (w <= 0 || w > 8192 || rawH == 0 || rawH < -8192 || rawH > 8192) return false;
  const bool topDown = rawH < 0;
  const int h = topDown ? -rawH : rawH;
  // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and is stored in 16.
  const std::size_t stride = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
  // Divides rather than multiplies so the size test cannot overflow; a short file returns false
  // before out is touched.
  if (offset > b.size() || (b.size() - offset) / stride < std::size_t(h)) return false;
  Surface s(w, h);
  for (int y = 0; y < h; ++y) {
    const std::size_t row = offset + stride * std::size_t(topDown ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const std::size_t p = row + std::size_t(x) * 3;
      // Stored bytes come in the order blue, green, red.
      s.SetPixel(x, y, Rgb(b[p + 2], b[p + 1], b[p]));
    }
  }
  out = std::move(s);
  return true;
}

std::vector<std::uint8_t> EncodeBmp(const Surface& s) {
  const std::size_t stride = (std::size_t(s.Width()) * 3 + 3) & ~std::size_t(3);
  const std::uint32_t dataSize = std::uint32_t(stride * std::size_t(s.Height()));
  std::vector<std::uint8_t> b;
  b.reserve(54 + dataSize);
  b.push_back('B');
  b.push_back('M');
  // File size, a reserved zero, pixel offset 54, info header size 40, then width and a positive
  // height, which means rows are written bottom first as the loop below does.
  Put32(b, 54 + dataSize);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, std::uint32_t(s.Width()));
  Put32(b, std::uint32_t(s.Height()));
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, dataSize);
  Put32(b, 3780);  // 96 dpi
  Put32(b, 3780);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = s.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < s.Width(); ++x) {
      const Colour c = Colour(s.GetPixel(x, y));
      b.push_back(std::uint8_t(Blue(c)));
      b.push_back(std::uint8_t(Green(c)));
      b.push_back(std::uint8_t(Red(c)));
    }
    // Pads each row with zero bytes up to the stride.
    for (std::size_t pad = std::size_t(s.Width()) * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

bool ReadBmp(const std::string& path, Surface& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  // Reads the whole file into memory; a missing or unreadable file already failed the open check.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return DecodeBmp(bytes, out);
}

bool WriteBmp(const std::string& path, const Surface& s) {
  const auto bytes = EncodeBmp(s);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // True only when the stream is still good after the write; a failed open also makes it false.
  return bool(f);
}

}  // namespace px
