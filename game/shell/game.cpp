/*
 * Builds a Game from either a bare program folder or a files::Layout. The folder form points every
 * layout folder at the same absolute path, so all files stay beside the program. The layout form
 * loads the assets, derives the collision mask from the brick sheet, opens the shipped set from
 * folder/Levels, and opens a tick log when GLINTO_TICK_LOG names a file.
 */
#include "game/shell/game.h"
#include "platform/files/command_line.h"

#include <cstdlib>
#include <filesystem>
#include "platform/text/language.h"

namespace glinto {

using text::Fill;
using text::Tr;

namespace {
// Start-up makes Levels the current directory, after which a relative
// program folder would name the wrong place.
std::string Absolute(std::string folder) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(folder, ec);
  // If the path cannot be made absolute, the folder is returned as given.
  return ec ? folder : p.string();
}

Assets LoadAssets(ui::Host& host, const std::string& folder) {
  Assets a;
  a.Load(host, folder);
  return a;
}

rules::CollisionMask MaskOf(const px::Surface& bricks) {
  return rules::CollisionMask::FromSheet([&bricks](int x, int y) { return bricks.GetPixel(x, y); });
}

files::Layout InPlace(const std::string& folder) {
  files::Layout l;
  l.programFolder = l.data = l.userData = l.config = Absolute(folder);
  return l;
}
}  // namespace

Game::Game(ui::Host& h, std::string f) : Game(h, InPlace(f)) {}

// Members are built in declaration order, which puts folder before assets, and assets before main
// and mask, both of which read it.
Game::Game(ui::Host& h, files::Layout l)
    : host(h), layout(std::move(l)), folder(layout.data), ui(h, 640, 480), assets(LoadAssets(h, folder)),
      main(*this), mask(MaskOf(assets.bricks)), set(sets::ShippedSet(folder + "/Levels")) {
  // An empty variable is ignored; if fopen fails, tickLog stays null and no line is logged.
  if (const char* log = std::getenv("GLINTO_TICK_LOG"); log && *log) tickLog = std::fopen(log, "w");
}

bool Game::MakeUserFolder(const std::string& sub, std::string& why) {
  std::string path = layout.userData;
  if (path.empty()) {
    // The layout's own reason is preferred when it has one.
    why = layout.userProblem.empty() ? Tr("no folder for the player's files") : layout.userProblem;
  } else {
    if (!sub.empty()) path += "/" + sub;
    if (files::MakeFolders(path, why)) return true;
  }
  // Without a HOME there is no place to name; start-up has said why.
  if (!toldUserFolder_ && !path.empty()) {
    std::fprintf(stderr, "%s: %s\n", files::ProgramName(), Fill(Tr("cannot make the folder %1: %2"), {path, why}).c_str());
    toldUserFolder_ = true;
  }
  return false;
}

Game::~Game() {
  if (tickLog) std::fclose(tickLog);
}

void ShowNumber(ui::Label& label, long value) { label.caption = std::to_string(value); }

void ShowBestOfSpeed(Game& g) {
  // FirstEntryOfSpeed turns the delay into the group's first entry, which is the best; for example
  // 13 (Normal) gives entry 7.
  g.s.game.p.HiScore = g.s.HiScoreTable[FirstEntryOfSpeed(g.s.SpeedDelay)].score;
  ShowNumber(g.main.tHiScore, g.s.game.p.HiScore);
}

}  // namespace glinto
