// The rules core on its own: what each kind of brick does, the probes of the
// collision pass, the sound gate, the walls and pushes, and the score's
// extra lives, stepped on a playfield value with no
// window around it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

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
    int x, y, dy, stepX, pushDX, pushTicks;
    bool left, right;
    std::vector<int> xs, ys;  // after each tick
    int bounces;
  };
  const Case cases[] = {
      {"left wall throws back over three ticks", 4, 80, 2, 2, 0, 0, true, false,
       {2, 0, 2, 4, 6, 4}, {82, 84, 86, 88, 90, 92}, 1},
      {"right wall", 242, 80, -2, 2, 0, 0, false, true,
       {244, 246, 244, 242, 240, 242}, {78, 76, 74, 72, 70, 68}, 1},
      {"both arrows: no motion", 100, 80, 2, 2, 0, 0, true, true, {100, 100}, {82, 84}, 0},
      {"both arrows at the wall still test it", 0, 80, 2, 2, 0, 0, true, true, {0, 2, 4, 6, 6}, {82, 84, 86, 88, 90},
       1},
      {"swapped steering: Left goes right", 242, 80, 2, -2, 0, 0, true, false,
       {244, 246, 244, 242, 240, 242}, {82, 84, 86, 88, 90, 92}, 1},
      {"a push runs past the wall untested; the next wall test takes the ball back to it", 2, 80, 2, 2, -2, 3,
       true, false, {0, -2, -4, 0, 2, 4, 6}, {82, 84, 86, 88, 90, 92, 94}, 1},
      {"beyond the left wall, steering back still meets it at its edge", -4, 80, 2, 2, 0, 0, false, true,
       {0, 2, 4, 6, 8}, {82, 84, 86, 88, 90}, 1},
      {"beyond the left wall with no key held", -4, 80, 2, 2, 0, 0, false, false, {0, 2, 4, 6, 6}, {82, 84, 86, 88, 90},
       1},
      {"a push ends on the right wall; the next step out is taken back", 244, 80, 2, 2, 2, 1, false, true,
       {246, 246, 244, 242, 240, 242}, {82, 84, 86, 88, 90, 92}, 1},
      {"beyond the right wall with swapped steering", 250, 80, 2, -2, 0, 0, true, false, {246, 244, 242, 240, 242},
       {82, 84, 86, 88, 90}, 1},
      {"top edge", 100, 4, -2, 2, 0, 0, false, false, {100, 100, 100}, {2, 0, 2}, 1},
      {"bottom edge is not deadly", 100, 146, 2, 2, 0, 0, false, false, {100, 100, 100}, {148, 150, 148}, 1},
  };
  for (const Case& c : cases) {
    Playfield p = Started(Level({}, false));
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
  g.p.Rules = version;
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
    const bool tapPause = now % 1000 == 250, tapGo = now % 1000 == 750;
    in.keys.pause = tapPause && g.phase == Phase::Playing;
    in.keys.go = tapGo && g.phase == Phase::Paused;
    if (g.phase == Phase::Paused && !in.keys.go) continue;
    Step(g, in, Mask());
  }
  return g.p.Bonus;
}
}  // namespace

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
  lvl::LevelRecord level = Level({{3, 2, 'D'}, {4, 3, '1'}, {6, 9, '1'}});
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
