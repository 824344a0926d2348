#include "rules/game.h"

namespace rules {

namespace {

// Under the first rules every continue gave the bonus timer a full interval,
// so tapping pause and go kept the bar full; since the second a pause keeps
// what was left of the interval.
bool PauseKeepsTimer(const Game& g) { return g.p.RulesVersion >= kRulesVersion2; }

void SetBonusTimer(Game& g, bool on, std::uint32_t now, std::uint32_t interval = kBonusIntervalMs) {
  g.p.BonusRunning = on;
  if (on) g.TimerDue = now + interval;
}

void Say(StepResult& r, Line line) {
  r.said = true;
  r.line = line;
}

void Append(StepResult& r, const Events& ev) {
  for (const Event& e : ev) r.ev.Add(e);
}

// "More than ms have passed": the wait ends at the first whole millisecond
// after ms, as the game has always timed it.
void BeginWait(Game& g, std::int32_t ms, After after, std::uint32_t now) {
  g.phase = Phase::Waiting;
  g.after = after;
  g.LastTick = now;
  g.WaitUntil = now + std::uint32_t(ms) + 1;
}

void AskLevel(Game& g) { g.phase = Phase::NeedLevel; }

void GameOver(Game& g, StepResult& r, std::uint32_t now) {
  r.gameEnding = true;
  Say(r, Line::GameOver);
  SetBonusTimer(g, false, now);
  // A yellow frame closes in on the centre, one frame a wait.
  g.WipeAt = 0;
  BeginWait(g, kWipeStepMs, After::Wipe, now);
}

void EndSound(Game& g, StepResult& r, std::uint32_t now) {
  Events end;
  Sound(g.p, kEndLevelSound, end, true);
  Append(r, end);
  BeginWait(g, kNextLevelMs, After::NextLevel, now);
}

void TallyStep(Game& g, StepResult& r, std::uint32_t now) {
  Events ev;
  if (!CountBonusStep(g.p, ev)) {
    EndSound(g, r, now);
    return;
  }
  Append(r, ev);
  BeginWait(g, kTallyStepMs, After::TallyStep, now);
}

// Acts on the stop a tick ended at, if any; the tick goes on after a wait
// for go through Resume.
void AfterTick(Game& g, const Events& ev, StepResult& r, std::uint32_t now) {
  Append(r, ev);
  if (!ev.Stopped()) return;
  switch (ev.back().what) {
    case What::Paused:
      Say(r, Line::Paused);
      g.TimerLeft = kBonusIntervalMs;
      if (g.p.BonusRunning && PauseKeepsTimer(g)) {
        const std::int32_t left = std::int32_t(g.TimerDue - now);
        g.TimerLeft = std::uint32_t(left < 0 ? 0 : left > std::int32_t(kBonusIntervalMs) ? kBonusIntervalMs : left);
      }
      SetBonusTimer(g, false, now);
      g.phase = Phase::Paused;
      r.waitBegan = true;
      return;
    case What::LifeLost:
      BeginWait(g, kLifeLostMs, After::LifeLost, now);
      return;
    case What::LevelCleared:
      r.levelEnding = true;
      SetBonusTimer(g, false, now);
      BeginWait(g, kLevelEndMs, After::Tally, now);
      return;
    default:
      GameOver(g, r, now);
      return;
  }
}

void Tick(Game& g, const TickInput& in, StepResult& r, const CollisionMask& mask) {
  g.Input = in;
  r.ticked = true;
  AfterTick(g, GameTick(g.p, in, mask), r, g.LastTick);
}

// The end of a timed wait.
void WaitEnds(Game& g, StepResult& r, std::uint32_t now) {
  Playfield& p = g.p;
  switch (g.after) {
    case After::LifeLost:
      if (p.Lives != 0 || p.PracticeMode != 0) AskLevel(g);
      else GameOver(g, r, now);
      return;
    case After::Tally:
      if (p.Bonus > kEmptyBonus) {
        Say(r, Line::Bonus);
        TallyStep(g, r, now);
      } else {
        Say(r, Line::NoBonus);
        EndSound(g, r, now);
      }
      return;
    case After::TallyStep:
      TallyStep(g, r, now);
      return;
    case After::NextLevel:
      // Practice: the same level again, from nothing, keeping its number
      // (the editor's Play may number a level past the set's last).
      if (p.PracticeMode != 0) {
        Events ev;
        AddScore(p, -p.Score, ev);
        Append(r, ev);
      } else {
        p.Level = std::int16_t(p.Level + 1);
        if (p.Level > g.LastLevel) p.Level = 1;
      }
      AskLevel(g);
      return;
    case After::Wipe: {
      r.wipeStep = g.WipeAt;
      g.WipeAt = std::int16_t(g.WipeAt + 2);
      if (g.WipeAt <= kWipeLast) {
        BeginWait(g, kWipeStepMs, After::Wipe, now);
        return;
      }
      Events end;
      Sound(p, kEndGameSound, end, true);
      Append(r, end);
      BeginWait(g, kGameEndMs, After::GameEnded, now);
      return;
    }
    case After::GameEnded:
      r.ending = Ending::Ended;
      r.practiceEnded = p.PracticeMode != 0;
      p.PracticeMode = 0;
      g.phase = Phase::Over;
      return;
  }
}

// A wait for go sees go or quit: the level starts (or play goes on), and a
// tick the wait stopped goes on with the sample that ended it.
void GoOrQuit(Game& g, const StepInput& in, StepResult& r, const CollisionMask& mask) {
  const bool paused = g.phase == Phase::Paused;
  g.Input = in.keys;
  Say(r, Line::None);
  if (!in.keys.go) {
    GameOver(g, r, in.now);
    return;
  }
  SetBonusTimer(g, true, in.now, paused ? g.TimerLeft : kBonusIntervalMs);
  g.phase = Phase::Playing;
  AfterTick(g, ResumeTick(g.p, g.Input, mask), r, in.now);
}

}  // namespace

void BeginGame(Game& g) {
  rules::BeginGame(g.p);
  // Nothing of the game before goes on in this one.
  g.p.Resume = 0;
  g.TimerLeft = kBonusIntervalMs;
  AskLevel(g);
}

StepResult AnswerLevel(Game& g, const lvl::LevelRecord* level, const CollisionMask&) {
  StepResult r;
  if (g.phase != Phase::NeedLevel) return r;
  r.acted = true;
  if (!level) {
    SetBonusTimer(g, false, 0);
    r.ending = Ending::LoadFailed;
    g.phase = Phase::Over;
    return r;
  }
  StartLevel(g.p, *level);
  SetBonusTimer(g, false, 0);
  g.TimerLeft = kBonusIntervalMs;
  Say(r, Line::StartKey);
  r.levelStarted = true;
  r.waitBegan = true;
  g.phase = Phase::StartWait;
  return r;
}

StepResult Step(Game& g, const StepInput& in, const CollisionMask& mask) {
  StepResult r;
  // The timer fires before a tick due at the same moment, as a window's
  // timer is handled before the loop's next look at the clock.
  if (g.timer == TimerSource::Recorded && in.timerSteps) {
    for (int i = 0; i < in.timerSteps; ++i) TimerBonus_Timer(g.p);
    r.acted = r.timerStepped = true;
  }
  switch (g.phase) {
    case Phase::NeedLevel:
    case Phase::Over:
      return r;
    case Phase::StartWait:
    case Phase::Paused:
      if (in.keys.go || in.keys.quit) {
        r.acted = true;
        GoOrQuit(g, in, r, mask);
      }
      return r;
    case Phase::Waiting:
      if (Reached(in.now, g.WaitUntil)) {
        r.acted = true;
        WaitEnds(g, r, in.now);
      }
      return r;
    case Phase::Playing:
      break;
  }
  // A late timer fires once, not once for every interval it missed.
  if (g.timer == TimerSource::Clock && g.p.BonusRunning && Reached(in.now, g.TimerDue)) {
    TimerBonus_Timer(g.p);
    g.TimerDue = in.now + kBonusIntervalMs;
    r.acted = r.timerStepped = true;
  }
  if (Reached(in.now, g.LastTick + std::uint32_t(g.SpeedDelay))) {
    r.acted = true;
    g.LastTick = in.now;
    Tick(g, in.keys, r, mask);
  }
  return r;
}

bool WantsKeys(const Game& g, std::uint32_t now) {
  switch (g.phase) {
    case Phase::StartWait:
    case Phase::Paused: return true;
    case Phase::Playing: return Reached(now, g.LastTick + std::uint32_t(g.SpeedDelay));
    default: return false;
  }
}

std::uint32_t NextDue(const Game& g, std::uint32_t now, std::uint32_t idle) {
  switch (g.phase) {
    case Phase::Waiting: return g.WaitUntil;
    case Phase::NeedLevel: return now;
    case Phase::Playing: {
      std::uint32_t due = g.LastTick + std::uint32_t(g.SpeedDelay);
      if (g.timer == TimerSource::Clock && g.p.BonusRunning && std::int32_t(g.TimerDue - due) < 0) due = g.TimerDue;
      return due;
    }
    default: return now + idle;
  }
}

std::uint32_t Checksum(const Game& g) {
  // FNV-1a over the fields one by one (the value has padding between them).
  std::uint32_t h = 2166136261u;
  const auto mix = [&h](std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= std::uint32_t(std::uint8_t(v >> (8 * i)));
      h *= 16777619u;
    }
  };
  const Playfield& p = g.p;
  for (std::uint8_t b : p.GridBytes) mix(b);
  for (std::uint8_t b : p.Drawn) mix(b);
  for (std::int64_t v : {std::int64_t(p.BallX), std::int64_t(p.BallY), std::int64_t(p.BallDY), std::int64_t(p.BallStepX),
                         std::int64_t(p.PushDX), std::int64_t(p.PushTicks), std::int64_t(p.BallColour),
                         std::int64_t(p.Key), std::int64_t(p.BricksLeft), std::int64_t(p.FinalBricksLeft),
                         std::int64_t(p.Bonus), std::int64_t(p.BonusRunning), std::int64_t(p.PracticeMode),
                         std::int64_t(p.Level), std::int64_t(p.Score), std::int64_t(p.HiScore), std::int64_t(p.Lives),
                         std::int64_t(p.ExtraLives), std::int64_t(p.Resume), std::int64_t(g.phase),
                         std::int64_t(g.after), std::int64_t(g.WipeAt),
                         // Where the bonus timer stands against the last tick.
                         std::int64_t(std::int32_t(g.TimerDue - g.LastTick))})
    mix(v);
  return h;
}

}  // namespace rules
