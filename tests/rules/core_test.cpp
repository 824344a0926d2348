// The rules core on its own: what each kind of brick does, the probes of the
// collision pass, the sound gate, the walls and pushes, and the score's
// extra lives, stepped on a playfield value with no
// window around it.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "proof/random_levels.h"
#include "rules/game.h"
#include "rules/playfield.h"
#include "tests/support/score_cases.h"

namespace rules {
namespace {

// One cell of a test level, its kind spelled as the level text does ('1'..'9',
// 'A', 'R', 'L', 'K', 'D', 'G'), or 'd' for the sprite of a death brick left
// drawn over a cell that is already empty.
struct Brick {
  int col, row;
  char kind;
};

std::uint8_t CodeOf(char kind) {
  switch (kind) {
    case 'A': return 10;
    case 'R': return 11;
    case 'L': return 12;
    case 'K': return 13;
    case 'D': case 'd': return 14;
    case 'G': return 15;
    default: return kind >= '1' && kind <= '9' ? std::uint8_t(kind - '0') : 0;
  }
}

const CollisionMask& Mask() { return CollisionMask::Standard(); }

// A normal game's level with `bricks` and a white brick in the far corner, so
// that no case ends the level; the ball is parked where it touches nothing.
lvl::LevelRecord Level(std::vector<Brick> bricks, bool cornerBrick = true) {
  if (cornerBrick) bricks.push_back({7, 9, '1'});
  lvl::LevelRecord rec;
  for (const Brick& b : bricks)
    if (b.kind != 'd') rec.SetCell(b.col, b.row, CodeOf(b.kind));
  rec.start = {8, 130, 1};
  return rec;
}

Playfield Started(const lvl::LevelRecord& level) {
  Playfield p;
  BeginGame(p);
  StartLevel(p, level);
  BeginPlay(p);
  return p;
}

// One tick with no key held whose collision pass finds the ball at (x, y)
// going dy: the ball starts a step before, in the last tick of a push that
// does not move it, so no wall throws it on the way.
Events PassAt(Playfield& p, int x, int y, int dy) {
  p.BallX = std::int16_t(x);
  p.BallY = std::int16_t(y - dy);
  p.BallDY = std::int16_t(dy);
  p.PushDX = 0;
  p.PushTicks = 1;
  return GameTick(p, {}, Mask());
}

std::vector<int> Sounds(const Events& ev) {
  std::vector<int> out;
  for (const Event& e : ev)
    if (e.what == What::Sound) out.push_back(e.value);
  return out;
}

What LastStop(const Events& ev) { return ev.Stopped() ? ev.back().what : What::Sound; }

using Cell = std::pair<int, int>;

// Every cell whose brick went away since the level started.
std::vector<Cell> Cleared(const Playfield& p) {
  std::vector<Cell> out;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col)
      if (p.LevelBytes[std::size_t(col + kColumns * row)] != 0 && p.Grid(col, row) == 0) out.push_back({col, row});
  return out;
}

TEST(CoreBricks, EveryKindWithItsSound) {
  struct Case {
    const char* what;
    std::uint8_t code;
    int colour;
    bool keyHeld;
    bool colourBrickLeft;  // another colour brick stays in the level
    int stepX;
    std::vector<int> sounds;
    bool stays;  // in the grid
    int points;
    int colourAfter, stepXAfter;
    bool keyAfter;
    int bricksLeftChange, gemsLeftChange;
    int livesAfter = 5;
    What stop = What::Sound;  // none
  };
  const Case cases[] = {
      {"white brick, white ball", 1, 1, false, false, 2, {kBrickSound}, false, 3, 1, 2, false, -1, 0},
      {"yellow brick, white ball", 2, 1, false, false, 2, {kBounce}, true, 0, 1, 2, false, 0, 0},
      {"blue brick, blue ball", 5, 5, false, true, 2, {kBrickSound}, false, 3, 5, 2, false, -1, 0},
      {"yellow selector", 6, 1, false, false, 2, {kSelectorSound}, true, 0, 2, 2, false, 0, 0},
      {"blue selector", 9, 3, false, false, 2, {kSelectorSound}, true, 0, 5, 2, false, 0, 0},
      {"selector of the ball's own colour", 7, 3, false, false, 2, {kSelectorSound}, true, 0, 3, 2, false, 0, 0},
      {"indestructible", 10, 1, false, false, 2, {kIndestructibleSound}, true, 0, 1, 2, false, 0, 0},
      {"arrow swaps the steering", 11, 1, false, false, 2, {kArrowSound}, false, 0, 1, -2, false, 0, 0},
      {"a second arrow swaps it back", 11, 1, false, false, -2, {kArrowSound}, false, 0, 1, 2, false, 0, 0},
      {"lock without a key", 12, 1, false, false, 2, {kBounce}, true, 0, 1, 2, false, 0, 0},
      {"lock with the key", 12, 1, true, false, 2, {kLockSound}, false, 50, 1, 2, false, 0, 0},
      {"key", 13, 1, false, false, 2, {kKeySound}, false, 25, 1, 2, true, 0, 0},
      {"a second key stays", 13, 1, true, false, 2, {kBounce}, true, 0, 1, 2, true, 0, 0},
      {"gem while colour bricks are left", 15, 1, false, true, 2, {kBounce}, true, 0, 1, 2, false, 0, 0},
      {"gem once they are gone", 15, 1, false, false, 2, {kGlintoSound}, false, 100, 1, 2, false, 0, -1},
      // The cell empties, the sprite stays drawn; the flow starts the level again.
      {"death brick", 14, 4, true, false, -2, {kDeathSound}, false, 0, 4, -2, true, 0, 0, 4, What::LifeLost},
      {"empty cell", 0, 1, false, false, 2, {}, true, 0, 1, 2, false, 0, 0},
      {"a code no editor writes", 200, 1, false, false, 2, {}, true, 0, 1, 2, false, 0, 0},
  };
  for (const Case& c : cases) {
    lvl::LevelRecord level = Level({{7, 9, 'G'}}, false);  // a gem, so that nothing here ends the level
    level.SetCell(3, 3, c.code);
    if (c.colourBrickLeft) level.SetCell(0, 0, 2);
    Playfield p = Started(level);
    p.BallColour = std::int16_t(c.colour);
    p.BallStepX = std::int16_t(c.stepX);
    p.Key = c.keyHeld;
    const int bricksLeft = p.BricksLeft, gemsLeft = p.FinalBricksLeft;

    // From below, against cell (3, 3) alone.
    const Events ev = PassAt(p, 3 * 32 + 12, 4 * 16, -2);

    EXPECT_EQ(Sounds(ev), c.sounds) << c.what;
    EXPECT_EQ(p.Grid(3, 3), c.stays ? c.code : 0) << c.what;
    EXPECT_EQ(p.DrawnAt(3, 3), c.stays || c.code == 14 ? c.code : 0) << c.what;
    EXPECT_EQ(p.Score, c.points) << c.what;
    EXPECT_EQ(p.BallColour, c.colourAfter) << c.what;
    EXPECT_EQ(p.BallStepX, c.stepXAfter) << c.what;
    EXPECT_EQ(p.Key, c.keyAfter) << c.what;
    EXPECT_EQ(p.BricksLeft, bricksLeft + c.bricksLeftChange) << c.what;
    EXPECT_EQ(p.FinalBricksLeft, gemsLeft + c.gemsLeftChange) << c.what;
    EXPECT_EQ(p.Lives, c.livesAfter) << c.what;
    EXPECT_EQ(LastStop(ev), c.stop) << c.what;
  }
}

TEST(CoreBricks, TheLastBrickOfEitherKindClearsTheLevel) {
  struct Case {
    const char* what;
    std::vector<Brick> bricks;
    bool cleared;
  };
  const Case cases[] = {
      {"the last colour brick, no gems", {{3, 3, '1'}}, true},
      {"the last colour brick with a gem left", {{3, 3, '1'}, {0, 0, 'G'}}, false},
      {"the last gem", {{3, 3, 'G'}}, true},
      {"a gem with another left", {{3, 3, 'G'}, {0, 0, 'G'}}, false},
  };
  for (const Case& c : cases) {
    Playfield p = Started(Level(c.bricks, false));
    const Events ev = PassAt(p, 3 * 32 + 12, 4 * 16, -2);
    EXPECT_EQ(LastStop(ev) == What::LevelCleared, c.cleared) << c.what;
    EXPECT_EQ(p.Grid(3, 3), 0) << c.what;
  }
}

TEST(CoreBricks, AfterASelectorWhiteBricksStayUntilTheLevelStartsAgain) {
  const lvl::LevelRecord level = Level({{0, 0, '1'}, {1, 0, '6'}});
  Playfield p = Started(level);
  PassAt(p, 1 * 32 + 12, 16, -2);
  PassAt(p, 0 * 32 + 12, 16, -2);
  EXPECT_EQ(p.Grid(0, 0), 1) << "no selector gives white back";
  TickInput restart;
  restart.restart = true;
  const Events ev = GameTick(p, restart, Mask());
  EXPECT_EQ(LastStop(ev), What::LifeLost);
  StartLevel(p, level);
  EXPECT_EQ(p.BallColour, 1);
  PassAt(p, 0 * 32 + 12, 16, -2);
  EXPECT_EQ(p.Grid(0, 0), 0);
}

TEST(CoreBricks, TwoKeysAndALock) {
  Playfield p = Started(Level({{0, 0, 'K'}, {1, 0, 'K'}, {2, 0, 'L'}}));
  const auto hit = [&p](int col) { PassAt(p, col * 32 + 12, 16, -2); };
  hit(0);
  hit(1);
  EXPECT_EQ(p.Grid(1, 0), 13) << "one key at a time";
  hit(2);
  EXPECT_FALSE(p.Key);
  hit(1);
  EXPECT_EQ(p.Grid(1, 0), 0);
  EXPECT_TRUE(p.Key);
  EXPECT_EQ(p.Score, 25 + 50 + 25);
}

TEST(CoreCollisions, EachProbeAgainstBrickLayouts) {
  struct Case {
    const char* probe;
    std::vector<Brick> bricks;
    int x, y, dy;
    int wantDY, wantPushDX, wantPushTicks;
    std::vector<Cell> cleared;
    std::vector<int> sounds;
  };
  // Bricks of colour 1 go away when hit, which shows the cell handed on.
  const Case cases[] = {
      {"A1 cell above", {{3, 2, '1'}}, 100, 48, -2, 2, 0, 0, {{3, 2}}, {kBrickSound}},
      // At the top the ball has turned on its step; the probe reads row -2 as 0.
      {"A1 at the top tests the ball's own row", {{3, 0, '1'}}, 100, 0, -2, 2, 0, 0, {{3, 0}},
       {kBounce, kBrickSound}},
      {"A1 column of x = -2 is 0, not -1", {{0, 2, '1'}}, -6, 48, -2, 2, 0, 0, {{0, 2}}, {kBrickSound}},
      {"A2 cell below", {{3, 5, '1'}}, 100, 70, 2, -2, 0, 0, {{3, 5}}, {kBrickSound}},
      {"A3 above, left part", {{2, 2, '1'}}, 92, 46, -2, 2, 2, 3, {{2, 2}}, {kBrickSound}},
      {"A3 on a corner notch misses", {{2, 2, '1'}}, 92, 48, -2, -2, 0, 0, {}, {}},
      {"A3 on a brick that stays", {{2, 2, 'A'}}, 92, 46, -2, 2, 2, 3, {}, {kIndestructibleSound}},
      {"A4 above, right part", {{3, 2, '1'}}, 90, 46, -2, 2, -2, 3, {{3, 2}}, {kBrickSound}},
      {"A5 below, left part", {{2, 5, '1'}}, 92, 72, 2, -2, 2, 3, {{2, 5}}, {kBrickSound}},
      {"A6 below, right part", {{3, 5, '1'}}, 90, 72, 2, -2, -2, 3, {{3, 5}}, {kBrickSound}},
      {"B1 top-left corner inside", {{2, 3, '1'}}, 94, 52, -2, 2, 2, 3, {{2, 3}}, {kBrickSound}},
      {"B2 top-right corner inside", {{3, 3, '1'}}, 88, 52, -2, 2, -2, 3, {{3, 3}}, {kBrickSound}},
      {"B3 bottom-left corner inside", {{2, 3, '1'}}, 94, 42, 2, -2, 2, 3, {{2, 3}}, {kBrickSound}},
      {"B4 bottom-right corner inside", {{3, 3, '1'}}, 88, 42, 2, -2, -2, 3, {{3, 3}}, {kBrickSound}},
      {"C1 left, brick goes on below: keeps going", {{2, 3, '1'}}, 96, 50, -2, -2, 2, 3, {{2, 3}}, {kBrickSound}},
      {"C1 left, lower corner only: turns down", {{2, 3, '1'}}, 96, 58, -2, 2, 2, 3, {{2, 3}}, {kBrickSound}},
      {"C2 left, upper corner only: turns up", {{2, 3, '1'}}, 96, 44, 2, -2, 2, 3, {{2, 3}}, {kBrickSound}},
      {"C3 right, brick goes on below", {{4, 3, '1'}}, 118, 50, -2, -2, -2, 3, {{4, 3}}, {kBrickSound}},
      {"C4 right, upper corner only", {{4, 3, '1'}}, 118, 44, 2, -2, -2, 3, {{4, 3}}, {kBrickSound}},
      {"C4 right, column of bricks: C3 on the notch, keeps going", {{4, 2, '1'}, {4, 3, '1'}}, 118, 44, 2, 2, -2, 3,
       {{4, 3}}, {kBrickSound}},
      {"a drawn death brick over an empty cell deflects, silently", {{3, 2, 'd'}}, 100, 48, -2, 2, 2, 3, {}, {}},
  };
  for (const Case& c : cases) {
    Playfield p = Started(Level(c.bricks));
    for (const Brick& b : c.bricks)
      if (b.kind == 'd') p.Drawn[std::size_t(b.col + kColumns * b.row)] = CodeOf('d');
    const Events ev = PassAt(p, c.x, c.y, c.dy);
    EXPECT_EQ(p.BallDY, c.wantDY) << c.probe;
    EXPECT_EQ(p.PushDX, c.wantPushDX) << c.probe;
    EXPECT_EQ(p.PushTicks, c.wantPushTicks) << c.probe;
    EXPECT_EQ(Cleared(p), c.cleared) << c.probe;
    EXPECT_EQ(p.Score, 3 * int(c.cleared.size())) << c.probe;
    EXPECT_EQ(Sounds(ev), c.sounds) << c.probe;
    EXPECT_EQ(p.BallX, c.x) << c.probe << ": the pass never moves the ball";
    EXPECT_EQ(p.BallY, c.y) << c.probe;
  }
}

TEST(CoreCollisions, ProbesOutsideThePlayfieldNeverHit) {
  // Outside the playfield a probe feels nothing: at the walls and edges the
  // pass finds nothing, so the ball keeps the course its step gave it.
  struct Case {
    int x, y, dy;
    int wantDY;
    std::vector<int> sounds;
  };
  const Case cases[] = {
      {0, 60, 2, 2, {}},
      {246, 60, 2, 2, {}},
      {100, 0, -2, 2, {kBounce}},    // turned by the top
      {100, 150, 2, -2, {kBounce}},  // turned by the floor
  };
  for (const Case& c : cases) {
    Playfield p = Started(Level({}));
    const Events ev = PassAt(p, c.x, c.y, c.dy);
    EXPECT_EQ(p.PushTicks, 0) << c.x << "," << c.y;
    EXPECT_EQ(p.BallDY, c.wantDY) << c.x << "," << c.y;
    EXPECT_EQ(Sounds(ev), c.sounds) << c.x << "," << c.y;
  }
}

TEST(CoreCollisions, AllThreeGroupsHitInOrderWithOneSound) {
  // A takes the key above, B opens the lock the ball sits in with it (so A
  // ran first), C removes the white brick on the right.
  Playfield p = Started(Level({{1, 2, 'K'}, {1, 3, 'L'}, {2, 3, '1'}}));
  const Events ev = PassAt(p, 56, 48, -2);
  EXPECT_EQ(p.Grid(1, 2), 0);
  EXPECT_EQ(p.Grid(1, 3), 0);
  EXPECT_EQ(p.Grid(2, 3), 0);
  EXPECT_EQ(p.Score, 25 + 50 + 3);
  EXPECT_FALSE(p.Key) << "the key was used up";
  EXPECT_EQ(p.BallDY, 2);
  EXPECT_EQ(p.PushDX, -2) << "the last group's push stands";
  EXPECT_EQ(p.PushTicks, 3);
  EXPECT_EQ(Sounds(ev), std::vector<int>{kKeySound});
  EXPECT_FALSE(ev.Stopped());
}

// A game stepped with nothing to wait for: every level start is answered
// at once with the same level, every wait for go with go, and the sounds
// are kept.
class QuietGame {
 public:
  explicit QuietGame(lvl::LevelRecord level, Playfield& p) : level_(level), p_(p) {}
  std::vector<int> sounds;
  int starts = 0;
  Game g;
  bool StartGame() {
    g.p = p_;
    BeginGame(g);
    Settle();
    p_ = g.p;
    return rules::Running(g);
  }
  void Tick(const TickInput& in) {
    g.p = p_;
    StepInput step;
    step.keys = in;
    step.now = g.LastTick + std::uint32_t(g.SpeedDelay);
    Hear(Step(g, step, Mask()));
    Settle();
    p_ = g.p;
  }
  bool Running() const { return rules::Running(g); }

