/*
 * Colour arithmetic and drawing primitives shared by the picture makers. Mix and Scale work
 * channel by channel through px::Red/Green/Blue and round back into 0..255 through Clamp. The
 * gradients and Bevel draw one-pixel strips with FillRect, while Stamp, SphereShade, Disc and
 * Relief decide a colour per pixel. Nothing is kept between calls beyond the Surface passed in.
 * Fail ends the process, so a bad drawing stops the whole tool in the middle of a picture.
 */
#include "tools/art/paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace art {

void Fail(const std::string& why) {
  std::fprintf(stderr, "glinto_art: %s\n", why.c_str());
  std::exit(1);
}

namespace {
// Clamps first, then rounds half away from zero: 255.6 gives 255, -3 gives 0, 127.5 gives 128.
int Clamp(double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); }
}  // namespace

// t is not limited to 0..1; values outside extrapolate and Clamp keeps each channel in range.
// Example: red 200 to 100 at t 0.25 gives 200 - 100 * 0.25 = 175.
Colour Mix(Colour a, Colour b, double t) {
  return px::Rgb(Clamp(px::Red(a) + (px::Red(b) - px::Red(a)) * t),
                 Clamp(px::Green(a) + (px::Green(b) - px::Green(a)) * t),
                 Clamp(px::Blue(a) + (px::Blue(b) - px::Blue(a)) * t));
}

// f above 1 brightens and saturates: a channel of 200 scaled by 1.5 gives 300, clamped to 255.
Colour Scale(Colour c, double f) {
  return px::Rgb(Clamp(px::Red(c) * f), Clamp(px::Green(c) * f), Clamp(px::Blue(c) * f));
}

double Noise(int x, int y, int seed) {
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u +
                    std::uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return double(h & 0xFFFF) / 65535.0;
}

void VGradient(Surface& s, Rect r, Colour top, Colour bottom) {
  for (int y = 0; y < r.h; ++y) {
    // t runs from exactly 0 on the first row to exactly 1 on the last, so both end colours appear.
    // For h 5 that is 0, .25, .5, .75, 1. A height of 1 uses only the top colour and avoids
    // dividing by zero.
    const double t = r.h > 1 ? double(y) / (r.h - 1) : 0.0;
    s.FillRect({r.x, r.y + y, r.w, 1}, Mix(top, bottom, t));
  }
}

void HGradient(Surface& s, Rect r, Colour left, Colour right) {
  for (int x = 0; x < r.w; ++x) {
    // Same stepping as VGradient, along columns: a width of 1 paints only the left colour.
    const double t = r.w > 1 ? double(x) / (r.w - 1) : 0.0;
    s.FillRect({r.x + x, r.y, 1, r.h}, Mix(left, right, t));
  }
}

void Bevel(Surface& s, Rect r, const std::vector<Colour>& light, const std::vector<Colour>& dark) {
  // Only as many rings as the shorter list are drawn; extra entries in the longer list are
  // ignored.
  const std::size_t rings = std::min(light.size(), dark.size());
  for (std::size_t i = 0; i < rings; ++i) {
    const int k = int(i);
    const int x1 = r.x + k, y1 = r.y + k, x2 = r.x + r.w - 1 - k, y2 = r.y + r.h - 1 - k;
    // Stops once the rect is too small for another ring. A width of 3 allows ring 0 and ring 1,
    // where x1 equals x2, and ring 2 breaks.
    if (x2 < x1 || y2 < y1) break;
    s.FillRect({x1, y1, x2 - x1 + 1, 1}, light[i]);
    s.FillRect({x1, y1, 1, y2 - y1 + 1}, light[i]);
    // The dark bottom row and right column start one pixel past the light ones, so the bottom
    // right corner ends dark while the two mixed corners are still light until the mid tone is set
    // below.
    s.FillRect({x1 + 1, y2, x2 - x1, 1}, dark[i]);
    s.FillRect({x2, y1 + 1, 1, y2 - y1}, dark[i]);
    // The two corners where light meets shadow take the middle tone.
    const Colour mid = Mix(light[i], dark[i], 0.5);
    s.SetPixel(x2, y1, mid);
    s.SetPixel(x1, y2, mid);
  }
}

