#include "tests/support/rule_checker.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>

#include "rules/field.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RULECHECK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RULECHECK_ASAN 1
#endif
#ifdef RULECHECK_ASAN
// From the sanitizer's runtime; gcc ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace rulecheck {

// ---- Checker -------------------------------------------------------------------

int PointsOf(std::uint8_t code) {
  if (code >= lvl::kWhite && code <= lvl::kBlue) return 3;
  switch (code) {
    case lvl::kKey: return 25;
    case lvl::kLock: return 50;
    case lvl::kGem: return 100;
    default: return 0;
  }
}

std::array<std::uint8_t, 80> GridNow(const rules::Playfield& p) {
  std::array<std::uint8_t, 80> cells{};
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) cells[std::size_t(col + 8 * row)] = p.Grid(col, row);
  return cells;
}

std::string Say(const char* what, long got, long want) {
  return std::string(what) + " is " + std::to_string(got) + ", expected " + std::to_string(want);
}

void Checker::GameStarting() {
  practice_ = p_.PracticeMode != 0;
  score_ = 0;
  lives_ = 5;
  // A practice game keeps counting the extra lives of the games before it.
  extraLives_ = practice_ ? p_.ExtraLives : 0;
  broken_.clear();
  LevelStarting();
}

void Checker::LevelStarting() { reloadComing_ = true; }

void Checker::Carried(std::int32_t score, int extraLives) {
  score_ = score;
  extraLives_ = extraLives;
}

void Checker::Settle() {
  const auto now = GridNow(p_);
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i] == seen_[i]) continue;
    if (now[i] != 0 && broken_.empty())
      broken_ = "cell " + std::to_string(i) + " changed from " + std::to_string(seen_[i]) + " to " +
                std::to_string(now[i]) + " outside a level start";
    score_ += PointsOf(seen_[i]);
    ++tally.bricks;
  }
  seen_ = now;
}

void Checker::OnWaitForGo() {
  if (!reloadComing_) return;
  // The level has just been loaded: what went before is no longer in the grid.
  seen_ = GridNow(p_);
  reloadComing_ = false;
  lastY_ = p_.BallY;
  leftThroughEdge_ = false;
  ++tally.levelStarts;
  startOnBrick_ = false;
  for (int dx : {0, 9})
    for (int dy : {0, 9}) startOnBrick_ = startOnBrick_ || p_.Grid((p_.BallX + dx) / 32, (p_.BallY + dy) / 16) != 0;
  tally.startsOnBricks += startOnBrick_;
}

void Checker::OnEffect(int n) {
  Settle();
  switch (n) {
    case rules::kBonusSound:
      score_ += 10;  // AddScore(10) follows the sound of each step
      ++tally.bonusSteps;
      break;
    case rules::kDeathSound:
      // A life goes (a practice game starts from nothing) and the level
      // restarts, unless that was the last life.
      ++tally.deaths;
      if (practice_) score_ = 0;
      else --lives_;
      reloadComing_ = true;
      break;
    case rules::kNewLiveSound:
      ++tally.extraLives;
      ++extraLives_;
      if (practice_) score_ = 0;
      else ++lives_;
      break;
    case rules::kEndLevelSound:
      ++tally.levelEnds;
      if (practice_) score_ = 0;
      reloadComing_ = true;
      break;
    default:
      break;
  }
}

std::string Checker::Settled() {
  if (!broken_.empty()) return broken_;
  Settle();
  return broken_;
}

