// What touching each kind of brick does.
#include "game/levels/level_file.h"
#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/shell/game.h"

namespace glinto {

namespace {

// Takes a brick out of the grid and out of the back buffer, so the collision
// pass no longer sees it.
void RemoveBrick(Game& g, int column, int row) {
  DrawBrick(g, g.main.iTemp, 32 * column, 16 * row, lvl::kEmpty);
  g.s.SetGrid(column, row, lvl::kEmpty);
}

}  // namespace

void HitBrick(Game& g, std::int16_t column, std::int16_t row) {
  GameState& s = g.s;
  MainWindow& w = g.main;
  const std::uint8_t code = s.Grid(column, row);

  switch (code) {
    case lvl::kWhite:
    case lvl::kYellow:
    case lvl::kGreen:
    case lvl::kRed:
    case lvl::kBlue:
      if (code != s.BallColour) {
        PlayEffect(g, kBounce);
        return;
      }
      PlayEffect(g, kBrickSound);
      RemoveBrick(g, column, row);
      AddScore(g, 3);
      --s.BricksLeft;
      if (s.BricksLeft == 0 && s.FinalBricksLeft == 0) LevelEnd(g);
      return;

    case lvl::kSelectYellow:
    case lvl::kSelectGreen:
    case lvl::kSelectRed:
    case lvl::kSelectBlue:
      PlayEffect(g, kSelectorSound);
      s.BallColour = std::int16_t(code - 4);
      ShowSelector(g);
      g.ui.Refresh();
      return;

    case lvl::kIndestructible:
      PlayEffect(g, kIndestructibleSound);
      return;

    case lvl::kArrow:
      PlayEffect(g, kArrowSound);
      RemoveBrick(g, column, row);
      s.BallStepX = std::int16_t(-s.BallStepX);
      return;

    case lvl::kLock:
      if (!w.iKey.visible) {
        PlayEffect(g, kBounce);
        return;
      }
      PlayEffect(g, kLockSound);
      RemoveBrick(g, column, row);
      AddScore(g, 50);
      w.iKey.visible = false;
      g.ui.Refresh();
      return;

    case lvl::kKey:
      if (w.iKey.visible) {
        PlayEffect(g, kBounce);
        return;
      }
      PlayEffect(g, kKeySound);
      RemoveBrick(g, column, row);
      AddScore(g, 25);
      w.iKey.visible = true;
      g.ui.Refresh();
      return;

    case lvl::kDeath:
      PlayEffect(g, kDeathSound);
      // The sprite stays drawn until the level is drawn again.
      s.SetGrid(column, row, lvl::kEmpty);
      ChangeLives(g, -1);
      return;

    case lvl::kGem:
      if (s.BricksLeft != 0) {
        PlayEffect(g, kBounce);
        return;
      }
      PlayEffect(g, kGlintoSound);
      RemoveBrick(g, column, row);
      AddScore(g, 100);
      --s.FinalBricksLeft;
      if (s.FinalBricksLeft == 0) LevelEnd(g);
      return;

    default:  // empty, or a code no editor writes: nothing happens
      return;
  }
}

}  // namespace glinto
