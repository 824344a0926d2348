// The window furniture: playfield frame, score panel, bonus bar, the
// practice chooser's number plate and step buttons, the high-score sheet.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/art/font.h"
#include "tools/art/pictures.h"
#include "platform/text/language.h"
#include "rules/field.h"

namespace art {

using text::Tr;

namespace {

// The blue steel of the window furniture, close to the message line's blue.
constexpr Colour kSteel = px::Rgb(44, 70, 120);
constexpr Colour kSteelLight = px::Rgb(128, 156, 206);
constexpr Colour kSteelDark = px::Rgb(14, 22, 44);
constexpr Colour kWell = px::Rgb(8, 10, 20);
constexpr Colour kCaption = px::Rgb(176, 198, 240);
constexpr Colour kCaptionShadow = px::Rgb(8, 12, 30);

void RaisedSteel(Surface& s, Rect r) {
  Bevel(s, r, {kSteelLight, Mix(kSteel, kSteelLight, 0.45)},
        {kSteelDark, Mix(kSteel, kSteelDark, 0.5)});
}

// A dark well sunk into the steel: shadow on its upper and left lip.
void Well(Surface& s, Rect r, Colour inside = kWell) {
  s.FillRect(r, inside);
  Bevel(s, r, {Mix(kSteel, kSteelDark, 0.7)}, {Mix(kSteel, kSteelLight, 0.55)});
}

void Rivet(Surface& s, int cx, int cy) {
  s.SetPixel(cx - 1, cy - 1, kSteelLight);
  s.SetPixel(cx, cy - 1, Mix(kSteelLight, kSteel, 0.4));
  s.SetPixel(cx - 1, cy, Mix(kSteelLight, kSteel, 0.4));
  s.SetPixel(cx, cy, Mix(kSteel, kSteelDark, 0.3));
  s.SetPixel(cx + 1, cy, kSteelDark);
  s.SetPixel(cx, cy + 1, kSteelDark);
  s.SetPixel(cx + 1, cy + 1, kSteelDark);
}

// Brushed metal: faint horizontal streaks over a vertical shading.
void BrushedSteel(Surface& s, Rect r, int seed) {
  for (int y = 0; y < r.h; ++y) {
    const double t = r.h > 1 ? double(y) / (r.h - 1) : 0.0;
    const Colour row = Mix(Lighten(kSteel, 0.1), Darken(kSteel, 0.2), t);
    for (int x = 0; x < r.w; ++x) {
      const double streak = Noise(x / 7, y, seed) * 0.08 + Noise(x, y, seed + 1) * 0.04;
      s.SetPixel(r.x + x, r.y + y, Scale(row, 0.96 + streak));
    }
  }
}

// Caption whose right end stands `gap` pixels left of x.
// A caption ending gap pixels left of x; a translation that would reach
// past `from` (the box before it, or the edge) fails the tool.
void CaptionLeftOf(Surface& s, int x, int y, const std::string& text, int from, int gap = 5) {
  const int left = x - gap - TextWidth(text);
  if (left < from) Fail("the caption '" + text + "' is " + std::to_string(from - left) + " pixels too wide");
  DrawTextShadowed(s, left, y, text, kCaption, kCaptionShadow);
}

Colour BonusColour(double t) {
  const Colour red = px::Rgb(226, 40, 24), yellow = px::Rgb(250, 214, 30),
               green = px::Rgb(52, 200, 60);
  return t < 0.5 ? Mix(red, yellow, t * 2.0) : Mix(yellow, green, (t - 0.5) * 2.0);
}

}  // namespace

Surface MakeScreenBorder() {
  Surface s(288, 192, px::kBlack);
  BrushedSteel(s, {0, 0, 288, 192}, 7);
  RaisedSteel(s, {0, 0, 288, 192});
  // The playfield sits in a sunken opening two pixels deeper than the band.
  Bevel(s, {13, 13, 262, 166}, {Mix(kSteel, kSteelDark, 0.6), kSteelDark},
        {Mix(kSteel, kSteelLight, 0.6), Mix(kSteel, kSteelLight, 0.3)});
  s.FillRect({15, 15, 258, 162}, px::Rgb(6, 8, 16));
  s.FillRect({16, 16, rules::kFieldWidth, rules::kFieldHeight}, px::kBlack);
  // Rivets in line with the cell boundaries, a ruler for the eye.
  for (int x = 16; x <= 272; x += 32) {
    Rivet(s, x, 7);
    Rivet(s, x, 184);
  }
  for (int y = 16; y <= 176; y += 32) {
    Rivet(s, 7, y);
    Rivet(s, 280, y);
  }
  return s;
}

Surface MakePanel() {
  Surface s(292, 68, px::kBlack);
  BrushedSteel(s, {0, 0, 292, 68}, 11);
  Bevel(s, {0, 0, 292, 68}, {kSteelLight}, {kSteelDark});

  Well(s, {68, 1, 66, 22});    // score
  Well(s, {221, 1, 66, 22});   // best score
  Well(s, {265, 23, 22, 22});  // level
  Well(s, {138, 45, 33, 22});  // lives
  Well(s, {66, 27, 124, 14});  // bonus bar trough
  Well(s, {68, 46, 34, 18}, px::kBlack);  // the ball colour's brick
  Well(s, {256, 49, 24, 12});  // key

  // TRANSLATORS: the score panel's captions, in capitals of the panel's pixel font (A-Z, digits, É, Ü); each must fit between its box and the one before it.
  CaptionLeftOf(s, 68, 8, Tr("SCORE"), 8);
  CaptionLeftOf(s, 221, 8, Tr("BEST"), 137);
  CaptionLeftOf(s, 66, 31, Tr("BONUS"), 8);
  CaptionLeftOf(s, 265, 31, Tr("LEVEL"), 193);
  CaptionLeftOf(s, 68, 52, Tr("COLOUR"), 8);
  CaptionLeftOf(s, 138, 52, Tr("LIVES"), 105, 4);
  CaptionLeftOf(s, 256, 52, Tr("KEY"), 174);
  for (int x : {4, 287}) {
    Rivet(s, x, 4);
    Rivet(s, x, 63);
  }
  return s;
}

Surface MakeBonusBar() {
  Surface s(122, 12, px::kBlack);
  // Red on the left: what is left of a shrinking bar is the urgent end.
  for (int x = 0; x < 122; ++x) {
    const Colour c = BonusColour(x / 121.0);
    const bool gap = x % 6 == 5;
    for (int y = 0; y < 12; ++y) {
      Colour p = Scale(c, 1.1 - 0.04 * y);
      if (y == 1) p = Lighten(c, 0.45);
      if (y == 2) p = Lighten(c, 0.25);
      if (gap) p = Scale(p, 0.62);
      s.SetPixel(x, y, p);
    }
  }
  Bevel(s, {0, 0, 122, 12}, {Lighten(px::Rgb(240, 200, 120), 0.3)}, {px::Rgb(60, 30, 10)});
  return s;
}

Surface MakeBack() {
  Surface s(74, 36, px::kBlack);
  VGradient(s, {0, 0, 74, 36}, px::Rgb(16, 22, 48), px::Rgb(4, 6, 16));
  Bevel(s, {0, 0, 74, 36}, {px::Rgb(52, 52, 56), px::Rgb(22, 24, 34)},
        {px::Rgb(210, 210, 214), px::Rgb(120, 124, 140)});
  // A faint reflection along the top of the glass.
  s.FillRect({4, 3, 66, 1}, px::Rgb(34, 44, 82));
  return s;
}

Surface MakeStepButton(bool right) {
  Surface s(19, 36, px::kBlack);
  VGradient(s, {0, 0, 19, 36}, px::Rgb(184, 184, 190), px::Rgb(136, 136, 144));
  Bevel(s, {0, 0, 19, 36}, {px::Rgb(238, 238, 240), px::Rgb(206, 206, 212)},
        {px::Rgb(56, 56, 62), px::Rgb(100, 100, 108)});
  // Triangle pointing left from its tip at x = 7; mirrored for the right button.
  for (int c = 0; c < 5; ++c) {
    const int x = right ? 11 - c : 7 + c;
    for (int y = 17 - c; y <= 18 + c; ++y) s.SetPixel(x, y, px::Rgb(36, 36, 44));
    // Engraved: a light edge under the lower side of the triangle.
    s.SetPixel(x, 19 + c, px::Rgb(214, 214, 220));
  }
  return s;
}

Surface MakeHiScores() {
  Surface s(221, 346, px::kBlack);
  const std::array<const char*, 4> titles = {N_("Super speed"), N_("Fast speed"), N_("Normal speed"),
                                             N_("Slow speed")};
  for (int g = 0; g < 4; ++g) {
    const int y0 = 86 * g;
    BrushedSteel(s, {0, y0, 221, 86}, 20 + g);
    Bevel(s, {0, y0, 221, 86}, {kSteelLight}, {kSteelDark});
    // Title band.
    const Rect band{3, y0 + 2, 215, 17};
    VGradient(s, band, px::Rgb(70, 104, 168), px::Rgb(30, 50, 96));
    Bevel(s, band, {px::Rgb(150, 180, 230)}, {px::Rgb(12, 20, 44)});
    const std::string title = Tr(titles[std::size_t(g)]);
    if (TextWidth(title) > band.w - 4) Fail("the title '" + title + "' is wider than its band");
    DrawTextShadowed(s, (221 - TextWidth(title)) / 2, y0 + 6, title, px::Rgb(255, 224, 64),
                     px::Rgb(10, 14, 34));
    // Header names, centred over their columns.
    const struct {
      const char* text;
      int centre;
      // TRANSLATORS: the high-score sheet's column heads, centred 73 pixels apart.
    } heads[] = {{Tr("Name"), 38}, {Tr("Level"), 111}, {Tr("Score"), 184}};
    for (const auto& h : heads) {
      if (TextWidth(h.text) > 70) Fail(std::string("the column head '") + h.text + "' is too wide");
      DrawTextShadowed(s, h.centre - TextWidth(h.text) / 2, y0 + 24, h.text, kCaption,
                       kCaptionShadow);
    }
    // Three rows, each a black cell per column; the name cell is the name box.
    for (int row = 0; row < 3; ++row) {
      const int y = y0 + 37 + 17 * row;
      s.FillRect({2, y, 71, 15}, px::kBlack);
      s.FillRect({96, y, 30, 15}, px::kBlack);
      s.FillRect({158, y, 52, 15}, px::kBlack);
      // A lip under each cell sets it into the metal.
      if (row < 2) {
        s.FillRect({2, y + 15, 71, 1}, Mix(kSteel, kSteelLight, 0.4));
        s.FillRect({96, y + 15, 30, 1}, Mix(kSteel, kSteelLight, 0.4));
        s.FillRect({158, y + 15, 52, 1}, Mix(kSteel, kSteelLight, 0.4));
      }
    }
  }
  return s;
}

}  // namespace art