std::string Checker::AfterTick() {
  const rules::Playfield& p = p_;
  if (std::string b = Settled(); !b.empty()) return b;
  const bool inside = p.BallY >= 0 && p.BallY <= rules::kFloor;
  const std::string outside = "ball outside the playfield at " + std::to_string(p.BallX) + ", " + std::to_string(p.BallY);
  if (p.RulesVersion >= rules::kRulesVersion2) {
    // The walls, the top and the floor all take the ball back: it never
    // leaves, whatever it started on.
    if (!inside || p.BallX < 0 || p.BallX > rules::kRightWall) return outside;
  } else {
    // Version 1 tests no push against a side wall until it ends, and the
    // probes that push renew it while they still reach into the field: the
    // ball may stand up to 16 px past a side wall before the wall takes it
    // back.
    constexpr int kPushReach = 16;
    // It meets the top and the floor by equality: a brick touched in the
    // tick of a bounce can turn the ball back through the edge it just met,
    // and it never comes back. That is the only way out at the top or bottom.
    leftThroughEdge_ = !inside && (leftThroughEdge_ || lastY_ == 0 || lastY_ == rules::kFloor);
    lastY_ = p.BallY;
    if (!startOnBrick_ && (p.BallX < -kPushReach || p.BallX > rules::kRightWall + kPushReach ||
                           (!inside && !leftThroughEdge_)))
      return outside;
  }
  if ((p.BallX & 1) || (p.BallY & 1)) return "ball on an odd pixel";  // the walls would never meet it
  if (p.BallDY != 2 && p.BallDY != -2) return Say("BallDY", p.BallDY, 2);
  if (p.BallStepX != 2 && p.BallStepX != -2) return Say("BallStepX", p.BallStepX, 2);
  if (p.PushTicks < 0 || p.PushTicks > 3) return Say("PushTicks", p.PushTicks, 3);
  if (p.BallColour < 1 || p.BallColour > 5) return Say("BallColour", p.BallColour, 1);
  if (p.Resume != 0) return Say("Resume after a whole tick", p.Resume, 0);

  int bricks = 0, gems = 0;
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) {
      const std::uint8_t code = p.Grid(col, row);
      bricks += code >= lvl::kWhite && code <= lvl::kBlue;
      gems += code == lvl::kGem;
      // What the pass feels is what the grid holds, but for death bricks
      // already touched, which stay drawn.
      const std::uint8_t drawn = p.DrawnAt(col, row);
      if (drawn != code && !(code == 0 && drawn == lvl::kDeath))
        return "cell " + std::to_string(col) + "," + std::to_string(row) + " drawn as " + std::to_string(drawn) +
               " holds " + std::to_string(code);
    }
  if (p.BricksLeft != bricks) return Say("BricksLeft", p.BricksLeft, bricks);
  if (p.FinalBricksLeft != gems) return Say("FinalBricksLeft", p.FinalBricksLeft, gems);
  for (int c = -1; c <= 8; ++c)
    if (p.Grid(c, -1) != 0 || p.Grid(c, 10) != 0) return "the grid's border is not empty";
  for (int r = -1; r <= 10; ++r)
    if (p.Grid(-1, r) != 0 || p.Grid(8, r) != 0) return "the grid's border is not empty";

  if (p.Score != score_) return Say("Score", p.Score, long(score_));
  if (!practice_ && p.HiScore < p.Score) return Say("HiScore", p.HiScore, p.Score);
  if (p.ExtraLives != extraLives_) return Say("ExtraLives", p.ExtraLives, extraLives_);
  if (!practice_) {
    if (p.Lives != lives_) return Say("Lives", p.Lives, lives_);
    if (p.Lives <= 0) return Say("Lives in a running game", p.Lives, 1);
  }
  if (p.Bonus < rules::kEmptyBonus || p.Bonus > rules::kFullBonus || (p.Bonus & 1))
    return Say("the bonus bar", p.Bonus, rules::kFullBonus);
  return {};
}

// ---- Keys ----------------------------------------------------------------------

rules::TickInput Keys::Input() const {
  rules::TickInput in;
  in.left = left;
  in.right = right;
  in.pause = up;
  in.go = down;
  in.restart = r;
  in.quit = q;
  return in;
}

// ---- Player --------------------------------------------------------------------

std::uint32_t Player::Below(std::uint32_t n) {
  // xorshift64*
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return std::uint32_t(((state_ * 0x2545F4914F6CDD1Dull) >> 32) % n);
}

namespace {

// The column of a brick the ball can use now, nearest to the ball; -1 if none.
int TargetColumn(const rules::Playfield& p) {
  bool needColour[6] = {};
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) {
      const std::uint8_t c = p.Grid(col, row);
      if (c >= lvl::kWhite && c <= lvl::kBlue) needColour[c] = true;
    }
  int best = -1, bestDistance = 1 << 30;
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) {
      const std::uint8_t c = p.Grid(col, row);
      bool useful = false;
      if (c >= lvl::kWhite && c <= lvl::kBlue) useful = c == p.BallColour;
      else if (c >= lvl::kSelectYellow && c <= lvl::kSelectBlue) useful = needColour[c - 4] && !needColour[p.BallColour];
      else if (c == lvl::kGem) useful = p.BricksLeft == 0;
      else if (c == lvl::kKey) useful = !p.Key;
      else if (c == lvl::kLock) useful = p.Key;
      if (!useful) continue;
      const int d = std::abs(32 * col + 11 - p.BallX);
      if (d < bestDistance) {
        bestDistance = d;
        best = col;
      }
    }
  return best;
}

}  // namespace

Keys Player::Next(const rules::Playfield& p, bool quitNow) {
  Keys k;
  if (quitNow) {
    k.q = true;
    return k;
  }
  if (pauseTicks_ > 0) {
    // Up is let go a few ticks after the pause.
    --pauseTicks_;
    k.up = pauseTicks_ > 0;
  } else if (Below(9000) == 0) {
    ++pauses;
    pauseTicks_ = 3;
    k.up = true;
    k.down = false;
  }
  if (Below(6000) == 0) {
    ++restarts;
    k.r = true;
  }
  if (holdFor_ <= 0) {
    holdFor_ = 1 + int(Below(30));
    const std::uint32_t roll = Below(100);
    const int column = TargetColumn(p);
    if (roll < 60 && column >= 0) {
      const int dx = 32 * column + 11 - p.BallX;
      const int want = dx > 4 ? 1 : dx < -4 ? -1 : 0;
      // The steering may be swapped by an arrow brick.
      steer_ = p.BallStepX > 0 ? want : -want;
      holdFor_ = std::min(holdFor_, std::abs(dx) / 2 + 1);
    } else if (roll < 97) {
      steer_ = int(Below(3)) - 1;
    } else {
      steer_ = 2;
    }
  }
  --holdFor_;
  k.left = steer_ == -1 || steer_ == 2;
  k.right = steer_ == 1 || steer_ == 2;
  return k;
}

// ---- memory --------------------------------------------------------------------

std::size_t HeapInUse() {
#ifdef RULECHECK_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = ::mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

}  // namespace rulecheck
