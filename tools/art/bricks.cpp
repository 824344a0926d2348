// The brick sheet, the balls and the key symbol: the playfield's sprites.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "rules/field.h"
#include "tools/art/pictures.h"

namespace art {

namespace {

using Rows = std::vector<std::string>;

constexpr Colour kStone = px::Rgb(140, 140, 146);

// Four 2 x 2 corners of every solid sprite stay pure black: the collision
// pass treats them as empty, which rounds the bricks off.
void CutNotches(Surface& s, int x, int y) {
  for (int cx : {0, 30})
    for (int cy : {0, 14}) s.FillRect({x + cx, y + cy, 2, 2}, px::kBlack);
}

// Two-ring bevel around a 32 x 16 block whose face is already painted.
void BrickEdge(Surface& s, int x, int y, Colour base) {
  Bevel(s, {x, y, rules::kCellWidth, rules::kCellHeight}, {Lighten(base, 0.65), Lighten(base, 0.3)},
        {NotBlack(Darken(base, 0.6)), Darken(base, 0.35)});
}

void ColourBrick(Surface& s, int x, int y, Colour base) {
  VGradient(s, {x + 2, y + 2, 28, 12}, Lighten(base, 0.12), Darken(base, 0.12));
  // A short glint on the upper left of the face.
  s.FillRect({x + 4, y + 3, 7, 1}, Lighten(base, 0.55));
  s.FillRect({x + 4, y + 4, 2, 1}, Lighten(base, 0.4));
  BrickEdge(s, x, y, base);
}

// The selector's slot: a hole, so its shadow falls along the top and left.
void Slot(Surface& s, int x, int y, Colour base) {
  const Rect slot{x + 7, y + 6, 18, 4};
  Bevel(s, slot, {Darken(base, 0.7)}, {Lighten(base, 0.35)});
  s.FillRect({slot.x + 1, slot.y + 1, slot.w - 2, slot.h - 2}, px::Rgb(22, 18, 28));
}

void Stone(Surface& s, int x, int y, int seed) {
  for (int yy = 2; yy < 14; ++yy)
    for (int xx = 2; xx < 30; ++xx) {
      const double grain = Noise(xx, yy, seed) - 0.5;
      Colour c = Scale(kStone, 1.0 + grain * 0.14 + (7 - yy) * 0.012);
      if (Noise(xx, yy, seed + 99) > 0.94) c = Scale(kStone, 0.8);
      s.SetPixel(x + xx, y + yy, c);
    }
  BrickEdge(s, x, y, kStone);
}

const Rows kArrowMask = {
    "    #                #    ",
    "   ##                ##   ",
    "  ###                ###  ",
    " ######################## ",
    "##########################",
    " ######################## ",
    "  ###                ###  ",
    "   ##                ##   ",
    "    #                #    ",
};

const Rows kLockShackle = {
    "  ######  ",
    " ##    ## ",
    " ##    ## ",
    " ##    ## ",
};
const Rows kLockBody = {
    "############",
    "############",
    "############",
    "############",
    "############",
    "############",
    "############",
};
const Rows kKeyhole = {
    ".##.",
    "####",
    "####",
    ".##.",
    ".##.",
};

const Rows kKeyMask = {
    "  ####                    ",
    " ######                   ",
    "###  ###                  ",
    "##    ####################",
    "##    ####################",
    "###  ###           ##  ###",
    " ######            ##  ## ",
    "  ####             ##     ",
};
const Rows kSmallKeyMask = {
    "  ####              ",
    " ######             ",
    "###  ###            ",
    "##    ##############",
    "##    ##############",
    "###  ###      ##  ##",
    " ######       ##  # ",
    "  ####        ##    ",
};

constexpr Colour kGold = px::Rgb(244, 196, 30);
void Key(Surface& s, int x, int y, const Rows& mask) {
  Relief(s, x, y, mask, kGold, px::Rgb(255, 240, 150), px::Rgb(190, 130, 10),
         px::Rgb(84, 52, 6));
}

const Rows kGem = {
    "....oooooooo....",
    "...oawwabbbco...",
    "..oawaabbbccco..",
    ".oaaaabbbbcccdo.",
    "obbbbbbcccccdddo",
    ".obbbbcccccddeo.",
    "..obbbccccddeo..",
    "...obbcccddeo...",
    "....obccddeo....",
    ".....obcdeo.....",
    "......ocdo......",
    ".......oo.......",
};
const std::vector<Ink> kGemInks = {
    {'o', px::Rgb(12, 22, 70)},    {'w', px::Rgb(245, 250, 255)}, {'a', px::Rgb(170, 210, 255)},
    {'b', px::Rgb(90, 150, 250)},  {'c', px::Rgb(46, 100, 232)},  {'d', px::Rgb(28, 66, 180)},
    {'e', px::Rgb(20, 44, 128)},
};


// The colour marks, for players who cannot tell the colours apart: a shape
// of its own for each colour, pressed into the middle of the face. Dark ink
// on the light bricks, light ink on the dark ones, so each mark stands out
// in grey as well as in colour.
const Rows kMarks[5] = {
    // white: a dot
    {"..######..", ".########.", "##########", "##########", "##########", "##########",
     ".########.", "..######.."},
    // yellow: two bars, above and below where a selector has its slot
    {"####################", "####################", "....................", "....................",
     "....................", "....................", "....................", "....................",
     "####################", "####################"},
    // green: a cross
    {"##......##", "###....###", ".###..###.", "..######..", "...####...", "...####...",
     "..######..", ".###..###.", "###....###", "##......##"},
    // red: a ring
    {"...####...", ".########.", "###....###", "##......##", "##......##", "##......##",
     "##......##", "###....###", ".########.", "...####..."},
    // blue: a triangle
    {".....##.....", "....####....", "....####....", "...######...", "...######...",
     "..########..", "..########..", ".##########.", ".##########.", "############"},
};

bool LightBrick(Colour base) { return px::Grey(base) > 150; }

// The same shapes small enough for the 10 x 10 ball.
const Rows kBallMarks[5] = {
    {".##.", "####", "####", ".##."},
    {"######", "......", "######"},
    {"#..#", ".##.", ".##.", "#..#"},
    {"####", "#..#", "#..#", "####"},
    {"..#..", ".###.", "#####"},
};

void Mark(Surface& s, int x, int y, int colour, Colour base) {
  const Rows& m = kMarks[colour - 1];
  const int w = int(m[0].size()), h = int(m.size());
  const int left = x + (rules::kCellWidth - w) / 2, top = y + (rules::kCellHeight - h) / 2;
  if (LightBrick(base))
    Relief(s, left, top, m, Darken(base, 0.72), Darken(base, 0.82), Darken(base, 0.6), Darken(base, 0.35));
  else
    Relief(s, left, top, m, Lighten(base, 0.78), Lighten(base, 0.9), Lighten(base, 0.62), Lighten(base, 0.35));
}

}  // namespace

void DrawGem(Surface& s, int x, int y) { Stamp(s, x, y, kGem, kGemInks); }

void DrawCutGem(Surface& s, double x, double y, double w) {
  // The pixel-art gem's cut in outline: a table on top, the girdle a third
  // of the way down, the point at the bottom; each facet a flat colour of
  // the gem's inks, lit from the upper left as the small one is.
  struct Point {
    double x, y;
  };
  const double h = w * 0.75;
  const auto at = [&](double u, double v) { return Point{x + u * w, y + v * h}; };
  const Point t1 = at(0.25, 0), t2 = at(0.75, 0), g0 = at(0, 0.36), g1 = at(1.0 / 3, 0.36),
              g2 = at(2.0 / 3, 0.36), g3 = at(1, 0.36), point = at(0.5, 1);
  const auto ink = [](char key) {
    for (const Ink& i : kGemInks)
      if (i.key == key) return i.colour;
    Fail(std::string("no gem ink ") + key);
  };
  struct Facet {
    std::vector<Point> corners;  // clockwise on the screen
    Colour colour;
  };
  const Facet facets[] = {
      {{t1, g1, g0}, ink('a')},     {{t1, t2, g2, g1}, ink('b')}, {{t2, g3, g2}, ink('c')},
      {{g0, g1, point}, ink('b')},  {{g1, g2, point}, ink('c')},  {{g2, g3, point}, ink('e')},
  };
  const Point outline[] = {t1, t2, g3, point, g0};
  const double rim = std::max(1.0, w / 24), seam = std::max(1.0, w / 64);
  // Distance from p inside a clockwise convex polygon to its nearest edge
  // (negative outside).
  const auto inside = [](const Point* c, std::size_t n, Point p) {
    double d = 1e9;
    for (std::size_t i = 0; i < n; ++i) {
      const Point a = c[i], b = c[(i + 1) % n];
      const double ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
      d = std::min(d, (ex * (p.y - a.y) - ey * (p.x - a.x)) / len);
    }
    return d;
  };
  for (int py = int(y); py <= int(y + h) + 1; ++py)
    for (int px = int(x); px <= int(x + w) + 1; ++px) {
      const Point p{px + 0.5, py + 0.5};
      const double edge = inside(outline, std::size(outline), p);
      if (edge < 0) continue;
      if (edge < rim) {
        s.SetPixel(px, py, ink('o'));
        continue;
      }
      for (const Facet& f : facets) {
        const double d = inside(f.corners.data(), f.corners.size(), p);
        if (d < 0) continue;
        s.SetPixel(px, py, d < seam / 2 ? Darken(f.colour, 0.3) : f.colour);
        break;
      }
    }
  // A glint on the table, as the small gem has.
  const Point glint = at(0.34, 0.1);
  Disc(s, glint.x, glint.y, w / 18, ink('w'));
}

Colour BrickColour(int k) {
  switch (k) {
    case 1: return px::Rgb(226, 226, 232);
    case 2: return px::Rgb(240, 204, 32);
    case 3: return px::Rgb(44, 184, 64);
    case 4: return px::Rgb(218, 44, 40);
    case 5: return px::Rgb(44, 96, 228);
    default: return px::Rgb(128, 128, 128);
  }
}

void DrawBrick(Surface& s, int x, int y, int code, bool marked) {
  if (code <= 0) {
    s.FillRect({x, y, rules::kCellWidth, rules::kCellHeight}, px::kBlack);
    return;
  }
  if (code <= 5) {
    ColourBrick(s, x, y, BrickColour(code));
    if (marked) Mark(s, x, y, code, BrickColour(code));
  } else if (code <= 9) {
    ColourBrick(s, x, y, BrickColour(code - 4));
    Slot(s, x, y, BrickColour(code - 4));
    if (marked) Mark(s, x, y, code - 4, BrickColour(code - 4));
  } else {
    Stone(s, x, y, code);
    switch (code) {
      case 11:
        Relief(s, x + 3, y + 3, kArrowMask, px::Rgb(222, 36, 30), px::Rgb(255, 130, 110),
               px::Rgb(150, 16, 14), px::Rgb(70, 8, 8));
        break;
      case 12:
        // The shackle goes on last so its legs sink into the body's top edge.
        Relief(s, x + 10, y + 6, kLockBody, px::Rgb(52, 52, 64), px::Rgb(96, 96, 112),
               px::Rgb(34, 34, 42), px::Rgb(18, 18, 24));
        Relief(s, x + 11, y + 2, kLockShackle, px::Rgb(78, 78, 92), px::Rgb(150, 150, 166),
               px::Rgb(46, 46, 56), px::Rgb(20, 20, 26));
        Stamp(s, x + 14, y + 7, kKeyhole, {{'#', px::Rgb(255, 214, 0)}});
        break;
      case 13:
        Key(s, x + 3, y + 4, kKeyMask);
        break;
      case 14:
        Relief(s, x + 4, y + 5, {std::string(24, '#'), std::string(24, '#'), std::string(24, '#'),
                                 std::string(24, '#'), std::string(24, '#'), std::string(24, '#')},
               px::Rgb(62, 62, 66), px::Rgb(96, 96, 100), px::Rgb(44, 44, 48),
               px::Rgb(30, 30, 34));
        for (int rx : {6, 24}) {
          s.SetPixel(x + rx, y + 7, px::Rgb(120, 120, 126));
          s.SetPixel(x + rx + 1, y + 8, px::Rgb(36, 36, 40));
          s.SetPixel(x + rx, y + 8, px::Rgb(84, 84, 90));
          s.SetPixel(x + rx + 1, y + 7, px::Rgb(84, 84, 90));
        }
        break;
      case 15:
        DrawGem(s, x + 8, y + 2);
        break;
      default:
        break;
    }
  }
  CutNotches(s, x, y);
}

void DrawBall(Surface& s, int x, int y, int d, Colour base, bool keyed) {
  const double r = d / 2.0;
  for (int yy = 0; yy < d; ++yy)
    for (int xx = 0; xx < d; ++xx) {
      const double nx = (xx + 0.5 - r) / r, ny = (yy + 0.5 - r) / r;
      const double dist = std::sqrt(nx * nx + ny * ny);
      Colour c;
      if (dist <= 1.0) c = SphereShade(base, nx, ny);
      else if (keyed) continue;
      else c = Scale(base, 0.28);
      s.SetPixel(x + xx, y + yy, NotBlack(c));
    }
}

Surface MakeBricks(bool marked) {
  Surface s(32, 256, px::kBlack);
  for (int code = 0; code < 16; ++code) DrawBrick(s, 0, 16 * code, code, marked);
  return s;
}

Surface MakeBall(bool marked) {
  Surface s(10, 50, px::kBlack);
  for (int k = 1; k <= 5; ++k) {
    const Colour base = BrickColour(k);
    DrawBall(s, 0, 10 * (k - 1), 10, base, false);
    if (!marked) continue;
    const Rows& m = kBallMarks[k - 1];
    const int w = int(m[0].size()), h = int(m.size());
    const Colour ink = LightBrick(base) ? Darken(base, 0.75) : Lighten(base, 0.8);
    Stamp(s, (10 - w) / 2, 10 * (k - 1) + (10 - h) / 2, m, {{'#', ink}});
  }
  return s;
}

Surface MakeKey() {
  // Sits in the panel's dark key well, so its ground is the well's colour.
  Surface s(22, 10, px::Rgb(10, 12, 20));
  Key(s, 1, 1, kSmallKeyMask);
  return s;
}

}  // namespace art
