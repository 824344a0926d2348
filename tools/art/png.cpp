// The desktop wants its icons as PNG: 8-bit RGBA rows, deflated by zlib.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/art/pictures.h"

namespace art {

namespace {

using Bytes = std::vector<std::uint8_t>;

// CRC-32 with the reflected polynomial that PNG uses, with its table built once on first use. The
// final inversion is left to the caller, so passing back an unfinished crc continues the sum over
// more bytes.
std::uint32_t Crc(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void Put32(Bytes& b, std::uint32_t v) {
  // Most significant byte first, the byte order PNG requires.
  for (int shift : {24, 16, 8, 0}) b.push_back(std::uint8_t(v >> shift));
}

// The length field counts only the data, while the CRC covers the type and data but not the
// length. For IEND the length is 0 and the CRC covers just "IEND".
void Chunk(Bytes& out, const char* type, const Bytes& data) {
  Put32(out, std::uint32_t(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// zlib at its highest level: the icons are drawn once and read by every
// desktop, so the smallest file is worth the time.
bool Zlib(const Bytes& raw, Bytes& out) {
  // compressBound gives the worst-case size. The buffer is sized to it, then shrunk to the length
  // compress2 reports.
  uLongf size = compressBound(uLong(raw.size()));
  out.resize(size);
  // compress2 produces a zlib stream with header and checksum, which is the form IDAT holds.
  if (compress2(out.data(), &size, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK) return false;
  out.resize(size);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const Surface& s) {
  Bytes raw;
  // Each row is one filter byte plus 4 bytes per pixel, so a 16-pixel-wide row takes 65 bytes.
  raw.reserve(std::size_t(s.Height()) * (1 + 4 * std::size_t(s.Width())));
  for (int y = 0; y < s.Height(); ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < s.Width(); ++x) {
      // The high byte is masked off so only the RGB value is compared with the key.
      const Colour c = Colour(s.GetPixel(x, y)) & 0xFFFFFFu;
      const bool clear = c == px::kTransparentKey;
      raw.push_back(clear ? 0 : std::uint8_t(px::Red(c)));
      raw.push_back(clear ? 0 : std::uint8_t(px::Green(c)));
      raw.push_back(clear ? 0 : std::uint8_t(px::Blue(c)));
      // Key pixels become (0, 0, 0, 0), fully transparent black; every other pixel is fully
      // opaque.
      raw.push_back(clear ? 0 : 255);
    }
  }
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  Put32(ihdr, std::uint32_t(s.Width()));
  Put32(ihdr, std::uint32_t(s.Height()));
  // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace all set to 0.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  Chunk(out, "IHDR", ihdr);
  Bytes idat;
  if (!Zlib(raw, idat)) return false;
  Chunk(out, "IDAT", idat);
  Chunk(out, "IEND", {});
  // The whole file is built in memory first, so a compression failure returns before any file is
  // created.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose runs even after a short write, and its result matters because buffered bytes can still
  // fail to reach the file when it closes.
  return std::fclose(f) == 0 && ok;
}

}  // namespace art
