// The rules core: the playfield's state as one value, the input of a tick,
// the events a step reports and the steps themselves. Nothing here draws,
// sounds, waits or reads a file: the program around it does that from the
// events (the game's window, the level checker, the recordings' verifier).
#pragma once
#include <array>
#include <cstdint>

#include "rules/collision_mask.h"
#include "rules/field.h"
#include "rules/level_file.h"

namespace rules {

// The commands a tick acts on, taken once per tick from the keys and the pad
// (a key held, or tapped since the last look).
struct TickInput {
  bool left = false, right = false;  // steer
  bool pause = false;                // Up, the pad's Start
  bool go = false;                   // Down, the pad's A: starts a level, ends a pause
  bool restart = false;              // R, the pad's Y: the level again, for a life
  bool quit = false;                 // Q, the pad's Back: also from the waits for go
  // (the keys named are the defaults; the player may move them)
  bool focusLost = false;            // the window lost the keyboard: pauses as Up does
  bool operator==(const TickInput&) const = default;
};

// Sound effects by number.
enum Effect : std::int32_t {
  kBounce = 0, kBrickSound = 1, kSelectorSound = 2, kGlintoSound = 3, kDeathSound = 4,
  kIndestructibleSound = 5, kArrowSound = 6, kLockSound = 7, kKeySound = 8,
  kEndLevelSound = 9, kNewLiveSound = 10, kBonusSound = 11, kEndGameSound = 12,
};
inline constexpr int kEffectCount = 13;

inline constexpr std::int16_t kFullBonus = 122;  // the bar's width at a level start
inline constexpr std::int16_t kEmptyBonus = 2;   // it never goes below
inline constexpr std::int32_t kPointsPerLife = 5000;

// The rules a game is played by. A recording plays under the version it was
// made with forever, so that old games keep their scores; new games and the
// checker take the newest.
//   1: the rules as first written, where a push can carry the ball past a
//      side wall and a bounce turned back at the floor or the top lets it
//      out of the playfield for good.
//   2: the walls, the floor and the top all take the ball back to their edge
//      and throw it, so it never leaves the playfield; a game in which the
//      ball never left under version 1 plays the same under version 2. And a
//      pause keeps the bonus timer's phase (version 1 gave it a full second
//      at every continue).
inline constexpr std::uint8_t kRulesVersion1 = 1;
inline constexpr std::uint8_t kRulesVersion2 = 2;
inline constexpr std::uint8_t kRulesNewest = kRulesVersion2;

struct Playfield {
  // The rules this game plays by. A fresh playfield takes version 1, the one
  // every recording made so far was played under, so that nothing plays an
  // old game by newer rules without asking; what begins a new game (the
  // Start command, the checker) asks for kRulesNewest.
  std::uint8_t RulesVersion = kRulesVersion1;

  // The grid with a one-cell border (columns -1 and 8, rows -1 and 10) that
  // is never written and reads empty.
  std::array<std::uint8_t, (kColumns + 2) * (kRows + 2)> GridBytes{};
  std::uint8_t Grid(int column, int row) const {
    if (column < -1 || column > kColumns || row < -1 || row > kRows) return 0;
    return GridBytes[std::size_t((column + 1) + (kColumns + 2) * (row + 1))];
  }
  void SetGrid(int column, int row, std::uint8_t code) {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
    GridBytes[std::size_t((column + 1) + (kColumns + 2) * (row + 1))] = code;
  }
  // The sprite each cell shows, which is what the collision pass feels: a
  // death brick leaves the grid when touched but stays drawn until the level
  // is drawn again.
  std::array<std::uint8_t, lvl::kCellCount> Drawn{};
  std::uint8_t DrawnAt(int column, int row) const { return Drawn[std::size_t(column + kColumns * row)]; }

  // The level as its file gave it.
  std::array<std::uint8_t, lvl::kCellCount> LevelBytes{};
  lvl::BallStart BallStart;

  // The ball: top-left pixel of the 10 x 10 sprite in the playfield.
  std::int16_t BallX = 0, BallY = 0;
  std::int16_t BallDY = 0;
  std::int16_t BallStepX = 0;  // -2 while an arrow has swapped the steering
  std::int16_t PushDX = 0;
  std::int16_t PushTicks = 0;
  std::int16_t BallColour = 0;
  bool Key = false;  // the ball holds a key

