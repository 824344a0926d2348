// Whole games recorded by playing the real game in its window (see
// record_games.sh), replayed through the game's flow on the headless host:
// a change to any part of that flow (level ends, lives, the bonus, the
// high-score form), not only to a level's way, shows here.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/replay/recording.h"
#include "game/replay/replays.h"
#include "game/replay/verify.h"
#include "game/shell/watch.h"
#include "tests/support/game_fixture.h"

namespace glinto::testing {
namespace {

struct RealGame {
  const char* file;
  replay::GameEnd end;  // score, level, lives, ticks
  int entry;
  HiScoreEntry entered;
  // What the game went through, read from its inputs: pauses, R presses,
  // level starts, starts of a level just started before (a lost life).
  int pauses, restarts, levelStarts, startsAgain;
};

const RealGame kGames[] = {
    // Twelve levels and round to the first: a pause, a death brick, R, an
    // extra life past 5000 points, Q at a level start.
    {"long_game.glr", {7076, 1, 4, 1334}, 7, {"RPL", 1, 7076}, 1, 1, 15, 2},
    {"fast_quit_at_start.glr", {593, 2, 5, 108}, 4, {"QS", 2, 593}, 0, 0, 2, 0},
};

struct Counts {
  int pauses = 0, restarts = 0, levelStarts = 0, startsAgain = 0;
};

Counts Read(const replay::Recording& rec) {
  Counts c;
  int lastLevel = -1;
  const auto& st = rec.stream;
  for (std::size_t i = 0; i < st.size();) {
    const std::uint8_t op = st[i++];
    if (op < 0x80) {
      c.pauses += (op & 4) ? 1 : 0;
      c.restarts += (op & 16) ? 1 : 0;
    } else if (op == replay::kRepeat) {
      while (i < st.size() && (st[i++] & 0x80)) {
      }
    } else if (op == replay::kWaitEnd) {
      ++i;
    } else if (op == replay::kLoad) {
      ++c.levelStarts;
      c.startsAgain += st[i] == lastLevel ? 1 : 0;
      lastLevel = st[i];
      i += 2;
    }
  }
  return c;
}

TEST(RealGames, EachPlaysBackToTheEndItHad) {
  for (const RealGame& game : kGames) {
    SCOPED_TRACE(game.file);
    replay::Recording rec;
    ASSERT_TRUE(replay::ReadRecordingFile(std::string(GLINTO_SOURCE_DIR) + "/tests/replay/games/" + game.file, rec).ok());
    const Counts c = Read(rec);
    EXPECT_EQ(c.pauses, game.pauses);
    EXPECT_EQ(c.restarts, game.restarts);
    EXPECT_EQ(c.levelStarts, game.levelStarts);
    EXPECT_EQ(c.startsAgain, game.startsAgain);

    GameFixture f;
    Game& g = f.Make();
    // As a new game played before in this window leaves it: the recording
    // still plays by the rules it was made under.
    g.s.game.p.RulesVersion = rules::kRulesNewest;
    replay::Player player(rec);
    const ReplayResult r = PlayRecording(g, player);
    EXPECT_EQ(g.s.game.p.RulesVersion, rules::kRulesVersion1);
    EXPECT_EQ(r.kind, ReplayResult::Kind::Ended) << r.why;
    EXPECT_EQ(r.reached, game.end) << replay::EndLine(r.reached) << ", lives " << r.reached.lives;
    EXPECT_EQ(rec.claim, game.end);
    EXPECT_EQ(rec.entry, game.entry);
    EXPECT_EQ(g.s.HiScoreTable[game.entry], game.entered);
  }
}

// The verifier plays the same games by the rules alone, with no window, and
// reaches the same ends and entries.
TEST(RealGames, TheRulesAlonePlayEachToTheEndItHad) {
  for (const RealGame& game : kGames) {
    SCOPED_TRACE(game.file);
    replay::Recording rec;
    ASSERT_TRUE(replay::ReadRecordingFile(std::string(GLINTO_SOURCE_DIR) + "/tests/replay/games/" + game.file, rec).ok());
    std::uint32_t ticks = 0;
    ReplayWatch watch;
    watch.tickDone = [&ticks](const rules::Playfield&, bool) { ++ticks; };
    const ReplayResult r = PlayRecordingHeadless(rec, rules::CollisionMask::Standard(), watch);
    EXPECT_EQ(r.kind, ReplayResult::Kind::Ended) << r.why;
    EXPECT_EQ(r.reached, game.end) << replay::EndLine(r.reached) << ", lives " << r.reached.lives;
    EXPECT_EQ(r.entry, game.entry);
    EXPECT_EQ(ticks, game.end.ticks);
    EXPECT_TRUE(MatchesClaim(r, rec));
  }
}

// Recordings changed by hand to claim what their game never did: each is
// refused when played back, however the claim is fixed up to match.
TEST(RealGames, ForgedCopiesAreRefused) {
  replay::Recording real;
  ASSERT_TRUE(replay::ReadRecordingFile(std::string(GLINTO_SOURCE_DIR) + "/tests/replay/games/long_game.glr", real).ok());
  // Takes out the bonus-timer steps (every one, or every other), whole
  // records only: a repeat's count and a record's operands stay as they are.
  auto dropTimers = [](int every) {
    return [every](replay::Recording& r) {
      std::vector<std::uint8_t> kept;
      int n = 0;
      for (std::size_t i = 0; i < r.stream.size(); ++i) {
        const std::uint8_t op = r.stream[i];
        if (op == replay::kTimer && n++ % every == 0) continue;
        kept.push_back(op);
        if (op == replay::kRepeat)
          while (i + 1 < r.stream.size()) {
            kept.push_back(r.stream[++i]);
            if (!(r.stream[i] & 0x80)) break;
          }
        for (int operands = op == replay::kWaitEnd ? 1 : op == replay::kLoad ? 2 : 0; operands > 0; --operands)
          kept.push_back(r.stream[++i]);
      }
      ASSERT_LT(kept.size(), r.stream.size());
      r.stream = kept;
    };
  };
  struct Forgery {
    const char* what;
    std::function<void(replay::Recording&)> change;
  };
  const Forgery forgeries[] = {
      {"every bonus-timer step taken out", dropTimers(1)},
      {"every other bonus-timer step taken out", dropTimers(2)},
      {"another high-score entry", [](replay::Recording& r) { r.entry = std::int16_t(r.entry == 1 ? 2 : 1); }},
  };
  for (const Forgery& f : forgeries) {
    SCOPED_TRACE(f.what);
    replay::Recording rec = real;
    f.change(rec);
    // The claim made to match whatever the changed game reaches.
    {
      GameFixture probe;
      replay::Player player(rec);
      const ReplayResult r = PlayRecording(probe.Make(), player);
      if (r.kind != ReplayResult::Kind::OutOfStep) rec.claim = r.reached;
    }
    GameFixture fx;
    replay::Player player(rec);
    const ReplayResult r = PlayRecording(fx.Make(), player);
    EXPECT_FALSE(MatchesClaim(r, rec)) << replay::EndLine(r.reached) << " " << r.why;
  }
}

}  // namespace
}  // namespace glinto::testing
