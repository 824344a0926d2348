// A picture in memory: 32-bit pixels 0x00RRGGBB, origin top left, y down.
// Black is exactly 0, so "is this pixel solid" is a plain comparison.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace px {

using Colour = std::uint32_t;  // 0x00RRGGBB

constexpr Colour Rgb(int r, int g, int b) {
  return (Colour(r & 255) << 16) | (Colour(g & 255) << 8) | Colour(b & 255);
}
// The stored form of the old tables, &HBBGGRR.
constexpr Colour FromBgr(std::uint32_t bbggrr) {
  return Rgb(int(bbggrr & 255), int((bbggrr >> 8) & 255), int((bbggrr >> 16) & 255));
}
constexpr int Red(Colour c) { return int((c >> 16) & 255); }
constexpr int Green(Colour c) { return int((c >> 8) & 255); }
constexpr int Blue(Colour c) { return int(c & 255); }
// Brightness 0..255 as the eye weighs the channels (the usual luma weights).
constexpr double Grey(Colour c) { return 0.299 * Red(c) + 0.587 * Green(c) + 0.114 * Blue(c); }

constexpr Colour kBlack = 0;
constexpr Colour kWhite = Rgb(255, 255, 255);
// Key colour of pictures with transparent parts (cursors, icons, the editor's ball).
constexpr Colour kTransparentKey = Rgb(255, 0, 255);

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

enum class BlitOp { Copy, Or };

class Surface {
 public:
  Surface() = default;
  Surface(int w, int h, Colour fill = kBlack);

  int Width() const { return w_; }
  int Height() const { return h_; }
  bool Empty() const { return w_ == 0 || h_ == 0; }
  const std::vector<Colour>& Pixels() const { return px_; }
  std::vector<Colour>& Pixels() { return px_; }

  // The colour at (x, y) as a signed value; -1 outside the picture.
  std::int32_t GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Colour c);  // ignored outside
  void Fill(Colour c);
  void FillRect(Rect r, Colour c);

  // Copies (or ORs) the w x h block at (sx, sy) of src to (dx, dy), clipped
  // against both pictures.
  void Blit(int dx, int dy, const Surface& src, int sx, int sy, int w, int h,
            BlitOp op = BlitOp::Copy);
  void Blit(int dx, int dy, const Surface& src) { Blit(dx, dy, src, 0, 0, src.w_, src.h_); }
  // Copies like Blit but leaves pixels of kTransparentKey out.
  void BlitKeyed(int dx, int dy, const Surface& src, int sx, int sy, int w, int h);
  // Scaled copy of a block of src into the rectangle dst, nearest neighbour.
  void StretchBlit(Rect dst, const Surface& src, Rect srcRect, bool keyed = false);

  // Drawing with a pen of width 1 or 2. A point of a pen of width w covers
  // the w x w square from (x - w / 2, y - w / 2); lines and outlines are made
  // of such points, so outlines drawn 2 pixels apart with pen 2 close up.
  void Point(int x, int y, Colour c, int pen = 1);
  void Line(int x1, int y1, int x2, int y2, Colour c, int pen = 1);
  // Outline of the rectangle with corners (x1, y1) and (x2, y2), both included.
  void RectOutline(int x1, int y1, int x2, int y2, Colour c, int pen = 1);

  bool operator==(const Surface& o) const = default;

 private:
  int w_ = 0, h_ = 0;
  std::vector<Colour> px_;
};

// 24-bit uncompressed Windows bitmaps, the format of the programs' pictures.
// Reading accepts any byte sequence: a file that is not such a bitmap, or is
// cut short, gives false and leaves out untouched.
bool ReadBmp(const std::string& path, Surface& out);
bool DecodeBmp(const std::vector<std::uint8_t>& bytes, Surface& out);
std::vector<std::uint8_t> EncodeBmp(const Surface& s);
bool WriteBmp(const std::string& path, const Surface& s);

}  // namespace px