 private:
  void Hear(const StepResult& r) {
    for (int s : Sounds(r.ev)) sounds.push_back(s);
  }
  void Settle() {
    while (rules::Running(g) && g.phase != Phase::Playing) {
      if (g.phase == Phase::NeedLevel) {
        ++starts;
        Hear(AnswerLevel(g, &level_, Mask()));
        continue;
      }
      StepInput step;
      step.now = g.phase == Phase::Waiting ? g.WaitUntil : g.LastTick;
      step.keys.go = true;
      Hear(Step(g, step, Mask()));
    }
  }
  lvl::LevelRecord level_;
  Playfield& p_;
};

// A lost life stops the pass; once the level has started again, the groups
// after it probe the restarted level.
TEST(CoreCollisions, LaterGroupsProbeTheRestartedLevel) {
  // A death brick above the ball stops the pass; once the level has started
  // again the ball has a white brick on its right, which group C then takes.
  lvl::LevelRecord level = Level({{3, 2, 'D'}, {4, 3, '1'}});
  level.start = {118, 50, 1};
  Playfield p;
  BeginGame(p);
  QuietGame table(level, p);
  QuietGame& flow = table;
  ASSERT_TRUE(flow.StartGame());
  p.BallX = 100;
  p.BallY = 50;
  p.BallDY = -2;
  p.PushDX = 0;
  p.PushTicks = 1;
  table.sounds.clear();
  flow.Tick({});
  EXPECT_TRUE(flow.Running());
  EXPECT_EQ(table.starts, 2);
  EXPECT_EQ(p.Lives, 4);
  EXPECT_EQ(p.Grid(3, 2), 14) << "the level was drawn again";
  EXPECT_EQ(p.Grid(4, 3), 0);
  EXPECT_EQ(p.Score, 3);
  EXPECT_EQ(p.BallX, 118);
  EXPECT_EQ(p.BallDY, 2) << "from the level's start direction";
  EXPECT_EQ(p.PushDX, -2);
  EXPECT_EQ(p.PushTicks, 3);
  EXPECT_EQ(table.sounds, std::vector<int>{kDeathSound}) << "the brick after it is not heard";
}

// A restart costs a life, and its tick goes on to move the ball.
TEST(CoreFlow, ARestartCostsALifeAndTheBallMovesInTheSameTick) {
  struct Case {
    const char* what;
    bool practice;
    int livesAfter, scoreAfter;
  };
  const Case cases[] = {
      {"a normal game", false, 4, 33},
      {"practice: the score goes, the lives stay", true, 5, 0},
  };
  for (const Case& c : cases) {
    lvl::LevelRecord level = Level({{0, 0, '1'}, {1, 0, '1'}});
    level.start = {40, 82, 1};
    Playfield p;
    p.PracticeMode = c.practice ? -1 : 0;
    p.Lives = 5;
    p.Level = 3;
    BeginGame(p);
    QuietGame table(level, p);
    QuietGame& flow = table;
    ASSERT_TRUE(flow.StartGame()) << c.what;
    Events ev;
    AddScore(p, 30, ev);
    PassAt(p, 12, 16, -2);  // a brick taken, to be back after the restart
    p.BallStepX = -2;
    table.sounds.clear();
    TickInput restart;
    restart.restart = true;
    restart.quit = true;  // not read in a tick with R
    flow.Tick(restart);
    EXPECT_TRUE(flow.Running()) << c.what;
    EXPECT_EQ(p.Lives, c.livesAfter) << c.what;
    EXPECT_EQ(p.Score, c.scoreAfter) << c.what;
    EXPECT_EQ(p.Grid(0, 0), 1) << c.what;
    EXPECT_EQ(p.BallStepX, 2) << c.what;
    EXPECT_EQ(p.BallX, 40) << c.what;
    EXPECT_EQ(p.BallY, 84) << c.what << ": moved once from the start";
    EXPECT_EQ(table.sounds, std::vector<int>{kDeathSound}) << c.what;
  }
}

TEST(CoreSoundGate, OneEffectPerPassExceptDeath) {
  struct Case {
    const char* what;
    std::vector<Brick> bricks;
    int x, y, dy;
    bool left, right;
    int ticks;
    std::vector<int> sounds;
  };
  const Case cases[] = {
      {"wall and brick in one tick: both", {{0, 2, 'A'}}, 2, 50, -2, true, false, 1,
       {kBounce, kIndestructibleSound}},
      {"a wall the tick after a brick: silent", {{7, 2, 'A'}}, 242, 50, -2, false, true, 2, {kIndestructibleSound}},
      {"death after another brick in one pass: heard", {{3, 2, 'A'}, {4, 3, 'D'}}, 118, 50, -2, false, false, 1,
       {kIndestructibleSound, kDeathSound}},
  };
  for (const Case& c : cases) {
    Playfield p = Started(Level(c.bricks));
    p.BallX = std::int16_t(c.x);
    p.BallY = std::int16_t(c.y);
    p.BallDY = std::int16_t(c.dy);
    TickInput in;
    in.left = c.left;
    in.right = c.right;
    std::vector<int> heard;
    for (int i = 0; i < c.ticks; ++i)
      for (int s : Sounds(GameTick(p, in, Mask()))) heard.push_back(s);
    EXPECT_EQ(heard, c.sounds) << c.what;
  }
}

TEST(CoreMotion, WallsAndPushes) {
  struct Case {
    const char* what;
    std::uint8_t rules;
    int x, y, dy, stepX, pushDX, pushTicks;
    bool left, right;
    std::vector<int> xs, ys;  // after each tick
    int bounces;
  };
  constexpr std::uint8_t v1 = kRulesVersion1, v2 = kRulesVersion2;
  const Case cases[] = {
      {"left wall throws back over three ticks", v1, 4, 80, 2, 2, 0, 0, true, false,
       {2, 0, 2, 4, 6, 4}, {82, 84, 86, 88, 90, 92}, 1},
      {"right wall", v1, 242, 80, -2, 2, 0, 0, false, true,
       {244, 246, 244, 242, 240, 242}, {78, 76, 74, 72, 70, 68}, 1},
      {"both arrows: no motion", v1, 100, 80, 2, 2, 0, 0, true, true, {100, 100}, {82, 84}, 0},
      {"both arrows at the wall still test it", v1, 0, 80, 2, 2, 0, 0, true, true, {0, 2, 4, 6, 6},
       {82, 84, 86, 88, 90}, 1},
      {"swapped steering: Left goes right", v1, 242, 80, 2, -2, 0, 0, true, false,
       {244, 246, 244, 242, 240, 242}, {82, 84, 86, 88, 90, 92}, 1},
      {"a push runs past the wall untested; the next wall test takes the ball back to it", v1, 2, 80, 2, 2, -2, 3,
       true, false, {0, -2, -4, 0, 2, 4, 6}, {82, 84, 86, 88, 90, 92, 94}, 1},
      {"beyond the left wall, steering back still meets it at its edge", v1, -4, 80, 2, 2, 0, 0, false, true,
       {0, 2, 4, 6, 8}, {82, 84, 86, 88, 90}, 1},
      {"beyond the left wall with no key held", v1, -4, 80, 2, 2, 0, 0, false, false, {0, 2, 4, 6, 6},
       {82, 84, 86, 88, 90}, 1},
      {"a push ends on the right wall; the next step out is taken back", v1, 244, 80, 2, 2, 2, 1, false, true,
       {246, 246, 244, 242, 240, 242}, {82, 84, 86, 88, 90, 92}, 1},
      {"beyond the right wall with swapped steering", v1, 250, 80, 2, -2, 0, 0, true, false,
       {246, 244, 242, 240, 242}, {82, 84, 86, 88, 90}, 1},
      {"top edge", v1, 100, 4, -2, 2, 0, 0, false, false, {100, 100, 100}, {2, 0, 2}, 1},
      {"bottom edge is not deadly", v1, 100, 146, 2, 2, 0, 0, false, false, {100, 100, 100}, {148, 150, 148}, 1},
      // A brick touched in the tick of a bounce turned the ball back toward
      // the edge: version 1 lets it through for good.
      {"turned down at the floor: out through it", v1, 100, 150, 2, 2, 0, 0, false, false, {100, 100, 100},
       {152, 154, 156}, 0},
      {"turned up at the top: out through it", v1, 100, 0, -2, 2, 0, 0, false, false, {100, 100, 100},
       {-2, -4, -6}, 0},

      // Version 2: the same as version 1 wherever the ball stays inside...
      {"v2: left wall throws back over three ticks", v2, 4, 80, 2, 2, 0, 0, true, false,
       {2, 0, 2, 4, 6, 4}, {82, 84, 86, 88, 90, 92}, 1},
      {"v2: a push ends on the right wall; the next step out is taken back", v2, 244, 80, 2, 2, 2, 1, false, true,
       {246, 246, 244, 242, 240, 242}, {82, 84, 86, 88, 90, 92}, 1},
      {"v2: top edge", v2, 100, 4, -2, 2, 0, 0, false, false, {100, 100, 100}, {2, 0, 2}, 1},
      {"v2: bottom edge", v2, 100, 146, 2, 2, 0, 0, false, false, {100, 100, 100}, {148, 150, 148}, 1},
      // ...and where version 1 lets it out, the edge takes it back and
      // throws it, as steering into a wall does.
      {"v2: a push into the left wall stops there and the wall throws", v2, 2, 80, 2, 2, -2, 3, true, false,
       {0, 0, 2, 4, 6, 4}, {82, 84, 86, 88, 90, 92}, 1},
      {"v2: a push into the right wall stops there and the wall throws", v2, 244, 80, 2, 2, 2, 3, false, true,
       {246, 246, 244, 242, 240, 242}, {82, 84, 86, 88, 90, 92}, 1},
      {"v2: turned down at the floor: the floor takes it back", v2, 100, 150, 2, 2, 0, 0, false, false,
       {100, 100, 100}, {150, 148, 146}, 1},
      {"v2: turned up at the top: the top takes it back", v2, 100, 0, -2, 2, 0, 0, false, false, {100, 100, 100},
       {0, 2, 4}, 1},
      {"v2: a push along the floor into a corner", v2, 244, 150, 2, 2, 2, 3, false, false, {246, 246, 244, 242},
       {150, 148, 146, 144}, 2},
  };
  for (const Case& c : cases) {
    Playfield p = Started(Level({}, false));
    p.RulesVersion = c.rules;
    p.BallX = std::int16_t(c.x);
    p.BallY = std::int16_t(c.y);
    p.BallDY = std::int16_t(c.dy);
    p.BallStepX = std::int16_t(c.stepX);
    p.PushDX = std::int16_t(c.pushDX);
    p.PushTicks = std::int16_t(c.pushTicks);
    p.SoundBusy = 0;  // as a tick with a silent collision pass leaves it
    TickInput in;
    in.left = c.left;
    in.right = c.right;
    std::vector<int> xs, ys, heard;
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      for (int s : Sounds(GameTick(p, in, Mask()))) heard.push_back(s);
      xs.push_back(p.BallX);
      ys.push_back(p.BallY);
    }
    EXPECT_EQ(xs, c.xs) << c.what;
    EXPECT_EQ(ys, c.ys) << c.what;
    EXPECT_EQ(heard, std::vector<int>(std::size_t(c.bounces), kBounce)) << c.what;
  }
}

