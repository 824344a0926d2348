/*
 * Converts names between Western code page bytes and UTF-8: bytes 0x80..0x9F go through the
 * 32-entry table, and every other byte is the code point of the same number. ByteOf does the
 * reverse lookup for both writing and Cp1252Holds.
 */
#include "game/scores/cp1252.h"

#include <cstdint>

#include "platform/pixels/font.h"

namespace glinto {

namespace {

// Bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// The byte for a character, or -1.
int ByteOf(char32_t c) {
  // Code points 0x80..0x9F fall through to the table search, so such a control maps back only if
  // the table lists it.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  for (char ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    text.push_back(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t(b));
  }
  return px::EncodeUtf8(text);
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  for (char32_t c : px::DecodeUtf8(utf8)) {
    const int b = ByteOf(c);
    // The '?' is final, so a name with such a character reads back changed.
    out.push_back(b < 0 ? '?' : char(b));
  }
  return out;
}

bool Cp1252Holds(char32_t c) { return ByteOf(c) >= 0; }

}  // namespace glinto
