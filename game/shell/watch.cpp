/*
 * Replays a recording through the game's normal flow while the viewer controls its pace. WatchHost
 * wraps the real host with a virtual clock that Advance moves from the real clock. The clock
 * stands still while paused and runs four times as fast while Right is held. RealDeadline turns a
 * virtual deadline back into a real one for the inner WaitEvent, and Take consumes the viewer's
 * keys so the game sees only quits and exposes. WatchRecording builds a Game on that host and sets
 * the message line and pause caption, then PlayRecording loads the recorded set, speed, table and
 * game into the state and runs the main loop until it stops.
 */
#include "game/shell/watch.h"
#include "game/shell/shell.h"
#include "game/state/level_sets.h"

#include <cstdio>

#include "game/play/game_keys.h"
#include "game/shell/game.h"
#include "platform/files/command_line.h"
#include "platform/text/language.h"

namespace glinto {

namespace {
constexpr std::uint32_t kPausedPoll = 100;
constexpr int kFast = 4;

// Compares through the signed difference so that a wrapped clock still orders correctly: now 5
// against until 0xFFFFFFF0 gives 21, so the deadline counts as reached.
bool Reached(std::uint32_t now, std::uint32_t until) { return std::int32_t(now - until) >= 0; }
}  // namespace

// Real time from before construction is never added to the virtual clock, which starts from
// virt_'s initial value.
WatchHost::WatchHost(ui::Host& inner) : in_(inner), lastReal_(inner.Ticks()) {}

void WatchHost::Advance() {
  const std::uint32_t real = in_.Ticks();
  const std::uint32_t delta = real - lastReal_;
  lastReal_ = real;
  // lastReal_ moves on even while paused, so paused time is dropped rather than added in one jump
  // on resume.
  if (!paused) virt_ += delta * std::uint32_t(fast ? kFast : 1);
}

std::uint32_t WatchHost::Ticks() {
  Advance();
  return virt_;
}

std::uint32_t WatchHost::RealDeadline(std::uint32_t until) {
  // A deadline that has already passed wakes the inner wait at once.
  if (Reached(virt_, until)) return lastReal_;
  // The virtual clock cannot reach the deadline while paused, so the inner wait wakes every
  // kPausedPoll real ticks to look again.
  if (paused) return lastReal_ + kPausedPoll;
  const std::uint32_t rate = fast ? kFast : 1;
  // Rounded up so the real wait never ends before the virtual deadline: 10 virtual ticks left at
  // rate 4 give (10 + 3) / 4 = 3 real ticks.
  return lastReal_ + (until - virt_ + rate - 1) / rate;
}

bool WatchHost::Take(ui::Event& ev) {
  using ui::Event;
  using ui::Key;
  switch (ev.type) {
    case Event::Type::Quit:
      closed = true;
      return true;
    case Event::Type::KeyDown:
      // Set before the repeat check, so key repeats keep fast on, while a held Space toggles the
      // pause only once.
      if (ev.key == Key::Right) fast = true;
      if (ev.repeat) return false;
      if (ev.key == Key::Space) {
        paused = !paused;
        if (onPause) onPause();
      }
      if (ev.key == Key::Q || ev.key == Key::Escape) {
        stoppedByViewer = true;
        // Q and Esc reach the game as a plain Quit; stoppedByViewer tells this apart from a real
        // close, which sets closed instead.
        ev = Event{};
        ev.type = Event::Type::Quit;
        return true;
      }
      return false;
    case Event::Type::KeyUp:
      if (ev.key == Key::Right) fast = false;
      return false;
    case Event::Type::FocusLost:
      fast = false;  // every key is let go
      return false;
    case Event::Type::Expose:
      return true;
    // Any other event type is kept from the game.
    default:
      return false;
  }
}

bool WatchHost::WaitEvent(ui::Event& ev, std::uint32_t until) {
  for (;;) {
    Advance();
    // Taken before the wait: if the deadline had already passed, the inner wait returns at once
    // and an empty result ends the call.
    const bool due = Reached(virt_, until);
    if (in_.WaitEvent(ev, RealDeadline(until))) {
      Advance();
      if (Take(ev)) return true;
      // A swallowed viewer key does not end the wait; the loop waits again for the same deadline.
      continue;
    }
    if (due) return false;
    Advance();
    // Checked again after the real wait, since a pause or rounding may leave the virtual deadline
    // still ahead.
    if (Reached(virt_, until)) return false;
  }
}

bool WatchHost::Sleep(std::uint32_t until) {
  // The viewer's keys still act during the game flow's busy waits.
  for (;;) {
    Advance();
    if (Reached(virt_, until)) return true;
    ui::Event ev;
    // Only a Quit let through by Take cuts the sleep short; every other event is dropped.
    if (in_.WaitEvent(ev, RealDeadline(until)) && Take(ev) && ev.type == ui::Event::Type::Quit) return false;
  }
}

std::string WatchKeysText() {
  return text::Fill(text::Tr("%1: pause, %2: faster, %3/%4: end"),
                    {ShownKeyName(ui::Key::Space), ShownKeyName(ui::Key::Right), ShownKeyName(ui::Key::Q),
                     ShownKeyName(ui::Key::Escape)});
}

std::string WatchPausedText() {
  return text::Fill(text::Tr("Paused: press %1 to go on"), {ShownKeyName(ui::Key::Space)});
}

ReplayResult WatchRecording(ui::Host& host, const files::Layout& layout, const replay::Recording& rec,
                            bool openWindow, bool* closed, bool colourMarks) {
  WatchHost watch(host);
  Game g(watch, layout);
  // Shown as the player sees the game; the viewer's keys never reach the box.
  g.main.chkMarks.value = colourMarks;
  // Without a window nothing is played and the result is Stopped.
  if (openWindow && !watch.OpenWindow({kTitle, 640, 480, &g.assets.icon, false, false})) {
    ReplayResult none;
    none.kind = ReplayResult::Kind::Stopped;
    return none;
  }
  g.main.Show();
  const std::vector<int> changed = ChangedLevels(g, rec);
  if (!changed.empty()) {
    std::string list;
    // Builds a list such as "3, 7" for the warning.
    for (int n : changed) list += (list.empty() ? "" : ", ") + std::to_string(n);
    const std::string text = text::Fill(
        text::Tr("The levels of this recording differ from the level set's files now (level %1); it plays the "
                 "levels it carries."),
        {list});
    std::fprintf(stderr, "%s: %s\n", files::ProgramName(), text.c_str());
    ui::MessageBoxSpec box;
    box.title = kTitle;
    box.text = text;
    box.icon = ui::MessageIcon::Information;
    watch.MessageBox(box);
  }
  // The viewer's own keys stand on the message line, also where the player
  // was asked for Down.
  g.quietLine = WatchKeysText();
  std::string underPause;
  // On pause the current caption is kept and the paused line replaces it; on continue the kept
  // caption comes back. underPause and g outlive every call, since onPause fires only while
  // PlayRecording runs below.
  watch.onPause = [&] {
    if (watch.paused) underPause = g.main.tMessage.caption;
    g.main.tMessage.caption = watch.paused ? WatchPausedText() : underPause;
    g.ui.RefreshNow();
  };
  replay::Player player(rec);
  const ReplayResult r = PlayRecording(g, player);
  g.main.Hide();
  // A close reported after the viewer's own Q or Esc is not passed on as a request to end the
  // program.
  if (closed) *closed = watch.closed && !watch.stoppedByViewer;
  return r;
}

ReplayResult PlayRecording(Game& g, replay::Player& player) {
  GameState& s = g.s;
  const replay::Recording& rec = player.rec;
  g.player = &player;
  // The set as recorded: its name and length (where the game goes round)
  // from the recording; its levels come from the recording too.
  sets::LevelSet set;
  std::string why;
  // An empty name means the shipped set; a named set that is missing or damaged keeps only its
  // name, with everything else left at its defaults.
  if (rec.setName.empty()) set = sets::ShippedSet(g.Path("Levels"));
  else if (!FindPlayableSet(g, rec.setName, set, why)) set.name = rec.setName;
  // The level count and title come from the recording, whichever set was found.
  set.levels = rec.lastLevel;
  set.text.title = rec.setTitle;
  g.set = set;

  s.SpeedDelay = rec.speedDelay;
  g.main.chkColor.value = rec.colouredBall;
  s.HiScoreTable.Clear();
  const int first = FirstEntryOfSpeed(rec.speedDelay);
  // Restores the three table entries of the recorded speed, starting at the entry
  // FirstEntryOfSpeed gives for it.
  for (int i = 0; i < 3; ++i) s.HiScoreTable[first + i] = rec.entriesBefore[std::size_t(i)];
  s.game = replay::GameAsRecorded(rec);
  ShowNumber(g.main.tHiScore, s.game.p.HiScore);
  s.Running = -1;
  s.Mode = 1;
  // Read from g's host clock, which is the virtual one when called from WatchRecording.
  s.LastTick = g.host.Ticks();
  // Step means no stop yet; if the loop ends with it unchanged, the default case below chooses
  // between Ended and RanOut by player.ended.
  g.watchStop = replay::Move::Kind::Step;

  ReplayResult r;
  try {
    Command_Click(g, 1);
    MainLoop(g);
    switch (g.watchStop) {
      case replay::Move::Kind::RanOut: r.kind = ReplayResult::Kind::RanOut; break;
      case replay::Move::Kind::OutOfStep:
        r.kind = ReplayResult::Kind::OutOfStep;
        r.why = g.watchWhy;
        break;
      default: r.kind = player.ended ? ReplayResult::Kind::Ended : ReplayResult::Kind::RanOut; break;
    }
  } catch (const ui::QuitRequested&) {
    r.kind = ReplayResult::Kind::Stopped;
  }
  // Filled in on every path, Stopped included, from the game's final state and the player.
  r.reached = player.Reached(g.s.game.p);
  r.entry = player.entry;
  g.player = nullptr;
  return r;
}

}  // namespace glinto
