// Mouse pointers, window icons and the editor's ball and direction arrows.
// Parts outside the drawing are the transparent key colour.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/art/pictures.h"

namespace art {

namespace {

using Rows = std::vector<std::string>;
constexpr Colour kKey = px::kTransparentKey;

// Pointing hand; the top of the index finger is the hot spot (13, 7).
const Rows kHand = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "............XXX.................",
    "...........XoooX................",
    "...........XoooX................",
    "...........XoooX................",
    "...........XoooX................",
    "...........XoooXXXX.............",
    "...........XoooXoooXXXX.........",
    "...........XoooXoooXoooXXX......",
    "...........XoooXoooXoooXooX.....",
    "......XXX..XoooXoooXoooXooX.....",
    ".....XoooX.XoooooooooooooooX....",
    ".....XooooXXoooooooooooooooX....",
    "......XooooXoooooooooooooooX....",
    ".......XoooooooooooooooooooX....",
    "........XooooooooooooooooooX....",
    ".........XoooooooooooooooXX.....",
    "..........XooooooooooooooX......",
    "...........XooooooooooooX.......",
    "...........XooooooooooooX.......",
    "...........XXXXXXXXXXXXXX.......",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// A small envelope above and right of the finger.
const Rows kEnvelope = {
    "XXXXXXXXXXXXX",
    "XXoooooooooXX",
    "XoXoooooooXoX",
    "XooXoooooXooX",
    "XoooXoooXoooX",
    "XooooXoXooooX",
    "XoooooXoooooX",
    "XoooooooooooX",
    "XXXXXXXXXXXXX",
};

const std::vector<Ink> kCursorInks = {{'X', px::kBlack}, {'o', px::kWhite}};

void CheckSize(const Rows& rows, std::size_t w, std::size_t h, const char* what) {
  if (rows.size() != h) Fail(std::string(what) + ": wrong number of rows");
  for (const auto& r : rows)
    if (r.size() != w) Fail(std::string(what) + ": a row of the wrong width");
}

// Four-way arrow centred on (cx, cy): black with a white rim.
void FourWayArrow(Surface& s, int cx, int cy) {
  Surface mask(32, 32, px::kBlack);
  const Colour on = px::kWhite;
  for (int d = -6; d <= 6; ++d) {
    mask.SetPixel(cx + d, cy, on);
    mask.SetPixel(cx, cy + d, on);
  }
  for (int k = 0; k < 3; ++k)
    for (int j = -k; j <= k; ++j) {
      mask.SetPixel(cx - 7 + k, cy + j, on);
      mask.SetPixel(cx + 7 - k, cy + j, on);
      mask.SetPixel(cx + j, cy - 7 + k, on);
      mask.SetPixel(cx + j, cy + 7 - k, on);
    }
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (mask.GetPixel(x, y) == std::int32_t(on)) {
        s.SetPixel(x, y, px::kBlack);
        continue;
      }
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (mask.GetPixel(x + dx, y + dy) == std::int32_t(on)) s.SetPixel(x, y, px::kWhite);
    }
}

// Arrow for the editor's start direction, drawn pointing up.
const Rows kUpArrow = {
    "     ##     ",
    "    ####    ",
    "   ######   ",
    "  ########  ",
    " ########## ",
    "############",
    "    ####    ",
    "    ####    ",
    "    ####    ",
    "    ####    ",
    "    ####    ",
    "    ####    ",
};

const Rows kSmallGem = {
    "..oooooo..",
    ".oawbbcco.",
    "oaabbbccdo",
    "obbbccccdo",
    ".obbccddo.",
    "..obcddo..",
    "...ocdo...",
    "....oo....",
};
const std::vector<Ink> kSmallGemInks = {
    {'o', px::Rgb(12, 22, 70)},   {'w', px::Rgb(245, 250, 255)}, {'a', px::Rgb(170, 210, 255)},
    {'b', px::Rgb(90, 150, 250)}, {'c', px::Rgb(46, 100, 232)},  {'d', px::Rgb(24, 56, 160)},
};

void MiniBrick(Surface& s, Rect r, Colour base) {
  VGradient(s, r, Lighten(base, 0.1), Darken(base, 0.15));
  Bevel(s, r, {Lighten(base, 0.6)}, {Darken(base, 0.55)});
}

}  // namespace

Surface MakeCursor(int which) {
  CheckSize(kHand, 32, 32, "hand");
  CheckSize(kEnvelope, 13, 9, "envelope");
  Surface s(32, 32, kKey);
  if (which == 2) {
    // The hand holds the arrow; the arrow's centre is the hot spot (8, 9).
    Stamp(s, 4, 4, kHand, kCursorInks);
    FourWayArrow(s, 8, 9);
    return s;
  }
  Stamp(s, 0, 0, kHand, kCursorInks);
  if (which == 1) Stamp(s, 18, 0, kEnvelope, kCursorInks);
  return s;
}