bool Inside(const Playfield& p) {
  return p.BallX >= 0 && p.BallX <= kRightWall && p.BallY >= 0 && p.BallY <= kFloor;
}

// One tick of a game that never ends, its stops answered at once: the wait
// after a pause ends with the keys in force, a lost life or a cleared level
// starts the level again.
void Step(Playfield& p, const lvl::LevelRecord& level, const TickInput& in) {
  Events ev = GameTick(p, in, Mask());
  while (ev.Stopped() && ev.back().what != What::GameOver) {
    if (ev.back().what != What::Paused) {
      StartLevel(p, level);
      BeginPlay(p);
    }
    TickInput go = in;
    go.pause = false;
    go.go = true;
    ev = ResumeTick(p, go, Mask());
  }
}

TEST(CoreVersions, LevelsWhereVersion1LetsTheBallOutKeepItInUnderVersion2) {
  struct Case {
    const char* what;
    std::vector<Brick> bricks;
    lvl::BallStart start;
    bool left, right;
    bool forGood;  // under version 1 the ball never comes back
  };
  const Case cases[] = {
      // Left held: the ball steps into the stone's side as it meets the
      // floor; the probe at its top corner turns it down again.
      {"stones in the bottom corners, the ball started low beside the left one", {{0, 9, 'A'}, {7, 9, 'A'}},
       {32, 148, 1}, true, false, true},
      {"stones in the bottom corners, the ball started low beside the right one", {{0, 9, 'A'}, {7, 9, 'A'}},
       {214, 148, 1}, false, true, true},
      {"a stone in the top row, the ball started high beside it", {{1, 0, 'A'}}, {64, 2, -1}, true, false, true},
      {"a stone at the left wall pushes the ball past it", {{0, 1, 'A'}}, {2, 32, -1}, true, false, false},
      {"a stone at the right wall pushes the ball past it", {{7, 0, 'A'}}, {242, 16, -1}, false, false, false},
  };
  for (const Case& c : cases) {
    lvl::LevelRecord level = Level(c.bricks, false);
    level.SetCell(3, 5, lvl::kGem);
    level.start = c.start;
    TickInput in;
    in.left = c.left;
    in.right = c.right;
    in.go = true;

    Playfield p1 = Started(level), p2 = Started(level);
    p1.RulesVersion = kRulesVersion1;
    p2.RulesVersion = kRulesVersion2;
    int leftAt = -1, cameBack = 0, outside2 = 0, top2 = kFloor, bottom2 = 0;
    for (int t = 0; t < 2000; ++t) {
      Step(p1, level, in);
      Step(p2, level, in);
      if (leftAt < 0 && !Inside(p1)) leftAt = t;
      cameBack += leftAt >= 0 && Inside(p1);
      outside2 += !Inside(p2);
      top2 = std::min<int>(top2, p2.BallY);
      bottom2 = std::max<int>(bottom2, p2.BallY);
    }
    EXPECT_GE(leftAt, 0) << c.what << ": version 1 lets the ball out";
    EXPECT_LT(leftAt, 10) << c.what;
    if (c.forGood) {
      EXPECT_EQ(cameBack, 0) << c.what << ": and it never comes back";
    }
    EXPECT_EQ(outside2, 0) << c.what << ": version 2 keeps it in";
    EXPECT_LT(top2, kFloor / 2) << c.what << ": and it goes on bouncing";
    EXPECT_EQ(bottom2, kFloor) << c.what;
  }
}

