// Text drawn onto a Surface with a transparent background.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/pixels/surface.h"

namespace px {

enum class FontFace {
  Mono,   // fixed pitch (Liberation Mono): the playfield's messages, the menu help line
  Sans,   // the windows' small text (DejaVu Sans)
  Arial,  // large captions (Liberation Sans)
};

struct FontSpec {
  FontFace face = FontFace::Sans;
  double points = 8.25;
  bool bold = true;
  bool italic = false;
  // Pixel size at 96 dpi, rounded.
  int PixelSize() const { return int(points * 96.0 / 72.0 + 0.5); }
};

class Font {
 public:
  virtual ~Font() = default;
  // Width in pixels of a UTF-8 text.
  virtual int TextWidth(std::string_view utf8) const = 0;
  // Height of a line in pixels.
  virtual int LineHeight() const = 0;
  // Draws the text with its top-left corner at (x, y); only the glyphs' pixels change.
  virtual void Draw(Surface& target, int x, int y, std::string_view utf8, Colour colour) const = 0;
};

using FontPtr = std::shared_ptr<const Font>;

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);

// The text with its middle replaced by an ellipsis, `keep` characters kept
// (the one more at the start when they do not split evenly); the text itself
// when it has no more than `keep`.
std::string ElideMiddle(const std::string& text, std::size_t keep);
// The text as it is when it fits `width` pixels, else elided in its middle
// until it does (down to its first and last character).
std::string FitWidth(const Font& font, const std::string& text, int width);

}  // namespace px
