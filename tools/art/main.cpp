// glinto_art OUT_DIR: draws every picture of the game and the editor and
// writes them as 24-bit bitmaps into OUT_DIR.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/art/pictures.h"

namespace {

// Pairs an output file name with a maker that is called only when that file is written, so each
// picture is drawn fresh.
struct Picture {
  const char* name;
  std::function<art::Surface()> make;
};

// Built once on the first call as a function-local static. Variants reuse one maker with an
// argument: plain or marked bricks and ball, cursors 0..2, and editor icons at 32 and 16.
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = {
      {"Bricks.bmp", [] { return art::MakeBricks(); }},
      {"Ball.bmp", [] { return art::MakeBall(); }},
      {"MarkedBricks.bmp", [] { return art::MakeBricks(true); }},
      {"MarkedBall.bmp", [] { return art::MakeBall(true); }},
      {"Key.bmp", art::MakeKey},
      {"BonusBar.bmp", art::MakeBonusBar},
      {"ScreenBorder.bmp", art::MakeScreenBorder},
      {"Panel.bmp", art::MakePanel},
      {"Back.bmp", art::MakeBack},
      {"StepLeft.bmp", [] { return art::MakeStepButton(false); }},
      {"StepRight.bmp", [] { return art::MakeStepButton(true); }},
      {"HiScores.bmp", art::MakeHiScores},
      {"Splash.bmp", art::MakeSplash},
      {"Hand.bmp", [] { return art::MakeCursor(0); }},
      {"HandMail.bmp", [] { return art::MakeCursor(1); }},
      {"HandMove.bmp", [] { return art::MakeCursor(2); }},
      {"GlintoIcon.bmp", [] { return art::MakeGameIcon(); }},
      {"EditorIcon32.bmp", [] { return art::MakeEditorIcon(32); }},
      {"EditorIcon16.bmp", [] { return art::MakeEditorIcon(16); }},
      {"EdBall.bmp", [] { return art::MakeEditorBall(14); }},
      {"BallSmall.bmp", [] { return art::MakeEditorBall(7); }},
      {"BallUp.bmp", [] { return art::MakeDirectionArrow(true); }},
      {"BallDown.bmp", [] { return art::MakeDirectionArrow(false); }},
  };
  return pictures;
}

}  // namespace

// The desktop's icons of both programs, in the hicolor theme's folders
// under OUT_DIR, named by the programs' desktop ids.
static int WriteDesktopIcons(const std::filesystem::path& dir) {
  // For each size the files go to dir/NxN/apps and dir/NxN/mimetypes, for example 48 gives
  // 48x48/apps. Each icon is drawn at that size rather than scaled from another.
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string n = std::to_string(size);
    const std::filesystem::path apps = dir / (n + "x" + n) / "apps";
    std::error_code ec;
    // A failure here is not reported on its own; ec is checked before each write below, so it
    // shows up as "cannot write" on the first icon.
    std::filesystem::create_directories(apps, ec);
    const std::pair<const char*, art::Surface> icons[] = {
        {"org.example.Glinto.png", art::MakeGameIcon(size)},
        {"org.example.Glinto.Editor.png", art::MakeEditorIcon(size)},
    };
    for (const auto& [name, picture] : icons)
      if (ec || !art::WritePng((apps / name).string(), picture)) {
        std::fprintf(stderr, "glinto_art: cannot write %s\n", (apps / name).c_str());
        return 1;
      }
    const std::filesystem::path types = dir / (n + "x" + n) / "mimetypes";
    // The error_code overload clears ec on success, so reusing it does not carry over the earlier
    // result.
    std::filesystem::create_directories(types, ec);
    const std::filesystem::path file = types / "application-x-glinto-levelset.png";
    if (ec || !art::WritePng(file.string(), art::MakeLevelSetIcon(size))) {
      std::fprintf(stderr, "glinto_art: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  // --icons is recognised only as the first of exactly two arguments. The exit codes are 2 for
  // usage, 1 for any failure and 0 for success.
  if (argc == 3 && std::string(argv[1]) == "--icons") return WriteDesktopIcons(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: glinto_art OUT_DIR | glinto_art --icons OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // An existing directory is not an error, and files already in it are overwritten.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "glinto_art: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  for (const auto& p : Pictures()) {
    const std::string path = (dir / p.name).string();
    // Writing stops at the first failure, leaving the earlier files in place. A maker whose text
    // drawing has an unknown colour ends the tool through Fail before anything is written for it.
    if (!px::WriteBmp(path, p.make())) {
      std::fprintf(stderr, "glinto_art: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
