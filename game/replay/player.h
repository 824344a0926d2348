// A recording played back: the Player says what the recording does next to
// the game as it stands (the input of its next step, or the record of the
// level it asks for), so that the program that plays it (the window, the
// verifier without one) steps the game as it was stepped when it was made.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/replay/recording.h"
#include "rules/game.h"

namespace glinto::replay {

using rules::TickInput;

// What the recording does next.
struct Move {
  enum class Kind : std::uint8_t {
    Step,       // `in`: the input of the next step
    Level,      // the record of the level asked for; `loaded` false when it could not be read then
    RanOut,     // the recording ends here (a game closed in the middle, or a file cut short)
    OutOfStep,  // the game asks for something else than the recording holds: `why`
  } kind = Kind::Step;
  rules::StepInput in;
  bool loaded = false;
  lvl::LevelRecord level;
  std::string why;
};

class Player {
 public:
  explicit Player(Recording r) : owned_(std::make_shared<const Recording>(std::move(r))), rec(*owned_) {}
  // A copy goes on from the same place of the same recording (a moment
  // kept to come back to); the recording itself is shared, not copied.
  Player(const Player&) = default;

 private:
  std::shared_ptr<const Recording> owned_;

 public:
  const Recording& rec;
  // What comes next for `g`, which is not over. Each move is to be applied
  // before the next is asked for.
  Move Next(const rules::Game& g);
  // After each move: counts the ticks and notes the end the game reached.
  void Played(const rules::Game& g, const rules::StepResult& r);
  // Where the game stands now: the end reached, or the place it stopped.
  GameEnd Reached(const rules::Playfield& p) const;
  bool ended = false;
  std::uint32_t ticks = 0;
  // The high-score entry the game played back took (0: none).
  int entry = 0;
  // Why the recording went out of step, once it has.
  std::string why;

 private:
  bool Exhausted() const { return at_ >= rec.stream.size() && repeat_ == 0; }
  // The bonus timer's steps the recording holds before its next record.
  std::uint16_t TakeTimers();
  Move Out(std::string why);
  Move RanOut() const;
  Move TickMove(const rules::Game& g);
  Move NextOfVersion2(const rules::Game& g);

  std::size_t at_ = 0;
  std::uint8_t last_ = 0;
  std::uint64_t repeat_ = 0;
  std::uint16_t delays_ = 0;
  std::uint32_t clock_ = 0;
  std::uint32_t lastAdvance_ = 0;  // version 2: the last step's advance
  std::uint32_t checkedAt_ = 0;    // version 2: the clock at the last check that agreed
  std::array<std::uint16_t, 256> starts_{};  // version 2: level starts so far, by number
  // Ticks played since the bonus timer last stepped or was started.
  std::uint32_t ticksSinceStep_ = 0;
  GameEnd end_;
};

TickInput FromBits(std::uint8_t bits);
std::uint8_t ToBits(const TickInput& in);

// The game a recording starts: its rules, speed, set length and the
// playfield as the recording found it (practice or not, level, lives, extra
// lives, score, the best score to beat).
rules::Game GameAsRecorded(const Recording& rec);

}  // namespace glinto::replay