// Keys as a player presses them, drawn from a seed and blind to the game:
// runs of either arrow, of nothing and of both, taps, now and then a pause
// or a restart.
class BlindKeys {
 public:
  explicit BlindKeys(std::uint64_t seed) : d_(seed) {}
  TickInput Next() {
    if (left_ == 0) {
      held_ = {};
      left_ = 1;
      const int what = d_.Between(0, 99);
      if (what < 25) left_ = d_.Between(1, 60);
      else if (what < 45) held_.left = true, left_ = d_.Between(2, 50);
      else if (what < 65) held_.right = true, left_ = d_.Between(2, 50);
      else if (what < 90) (d_.Between(0, 1) ? held_.left : held_.right) = true;
      else if (what < 96) held_.left = held_.right = true, left_ = d_.Between(1, 10);
      else if (what < 99) held_.pause = true;
      else held_.restart = true;
    }
    --left_;
    TickInput in = held_;
    in.go = !in.pause;
    return in;
  }

 private:
  check::Draws d_;
  TickInput held_;
  int left_ = 0;
};

// Long random play of random levels, each game played under both versions
// with the same keys: under version 2 the ball never leaves the playfield,
// and a game in which the ball never leaves under version 1 is the same
// game, tick for tick, under version 2.
TEST(CoreVersions, RandomLevelsUnderVersion2KeepTheBallInside) {
  struct Case {
    const char* what;
    check::RandomLevelKinds kinds;
    bool startAnywhere;  // the ball's start anywhere on the field, not in a cell the editor shows
    std::uint64_t seed;
    int levels, ticks;
  };
  check::RandomLevelKinds crowded;
  crowded.colourBricksMax = 36;
  crowded.stoneMax = 24;
  crowded.deathMax = 1;
  const Case cases[] = {
      {"levels as a level maker paints them", {}, false, 0x3501, 120, 4000},
      {"crowded with colour bricks and stone", crowded, false, 0x3502, 160, 4000},
      {"crowded, the ball started anywhere", crowded, true, 0x3503, 160, 4000},
  };
  int gamesLeftUnder1 = 0, games = 0;
  for (const Case& c : cases) {
    check::Draws starts(c.seed ^ 0x5747);
    int leftUnder1 = 0;
    const std::vector<lvl::LevelRecord> levels = check::RandomLevels(c.seed, c.levels, c.kinds);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      lvl::LevelRecord level = levels[i];
      if (c.startAnywhere)
        level.start = {std::int16_t(2 * starts.Between(0, kRightWall / 2)),
                       std::int16_t(2 * starts.Between(0, kFloor / 2)), std::int16_t(starts.Between(0, 1) ? 1 : -1)};
      Playfield p1 = Started(level), p2 = Started(level);
      p1.RulesVersion = kRulesVersion1;
      p2.RulesVersion = kRulesVersion2;
      BlindKeys keys(c.seed * 1000 + i);
      bool left1 = false;
      int outside2 = 0, firstOutside2 = -1, differs = -1;
      for (int t = 0; t < c.ticks; ++t) {
        const TickInput in = keys.Next();
        Step(p1, level, in);
        Step(p2, level, in);
        left1 = left1 || !Inside(p1);
        if (!Inside(p2) && outside2++ == 0) firstOutside2 = t;
        Playfield same = p2;
        same.RulesVersion = kRulesVersion1;
        if (!left1 && differs < 0 && !(same == p1)) differs = t;
      }
      leftUnder1 += left1;
      EXPECT_EQ(outside2, 0) << c.what << ", level " << i << ": outside from tick " << firstOutside2 << " at "
                             << p2.BallX << ", " << p2.BallY;
      EXPECT_EQ(differs, -1) << c.what << ", level " << i << ": the versions part at tick " << differs
                             << " with the ball inside under version 1";
    }
    std::printf("%s: %d of %d games let the ball out under version 1, none under version 2\n", c.what, leftUnder1,
                c.levels);
    gamesLeftUnder1 += leftUnder1;
    games += c.levels;
  }
  // Otherwise the table would not show the fault it is here for.
  EXPECT_GT(gamesLeftUnder1, 0) << "of " << games;
}

