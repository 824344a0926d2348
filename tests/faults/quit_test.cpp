// Closing the window at every kind of moment: the program leaves through its
// shutdown at once, and HiScores.DAT holds what it held before (or, once a
// name is asked for, the new table with the name as far as it was typed),
// never less.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "game/play/play.h"
#include "game/scores/hiscores.h"
#include "game/scores/hiscores_window.h"
#include "game/shell/shell.h"
#include "tests/faults/fault_support.h"
#include "tests/faults/game_driver.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using glinto::Game;
using glinto::testing::LevelFromRows;

// Ball at 120, 74 flying up into a row of white bricks; a gem out of its way
// keeps the level going.
const char* const kRow[10] = {"........", "........", "........", "11111111", "........",
                              "........", "........", "........", "........", "G......."};
// One white brick above the ball and nothing else: cleared at once.
const char* const kOne[10] = {"........", "........", "........", "...1....", "........",
                              "........", "........", "........", "........", "........"};
// A death brick above the ball.
const char* const kDeath[10] = {"........", "........", "........", "...D....", "........",
                                "........", "........", "........", "........", "G......."};

struct Moment;
using Trigger = std::function<bool(Game&, gamedrive::PlayHost&, const Moment&)>;

enum class Start { Game, GameWithPause, GameThenQ, About, Chooser, Menu };

struct Moment {
  const char* name;
  const char* const* level;
  Start start;
  // Asked at every wait, busy wait and effect: true closes the window now.
  bool (*now)(Game& g, int effect);
  bool tableChanges;  // the new name was saved before the close
};

bool Caption(Game& g, const char* text) { return g.main.tMessage.caption == text; }
// The wipe runs before the game-over sound.
bool EndGameHeard(Game& g) {
  return static_cast<gamedrive::PlayHost&>(g.host).effectCount[glinto::kEndGameSound] > 0;
}
glinto::HiScoresWindow* Table(Game& g) {
  return g.frmHiScores && g.ui.TopForm() == g.frmHiScores.get() ? static_cast<glinto::HiScoresWindow*>(g.frmHiScores.get())
                                                                  : nullptr;
}

const Moment kMoments[] = {
    {"waiting_for_Down_at_a_level_start", kRow, Start::Game,
     [](Game& g, int) { return Caption(g, "Press Down to start"); }, false},
    {"paused", kRow, Start::GameWithPause, [](Game& g, int) { return Caption(g, "Game paused: press Down to go on"); }, false},
    {"playing", kRow, Start::Game, [](Game&, int e) { return e == glinto::kBrickSound; }, false},
    {"losing_a_life", kDeath, Start::Game, [](Game&, int e) { return e == glinto::kDeathSound; }, false},
    {"bonus_tally", kOne, Start::Game, [](Game& g, int e) { return e == glinto::kBonusSound && g.s.game.p.Bonus < 110; }, false},
    {"after_the_tally", kOne, Start::Game, [](Game&, int e) { return e == glinto::kEndLevelSound; }, false},
    {"closing_wipe", kRow, Start::GameThenQ,
     [](Game& g, int) { return Caption(g, "Game Over") && !EndGameHeard(g); }, false},
    {"name_entry", kRow, Start::GameThenQ,
     [](Game& g, int) { return Table(g) && Table(g)->tName.visible; }, true},
    {"table_after_the_name", kRow, Start::GameThenQ,
     [](Game& g, int) { return Table(g) && !Table(g)->tName.visible && Table(g)->NewEntry != 0; }, true},
    {"about_box", kRow, Start::About,
     [](Game& g, int) { return g.frmAbout && g.ui.TopForm() == g.frmAbout.get(); }, false},
    {"level_chooser", kRow, Start::Chooser,
     [](Game& g, int) { return g.frmLevel && g.ui.TopForm() == g.frmLevel.get(); }, false},
    {"menu", kRow, Start::Menu, [](Game& g, int) { return g.s.Mode == 1 && g.host.Ticks() > 1500; }, false},
};

