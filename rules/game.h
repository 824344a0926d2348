// A game as one value, advanced by one step. The value holds the playfield
// and where the flow between ticks stands: waiting for the start key,
// playing, paused, a timed wait of the flow (the half second after a lost
// life, the steps of the bonus tally, the pause before the next level, the
// closing wipe), asking for a level's record, or over. Step() takes what the
// program sampled (the keys in force, the time on the game's clock) and
// returns what happened; nothing in here waits, reads a file or calls back,
// so any program can run a game in a loop of its own: the window, the
// recordings' player and verifier, the checker and the tests.
#pragma once
#include <cstdint>

#include "rules/playfield.h"

namespace rules {

enum class Phase : std::uint8_t {
  NeedLevel,  // the record of p.Level is asked for: AnswerLevel()
  StartWait,  // a level is drawn and waits for go (or quit)
  Playing,
  Paused,     // waits for go (or quit)
  Waiting,    // a timed wait of the flow; `after` says what it leads to
  Over,
};

// What a timed wait leads to.
enum class After : std::uint8_t {
  LifeLost,    // the level again, or the game's end
  Tally,       // the first step of the bonus tally
  TallyStep,   // the next step of it
  NextLevel,   // the level after (practice: the same one, from nothing)
  Wipe,        // the next frame of the closing wipe
  GameEnded,   // the table of scores and the way back to the menu
};

// The lines the flow puts in the message line.
enum class Line : std::uint8_t { None, StartKey, Paused, Bonus, NoBonus, GameOver };

// How a game came to its end.
enum class Ending : std::uint8_t { None, Ended, LoadFailed };

// Where the bonus timer's steps come from: the game's clock, or (for the
// recordings of the first version, whose timer ran beside the game and
// could fire late) the steps the recording holds, handed in by StepInput.
enum class TimerSource : std::uint8_t { Clock, Recorded };

// The bonus timer's interval and the flow's waits, in milliseconds of the
// game's clock.
inline constexpr std::uint32_t kBonusIntervalMs = 1000;
inline constexpr std::int32_t kLifeLostMs = 500, kLevelEndMs = 250, kTallyStepMs = 20, kNextLevelMs = 1500,
                              kWipeStepMs = 10, kGameEndMs = 750;
inline constexpr int kWipeLast = 80;

struct Game {
  Playfield p;
  Phase phase = Phase::Over;
  After after = After::LifeLost;
  std::int16_t SpeedDelay = 13;              // the least time between two ticks
  std::int16_t LastLevel = kLevelCount;      // after it the game goes round to the first
  std::uint32_t LastTick = 0;                // the clock at the last tick, or where the last timed wait began
  std::uint32_t WaitUntil = 0;               // the end of a timed wait
  std::uint32_t TimerDue = 0;                // the bonus timer's next step while it runs
  std::uint32_t TimerLeft = kBonusIntervalMs;  // what a pause kept of the timer's interval
  std::int16_t WipeAt = 0;                   // the wipe frame shown next
  TimerSource timer = TimerSource::Clock;
  TickInput Input;                           // the sample in force: the tick's, or the one that ended a wait
  bool operator==(const Game&) const = default;
};

struct StepInput {
  TickInput keys;
  std::uint32_t now = 0;  // the game's clock
  // With TimerSource::Recorded: the bonus timer's steps taken before this step.
  std::uint16_t timerSteps = 0;
};

struct StepResult {
  Events ev;                 // what the rules did, in order: sounds, bricks, score...
  bool acted = false;        // the game changed; a step that did not can be left out of a recording
  bool ticked = false;       // a tick was played
  bool timerStepped = false; // the bonus bar moved by its timer
  bool waitBegan = false;    // a wait for go began: a key pressed before it does not answer it
  bool levelStarted = false; // a level is drawn anew
  bool levelEnding = false;  // the ball leaves the picture while the bonus is counted
  bool gameEnding = false;   // the end begins: noted before anything of it is shown
  int wipeStep = -1;         // the frame of the closing wipe to draw (0, 2 ... 80)
  bool said = false;         // the message line changes to `line`
  Line line = Line::None;
  Ending ending = Ending::None;
  bool practiceEnded = false;  // with Ending::Ended: it was a practice game
};

// A game begins on g.p (the caller has set its practice mode, level, and a
// practice game's lives): its first level is asked for.
void BeginGame(Game& g);
// The answer to Phase::NeedLevel: the level's record, or nullptr when it
// could not be loaded (the game ends without its wipe).
StepResult AnswerLevel(Game& g, const lvl::LevelRecord* level, const CollisionMask& mask);
// One step at the clock `in.now`: the bonus timer's step and the tick where
// they are due, the end of a wait for go when go or quit is held, the end of
// a timed wait when its time has come. Never more than one tick.
StepResult Step(Game& g, const StepInput& in, const CollisionMask& mask);

// Whether a step at `now` would read the keys (a tick is due, or a wait for
// go): a program takes its sample only then, so that a tap is seen by the
// step it was meant for.
bool WantsKeys(const Game& g, std::uint32_t now);
// When something is next due without a key: the next tick, the timer's
// step, the end of a timed wait, a level asked for (now). A wait for go has
// none: it returns `now` plus `idle`.
std::uint32_t NextDue(const Game& g, std::uint32_t now, std::uint32_t idle = 1000);
inline bool Running(const Game& g) { return g.phase != Phase::Over; }
// A short check of everything the game is, but where its clock stands: two
// runs of one game agree on it step for step.
std::uint32_t Checksum(const Game& g);

// The clock's order: `now` is at or past `when`.
inline bool Reached(std::uint32_t now, std::uint32_t when) { return std::int32_t(now - when) >= 0; }

}  // namespace rules