  std::int16_t BricksLeft = 0;       // colour bricks
  std::int16_t FinalBricksLeft = 0;  // gems
  // The bonus is the bar's width, 122 down to 2, stepped by the bonus timer
  // while it runs.
  std::int16_t Bonus = kFullBonus;
  bool BonusRunning = false;

  std::int16_t PracticeMode = 0;
  std::int16_t Level = 0;
  std::int32_t Score = 0;
  std::int32_t HiScore = 0;
  std::int16_t Lives = 0;
  std::int16_t ExtraLives = 0;

  // The sound gate: an effect sounds only when no other has since the tick
  // began (the death sound and the flow's own effects always do).
  std::int16_t SoundBusy = 0;

  // Where a stopped tick goes on (0: it is whole).
  std::int8_t Resume = 0;

  bool operator==(const Playfield&) const = default;
};

// What a step did, in order.
enum class What : std::uint8_t {
  Sound,            // `value`: the effect that sounds
  BrickRemoved,     // at `column`, `row`; `value`: the points it paid (0 for an arrow)
  ColourChanged,    // `value`: the ball's new colour
  KeyTaken,
  LockOpened,
  SteeringSwapped,
  ExtraLife,
  Scored,           // `value`: points added (negative: a practice score cleared)
  // Stops: the tick goes on only through Resume, once the flow has acted.
  Paused,           // wait for go, then Resume with the sample that ended the wait
  LifeLost,         // the flow waits, starts the level again or ends the game
  LevelCleared,     // the flow counts the bonus and starts the next level
  GameOver,         // quit: the flow ends the game; nothing resumes
};

struct Event {
  What what;
  std::int8_t column = -1, row = -1;
  std::int32_t value = 0;
  bool operator==(const Event&) const = default;
};

// The events of one step: a fixed buffer, since a step reports at most a
// handful and the checker takes millions of steps.
class Events {
 public:
  void Add(Event e) {
    if (n_ < items_.size()) items_[n_++] = e;
  }
  const Event* begin() const { return items_.data(); }
  const Event* end() const { return items_.data() + n_; }
  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  const Event& back() const { return items_[n_ - 1]; }
  // The stop the step ended at, if any.
  bool Stopped() const;
  bool Has(What w) const;

 private:
  std::array<Event, 32> items_{};
  std::size_t n_ = 0;
};

// A game begins: a normal one with 5 lives at level 1 from nothing; a
// practice game keeps its level, and its lives and extra lives from the game
// before.
void BeginGame(Playfield& p);

// The level start: the grid and what is drawn from the record, the counts
// of colour bricks and gems, the ball on an even pixel inside the walls, the
// steering and colour as new, no key, the bonus full and not yet running.
void StartLevel(Playfield& p, const lvl::LevelRecord& level);
// The start key: the bonus runs from now.
inline void BeginPlay(Playfield& p) { p.BonusRunning = true; }

// One game tick on `in`: the restart and quit keys, the pause, the ball's
// steps with the walls and floor, the sound gate cleared, then the
// collision pass. It stops at a stop event (see What), with `Resume` set
// unless the tick cannot go on.
Events GameTick(Playfield& p, const TickInput& in, const CollisionMask& mask);
// Goes on with a stopped tick, on the sample in force now (a wait's end
// replaces the tick's). Nothing when the tick is whole.
Events ResumeTick(Playfield& p, const TickInput& in, const CollisionMask& mask);

// Points and the extra life every 5000; practice games lose their score
// where normal ones would gain a life.
void AddScore(Playfield& p, std::int32_t points, Events& ev);
// The counting of a lost life (the death sound is the caller's): the
// score cleared in practice, a life less otherwise.
void LoseLife(Playfield& p, Events& ev);
// The bonus timer's step: 2 off the bar while it is above 2; at 2 the
// timer stops.
void TimerBonus_Timer(Playfield& p);
// One step of the level end's tally: 2 off the bar for 10 points. False
// (and nothing done) when the bar is empty.
bool CountBonusStep(Playfield& p, Events& ev);
// Plays an effect through the gate; `always` opens it first, as the
// flow's own effects and the death sound do.
void Sound(Playfield& p, Effect e, Events& ev, bool always = false);

}  // namespace rules
