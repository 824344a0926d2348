/*
 * Drives a game by nested calls: Tick plays one tick and handles whatever stop it ended at, while
 * level start, lost life, level end and game over call one another and the Table directly. A
 * cleared level's tick returns only after the next level's start key has been waited for. Every
 * ending path clears running_ through GameOver, except a failed load, which clears it itself.
 */
#include "rules/flow.h"

namespace rules {

void Flow::SetBonusTimer(bool on) {
  p_.BonusRunning = on;
  table_.BonusTimer(on);
}

bool Flow::StartLevel(std::int16_t level) {
  running_ = true;
  lvl::LevelRecord rec;
  if (!table_.LoadLevel(level, rec)) {
    running_ = false;
    SetBonusTimer(false);
    table_.LoadFailed();
    return false;
  }
  rules::StartLevel(p_, rec);
  SetBonusTimer(false);
  table_.Say(Line::StartKey);
  table_.LevelStarted();
  input_ = table_.WaitForGo(WaitFor::LevelStart);
  table_.Say(Line::None);
  if (!input_.go) {
    GameOver();
    return false;
  }
  SetBonusTimer(true);
  return true;
}

void Flow::Tick(const TickInput& in) {
  input_ = in;
  Events ev = GameTick(p_, in, *mask_);
  // This loops because a resumed tick can stop again, for example after a pause, when the same
  // tick then loses a life.
  for (;;) {
    Show(ev);
    if (!ev.Stopped()) return;
    switch (ev.back().what) {
      case What::Paused:
        table_.Say(Line::Paused);
        SetBonusTimer(false);
        input_ = table_.WaitForGo(WaitFor::Pause);
        table_.Say(Line::None);
        if (!input_.go) {
          GameOver();
          return;
        }
        SetBonusTimer(true);
        break;
      case What::LifeLost:
        if (!LifeLost()) return;
        break;
      case What::LevelCleared:
        if (!LevelEnd()) return;
        break;
      default:
        GameOver();
        return;
    }
    ev = ResumeTick(p_, input_, *mask_);
  }
}

bool Flow::LifeLost() {
  table_.Delay(500);
  // Practice never ends on lives: the level restarts even at zero lives.
  if (p_.Lives != 0 || p_.PracticeMode != 0) {
    if (!StartLevel(p_.Level)) return false;
  }
  if (p_.Lives == 0 && p_.PracticeMode == 0) {
    GameOver();
    return false;
  }
  return true;
}

bool Flow::LevelEnd() {
  table_.LevelEnding();
  SetBonusTimer(false);
  table_.Delay(250);

  // Above kEmptyBonus the bonus is tallied step by step, 20 ms apart, until CountBonusStep reports
  // none left.
  if (p_.Bonus > kEmptyBonus) {
    table_.Say(Line::Bonus);
    for (;;) {
      Events ev;
      if (!CountBonusStep(p_, ev)) break;
      Show(ev);
      table_.Delay(20);
    }
  } else {
    table_.Say(Line::NoBonus);
  }

  Events end;
  Sound(p_, kEndLevelSound, end, true);
  Show(end);
  table_.Delay(1500);

  // Practice: the same level again, from nothing, keeping its number (the
  // editor's Play may number a level past the current set's last).
  if (p_.PracticeMode != 0) {
    Events ev;
    AddScore(p_, -p_.Score, ev);
    Show(ev);
  } else {
    p_.Level = std::int16_t(p_.Level + 1);
    if (p_.Level > table_.LastLevel()) p_.Level = 1;
  }
  return StartLevel(p_.Level);
}

void Flow::GameOver() {
  running_ = false;
  table_.GameEnding();
  table_.Say(Line::GameOver);
  SetBonusTimer(false);
  // A yellow frame closes in on the centre, leaving black behind it.
  for (int i = 0; i <= 80; i += 2) {
    table_.Delay(10);
    table_.WipeStep(i);
  }
  Events end;
  Sound(p_, kEndGameSound, end, true);
  Show(end);
  table_.Delay(750);
  const bool practice = p_.PracticeMode != 0;
  // This is cleared before GameEnded, which is told separately whether it was a practice game.
  p_.PracticeMode = 0;
  table_.GameEnded(practice);
}

}  // namespace rules
