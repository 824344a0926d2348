#include "proof/level_player.h"

#include "rules/game.h"

#include <algorithm>

namespace check {

LevelPlayer::LevelPlayer(const lvl::LevelRecord& level, const rules::CollisionMask& mask, std::uint8_t rulesVersion)
    : level_(level), mask_(mask), rulesVersion_(rulesVersion) {
  Start();
}

LevelPlayer::LevelPlayer(const rules::Playfield& from, const rules::CollisionMask& mask) : mask_(mask) {
  level_.cells = from.LevelBytes;
  level_.start = from.BallStart;
  p_ = from;
  rulesVersion_ = from.RulesVersion;
  p_.Level = 1;
  p_.Lives = kLives;
  p_.Resume = 0;
  clock_ = 0;
  timerDue_ = kBonusMs;
  gridSeen_ = p_.GridBytes;
  ended_ = false;
}

void LevelPlayer::Start() {
  p_ = rules::Playfield{};
  p_.RulesVersion = rulesVersion_;
  p_.Level = 1;
  p_.Lives = kLives;
  rules::StartLevel(p_, level_);
  rules::BeginPlay(p_);
  clock_ = 0;
  timerDue_ = kBonusMs;
  gridSeen_ = p_.GridBytes;
  ended_ = false;
}

Outcome LevelPlayer::Tick(Input in, bool timed) {
  if (ended_) Start();
  rules::TickInput sample;
  sample.left = in == Input::Left;
  sample.right = in == Input::Right;
  sample.go = true;
  rules::Events ev;
  if (timed) {
    // A tick of the game itself, on its clock at Normal speed: the step
    // plays the bonus timer and the tick as the game's main loop does.
    rules::Game g;
    g.p = p_;
    g.phase = rules::Phase::Playing;
    g.SpeedDelay = std::int16_t(kTickMs);
    g.LastTick = clock_;
    g.TimerDue = timerDue_;
    rules::StepInput step;
    step.keys = sample;
    step.now = clock_ + kTickMs;
    ev = rules::Step(g, step, mask_).ev;
    p_ = g.p;
    clock_ = step.now;
    timerDue_ = g.TimerDue;
  } else {
    // Points never change the ball's way; kept from growing over millions of
    // ticks, they never pay an extra life either. The search needs no clock:
    // only the bonus depends on time, so it plays the core's tick alone.
    p_.Score = 0;
    p_.ExtraLives = 0;
    p_.Lives = kLives;
    ev = rules::GameTick(p_, sample, mask_);
  }
  if (!ev.Stopped()) return Outcome::Playing;
  ended_ = true;
  if (ev.back().what == rules::What::LifeLost) return Outcome::Died;
  // The clear: the bonus is counted into the score.
  rules::Events tally;
  while (rules::CountBonusStep(p_, tally)) tally = {};
  return Outcome::Cleared;
}

BallState LevelPlayer::Ball() const {
  return {p_.BallX, p_.BallY, p_.BallDY, p_.BallStepX, p_.PushDX, p_.PushTicks, p_.BallColour, p_.Key};
}

Cells LevelPlayer::GridCells() const {
  Cells c{};
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) c[std::size_t(col + lvl::kColumns * row)] = p_.Grid(col, row);
  return c;
}

bool LevelPlayer::GridChanged() {
  if (p_.GridBytes == gridSeen_) return false;
  gridSeen_ = p_.GridBytes;
  return true;
}

void LevelPlayer::Restore(const BallState& b, const Cells& cells) {
  p_.BallX = b.x;
  p_.BallY = b.y;
  p_.BallDY = b.dy;
  p_.BallStepX = b.stepX;
  p_.PushDX = b.pushDX;
  p_.PushTicks = b.pushTicks;
  p_.BallColour = b.colour;
  p_.Key = b.key;
  p_.Drawn = cells;
  int bricks = 0, gems = 0;
  // Row by row into the grid inside its border, which stays empty.
  for (int row = 0; row < lvl::kRows; ++row) {
    const std::uint8_t* from = cells.data() + lvl::kColumns * row;
    std::copy(from, from + lvl::kColumns, p_.GridBytes.data() + (rules::kColumns + 2) * (row + 1) + 1);
  }
  for (std::uint8_t code : cells) {
    bricks += code >= lvl::kWhite && code <= lvl::kBlue;
    gems += code == lvl::kGem;
  }
  p_.BricksLeft = std::int16_t(bricks);
  p_.FinalBricksLeft = std::int16_t(gems);
  p_.Level = 1;
  p_.Lives = kLives;
  p_.Resume = 0;
  ended_ = false;
  gridSeen_ = p_.GridBytes;
}

void LevelPlayer::Mark() { marked_ = p_; }

void LevelPlayer::Rewind() {
  p_ = marked_;
  ended_ = false;
  gridSeen_ = p_.GridBytes;
}

}  // namespace check
