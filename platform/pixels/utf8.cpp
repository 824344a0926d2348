/*
 * Converts between UTF-8 bytes and code points and uses that to shorten text by whole characters:
 * ElideMiddle cuts the middle out of a string, and FitWidth searches for the longest such cut a
 * font can draw within a width.
 */
#include "platform/pixels/font.h"

namespace px {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    // The lead byte sets how many continuation bytes follow and supplies the top bits; a byte that
    // cannot lead, such as a stray continuation byte, becomes a lone U+FFFD.
    if (c < 0x80) { cp = c; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + std::size_t(k) >= s.size()) { ok = false; break; }
      const unsigned char d = static_cast<unsigned char>(s[i + std::size_t(k)]);
      if ((d & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (d & 0x3F);
    }
    // A sequence cut short or broken yields one U+FFFD and moves on a single byte, so its
    // remaining continuation bytes each become U+FFFD too: "\xE2\x82" at the end gives two.
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += std::size_t(extra) + 1;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out.push_back(char(cp));
    } else if (cp < 0x800) {
      out.push_back(char(0xC0 | (cp >> 6)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(char(0xE0 | (cp >> 12)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (cp >> 18)));
      out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::string ElideMiddle(const std::string& text, std::size_t keep) {
  const std::u32string t = DecodeUtf8(text);
  if (keep >= t.size()) return text;
  // keep = 5 gives head 3 and tail 2, so "abcdefgh" becomes "abc…gh"; keep 0 leaves the ellipsis
  // alone.
  const std::size_t head = (keep + 1) / 2, tail = keep - head;
  return EncodeUtf8(t.substr(0, head)) + "\u2026" + EncodeUtf8(t.substr(t.size() - tail));
}

std::string FitWidth(const Font& font, const std::string& text, int width) {
  if (font.TextWidth(text) <= width) return text;
  // The most characters kept that fit, found by halving.
  std::size_t fits = 2, tooMany = DecodeUtf8(text).size();
  if (tooMany <= fits) return text;
  while (tooMany - fits > 1) {
    const std::size_t mid = (fits + tooMany) / 2;
    // With 10 characters the first try keeps 6.
    if (font.TextWidth(ElideMiddle(text, mid)) <= width) fits = mid;
    else tooMany = mid;
  }
  return ElideMiddle(text, fits);
}

}  // namespace px