TEST(CoreScore, ExtraLivesAndTheBestScore) {
  std::vector<rulecheck::ScoreCase> cases = rulecheck::ScoreCases();
  cases.push_back({"a new life is heard with the gate closed", false, 4999, 0, 0, 3, {3}, 5002, 5002, 1, 4, 1});
  for (const rulecheck::ScoreCase& c : cases) {
    Playfield p;
    p.PracticeMode = c.practice ? -1 : 0;
    p.Score = c.score;
    p.HiScore = c.hiScore;
    p.ExtraLives = std::int16_t(c.extraLives);
    p.Lives = std::int16_t(c.lives);
    p.SoundBusy = -1;  // another effect has sounded this tick
    int newLives = 0;
    for (int points : c.points) {
      Events ev;
      AddScore(p, points, ev);
      for (int s : Sounds(ev)) newLives += s == kNewLiveSound;
    }
    EXPECT_EQ(p.Score, c.wantScore) << c.what;
    EXPECT_EQ(p.HiScore, c.wantHiScore) << c.what;
    EXPECT_EQ(p.ExtraLives, c.wantExtraLives) << c.what;
    EXPECT_EQ(p.Lives, c.wantLives) << c.what;
    EXPECT_EQ(newLives, c.newLives) << c.what;
  }
}


