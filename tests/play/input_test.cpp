// What the keys and the pad mean to a running game: one sample per tick, and
// no press from a pause of the game flow answering the wait that follows it.
#include <gtest/gtest.h>

#include "tests/play/play_fixture.h"

namespace glinto::testing {
namespace {

const lvl::LevelRecord kOneWhite = Layout({{3, 3, '1'}}, 8, 130, 1);

struct Hold {
  ui::Key key;
  std::uint32_t at, ms;  // from the moment the death or the level end begins
};

enum class Cause { Death, LevelEnd };

// A death (R in a tick) or the level's last brick; the level starts again
// (or the next one) and waits. Returns when that wait has been answered.
void Cause_(PlayFixture& f, Cause c) {
  Game& g = *f.game;
  if (c == Cause::Death) {
    TickInput in;
    in.restart = true;
    GameTick(g, in);
  } else {
    f.HitBrick(3, 3);
  }
}

TEST(BusyWait, KeysPressedDuringItNeverAnswerTheWaitAfterIt) {
  using ui::Key;
  // The death pause lasts 500 ms. A level end with a full bar: 250 ms, the
  // count from 250 to about 1510 ms, then 1500 ms more before the wait.
  struct Case {
    const char* what;
    Cause cause;
    std::vector<Hold> holds;
    std::uint32_t answeredAfter;  // the wait ends no earlier than this
    std::uint32_t answeredBefore;
  };
  const std::uint32_t kFresh = 6000;  // a press once the wait has begun
  const Case cases[] = {
      {"Down tapped in the death pause", Cause::Death, {{Key::Down, 100, 80}, {Key::Down, kFresh, 40}}, kFresh,
       kFresh + 40},
      {"Down tapped just before the death pause ends", Cause::Death, {{Key::Down, 480, 15}, {Key::Down, kFresh, 40}},
       kFresh, kFresh + 40},
      {"Down tapped during the bonus count", Cause::LevelEnd, {{Key::Down, 700, 80}, {Key::Down, kFresh, 40}},
       kFresh, kFresh + 40},
      {"Down tapped in the wait after the count", Cause::LevelEnd, {{Key::Down, 2500, 80}, {Key::Down, kFresh, 40}},
       kFresh, kFresh + 40},
      {"the pad's A tapped in the death pause", Cause::Death, {{Key::PadA, 100, 80}, {Key::PadA, kFresh, 40}}, kFresh,
       kFresh + 40},
      {"Down held across the death pause starts at once", Cause::Death, {{Key::Down, 100, 5000}}, 500, 520},
      {"Down held across the level end starts at once", Cause::LevelEnd, {{Key::Down, 2000, 5000}}, 3000, 3030},
      {"the pad's A held across the pause needs a fresh press", Cause::Death,
       {{Key::PadA, 100, 1000}, {Key::PadA, kFresh, 40}}, kFresh, kFresh + 40},
  };
  for (const Case& c : cases) {
    PlayFixture f;
    f.WriteLevel(2, kOneWhite);
    Game& g = f.Play(kOneWhite);
    f.host.SetHeld(Key::Down, false);
    const std::uint32_t t0 = f.host.now;
    for (const Hold& h : c.holds) f.host.HoldKey(h.key, t0 + h.at, h.ms);
    // Stops a wait that no key answers.
    f.host.budgetMs = t0 - f.host.startedAt + kFresh + 5000;
    const std::int16_t lives = g.s.game.p.Lives;
    Cause_(f, c.cause);
    EXPECT_GE(f.host.now - t0, c.answeredAfter) << c.what;
    EXPECT_LT(f.host.now - t0, c.answeredBefore) << c.what;
    EXPECT_EQ(g.s.Mode, 2) << c.what;
    EXPECT_EQ(g.s.game.p.Lives, c.cause == Cause::Death ? lives - 1 : lives) << c.what;
    EXPECT_EQ(g.main.tMessage.caption, "") << c.what;
    EXPECT_TRUE(g.s.game.p.BonusRunning) << c.what;
  }
}

TEST(BusyWait, TheLevelWaitsWithItsMessageWhileNoFreshDownComes) {
  PlayFixture f;
  Game& g = f.Play(kOneWhite);
  f.host.SetHeld(ui::Key::Down, false);
  const std::uint32_t t0 = f.host.now;
  f.host.HoldKey(ui::Key::Down, t0 + 100, 80);
  f.host.Quit(t0 + 4000);  // the only way out of a wait nobody answers
  TickInput in;
  in.restart = true;
  EXPECT_THROW(GameTick(g, in), ui::QuitRequested);
  EXPECT_EQ(f.host.now, t0 + 4000);
  EXPECT_EQ(g.main.tMessage.caption, "Press Down to start");
  EXPECT_FALSE(g.s.game.p.BonusRunning);
}

// The start line names the continue key of the device in hand: the key
// chosen, or the pad's A once the pad was used, and back when a key is.
TEST(BusyWait, TheStartLineNamesTheKeyOfTheDeviceInHand) {
  PlayFixture f;
  Game& g = f.Play(kOneWhite);
  f.host.SetHeld(ui::Key::Down, false);
  g.keys.key[std::size_t(GameCommand::Continue)] = ui::Key::Space;
  const std::uint32_t t0 = f.host.now;
  f.host.HoldKey(ui::Key::PadLeft, t0 + 600, 50);
  f.host.HoldKey(ui::Key::Left, t0 + 2600, 50);
  std::vector<std::string> seen;
  ui::Timer probe(g.ui, 100);  // looks at the line while the level waits
  probe.Tick = [&] {
    if (seen.empty() || seen.back() != g.main.tMessage.caption) seen.push_back(g.main.tMessage.caption);
  };
  probe.SetEnabled(true);
  f.host.Quit(t0 + 4000);
  TickInput in;
  in.restart = true;
  EXPECT_THROW(GameTick(g, in), ui::QuitRequested);
  const std::vector<std::string> want{"Press Space to start", "Press A on the pad to start", "Press Space to start"};
  std::vector<std::string> starts;
  for (const std::string& s : seen)
    if (s.rfind("Press", 0) == 0) starts.push_back(s);
  EXPECT_EQ(starts, want);
}

// The pause line names the key that continues, on the device in hand, as
// the start line does; that key then plays on.
TEST(BusyWait, ThePauseLineNamesTheKeyThatContinues) {
  PlayFixture f;
  Game& g = f.Play(kOneWhite);
  f.host.SetHeld(ui::Key::Down, false);
  g.keys.key[std::size_t(GameCommand::Continue)] = ui::Key::Space;
  const std::uint32_t t0 = f.host.now;
  f.host.HoldKey(ui::Key::PadLeft, t0 + 600, 50);
  f.host.HoldKey(ui::Key::Left, t0 + 2600, 50);
  f.host.HoldKey(ui::Key::Space, t0 + 4000, 50);
  std::vector<std::string> seen;
  ui::Timer probe(g.ui, 100);
  probe.Tick = [&] {
    if (seen.empty() || seen.back() != g.main.tMessage.caption) seen.push_back(g.main.tMessage.caption);
  };
  probe.SetEnabled(true);
  TickInput in;
  in.pause = true;
  GameTick(g, in);
  const std::vector<std::string> want{"Game paused: press Space to go on", "Game paused: press A on the pad",
                                      "Game paused: press Space to go on"};
  EXPECT_EQ(seen, want);
  EXPECT_GE(f.host.now, t0 + 4000);
  EXPECT_EQ(g.s.Mode, 2) << "Space did not continue the game";
}

TEST(BusyWait, RAndQTappedInTheDeathPauseCostNothingMore) {
  using ui::Key;
  for (Key k : {Key::R, Key::Q, Key::PadY, Key::PadBack}) {
    PlayFixture f;
    Game& g = f.Play(kOneWhite);
    f.host.SetHeld(Key::Down, false);
    const std::uint32_t t0 = f.host.now;
    f.host.HoldKey(k, t0 + 200, 60);
    f.host.HoldKey(Key::Down, t0 + 2000, 30);
    const std::int16_t lives = g.s.game.p.Lives;
    TickInput in;
    in.restart = true;
    GameTick(g, in);
    for (int i = 0; i < 5; ++i) {
      g.ui.PumpUntil(f.host.now + 13);
      GameTick(g, TakeInput(g));
    }
    EXPECT_EQ(g.s.game.p.Lives, lives - 1) << int(k);
    EXPECT_EQ(g.s.Mode, 2) << int(k);
    EXPECT_EQ(f.Count(kDeathSound), 1) << int(k);
  }
}

TEST(TickInput, ATapShorterThanATickIsSeenOnceByTheNextTick) {
  PlayFixture f;
  Game& g = f.Play(kOneWhite);
  f.Ball(200, 100, 2);
  f.host.HoldKey(ui::Key::Left, f.host.now + 2, 3);
  g.ui.PumpUntil(f.host.now + 13);
  GameTick(g, TakeInput(g));
  EXPECT_EQ(g.s.game.p.BallX, 198);
  g.ui.PumpUntil(f.host.now + 13);
  GameTick(g, TakeInput(g));
  EXPECT_EQ(g.s.game.p.BallX, 198) << "seen once, not again";
}

TEST(TickInput, KeysAndThePadGiveTheSameCommands) {
  using ui::Key;
  struct Case {
    Key key;
    TickInput want;
  };
  auto with = [](auto member) {
    TickInput in;
    in.*member = true;
    return in;
  };
  const Case cases[] = {
      {Key::Left, with(&TickInput::left)},       {Key::PadLeft, with(&TickInput::left)},
      {Key::Right, with(&TickInput::right)},     {Key::PadRight, with(&TickInput::right)},
      {Key::Up, with(&TickInput::pause)},        {Key::PadStart, with(&TickInput::pause)},
      {Key::Down, with(&TickInput::go)},         {Key::PadA, with(&TickInput::go)},
      {Key::R, with(&TickInput::restart)},       {Key::PadY, with(&TickInput::restart)},
      {Key::Q, with(&TickInput::quit)},          {Key::PadBack, with(&TickInput::quit)},
      {Key::PadUp, TickInput{}},                 {Key::PadB, TickInput{}},
      {Key::M, TickInput{}},
  };
  for (const Case& c : cases) {
    ui::KeyState k;
    k.Press(c.key);
    EXPECT_EQ(InputFromKeys(k.Take()), c.want) << int(c.key);
  }
}

TEST(TickInput, ThePausePadStartAndTheBallMovesInTheSameTick) {
  PlayFixture f;
  Game& g = f.Play(kOneWhite);
  f.host.SetHeld(ui::Key::Down, false);
  f.Ball(200, 100, 2);
  const std::uint32_t t0 = f.host.now;
  f.host.HoldKey(ui::Key::PadA, t0 + 500, 50);
  f.host.SetHeld(ui::Key::Left, true);
  TickInput in;
  in.pause = true;
  GameTick(g, in);
  EXPECT_GE(f.host.now, t0 + 500);
  EXPECT_EQ(g.s.game.p.BallX, 198) << "the rest of the tick acts on what the pause's wait saw";
}

}  // namespace
}  // namespace glinto::testing
