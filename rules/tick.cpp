// One game tick: the keys, the ball's steps, the collision pass and what
// touching each kind of brick does.
#include <algorithm>
#include <span>

#include "rules/playfield.h"

namespace rules {

namespace {

constexpr std::int16_t kPushTicks = 3;

std::int16_t Add16(std::int16_t a, int b) { return std::int16_t(a + b); }

// Where a stopped tick goes on.
enum : std::int8_t {
  kWhole = 0,
  kAfterKeys,    // after a restart: the pause, the steps, the pass
  kSteps,        // after a pause: the steps and the pass
  kSecondGroup,  // the pass from its corners
  kThirdGroup,   // the pass from its sides
};

// One probe of the collision pass: the pixel (or, on the grid, the cell of
// the pixel) at (X + dx, Y + dy).
struct Probe {
  bool onGrid;
  int dx, dy;
  std::int16_t ballDY;
  std::int16_t pushDX;  // 0: no push
  // Beside the ball the vertical direction changes only when the brick does
  // not go on at the other probe height; kAlways elsewhere.
  int otherDy;
};
constexpr int kAlways = 1000;

constexpr Probe kAboveAndBelow[] = {
    {true, 4, -2, 2, 0, kAlways},   {true, 4, 10, -2, 0, kAlways},
    {false, 2, -2, 2, 2, kAlways},  {false, 6, -2, 2, -2, kAlways},
    {false, 2, 10, -2, 2, kAlways}, {false, 6, 10, -2, -2, kAlways},
};
constexpr Probe kCorners[] = {
    {false, 0, 0, 2, 2, kAlways},  {false, 8, 0, 2, -2, kAlways},
    {false, 0, 8, -2, 2, kAlways}, {false, 8, 8, -2, -2, kAlways},
};
constexpr Probe kSides[] = {
    {false, -2, 2, 2, 2, 6},  {false, -2, 6, -2, 2, 2},
    {false, 10, 2, 2, -2, 6}, {false, 10, 6, -2, -2, 2},
};
constexpr std::span<const Probe> kGroups[] = {kAboveAndBelow, kCorners, kSides};

// Pixels become cells by division truncating toward zero, so the column
// left of the playfield (x = -2) reads as column 0. Only a ball standing
// beyond the left wall, which version 2 never lets happen, has such a probe
// read the grid; at the top, y = -2 reads the ball's own row in either.
bool Filled(const Playfield& p, int x, int y) { return p.Grid(x / kCellWidth, y / kCellHeight) != 0; }

// Outside the playfield nothing is drawn.
bool Felt(const Playfield& p, const CollisionMask& mask, int x, int y) {
  if (x < 0 || y < 0 || x >= kFieldWidth || y >= kFieldHeight) return false;
  return mask.Solid(p.DrawnAt(x / kCellWidth, y / kCellHeight), x % kCellWidth, y % kCellHeight);
}

// Takes a brick out of the grid and out of the picture the pass feels.
void RemoveBrick(Playfield& p, int column, int row, std::int32_t points, Events& ev) {
  p.Drawn[std::size_t(column + kColumns * row)] = lvl::kEmpty;
  p.SetGrid(column, row, lvl::kEmpty);
  ev.Add({What::BrickRemoved, std::int8_t(column), std::int8_t(row), points});
}

void HitBrick(Playfield& p, int column, int row, Events& ev) {
  const std::uint8_t code = p.Grid(column, row);
  switch (code) {
    case lvl::kWhite:
    case lvl::kYellow:
    case lvl::kGreen:
    case lvl::kRed:
    case lvl::kBlue:
      if (code != p.BallColour) {
        Sound(p, kBounce, ev);
        return;
      }
      Sound(p, kBrickSound, ev);
      RemoveBrick(p, column, row, 3, ev);
      AddScore(p, 3, ev);
      --p.BricksLeft;
      if (p.BricksLeft == 0 && p.FinalBricksLeft == 0) ev.Add({What::LevelCleared});
      return;

    case lvl::kSelectYellow:
    case lvl::kSelectGreen:
    case lvl::kSelectRed:
    case lvl::kSelectBlue:
      Sound(p, kSelectorSound, ev);
      p.BallColour = std::int16_t(code - 4);
      ev.Add({What::ColourChanged, std::int8_t(column), std::int8_t(row), p.BallColour});
      return;

    case lvl::kIndestructible:
      Sound(p, kIndestructibleSound, ev);
      return;

    case lvl::kArrow:
      Sound(p, kArrowSound, ev);
      RemoveBrick(p, column, row, 0, ev);
      p.BallStepX = std::int16_t(-p.BallStepX);
      ev.Add({What::SteeringSwapped, std::int8_t(column), std::int8_t(row)});
      return;

    case lvl::kLock:
      if (!p.Key) {
        Sound(p, kBounce, ev);
        return;
      }
      Sound(p, kLockSound, ev);
      RemoveBrick(p, column, row, 50, ev);
      AddScore(p, 50, ev);
      p.Key = false;
      ev.Add({What::LockOpened, std::int8_t(column), std::int8_t(row)});
      return;

    case lvl::kKey:
      if (p.Key) {
        Sound(p, kBounce, ev);
        return;
      }
      Sound(p, kKeySound, ev);
      RemoveBrick(p, column, row, 25, ev);
      AddScore(p, 25, ev);
      p.Key = true;
      ev.Add({What::KeyTaken, std::int8_t(column), std::int8_t(row)});
      return;

    case lvl::kDeath:
      Sound(p, kDeathSound, ev);
      // The sprite stays drawn until the level is drawn again.
      p.SetGrid(column, row, lvl::kEmpty);
      LoseLife(p, ev);
      return;

    case lvl::kGem:
      if (p.BricksLeft != 0) {
        Sound(p, kBounce, ev);
        return;
      }
      Sound(p, kGlintoSound, ev);
      RemoveBrick(p, column, row, 100, ev);
      AddScore(p, 100, ev);
      --p.FinalBricksLeft;
      if (p.FinalBricksLeft == 0) ev.Add({What::LevelCleared});
      return;

    default:  // empty, or a code no editor writes: nothing happens
      return;
  }
}

// Runs one group: the first probe that hits sets the direction and the push,
// then hands its cell to HitBrick.
void ProbeGroup(Playfield& p, const CollisionMask& mask, std::span<const Probe> group, Events& ev) {
  // Read afresh: an earlier group may have started a level and moved the ball.
  const int X = p.BallX, Y = p.BallY;
  for (const Probe& probe : group) {
    const int x = X + probe.dx, y = Y + probe.dy;
    const bool hit = probe.onGrid ? Filled(p, x, y) : Felt(p, mask, x, y);
    if (!hit) continue;
    if (probe.otherDy == kAlways || !Filled(p, x, Y + probe.otherDy)) p.BallDY = probe.ballDY;
    if (probe.pushDX != 0) {
      p.PushDX = probe.pushDX;
      p.PushTicks = kPushTicks;
    }
    HitBrick(p, x / kCellWidth, y / kCellHeight, ev);
    return;
  }
}

// The collision pass from group `first`; it stops where the flow must act,
// to go on from the next group.
Events CheckCollisions(Playfield& p, const CollisionMask& mask, int first, Events ev) {
  for (int group = first; group < 3; ++group) {
    ProbeGroup(p, mask, kGroups[group], ev);
    if (ev.Stopped()) {
      p.Resume = std::int8_t(group < 2 ? kSecondGroup + group : int(kWhole));
      return ev;
    }
  }
  p.Resume = kWhole;
  return ev;
}

// A side wall met or passed: the wall takes the ball back to its edge and
// throws it away over the next ticks.
void ThrowFromWall(Playfield& p, Events& ev) {
  const bool left = p.BallX <= 0;
  p.BallX = std::int16_t(left ? 0 : kRightWall);
  Sound(p, kBounce, ev);
  p.PushDX = left ? 2 : -2;
  p.PushTicks = kPushTicks;
}

Events Steps(Playfield& p, const TickInput& in, const CollisionMask& mask, Events ev) {
  const bool mended = p.RulesVersion >= kRulesVersion2;
  if (p.PushTicks != 0) {
    --p.PushTicks;
    p.BallX = Add16(p.BallX, p.PushDX);
    // Version 1 tests no wall during a push, and the probes that pushed the
    // ball may push it again from beyond the wall, so it can stand there
    // for a while. Version 2 stops it at the wall as steering would; a push
    // that ends on the wall is left to the steering's test, as before.
    if (mended && (p.BallX < 0 || p.BallX > kRightWall)) ThrowFromWall(p, ev);
  } else {
    if (in.left) p.BallX = Add16(p.BallX, -p.BallStepX);
    if (in.right) p.BallX = Add16(p.BallX, p.BallStepX);
    // A push may have carried the ball onto or past a wall untested: the
    // wall takes it back to its edge and throws it, wherever it stands.
    if (p.BallX <= 0 || p.BallX >= kRightWall) ThrowFromWall(p, ev);
  }

  p.BallY = Add16(p.BallY, p.BallDY);
  if (mended) {
    // The top and the floor as the walls: the ball is taken back to the
    // edge it met or passed and sent the other way. Version 1 meets them
    // only by equality, so a brick that turns the ball back in the tick of
    // a bounce sends it through the edge, never to return. Inside the
    // playfield both versions turn the ball at the same moments.
    if (p.BallY <= 0 || p.BallY >= kFloor) {
      const bool top = p.BallY <= 0;
      p.BallY = std::int16_t(top ? 0 : kFloor);
      p.BallDY = std::int16_t(top ? 2 : -2);
      Sound(p, kBounce, ev);
    }
  } else if (p.BallY == 0 || p.BallY == kFloor) {
    p.BallDY = std::int16_t(-p.BallDY);
    Sound(p, kBounce, ev);
  }

  p.SoundBusy = 0;
  return CheckCollisions(p, mask, 0, ev);
}

// After the restart and quit keys: the pause, then the steps.
Events AfterKeys(Playfield& p, const TickInput& in, const CollisionMask& mask, Events ev) {
  // Another window in front holds the game as Up does, until Down.
  if (in.pause || in.focusLost) {
    ev.Add({What::Paused});
    p.Resume = kSteps;
    return ev;
  }
  return Steps(p, in, mask, ev);
}

}  // namespace

bool Events::Stopped() const {
  return n_ > 0 && (items_[n_ - 1].what == What::Paused || items_[n_ - 1].what == What::LifeLost ||
                    items_[n_ - 1].what == What::LevelCleared || items_[n_ - 1].what == What::GameOver);
}

bool Events::Has(What w) const {
  return std::any_of(begin(), end(), [w](const Event& e) { return e.what == w; });
}

void Sound(Playfield& p, Effect e, Events& ev, bool always) {
  if (always) p.SoundBusy = 0;
  if (e != kDeathSound && p.SoundBusy != 0) return;
  ev.Add({What::Sound, -1, -1, e});
  p.SoundBusy = -1;
}

void AddScore(Playfield& p, std::int32_t points, Events& ev) {
  // Wraps like the 32-bit sum rather than overflowing.
  p.Score = std::int32_t(std::uint32_t(p.Score) + std::uint32_t(points));
  if (points != 0) ev.Add({What::Scored, -1, -1, points});
  if (p.Score > p.HiScore && p.PracticeMode == 0) p.HiScore = p.Score;
  // One life per call at most: a jump over two multiples pays the second
  // one on the next call.
  if (p.Score / kPointsPerLife > p.ExtraLives) {
    ++p.ExtraLives;
    Sound(p, kNewLiveSound, ev, true);
    ev.Add({What::ExtraLife});
    if (p.PracticeMode != 0) AddScore(p, -p.Score, ev);
    else p.Lives = std::int16_t(p.Lives + 1);
  }
}

void LoseLife(Playfield& p, Events& ev) {
  if (p.PracticeMode != 0) AddScore(p, -p.Score, ev);
  else p.Lives = std::int16_t(p.Lives - 1);
  ev.Add({What::LifeLost});
}

void TimerBonus_Timer(Playfield& p) {
  if (p.Bonus > kEmptyBonus) p.Bonus = std::int16_t(p.Bonus - 2);
  else p.BonusRunning = false;
}

bool CountBonusStep(Playfield& p, Events& ev) {
  if (p.Bonus - 2 < kEmptyBonus) return false;
  Sound(p, kBonusSound, ev, true);
  p.Bonus = std::int16_t(p.Bonus - 2);
  AddScore(p, 10, ev);
  return true;
}

Events GameTick(Playfield& p, const TickInput& in, const CollisionMask& mask) {
  Events ev;
  p.Resume = kWhole;
  if (in.restart) {
    Sound(p, kDeathSound, ev);
    LoseLife(p, ev);
    p.Resume = kAfterKeys;
    return ev;
  }
  if (in.quit) {
    ev.Add({What::GameOver});
    return ev;
  }
  return AfterKeys(p, in, mask, ev);
}

Events ResumeTick(Playfield& p, const TickInput& in, const CollisionMask& mask) {
  const std::int8_t at = p.Resume;
  p.Resume = kWhole;
  switch (at) {
    case kAfterKeys: return AfterKeys(p, in, mask, {});
    case kSteps: return Steps(p, in, mask, {});
    case kSecondGroup: return CheckCollisions(p, mask, 1, {});
    case kThirdGroup: return CheckCollisions(p, mask, 2, {});
    default: return {};
  }
}

namespace {
// Version 1 meets the top and bottom edges by equality, so the ball must start on
// even pixels one step inside 0..150, or its first step away from an edge
// would take it out of the playfield for good; 0..246 across likewise, so
// that a start never begins with a throw from a wall.
std::int16_t EvenInside(std::int16_t v, int high) {
  const std::int16_t c = std::clamp<std::int16_t>(v, 2, std::int16_t(high - 2));
  return std::int16_t(c - (c & 1));
}
}  // namespace

void BeginGame(Playfield& p) {
  if (p.PracticeMode != 0) return;
  p.Lives = 5;
  p.ExtraLives = 0;
  p.Level = 1;
  // A finished game leaves nothing behind in the next one.
  p.Score = 0;
}

void StartLevel(Playfield& p, const lvl::LevelRecord& level) {
  p.LevelBytes = level.cells;
  p.BallStart = level.start;
  p.BricksLeft = 0;
  p.FinalBricksLeft = 0;
  for (int col = 0; col < kColumns; ++col)
    for (int row = 0; row < kRows; ++row) {
      const std::uint8_t code = level.Cell(col, row);
      p.SetGrid(col, row, code);
      p.Drawn[std::size_t(col + kColumns * row)] = code;
      if (code >= lvl::kWhite && code <= lvl::kBlue) ++p.BricksLeft;
      else if (code == lvl::kGem) ++p.FinalBricksLeft;
    }
  p.BallX = EvenInside(level.start.x, kRightWall);
  p.BallY = EvenInside(level.start.y, kFloor);
  p.BallDY = level.start.dir == 1 ? 2 : -2;
  p.BallStepX = 2;
  p.PushTicks = 0;
  p.Bonus = kFullBonus;
  p.BonusRunning = false;
  p.BallColour = 1;
  p.Key = false;
  // A tick stopped by a lost life goes on once the level has started again.
}

}  // namespace rules
