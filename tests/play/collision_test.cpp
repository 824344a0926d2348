// The collision pass: which probe hits, what it does to the ball, which
// cell it hands on, and how the three groups follow one another.
#include <gtest/gtest.h>

#include <utility>

#include "tests/play/play_fixture.h"

namespace glinto::testing {
namespace {

using Cell = std::pair<int, int>;

// Every cell whose brick went away since the level started.
std::vector<Cell> Cleared(const Game& g, const lvl::LevelRecord& level) {
  std::vector<Cell> out;
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 8; ++col)
      if (level.Cell(col, row) != 0 && g.s.play.Grid(col, row) == 0) out.push_back({col, row});
  return out;
}

TEST(Collisions, EachProbeAgainstBrickLayouts) {
  struct Case {
    const char* probe;
    std::vector<Brick> bricks;
    int x, y, dy;
    int wantDY, wantPushDX, wantPushTicks;
    std::vector<Cell> cleared;
    int sound;  // -1: none
    std::vector<Brick> drawnOnly = {};
  };
  // Bricks of colour 1 go away when hit, which shows the cell handed on.
  const Case cases[] = {
      {"A1 cell above", {{3, 2, '1'}}, 100, 48, -2, 2, 0, 0, {{3, 2}}, kBrickSound},
      {"A1 at the top tests the ball's own row", {{3, 0, '1'}}, 100, 0, -2, 2, 0, 0, {{3, 0}}, kBrickSound},
      {"A1 column of x = -2 is 0, not -1", {{0, 2, '1'}}, -6, 48, -2, 2, 0, 0, {{0, 2}}, kBrickSound},
      {"A2 cell below", {{3, 5, '1'}}, 100, 70, 2, -2, 0, 0, {{3, 5}}, kBrickSound},
      {"A3 above, left part", {{2, 2, '1'}}, 92, 46, -2, 2, 2, 3, {{2, 2}}, kBrickSound},
      {"A3 on a corner notch misses", {{2, 2, '1'}}, 92, 48, -2, -2, 0, 0, {}, -1},
      {"A3 on a brick that stays", {{2, 2, 'A'}}, 92, 46, -2, 2, 2, 3, {}, kIndestructibleSound},
      {"A4 above, right part", {{3, 2, '1'}}, 90, 46, -2, 2, -2, 3, {{3, 2}}, kBrickSound},
      {"A5 below, left part", {{2, 5, '1'}}, 92, 72, 2, -2, 2, 3, {{2, 5}}, kBrickSound},
      {"A6 below, right part", {{3, 5, '1'}}, 90, 72, 2, -2, -2, 3, {{3, 5}}, kBrickSound},
      {"B1 top-left corner inside", {{2, 3, '1'}}, 94, 52, -2, 2, 2, 3, {{2, 3}}, kBrickSound},
      {"B2 top-right corner inside", {{3, 3, '1'}}, 88, 52, -2, 2, -2, 3, {{3, 3}}, kBrickSound},
      {"B3 bottom-left corner inside", {{2, 3, '1'}}, 94, 42, 2, -2, 2, 3, {{2, 3}}, kBrickSound},
      {"B4 bottom-right corner inside", {{3, 3, '1'}}, 88, 42, 2, -2, -2, 3, {{3, 3}}, kBrickSound},
      {"C1 left, brick goes on below: keeps going", {{2, 3, '1'}}, 96, 50, -2, -2, 2, 3, {{2, 3}}, kBrickSound},
      {"C1 left, lower corner only: turns down", {{2, 3, '1'}}, 96, 58, -2, 2, 2, 3, {{2, 3}}, kBrickSound},
      {"C2 left, upper corner only: turns up", {{2, 3, '1'}}, 96, 44, 2, -2, 2, 3, {{2, 3}}, kBrickSound},
      {"C3 right, brick goes on below", {{4, 3, '1'}}, 118, 50, -2, -2, -2, 3, {{4, 3}}, kBrickSound},
      {"C4 right, upper corner only", {{4, 3, '1'}}, 118, 44, 2, -2, -2, 3, {{4, 3}}, kBrickSound},
      {"C4 right, column of bricks: C3 on the notch, keeps going", {{4, 2, '1'}, {4, 3, '1'}}, 118, 44, 2, 2, -2, 3,
       {{4, 3}}, kBrickSound},
      {"a drawn death brick over an empty cell deflects, silently", {}, 100, 48, -2, 2, 2, 3, {}, -1, {{3, 2, 'd'}}},
  };
  for (const Case& c : cases) {
    PlayFixture f;
    std::vector<Brick> bricks = c.bricks;
    bricks.push_back({7, 9, '1'});  // so that no case ends the level
    lvl::LevelRecord level;
    for (const Brick& b : bricks) level.SetCell(b.col, b.row, CodeOf(b.kind));
    level.start = {8, 130, 1};
    Game& g = f.Play(level);
    for (const Brick& b : c.drawnOnly) DrawBrick(g, g.main.iTemp, 32 * b.col, 16 * b.row, CodeOf('D'));
    f.Ball(c.x, c.y, c.dy);
    g.s.play.SoundBusy = 0;
    CheckCollisions(g);
    EXPECT_EQ(g.s.play.BallDY, c.wantDY) << c.probe;
    EXPECT_EQ(g.s.play.PushDX, c.wantPushDX) << c.probe;
    EXPECT_EQ(g.s.play.PushTicks, c.wantPushTicks) << c.probe;
    EXPECT_EQ(Cleared(g, level), c.cleared) << c.probe;
    EXPECT_EQ(g.s.play.Score, 3 * int(c.cleared.size())) << c.probe;
    EXPECT_EQ(f.Sounds(), c.sound < 0 ? Files({}) : Files({Effect(c.sound)})) << c.probe;
    EXPECT_EQ(g.s.play.BallX, c.x) << c.probe << ": the pass never moves the ball";
  }
}

TEST(Collisions, ProbesOutsideThePictureNeverHit) {
  // Outside the picture a probe reads -1, which is not solid: at the walls
  // and edges the pass finds nothing, so the ball keeps its course.
  const std::pair<int, int> places[] = {{0, 60}, {246, 60}, {100, 0}, {100, 150}};
  for (const auto& [x, y] : places) {
    PlayFixture f;
    Game& g = f.Play(Layout({{7, 9, '1'}}, 8, 130, 1));
    f.Ball(x, y, 2);
    g.s.play.SoundBusy = 0;
    CheckCollisions(g);
    EXPECT_EQ(g.s.play.PushTicks, 0) << x << "," << y;
    EXPECT_EQ(g.s.play.BallDY, 2) << x << "," << y;
    EXPECT_TRUE(f.host.effects.empty()) << x << "," << y;
  }
}

TEST(Collisions, AllThreeGroupsHitInOrderWithOneSound) {
  PlayFixture f;
  // A takes the key above, B opens the lock the ball sits in with it (so A
  // ran first), C removes the white brick on the right.
  Game& g = f.Play(Layout({{1, 2, 'K'}, {1, 3, 'L'}, {2, 3, '1'}, {7, 9, '1'}}, 8, 130, 1));
  f.Ball(56, 48, -2);
  g.s.play.SoundBusy = 0;
  CheckCollisions(g);
  EXPECT_EQ(g.s.play.Grid(1, 2), 0);
  EXPECT_EQ(g.s.play.Grid(1, 3), 0);
  EXPECT_EQ(g.s.play.Grid(2, 3), 0);
  EXPECT_EQ(g.s.play.Score, 25 + 50 + 3);
  EXPECT_FALSE(g.main.iKey.visible) << "the key was used up";
  EXPECT_EQ(g.s.play.BallDY, 2);
  EXPECT_EQ(g.s.play.PushDX, -2) << "the last group's push stands";
  EXPECT_EQ(g.s.play.PushTicks, 3);
  EXPECT_EQ(f.Sounds(), Files({kKeySound}));
}

TEST(Collisions, LaterGroupsProbeTheRestartedLevel) {
  PlayFixture f;
  // A death brick above the ball restarts the level; at its start position
  // the ball has a white brick on its right, which group C then takes.
  const lvl::LevelRecord level = Layout({{3, 2, 'D'}, {4, 3, '1'}, {7, 9, '1'}}, 118, 50, 1);
  Game& g = f.Play(level);
  f.Ball(100, 48, -2);
  g.s.play.SoundBusy = 0;
  CheckCollisions(g);
  EXPECT_EQ(g.s.play.Lives, 4);
  EXPECT_EQ(g.s.play.Grid(3, 2), 14) << "the level was loaded again";
  EXPECT_EQ(g.s.play.Grid(4, 3), 0);
  EXPECT_EQ(g.s.play.Score, 3);
  EXPECT_EQ(g.s.play.BallX, 118);
  EXPECT_EQ(g.s.play.BallDY, 2) << "from the level's start direction";
  EXPECT_EQ(g.s.play.PushDX, -2);
  EXPECT_EQ(g.s.play.PushTicks, 3);
  EXPECT_EQ(f.Sounds(), Files({kDeathSound})) << "the brick after it is not heard";
}

TEST(SoundGate, OneEffectPerPassExceptDeath) {
  struct Case {
    const char* what;
    std::vector<Brick> bricks;
    int x, y, dy;
    bool left, right;
    int ticks;
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {"wall and brick in one tick: both", {{0, 2, 'A'}}, 2, 50, -2, true, false, 1,
       Files({kBounce, kIndestructibleSound})},
      {"a wall the tick after a brick: silent", {{7, 2, 'A'}}, 242, 50, -2, false, true, 2,
       Files({kIndestructibleSound})},
      {"death after another brick in one pass: heard", {{3, 2, 'A'}, {4, 3, 'D'}}, 118, 50, -2, false, false, 1,
       Files({kIndestructibleSound, kDeathSound})},
  };
  for (const Case& c : cases) {
    PlayFixture f;
    std::vector<Brick> bricks = c.bricks;
    bricks.push_back({7, 9, '1'});
    lvl::LevelRecord level;
    for (const Brick& b : bricks) level.SetCell(b.col, b.row, CodeOf(b.kind));
    level.start = {8, 130, 1};
    Game& g = f.Play(level);
    f.Ball(c.x, c.y, c.dy);
    g.s.play.SoundBusy = 0;
    f.host.SetHeld(ui::Key::Left, c.left);
    f.host.SetHeld(ui::Key::Right, c.right);
    for (int i = 0; i < c.ticks; ++i) GameTick(g, TakeInput(g));
    EXPECT_EQ(f.Sounds(), c.sounds) << c.what;
  }
}

TEST(SoundGate, TheFirstTickOfAGameIsQuietUntilItsCollisionPass) {
  PlayFixture f;
  // Start-up's sound left the gate closed: a wall in the first tick is not
  // heard, a brick in its collision pass is.
  Game& g = f.Play(Layout({{0, 2, 'A'}, {7, 9, '1'}}, 2, 50, -1));
  f.host.SetHeld(ui::Key::Left, true);
  GameTick(g, TakeInput(g));
  EXPECT_EQ(g.s.play.BallX, 0);
  EXPECT_EQ(f.Sounds(), Files({kIndestructibleSound}));
}

}  // namespace
}  // namespace glinto::testing
