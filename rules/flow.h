// The game's flow around the ticks: the level start and its wait for the
// start key, the pause, a lost life, the level end with its bonus tally, and
// the game's end. It runs nested on the call stack as the game has always
// run it (a tick that clears a level returns once the next one has begun),
// and asks the program around it for everything that is not a rule: the
// time, the keys, the level files, the pictures and the sounds.
#pragma once
#include <cstdint>

#include "rules/playfield.h"

namespace rules {

enum class WaitFor { LevelStart, Pause };

// The lines the flow puts in the message line.
enum class Line { None, StartKey, Paused, Bonus, NoBonus, GameOver };

class Table {
 public:
  virtual ~Table() = default;
  // Events as they happen: the sounds to play, what to redraw.
  virtual void Show(const Playfield& p, const Events& ev) = 0;
  virtual void Say(Line line) = 0;
  // A timed pause of the flow: nothing is handled meanwhile.
  virtual void Delay(std::int32_t ms) = 0;
  // Waits for go or quit; the sample that ended the wait.
  virtual TickInput WaitForGo(WaitFor why) = 0;
  // The bonus timer starts (a full interval from now) or stops.
  virtual void BonusTimer(bool on) = 0;
  // The record of a level; false when it cannot be loaded.
  virtual bool LoadLevel(std::int16_t level, lvl::LevelRecord& out) = 0;
  // The set's last level, after which the game goes round to the first.
  virtual std::int16_t LastLevel() const = 0;

  // Moments to show. A level is drawn and waits for its start key.
  virtual void LevelStarted() {}
  // The ball leaves the picture while the bonus is counted.
  virtual void LevelEnding() {}
  // The game ends: noted before anything of the end is shown.
  virtual void GameEnding() {}
  // Step i (0, 2 ... 80) of the closing wipe.
  virtual void WipeStep(int) {}
  // After the closing sound: the table of scores and the way to the menu.
  // `practice`: it was a practice game, whose hi-score line goes back to
  // the best of the speed.
  virtual void GameEnded(bool practice) = 0;
  // A level file could not be used: the game goes back to the menu
  // without the closing wipe.
  virtual void LoadFailed() = 0;
};

class Flow {
 public:
  Flow(Playfield& p, Table& table, const CollisionMask& mask) : p_(p), table_(table), mask_(&mask) {}
  void SetMask(const CollisionMask& mask) { mask_ = &mask; }

  // One tick on the loop's sample, with everything it leads to.
  void Tick(const TickInput& in);
  // Whether the game goes on (false once it has ended, by any way).
  bool Running() const { return running_; }
  // The sample in force: the tick's, or the one that ended the last wait.
  const TickInput& Input() const { return input_; }

  // A game starts at p.Level (the caller has set its score, lives and
  // level): its first level's start. False when it ended there.
  bool StartGame() { return StartLevel(p_.Level); }
  // A level starts (a game's first, or the same again, or the next) and
  // waits for its start key. False when the game ended there.
  bool StartLevel(std::int16_t level);
  // The pieces the ticks reach.
  bool LifeLost();
  bool LevelEnd();
  void GameOver();

 private:
  void Show(const Events& ev) { table_.Show(p_, ev); }
  void SetBonusTimer(bool on);

  Playfield& p_;
  Table& table_;
  const CollisionMask* mask_;
  TickInput input_;
  bool running_ = false;
};

}  // namespace rules
