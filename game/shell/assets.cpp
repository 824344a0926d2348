/*
 * Loads each picture from folder/Pictures as a BMP and keeps it only when its size is exactly the
 * one asked for. Otherwise the path is named on stderr and a fallback is used: a drawn brick or
 * ball sheet, an earlier picture, a solid colour, or a blank surface of the asked size. Pictures
 * with words are first looked for under locale/LANGUAGE. Load's order matters, because the marked
 * sheets fall back to the plain sheets, which must already hold something. The fonts are opened
 * through the host once the pictures are in.
 */
#include "game/shell/assets.h"

#include <unistd.h>

#include <cstdio>

#include "platform/files/command_line.h"
#include "platform/text/language.h"

namespace glinto {

namespace {

// A plain stand-in for a brick sheet that could not be read: flat bricks
// with the black corner notches, so the game stays playable.
px::Surface PlainBricks() {
  // Entry 0 is never drawn: the loop starts at code 1, so the top 16-pixel band stays as the new
  // surface leaves it.
  static constexpr px::Colour kColours[16] = {
      0,        0xE0E0E0, 0xE0E000, 0x20C020, 0xD02020, 0x3050E0, 0xE0E000, 0x20C020,
      0xD02020, 0x3050E0, 0x909090, 0x909090, 0x606060, 0xC0A000, 0x404040, 0x2080FF};
  px::Surface s(32, 256);
  // Code k fills the 32 x 16 band at y = 16 k; for example k = 3 covers y 48 to 63.
  for (int k = 1; k < 16; ++k) {
    s.FillRect({0, 16 * k, 32, 16}, kColours[k]);
    // 2 x 2 black squares at x 0 or 30 and at band offset 0 or 14 sit in the band's four corners.
    for (int cx : {0, 30})
      for (int cy : {0, 14}) s.FillRect({cx, 16 * k + cy, 2, 2}, px::kBlack);
  }
  return s;
}

px::Surface PlainBalls() {
  static constexpr px::Colour kColours[5] = {0xF0F0F0, 0xF0F000, 0x30D030, 0xE03030, 0x4060F0};
  px::Surface s(10, 50);
  // Ball k (0 to 4) takes the 10 x 10 square at y = 10 k, so k = 4 ends at y 49.
  for (int k = 0; k < 5; ++k) s.FillRect({0, 10 * k, 10, 10}, kColours[k]);
  return s;
}

void LoadPicture(const std::string& folder, const std::string& name, int w, int h, px::Surface& out,
                 px::Surface fallback = {}) {
  const std::string path = folder + "/Pictures/" + name;
  px::Surface s;
  // A readable file of any other size counts as damaged, just like a missing one.
  if (px::ReadBmp(path, s) && s.Width() == w && s.Height() == h) {
    out = std::move(s);
    return;
  }
  std::fprintf(stderr, "%s: picture %s is missing or damaged; using a plain one\n", files::ProgramName(),
               path.c_str());
  // With no fallback given, the result is a blank surface of the asked w x h.
  out = fallback.Empty() ? px::Surface(w, h) : std::move(fallback);
}

// A picture with words in it: the one drawn for the language in force, when
// there is one.
std::string InLanguage(const std::string& folder, const std::string& name) {
  const std::string language = text::CatalogueLanguage();
  if (language.empty()) return name;
  const std::string translated = "locale/" + language + "/" + name;
  // With language "de", Panel.bmp becomes locale/de/Panel.bmp, but only if that file is readable;
  // otherwise the plain name is kept.
  return ::access((folder + "/Pictures/" + translated).c_str(), R_OK) == 0 ? translated : name;
}

}  // namespace

void Assets::Load(ui::Host& host, const std::string& folder) {
  LoadPicture(folder, "Bricks.bmp", 32, 256, bricks, PlainBricks());
  LoadPicture(folder, "Ball.bmp", 10, 50, ball, PlainBalls());
  // The marked sheets fall back to whatever bricks and ball hold by now, so these lines must stay
  // after the two above.
  LoadPicture(folder, "MarkedBricks.bmp", 32, 256, markedBricks, bricks);
  LoadPicture(folder, "MarkedBall.bmp", 10, 50, markedBall, ball);
  LoadPicture(folder, "Splash.bmp", 256, 160, splash);
  LoadPicture(folder, "ScreenBorder.bmp", 288, 192, screenBorder);
  LoadPicture(folder, InLanguage(folder, "Panel.bmp"), 292, 68, panel);
  LoadPicture(folder, "BonusBar.bmp", 122, 12, bonusBar, px::Surface(122, 12, px::Rgb(0, 200, 0)));
  LoadPicture(folder, "Key.bmp", 22, 10, key, px::Surface(22, 10, px::Rgb(224, 200, 0)));
  LoadPicture(folder, InLanguage(folder, "HiScores.bmp"), 221, 346, hiScoresBack);
  LoadPicture(folder, "Back.bmp", 74, 36, levelBack);
  LoadPicture(folder, "StepLeft.bmp", 19, 36, stepLeft, px::Surface(19, 36, px::Rgb(128, 128, 128)));
  LoadPicture(folder, "StepRight.bmp", 19, 36, stepRight, px::Surface(19, 36, px::Rgb(128, 128, 128)));
  LoadPicture(folder, "GlintoIcon.bmp", 32, 32, icon);
  LoadPicture(folder, "Hand.bmp", 32, 32, hand.picture, px::Surface(32, 32, px::kTransparentKey));
  hand.hotX = 13;
  hand.hotY = 7;

  // Fonts are opened after the pictures, and each comes from the host.
  mono = host.OpenFont({px::FontFace::Mono, 14.25, true, false});
  monoLarge = host.OpenFont({px::FontFace::Mono, 26.25, true, false});
  sans = host.OpenFont({px::FontFace::Sans, 8.25, true, false});
  sansSmall = host.OpenFont({px::FontFace::Sans, 6.75, true, false});
  caption = host.OpenFont({px::FontFace::Arial, 20.25, true, true});
}

}  // namespace glinto