namespace {
// Each row is mirrored about its own length, so rows of differing width still stay within their
// own span. The palette is searched linearly for every pixel, and with duplicate keys the first
// entry wins.
void StampImpl(Surface& s, int x, int y, const std::vector<std::string>& rows,
               const std::vector<Ink>& palette, bool mirrored) {
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::string& line = rows[row];
    for (std::size_t col = 0; col < line.size(); ++col) {
      const char ch = line[col];
      if (ch == '.') continue;
      const auto ink = std::find_if(palette.begin(), palette.end(),
                                    [ch](const Ink& i) { return i.key == ch; });
      if (ink == palette.end()) Fail(std::string("no colour for '") + ch + "' in a drawing");
      // Example: in a row of 5 characters, column 1 lands at dx 3 when mirrored.
      const int dx = mirrored ? int(line.size() - 1 - col) : int(col);
      s.SetPixel(x + dx, y + int(row), ink->colour);
    }
  }
}
}  // namespace

void Stamp(Surface& s, int x, int y, const std::vector<std::string>& rows,
           const std::vector<Ink>& palette) {
  StampImpl(s, x, y, rows, palette, false);
}

void StampMirrored(Surface& s, int x, int y, const std::vector<std::string>& rows,
                   const std::vector<Ink>& palette) {
  StampImpl(s, x, y, rows, palette, true);
}

Colour SphereShade(Colour base, double nx, double ny) {
  const double d2 = nx * nx + ny * ny;
  // Height of a unit sphere at this offset. At or beyond the rim it is 0, so the edge is shaded as
  // a silhouette.
  const double nz = d2 < 1.0 ? std::sqrt(1.0 - d2) : 0.0;
  // Light from the upper left and a little in front.
  const double lx = -0.5, ly = -0.6, lz = 0.62;
  const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
  // Shade runs from 0.32 where unlit up to 1.04 at full light, and Scale clamps the overshoot. At
  // the centre, where nz is 1, diffuse is 0.62 and shade is about 0.77.
  const double shade = 0.32 + 0.72 * diffuse;
  Colour c = Scale(base, shade);
  // Specular glint: reflection of the light towards the viewer.
  const double rz = 2.0 * (nx * lx + ny * ly + nz * lz) * nz - lz;
  const double glint = std::pow(std::max(0.0, rz), 12.0);
  return Mix(c, px::kWhite, std::min(1.0, glint * 0.75));
}

void Disc(Surface& s, double cx, double cy, double r, Colour c) {
  // The floor and ceil bounding box covers every pixel the disc can touch. Each pixel is tested at
  // its centre (x + 0.5, y + 0.5).
  const int x1 = int(std::floor(cx - r)), x2 = int(std::ceil(cx + r));
  const int y1 = int(std::floor(cy - r)), y2 = int(std::ceil(cy + r));
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      // The comparison is inclusive, so pixels whose centre lies exactly on the rim are filled.
      if (dx * dx + dy * dy <= r * r) s.SetPixel(x, y, c);
    }
}

}  // namespace art

namespace art {
// Only '#' counts as inside, and rows may be ragged because missing cells count as outside. The
// loops run one cell past the mask on every side so the outline can be drawn.
void Relief(Surface& s, int x, int y, const std::vector<std::string>& mask, Colour base,
            Colour light, Colour dark, Colour outline) {
  const auto in = [&mask](int c, int r) {
    return r >= 0 && r < int(mask.size()) && c >= 0 && c < int(mask[std::size_t(r)].size()) &&
           mask[std::size_t(r)][std::size_t(c)] == '#';
  };
  int width = 0;
  for (const auto& row : mask) width = std::max(width, int(row.size()));
  for (int r = -1; r <= int(mask.size()); ++r)
    for (int c = -1; c <= width; ++c) {
      if (in(c, r)) {
        Colour col = base;
        // Light is tested first and wins: a bar one cell high has no cell above it, so it comes
        // out all light.
        if (!in(c, r - 1) || !in(c - 1, r)) col = light;
        else if (!in(c, r + 1) || !in(c + 1, r)) col = dark;
        s.SetPixel(x + c, y + r, col);
      } else if (in(c - 1, r) || in(c + 1, r) || in(c, r - 1) || in(c, r + 1)) {
        s.SetPixel(x + c, y + r, outline);
      }
    }
}
}  // namespace art
