#include "editor/editor_pictures.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/files/command_line.h"
#include "platform/files/file_io.h"

namespace ed {

namespace {

// Returns false after writing one stderr line that names the full path; the caller chooses what
// takes the picture's place.
bool ReadPicture(const std::string& folder, const char* name, px::Surface& out) {
  const std::string path = folder + "/" + name;
  if (px::ReadBmp(path, out)) return true;
  std::fprintf(stderr, "%s: picture %s is missing or unreadable\n", files::ProgramName(), path.c_str());
  return false;
}

px::Surface PictureOrBlack(const std::string& folder, const char* name, int w, int h) {
  px::Surface s;
  if (!ReadPicture(folder, name, s)) s = px::Surface(w, h, px::kBlack);
  return s;
}

}  // namespace

EditorPictures LoadEditorPictures(const std::string& folder, bool colourMarks) {
  EditorPictures p;
  // The sheet holds the 16 bricks stacked, each 16 rows tall, so its expected size is 32 x (16 x
  // 16) = 32 x 256.
  const px::Surface sheet = PictureOrBlack(folder, colourMarks ? "MarkedBricks.bmp" : "Bricks.bmp", 32, 256);
  for (int code = 0; code < 16; ++code) {
    // A sheet of the wrong size leaves the cut-off parts black.
    p.bricks[std::size_t(code)] = px::Surface(32, 16, px::kBlack);
    // Code n is cut from y = 16n of the sheet; for example, code 3 comes from rows 48 to 63.
    p.bricks[std::size_t(code)].Blit(0, 0, sheet, 0, 16 * code, 32, 16);
  }
  p.screenBorder = PictureOrBlack(folder, "ScreenBorder.bmp", 288, 192);
  p.ball = PictureOrBlack(folder, "EdBall.bmp", 14, 14);
  p.ballUp = PictureOrBlack(folder, "BallUp.bmp", 14, 14);
  p.ballDown = PictureOrBlack(folder, "BallDown.bmp", 14, 14);
  p.smallBall = PictureOrBlack(folder, "BallSmall.bmp", 7, 7);
  p.icon = PictureOrBlack(folder, "EditorIcon32.bmp", 32, 32);
  // The hot spots are set even when the picture is missing; Hand() and HandMove() then return null
  // because of the flag.
  p.haveHand = ReadPicture(folder, "Hand.bmp", p.hand.picture);
  p.hand.hotX = 13;
  p.hand.hotY = 7;
  p.haveHandMove = ReadPicture(folder, "HandMove.bmp", p.handMove.picture);
  p.handMove.hotX = 8;
  p.handMove.hotY = 9;
  return p;
}

bool ColourMarksOn(const std::string& settingsFile) {
  // Read without blocking, and only when it is a regular file: the game
  // says what is wrong with one that is not.
  std::string text, why;
  // The size limit is 64 << 10 = 65536 bytes; a file that cannot be read leaves the marks off.
  if (!files::ReadSmallFile(settingsFile, 64u << 10, text, why)) return false;
  std::istringstream in(text);
  bool on = false;
  for (std::string line; std::getline(in, line);) {
    // Strips a trailing carriage return so that a file with CRLF line ends still matches exactly.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Each matching line overrides the one before, so the last one wins; any other line, or any
    // other value, changes nothing.
    if (line == "colour-marks=yes") on = true;
    else if (line == "colour-marks=no") on = false;
  }
  return on;
}

}  // namespace ed