Surface MakeGameIcon() { return MakeGameIcon(32); }

Surface MakeGameIcon(int size) {
  Surface s(size, size, kKey);
  // A little wall of bricks with the ball above it, laid out on a 32-pixel
  // grid and scaled.
  const auto at = [size](int v) { return v * size / 32; };
  const auto brick = [&](int x, int y, Colour c) {
    MiniBrick(s, {at(x), at(y), at(x + 16) - at(x), at(y + 7) - at(y)}, c);
  };
  brick(0, 25, BrickColour(4));
  brick(16, 25, BrickColour(5));
  brick(8, 18, BrickColour(3));
  DrawBall(s, at(9), at(2), at(23) - at(9), BrickColour(2), true);
  return s;
}

Surface MakeLevelSetIcon(int size) {
  Surface s(size, size, kKey);
  // A sheet with a folded corner holding three rows of bricks: a set of
  // levels in one file. Laid out on a 32-pixel grid and scaled.
  const auto at = [size](int v) { return v * size / 32; };
  const Colour paper = px::Rgb(236, 236, 228), edge = px::Rgb(70, 70, 80);
  const int left = at(4), right = at(28), top = at(1), bottom = at(31), fold = at(8);
  VGradient(s, {left, top, right - left, bottom - top}, paper, Darken(paper, 0.12));
  // The folded corner: cut away the top right, then draw the flap.
  for (int y = 0; y < fold; ++y) {
    s.FillRect({right - fold + y + 1, top + y, fold - y - 1, 1}, kKey);
    s.FillRect({right - fold, top + y, y + 1, 1}, Darken(paper, 0.25));
  }
  s.FillRect({left, top, 1, bottom - top}, edge);
  s.FillRect({left, bottom - 1, right - left, 1}, edge);
  s.FillRect({right - 1, top + fold, 1, bottom - top - fold}, edge);
  s.FillRect({left, top, right - left - fold, 1}, edge);
  for (int i = 0; i <= fold; ++i) s.FillRect({right - fold + i - 1, top + i, 1, 1}, edge);
  const auto brick = [&](int x, int y, Colour c) {
    MiniBrick(s, {at(x), at(y), std::max(1, at(x + 7) - at(x)), std::max(1, at(y + 4) - at(y))}, c);
  };
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2 + (row > 0); ++col) brick(7 + 6 * col + (row == 0 ? 3 : 0), 13 + 5 * row, BrickColour(row + 2 + col % 2));
  DrawBall(s, at(9), at(5), std::max(3, at(15) - at(9)), BrickColour(1), true);
  return s;
}

Surface MakeEditorIcon(int size) {
  Surface s(size, size, kKey);
  const Colour red = px::Rgb(230, 20, 20), darkRed = px::Rgb(120, 0, 0);
  const int arm = size / 4 + 1, thick = size >= 32 ? std::max(2, size / 16) : 1;
  const int far = size - 1;
  for (int sx : {0, 1})
    for (int sy : {0, 1}) {
      const int x0 = sx ? far - arm + 1 : 0, y0 = sy ? far - thick + 1 : 0;
      s.FillRect({x0, y0, arm, thick}, red);
      const int x1 = sx ? far - thick + 1 : 0, y1 = sy ? far - arm + 1 : 0;
      s.FillRect({x1, y1, thick, arm}, red);
      if (thick > 1) {
        // A darker inner edge so the marks read as bent strips.
        s.FillRect({sx ? x0 : x0 + 1, sy ? y0 : y0 + 1, arm - 1, 1}, darkRed);
        s.FillRect({sx ? x1 : x1 + 1, sy ? y1 : y1 + 1, 1, arm - 1}, darkRed);
      }
    }
  if (size > 32) {
    // The gem's drawing is pixel art: larger icons enlarge it.
    Surface gem(16, 12, kKey);
    DrawGem(gem, 0, 0);
    const int w = 16 * size / 32, h = 12 * size / 32;
    s.StretchBlit({(size - w) / 2, (size - h) / 2, w, h}, gem, {0, 0, 16, 12}, true);
  } else if (size == 32) DrawGem(s, (size - 16) / 2, (size - 12) / 2);
  else Stamp(s, (size - 10) / 2, (size - 8) / 2, kSmallGem, kSmallGemInks);
  return s;
}

Surface MakeEditorBall(int size) {
  Surface s(size, size, kKey);
  DrawBall(s, 0, 0, size, px::Rgb(238, 238, 242), true);
  return s;
}

Surface MakeDirectionArrow(bool up) {
  Surface s(14, 14, px::kBlack);
  Rows mask = kUpArrow;
  if (!up) mask.assign(kUpArrow.rbegin(), kUpArrow.rend());
  Relief(s, 1, 1, mask, px::Rgb(250, 214, 40), px::Rgb(255, 250, 200), px::Rgb(200, 140, 10),
         px::Rgb(70, 44, 0));
  return s;
}

}  // namespace art