// Pause and go tapped in turn every half second for ten seconds of a level
// with nothing to hit, under the given rules: the bonus bar after it.
std::int16_t BarAfterTapping(std::uint8_t version) {
  lvl::LevelRecord level = Level({{7, 9, '1'}});
  level.start = {40, 40, 1};
  Game g;
  g.p.RulesVersion = version;
  g.SpeedDelay = 13;
  BeginGame(g);
  AnswerLevel(g, &level, Mask());
  StepInput in;
  in.keys.go = true;
  Step(g, in, Mask());
  EXPECT_EQ(g.phase, Phase::Playing);
  for (std::uint32_t now = 0; now < 10'000; ++now) {
    in = {};
    in.now = now;
    // Each held a little longer than a tick, as a finger does.
    const bool tapPause = now % 1000 >= 250 && now % 1000 < 280, tapGo = now % 1000 >= 750 && now % 1000 < 780;
    in.keys.pause = tapPause && g.phase == Phase::Playing;
    in.keys.go = tapGo && g.phase == Phase::Paused;
    if (g.phase == Phase::Paused && !in.keys.go) continue;
    Step(g, in, Mask());
  }
  return g.p.Bonus;
}

// A second of play is a second however pauses cut it: under the first rules
// every go gave the timer a full second again, so tapping kept the bar full.
TEST(CoreGame, PausesKeepTheBonusTimersPhaseSinceTheSecondRules) {
  EXPECT_EQ(BarAfterTapping(kRulesVersion1), kFullBonus) << "the first rules, as they were";
  // Five seconds of play in ten: five steps of the bar, give or take the last.
  const std::int16_t bar = BarAfterTapping(kRulesVersion2);
  EXPECT_LE(bar, kFullBonus - 2 * 4);
  EXPECT_GE(bar, kFullBonus - 2 * 6);
}