class Closed : public ::testing::TestWithParam<Moment> {};

TEST_P(Closed, LeavesThroughTheShutdownAndTheTableIsIntact) {
  const Moment& m = GetParam();
  glinto::testing::TempFolder folder;
  fs::create_directories(folder / "Levels");
  const auto level = lvl::Encode(LevelFromRows(m.level, 120, 74, -1));
  for (int n : {1, 2}) faults::WriteAll(folder / ("Levels/" + lvl::LevelFileName(n)), std::string(level.begin(), level.end()));
  std::error_code ec;
  fs::create_directory_symlink(std::string(GLINTO_BIN_DIR) + "/Pictures", folder / "Pictures", ec);
  glinto::HiScoreTable old;
  old[7] = {"NOR", 7, 900};
  const auto oldBytes = glinto::EncodeHiScores(old);
  const std::string file = folder / glinto::kHiScoresFile;
  faults::WriteAll(file, std::string(oldBytes.begin(), oldBytes.end()));

  gamedrive::PlayHost host;
  Game g(host, folder.path());
  host.Learn(g.folder);
  host.messageAnswers.push_back(1);  // a window, not full screen

  // The player: starts what the moment needs, holds Down, names the score.
  const std::uint32_t t0 = host.now;
  switch (m.start) {
    case Start::Game:
    case Start::GameWithPause:
    case Start::GameThenQ:
      host.HoldKey(ui::Key::Enter, t0 + 100, 20);
      host.PressKey(ui::Key::Down, t0 + 400);
      if (m.start == Start::GameWithPause) {
        host.ReleaseKey(ui::Key::Down, t0 + 500);
        host.HoldKey(ui::Key::Up, t0 + 700, 100);
      }
      if (m.start == Start::GameThenQ) {
        host.HoldKey(ui::Key::Q, t0 + 2000, 50);
        host.TypeText("Me", t0 + 6000);
        host.HoldKey(ui::Key::Enter, t0 + 6100, 20);
        host.HoldKey(ui::Key::Enter, t0 + 9000, 20);
      }
      break;
    case Start::About:
      host.Click(g.main.iCommands.rect.x + 555 + 40, g.main.iCommands.rect.y + 6 + 7, t0 + 100);
      break;
    case Start::Chooser:
      host.HoldKey(ui::Key::P, t0 + 100, 20);
      break;
    case Start::Menu:
      break;
  }

  bool closed = false;
  std::uint32_t closedAt = 0;
  auto look = [&](int effect) {
    if (closed || !m.now(g, effect)) return;
    closed = true;
    closedAt = host.now;
    host.Quit(host.now);
  };
  host.onWait = [&] { look(-1); };
  host.onSleep = [&] { look(-1); };
  host.onEffect = [&](int e) { look(e); };
  host.budgetMs = 120 * 1000;

  glinto::RunGame(g);

  ASSERT_TRUE(closed) << "the moment never came";
  EXPECT_LE(host.now - closedAt, 500u) << "the program took too long to end";
  EXPECT_FALSE(g.main.Visible()) << "the shutdown did not run";
  EXPECT_TRUE(g.ui.Shown().empty()) << "a window is still shown";
  const std::string now = faults::ReadAll(file);
  if (m.tableChanges) {
    const auto saved = glinto::EncodeHiScores(g.s.HiScoreTable);
    EXPECT_EQ(now, std::string(saved.begin(), saved.end()));
    // Closed before a letter was typed: the entry is kept without a name.
    EXPECT_EQ(g.s.HiScoreTable[8].name, std::string(m.name) == "name_entry" ? "" : "Me");
  } else {
    EXPECT_EQ(now, std::string(oldBytes.begin(), oldBytes.end()));
  }
  for (const auto& e : fs::directory_iterator(folder.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Moments, Closed, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
