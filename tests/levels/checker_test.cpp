#include <gtest/gtest.h>

#include <climits>

#include "proof/measure.h"
#include "proof/replay.h"
#include "proof/search.h"
#include "proof/sheet_mask.h"
#include "tools/levels/level_text.h"

namespace check {
namespace {

// Rows as in the level source; 'v' or '^' marks the start.
lvl::LevelRecord Level(std::initializer_list<const char*> rows) {
  std::string text = "level 1\n";
  for (const char* r : rows) text += std::string(r) + "\n";
  std::vector<lvltext::Level> levels;
  std::string error;
  if (!lvltext::Parse(text, "test", levels, error)) throw std::runtime_error(error);
  return levels.at(0).record;
}

// What the collision pass feels of the shipped brick sheet.
const rules::CollisionMask kMask = SheetMask(GLINTO_PICTURES_DIR);

// A shaft one column wide: the ball cannot pass the yellow selector above
// it without touching it.
lvl::LevelRecord Shaft(const char* start) {
  std::string mid = std::string("#") + start + "#.....";
  return Level({"#y#.....", "#.#.....", "#.#.....", "#.#.....", mid.c_str(), "#.#.....", "#.#.....", "#.#.....",
                "#.#.....", "#W#....."});
}

TEST(Checker, ProvesLevelsAndItsWayClearsThemInTheGame) {
  const lvl::LevelRecord levels[] = {
      // a few white bricks
      Level({"........", ".W....W.", "........", "........", "...^....", "........", "........", "........",
             "...W....", "........"}),
      // the shaft, when the ball first goes down to the white brick
      Shaft("v"),
      // whites first, then the selector, then yellow
      Level({"WW......", "........", "........", "....^...", "........", "........", "........", "......YY",
             "........", ".......y"}),
      // the white bricks are locked in; the key lies outside
      Level({"........", ".####...", ".#WW#...", ".##L#...", "........", "....v...", "........", "........",
             "........", "K......."}),
      // gems only once the bricks are gone; a death brick on the way down
      Level({"..*.....", "........", "....W...", "........", "..^.....", "........", "........", "..X.....",
             "........", "......*."}),
  };
  for (const lvl::LevelRecord& level : levels) {
    const SearchResult r = Search(level, kMask);
    ASSERT_EQ(r.verdict, SearchResult::Verdict::Completable) << r.reason;
    ASSERT_FALSE(r.inputs.empty());
    EXPECT_GE(r.states, r.expanded);
    const ReplayRun run = PlayReplay(level, r.inputs, kMask);
    EXPECT_EQ(run.outcome, Outcome::Cleared);
    // It is the last input that clears the level, not an earlier one.
    EXPECT_EQ(run.ticks, r.inputs.size());
    EXPECT_GT(run.score, 0);
  }
}

TEST(Checker, RefusesLevelsThatCannotBeCleared) {
  struct Case {
    lvl::LevelRecord level;
    const char* reason;
  };
  // A cell code that is no brick: the game refuses the file, whatever else
  // the level holds.
  lvl::LevelRecord damaged = Level({"........", "........", "........", "........", "...v....", "........",
                                    "...W....", "........", "........", "........"});
  damaged.SetCell(3, 4, 200);
  damaged.SetCell(5, 8, 16);
  const Case cases[] = {
      {damaged, "the game refuses it as damaged: cell 4, 5 holds code 200, which is no brick"},
      // going up, the ball turns yellow before it can reach the white brick
      {Shaft("^"), "the white brick at column 2, row 10 is never reached"},
      // the only way to the white brick is through a death brick
      {Level({"#X#.....", "#W#.....", "#.#.....", "#.#.....", "#^#.....", "#.#.....", "#.#.....", "#.#.....",
              "#X#.....", "#W#....."}),
       "the white brick at column 2, row 10 is never reached"},
      // the only key lies behind the lock that it would open
      {Level({"........", ".####...", ".#WK#...", ".##L#...", "........", "....v...", "........", "........",
              "........", "........"}),
       "the white brick at column 3, row 3 is never reached"},
      // the red selector is walled in on all sides
      {Level({"........", ".RRR....", "........", "........", "....v...", "........", "........", "###.....",
              "#r#.....", "###....."}),
       "the ball never turns red (no red selector it can reach in time)"},
      // the gem waits for a white brick that death bricks guard
      {Level({"#X#.....", "#W#.....", "#X#.....", "........", "....v...", "........", "........", "........",
              "........", "......*."}),
       "the white brick at column 2, row 2 is never reached"},
      {Level({"........", ".##AK...", "........", "........", "...v....", "........", "........", "........",
              "..X.....", "........"}),
       "no colour brick and no gem: the level never ends"},
      {Level({"........", ".RRR....", "........", "........", "...v....", "........", "........", "........",
              "........", "y......."}),
       "red bricks but no red selector"},
  };
  for (const Case& c : cases) {
    const SearchResult r = Search(c.level, kMask);
    EXPECT_EQ(r.verdict, SearchResult::Verdict::Impossible) << c.reason;
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_TRUE(r.inputs.empty());
  }
}

// A gap in a row of death bricks that the ball, coming down from the top
// left, meets after about 35 ticks and passes only after a run to the right
// of 12 to 23 ticks: a pace of 16 finds that run; a pace of 30 cannot, and
// that failure is a proof.
TEST(Checker, APaceIsKeptAndItsFailureIsAProof) {
  const lvl::LevelRecord gap = Level({".v......", "........", "........", "........", "........", "XX.XXXXX",
                                      "........", "........", "........", "..WWW..."});
  SearchOptions options;
  options.holdTicks = 16;
  const SearchResult slow = Search(gap, kMask, options);
  ASSERT_EQ(slow.verdict, SearchResult::Verdict::Completable) << slow.reason;
  EXPECT_EQ(slow.hold, 16);
  EXPECT_GE(ShortestHold(slow.inputs), 16);
  EXPECT_EQ(PlayReplay(gap, slow.inputs, kMask).outcome, Outcome::Cleared);
  options.holdTicks = 30;
  const SearchResult slower = Search(gap, kMask, options);
  EXPECT_EQ(slower.verdict, SearchResult::Verdict::Impossible);
  EXPECT_EQ(slower.reason, "holding each input at least 30 ticks, the white brick at column 3, row 10 is never reached");
}

// Timing slack on a gap in a row of death bricks with one white brick
// below it: a run to the right that starts at tick 24 brings the ball into
// the gap just in time (a tick later it dies); from tick 23 there is room
// both ways. The end of the run may move either way in both.
TEST(Checker, TimingSlackMovesEachChangeATickEarlyAndLate) {
  const lvl::LevelRecord gap = Level({".v......", "........", "........", "........", "........", "XX.XXXXX",
                                      "........", "........", "........", "..W....."});
  auto way = [](int wait) {
    std::vector<Input> out;
    for (int t = 0; t < wait + 14 + 100; ++t) out.push_back(t >= wait && t < wait + 14 ? Input::Right : Input::None);
    return out;
  };
  const std::pair<int, int> cases[] = {{23, 2}, {24, 1}};
  for (const auto& [wait, kept] : cases) {
    ASSERT_EQ(PlayReplay(gap, way(wait), kMask).outcome, Outcome::Cleared) << wait;
    const Slack slack = TimingSlack(gap, way(wait), kMask);
    EXPECT_EQ(slack.changes, 2) << wait;
    EXPECT_EQ(slack.kept, kept) << wait;
  }
  // One tick later than that it no longer clears at all.
  EXPECT_EQ(PlayReplay(gap, way(25), kMask).outcome, Outcome::Died);
}

TEST(Checker, GivesUpRatherThanClaimingAProofItDidNotMake) {
  SearchOptions small;
  small.maxStates = 50;
  const lvl::LevelRecord open = Level({"W......W", "........", "........", "........", "...v....", "........",
                                       "........", "........", "........", "W......W"});
  const SearchResult r = Search(open, kMask, small);
  EXPECT_EQ(r.verdict, SearchResult::Verdict::GaveUp);
  EXPECT_EQ(r.reason, "stopped at the limit of 50 states");
  EXPECT_LE(r.states, 50u + 3u);
}

TEST(Checker, ShortestHoldLeavesOutTheLastRun) {
  using I = Input;
  EXPECT_EQ(ShortestHold({I::Left, I::Left, I::None, I::None, I::None, I::Right}), 2);
  EXPECT_EQ(ShortestHold({I::Left, I::Left, I::Left}), INT_MAX);
  EXPECT_EQ(ShortestHold({}), INT_MAX);
}

// Levels cleared by the very first tick, where the level start that would
// follow a clear would clear it again at once: the search and the replay
// end at that first clear, with the bonus counted, and nothing else loads.
TEST(Checker, StopsAtTheFirstClear) {
  const std::pair<lvl::LevelRecord, std::int32_t> cases[] = {
      // a white brick beside the start: the ball's left side touches it
      {Level({"........", "........", "........", "........", "..W.....", "........", "........", "........",
              "........", "........", "start 96 74 1"}),
       3},
      // a gem under the start, and no colour brick
      {Level({"........", "........", "........", "........", "........", "...*....", "........", "........",
              "........", "........", "start 104 74 1"}),
       100},
  };
  for (const auto& [level, points] : cases) {
    const SearchResult r = Search(level, kMask);
    ASSERT_EQ(r.verdict, SearchResult::Verdict::Completable) << r.reason;
    EXPECT_EQ(r.inputs.size(), 1u);
    const ReplayRun run = PlayReplay(level, r.inputs, kMask);
    EXPECT_EQ(run.outcome, Outcome::Cleared);
    EXPECT_EQ(run.ticks, 1u);
    // The points of the brick or gem and a full bar's bonus, once.
    EXPECT_EQ(run.score, points + 600);
  }
}

// The search jumps between moments by restoring them instead of playing
// from the start: a restored moment must play on exactly as the original.
TEST(LevelPlayer, ARestoredMomentPlaysOnAsTheOriginal) {
  const lvl::LevelRecord level = Level({"WWWWWWWW", "WWWWWWWW", "........", "...A....", "...^....", "........",
                                        "..K.....", "........", "....L...", "WWWWWWWW"});
  LevelPlayer player(level, kMask);
  auto input = [](int t) { return t % 90 < 40 ? Input::Left : t % 90 < 50 ? Input::None : Input::Right; };
  BallState midBall;
  Cells midCells;
  for (int t = 0; t < 600; ++t) {
    if (t == 200) {
      midBall = player.Ball();
      midCells = player.GridCells();
    }
    ASSERT_EQ(player.Tick(input(t)), Outcome::Playing) << t;
  }
  const BallState endBall = player.Ball();
  const Cells endCells = player.GridCells();
  ASSERT_NE(endCells, midCells) << "bricks must go between the two moments for this test to tell";
  player.Restore(midBall, midCells);
  for (int t = 200; t < 600; ++t) ASSERT_EQ(player.Tick(input(t)), Outcome::Playing) << t;
  const BallState again = player.Ball();
  EXPECT_EQ(player.GridCells(), endCells);
  EXPECT_EQ(std::tie(again.x, again.y, again.dy, again.stepX, again.pushDX, again.pushTicks, again.colour, again.key),
            std::tie(endBall.x, endBall.y, endBall.dy, endBall.stepX, endBall.pushDX, endBall.pushTicks,
                     endBall.colour, endBall.key));
}

// The checker plays the game's own tick: a stone beside the right wall
// pushes the ball onto it, and Right held never takes it out of the field.
TEST(LevelPlayer, AStonesPushOntoTheWallKeepsTheBallInside) {
  lvl::LevelRecord level;
  level.SetCell(7, 6, lvl::kIndestructible);
  level.SetCell(0, 0, lvl::kGem);  // something to clear, far away
  level.start = {238, 112, -1};
  LevelPlayer player(level, kMask);
  bool onWall = false;
  for (int t = 0; t < 2000; ++t) {
    ASSERT_EQ(player.Tick(Input::Right), Outcome::Playing) << t;
    const BallState b = player.Ball();
    ASSERT_GE(b.x, 0) << t;
    ASSERT_LE(b.x, 246) << t;
    onWall = onWall || b.x == 246;
  }
  EXPECT_TRUE(onWall);
}

// The checker plays by the newest rules unless told otherwise: with stones
// in the bottom corners and the ball started low beside one, Left held
// keeps the ball inside; under the first rules it falls out through the
// floor in its second tick.
TEST(LevelPlayer, PlaysByTheNewestRulesAndKeepsTheBallInside) {
  lvl::LevelRecord level;
  level.SetCell(0, 9, lvl::kIndestructible);
  level.SetCell(7, 9, lvl::kIndestructible);
  level.SetCell(3, 5, lvl::kGem);
  level.start = {32, 148, 1};
  struct Case {
    std::uint8_t rules;
    bool staysIn;
  };
  for (const Case& c : {Case{rules::kRulesNewest, true}, Case{rules::kRulesVersion1, false}}) {
    LevelPlayer player = c.rules == rules::kRulesNewest ? LevelPlayer(level, kMask) : LevelPlayer(level, kMask, c.rules);
    EXPECT_EQ(player.Field().RulesVersion, c.rules);
    int outside = 0;
    for (int t = 0; t < 500; ++t) {
      ASSERT_EQ(player.Tick(Input::Left), Outcome::Playing) << t;
      const BallState b = player.Ball();
      outside += b.x < 0 || b.x > rules::kRightWall || b.y < 0 || b.y > rules::kFloor;
    }
    EXPECT_EQ(outside == 0, c.staysIn) << int(c.rules) << ": " << outside << " ticks outside";
  }
}

TEST(LevelPlayer, TellsADeathFromAClearAndStartsAgainOnlyWhenPlayedOn) {
  struct Case {
    lvl::LevelRecord level;
    Outcome outcome;
  };
  const Case cases[] = {
      {Level({"........", "........", "...X....", "........", "...^....", "........", "........", "........",
              "........", "......W."}),
       Outcome::Died},
      {Level({"........", "........", "........", "........", "...v....", "........", "...W....", "........",
              "........", "......X."}),
       Outcome::Cleared},
  };
  for (const Case& c : cases) {
    LevelPlayer player(c.level, kMask);
    Outcome out = Outcome::Playing;
    for (int ticks = 0; out == Outcome::Playing && ticks < 100; ++ticks) out = player.Tick(Input::None);
    EXPECT_EQ(out, c.outcome);
    // The attempt stops where it ended: the ball at the brick, not back on
    // its start, and no level has been started.
    EXPECT_NE(player.Ball().y, 66);
    EXPECT_EQ(player.Field().Level, 1);
    // Played on, it starts from the level's file.
    EXPECT_EQ(player.Tick(Input::None), Outcome::Playing);
    EXPECT_EQ(player.GridCells(), player.LevelCells());
    EXPECT_EQ(player.Ball().y, c.level.start.dir == 1 ? 68 : 64);
  }
}

TEST(Replay, FormatAndParseAgree) {
  Replay r;
  r.level = 7;
  r.pace = 12;
  r.highest = true;
  r.slackKept = 3;
  r.slackChanges = 5;
  r.ticks = 9;
  r.score = 705;
  r.inputs.assign(3, Input::Right);
  r.inputs.push_back(Input::None);
  r.inputs.insert(r.inputs.end(), 5, Input::Left);
  for (int i = 0; i < 40; ++i) r.inputs.push_back(i % 2 ? Input::Left : Input::Right);
  const std::string text = FormatReplay(r);
  const std::string head = "level 07\npace 12 highest\nslack 3/5\nticks 9\nscore 705\ninputs\nR3 .1 L5 R1 L1 ";
  EXPECT_EQ(text.substr(0, head.size()), head);
  for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    EXPECT_LE(nl - at, 72u);
  Replay back;
  std::string error;
  ASSERT_TRUE(ParseReplay(text, back, error)) << error;
  EXPECT_EQ(std::tie(back.level, back.pace, back.highest, back.slackKept, back.slackChanges, back.ticks, back.score),
            std::tie(r.level, r.pace, r.highest, r.slackKept, r.slackChanges, r.ticks, r.score));
  EXPECT_EQ(back.inputs, r.inputs);
  r.highest = false;
  ASSERT_TRUE(ParseReplay(FormatReplay(r), back, error)) << error;
  EXPECT_FALSE(back.highest);
}

TEST(Replay, ParseRefusesDamagedText) {
  const std::pair<const char*, const char*> cases[] = {
      {"level 1\npace 8\nticks 5\nscore 3\n", "a replay needs level, pace, ticks, score and inputs"},
      {"level 1\nticks 5\nscore 3\ninputs\n", "a replay needs level, pace, ticks, score and inputs"},
      {"level 1\npace 8\nticks 5\nscore 3\ninputs\nR2 X3\n", "unknown input 'X3'"},
      {"level 1\npace 8\nticks 5\nscore 3\ninputs\nR0\n", "bad count in 'R0'"},
      {"level 1\npace 8\nticks 5\nscore 3\ninputs\nR2x\n", "bad count in 'R2x'"},
      {"level 1\npace 8\nticks 5\nscore 3\ninputs\nL99999999999\n", "bad count in 'L99999999999'"},
      {"level 100\npace 8\nticks 5\nscore 3\ninputs\n", "level 100 is out of range"},
      {"level 1\npace 8\nticks many\nscore 3\ninputs\n", "ticks needs a number"},
      {"level 1\npace 0\nticks 5\nscore 3\ninputs\n", "pace 0 is out of range"},
      {"level 1\npace 8 higher\n", "unknown word 'higher'"},
      {"level 1\npace 8\nslack 4/3\n", "bad slack '4/3'"},
      {"level 1\npace 8\nslack 4\n", "bad slack '4'"},
      {"level 1\nspeed 13\n", "unknown word 'speed'"},
  };
  for (const auto& [text, why] : cases) {
    Replay r;
    std::string error;
    EXPECT_FALSE(ParseReplay(text, r, error)) << text;
    EXPECT_EQ(error, why) << text;
  }
}

}  // namespace
}  // namespace check
