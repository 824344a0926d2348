// The window's side of a game: the main loop's pass steps the game value
// when something is due (a tick, the bonus timer, the end of a wait) with
// the keys and the clock, answers the level it asks for from the set's
// files, and shows what the step did: sounds, the panel, the message line,
// the level drawn, the wipe, the table of scores at the end.
#include <algorithm>

#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/scores/hiscores.h"
#include "game/shell/game.h"
#include "game/state/level_sets.h"
#include "game/replay/replays.h"
#include "platform/text/language.h"

namespace glinto {

using text::Tr;

namespace {
constexpr px::Colour kWipeColour = px::Rgb(255, 255, 0);
// While a recording is watched, a wait for a key shows its line this long
// before the recorded key ends it.
constexpr std::uint32_t kWaitShownMs = 1000;

// The labels and pictures of the panel from the playfield's state.
void ShowPanel(Game& g) {
  const rules::Playfield& p = g.s.game.p;
  MainWindow& w = g.main;
  ShowNumber(w.tScore, p.Score);
  // A practice game shows "-" for these.
  if (p.PracticeMode == 0) {
    ShowNumber(w.tHiScore, p.HiScore);
    ShowNumber(w.tLives, p.Lives);
  }
  w.SetBonusWidth(p.Bonus);
  w.iKey.visible = p.Key;
}

void Say(Game& g, rules::Line line) {
  MainWindow& w = g.main;
  switch (line) {
    case rules::Line::None: w.tMessage.caption = g.quietLine; return;
    case rules::Line::StartKey: w.tMessage.caption = StartText(g, g.ui.PadLast()); return;
    case rules::Line::Paused:
      w.tMessage.caption = PauseText(g, g.ui.PadLast());
      g.ui.Refresh();
      return;
    case rules::Line::Bonus: w.tMessage.caption = Tr("Bonus!"); return;
    case rules::Line::NoBonus: w.tMessage.caption = Tr("No Bonus"); break;
    case rules::Line::GameOver: w.tMessage.caption = Tr("Game Over"); break;
  }
  g.ui.RefreshNow();
}

void LevelStarted(Game& g) {
  const rules::Playfield& p = g.s.game.p;
  MainWindow& w = g.main;
  ShowBricks(g);
  w.tLevel.caption = std::string(1, char('0' + (p.Level / 10) % 10)) + char('0' + p.Level % 10);
  w.iBonusBar.visible = true;
  ShowPanel(g);
  ShowSelector(g);
  g.ui.RefreshNow();
}

void WipeStep(Game& g, int i) {
  // A yellow frame closes in on the centre, leaving black behind it: the
  // pen is 2 wide, so frames 2 apart meet.
  MainWindow& w = g.main;
  px::Surface& screen = w.iScreen.surface;
  const int pen = w.iScreen.drawWidth;
  const int right = rules::kFieldWidth - i, bottom = rules::kFieldHeight - i;
  screen.RectOutline(i, i, right, bottom, kWipeColour, pen);
  g.ui.RefreshNow();
  screen.RectOutline(i, i, right, bottom, px::kBlack, pen);
}

void GameEnded(Game& g, bool practice) {
  GameState& s = g.s;
  MainWindow& w = g.main;
  if (practice) ShowBestOfSpeed(g);
  else ShowHiScores(g);
  SaveRecording(g, false);
  s.game.p.Score = 0;
  s.HelpScrollX = 300;
  w.iScreen.drawWidth = 1;
  s.Mode = 1;
  g.ui.Refresh();
}

void LoadFailed(Game& g) {
  GameState& s = g.s;
  MainWindow& w = g.main;
  w.iCommands.visible = true;
  w.iScreen.drawWidth = 1;
  // A normal game cut short by its level file still earns its place.
  replay::NoteGameEnd(g);
  if (!s.game.p.PracticeMode && s.game.p.Score > 0) ShowHiScores(g);
  SaveRecording(g, false);
  s.game.p.Score = 0;
  s.HelpScrollX = 300;
  s.game.p.PracticeMode = 0;
  ShowBestOfSpeed(g);
  s.Mode = 1;
  g.ui.Refresh();
}

// The recording watched stops here: the loop ends with what it reached.
void WatchStops(Game& g, const replay::Move& m) {
  g.watchStop = m.kind;
  g.watchWhy = m.why;
  g.s.Running = 0;
}

}  // namespace

void PlaySounds(Game& g, const rules::Events& ev) {
  for (const rules::Event& e : ev) {
    if (e.what != rules::What::Sound) continue;
    if (const char* file = EffectFile(e.value)) g.host.PlayEffect(g.Path(file));
  }
}

void AddScore(Game& g, std::int32_t points) {
  rules::Events ev;
  rules::AddScore(g.s.game.p, points, ev);
  rules::StepResult r;
  r.ev = ev;
  ShowStep(g, r);
}

void ShowStep(Game& g, const rules::StepResult& r) {
  MainWindow& w = g.main;
  if (r.levelStarted) {
    Say(g, rules::Line::StartKey);
    LevelStarted(g);
  }
  if (!r.ev.empty()) {
    PlaySounds(g, r.ev);
    ShowPanel(g);
    if (r.ev.Has(rules::What::ColourChanged)) ShowSelector(g);
    g.ui.Refresh();
  }
  if (r.timerStepped) {
    w.SetBonusWidth(g.s.game.p.Bonus);
    g.ui.Refresh();
  }
  if (r.levelEnding) {
    // The ball leaves the picture while the bonus is counted.
    ShowBricks(g);
    g.ui.RefreshNow();
  }
  if (r.gameEnding) {
    replay::NoteGameEnd(g);
    w.iCommands.visible = true;
  }
  if (r.said && !r.levelStarted) Say(g, r.line);
  if (r.wipeStep >= 0) WipeStep(g, r.wipeStep);
  if (r.waitBegan) {
    // A key pressed before the wait does not answer it; one held since does.
    if (!g.player) g.host.SettleKeys();
    // A recording watched asks nobody for a key: the viewer's own stand there.
    if (g.player && !g.quietLine.empty()) {
      w.tMessage.caption = g.quietLine;
      g.ui.RefreshNow();
    }
    g.startPad = g.ui.PadLast();
    g.waitShownUntil = g.host.Ticks() + kWaitShownMs;
  }
  // A tick is drawn once all it led to is over and play goes on.
  if (r.ticked) g.tickOpen = true;
  if (g.tickOpen && g.s.game.phase == rules::Phase::Playing) {
    g.tickOpen = false;
    DrawFrame(g);
    g.ui.Refresh();
  }
  if (r.ending == rules::Ending::Ended) {
    g.tickOpen = false;
    GameEnded(g, r.practiceEnded);
  } else if (r.ending == rules::Ending::LoadFailed) {
    g.tickOpen = false;
    LoadFailed(g);
  }
}

void BeginGame(Game& g) {
  rules::Game& game = g.s.game;
  game.SpeedDelay = g.s.SpeedDelay;
  game.LastLevel = std::int16_t(LastLevel(g));
  // A recording watched plays under the rules and the clock it was made
  // with (the watch sets them); a new game under the newest.
  if (!g.player) {
    game.p.RulesVersion = replay::kRulesOfNewGames;
    game.timer = rules::TimerSource::Clock;
    game.LastTick = g.host.Ticks();
    g.clockOffset = 0;
  } else {
    g.clockOffset = g.host.Ticks() - game.LastTick;
  }
  g.pending.reset();
  g.tickOpen = false;
  rules::BeginGame(game);
}

namespace {

// The level asked for: from the recording watched, else from the set's
// files, read anew at every start.
rules::StepResult AnswerLevel(Game& g, bool& stopped) {
  rules::Game& game = g.s.game;
  lvl::LevelRecord rec;
  bool loaded;
  if (g.player) {
    const replay::Move m = g.player->Next(game);
    if (m.kind != replay::Move::Kind::Level) {
      WatchStops(g, m);
      stopped = true;
      return {};
    }
    loaded = m.loaded;
    rec = m.level;
    if (!loaded)
      SayLevelProblem(g, lvl::LevelFileName(game.p.Level), "",
                      {lvl::ReadStatus::Unreadable, 0, "it could not be loaded when recorded"});
  } else {
    loaded = LoadLevel(g, game.p.Level, rec);
  }
  return rules::AnswerLevel(game, loaded ? &rec : nullptr, g.mask);
}

}  // namespace

std::uint32_t GamePass(Game& g) {
  rules::Game& game = g.s.game;
  const std::uint32_t now = g.host.Ticks();
  // The game's clock: the window's, less what a recording watched has been
  // held back (its waits shown, a slow frame).
  const std::uint32_t at = now - g.clockOffset;
  bool stopped = false;
  rules::StepResult r;
  rules::StepInput in;
  if (game.phase == rules::Phase::NeedLevel) {
    r = AnswerLevel(g, stopped);
  } else {
    const bool waitForGo = game.phase == rules::Phase::StartWait || game.phase == rules::Phase::Paused;
    if (waitForGo && g.ui.PadLast() != g.startPad) {
      // The start and pause lines name the key of the device the player has in hand.
      if (std::string other = KeyLineForOtherDevice(g, g.main.tMessage.caption, g.startPad); !other.empty()) {
        g.main.tMessage.caption = other;
        g.ui.Refresh();
      }
      g.startPad = !g.startPad;
    }
    in.now = at;
    if (g.player) {
      // A recording watched: each of its steps when the window's clock
      // reaches it, each wait for a key shown a moment first.
      if (!g.pending) {
        if (game.phase == rules::Phase::Over) return now + 1000;
        g.pending = g.player->Next(game);
      }
      const replay::Move& m = *g.pending;
      if (m.kind != replay::Move::Kind::Step) {
        WatchStops(g, m);
        g.pending.reset();
        return now;
      }
      std::uint32_t when = m.in.now + g.clockOffset;
      if (waitForGo && std::int32_t(g.waitShownUntil - when) > 0) when = g.waitShownUntil;
      if (!rules::Reached(now, when)) return when;
      // Late (a wait shown, a slow frame): the recording's clock moves on from now.
      g.clockOffset = now - m.in.now;
      in = m.in;
      g.pending.reset();
    } else if (rules::WantsKeys(game, at)) {
      in.keys = waitForGo ? TakeInput(g) : InputFromKeys(g.host.TakeKeys(), g.keys);
    }
    r = rules::Step(game, in, g.mask);
    if (g.recorder) g.recorder->Step(in, r, game);
    if (r.ticked) {
      g.input = in.keys;
      ++g.ticksPlayed;
      if (g.tickLog) LogTick(g, in.keys, game.LastTick);
    }
  }
  if (stopped) return now;
  if (g.player) g.player->Played(game, r);
  ShowStep(g, r);
  // A wait for a key looks at the keys at once when it begins: Down held
  // through a lost life starts the next attempt without a moment's pause.
  if (r.waitBegan) return now;
  return rules::NextDue(game, at) + g.clockOffset;
}

void GameWait(Game& g) {
  // The flow's timed waits are busy: what the step changed shows before,
  // nothing is handled meanwhile, and a key pressed during one answers
  // nothing after it.
  g.ui.RefreshNow();
  g.ui.SleepUntil(g.s.game.WaitUntil + g.clockOffset);
}

bool RunFlow(Game& g) {
  const rules::Game& game = g.s.game;
  while (g.s.Mode == 2 && g.watchStop == replay::Move::Kind::Step) {
    if (game.phase == rules::Phase::Playing && !g.tickOpen) return true;
    if (game.phase == rules::Phase::Over) break;
    const std::uint32_t due = GamePass(g);
    if (g.s.Mode != 2 || g.watchStop != replay::Move::Kind::Step) break;
    if (game.phase == rules::Phase::Waiting) GameWait(g);
    else if (!(game.phase == rules::Phase::Playing && !g.tickOpen) && due != g.host.Ticks()) g.ui.PumpUntil(due);
  }
  return false;
}

void GameTick(Game& g, const TickInput& in) {
  rules::Game& game = g.s.game;
  if (!RunFlow(g)) return;
  // A tick now, whatever the clock: the caller keeps the pace.
  rules::StepInput step;
  step.keys = in;
  step.now = g.host.Ticks();
  game.LastTick = step.now - std::uint32_t(game.SpeedDelay);
  // The bonus timer is the loop's: a tick played by hand does not step it.
  const std::uint32_t due = game.TimerDue;
  game.TimerDue = step.now + 1;
  const rules::StepResult r = rules::Step(game, step, g.mask);
  if (game.TimerDue == step.now + 1) game.TimerDue = due;
  if (g.recorder) g.recorder->Step(step, r, game);
  g.input = in;
  ShowStep(g, r);
  RunFlow(g);
}

}  // namespace glinto