// The flow's phases are values: a copy taken at any step, stepped on with
// the same inputs, ends exactly as the original.
TEST(CoreGame, ACopyTakenAtAnyStepPlaysOnAlike) {
  lvl::LevelRecord level = Level({{3, 2, '1'}, {4, 3, '1'}, {6, 9, '1'}, {1, 6, '1'}});
  level.start = {100, 40, 1};
  const auto play = [&level](Game& g, int from, int to, std::uint32_t& now) {
    for (int i = from; i < to && Running(g); ++i) {
      if (g.phase == Phase::NeedLevel) {
        AnswerLevel(g, &level, Mask());
        continue;
      }
      StepInput in;
      in.now = now;
      in.keys.go = true;
      in.keys.left = (i / 97) % 3 == 0;
      in.keys.right = (i / 61) % 3 == 1;
      Step(g, in, Mask());
      now = g.phase == Phase::Waiting ? g.WaitUntil : now + 9;
    }
  };
  Game a;
  a.SpeedDelay = 9;
  BeginGame(a);
  std::uint32_t now = 0;
  play(a, 0, 1500, now);
  ASSERT_TRUE(Running(a));
  Game copy = a;
  std::uint32_t copyNow = now;
  play(a, 1500, 6000, now);
  play(copy, 1500, 6000, copyNow);
  EXPECT_EQ(copy, a);
  EXPECT_EQ(Checksum(copy), Checksum(a));
  EXPECT_GT(a.p.Score, 0) << "the game went somewhere";
}

}  // namespace
}  // namespace rules
