// Recordings: a game played on the headless host is written to Replays/,
// read back and played through the game's own flow to the same end; damaged
// or altered files are refused or found out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "game/replay/recording.h"
#include "game/scores/hiscores.h"
#include "game/replay/replays.h"
#include "game/shell/shell.h"
#include "game/shell/watch.h"
#include "game/scores/hiscores_window.h"
#include "tests/support/game_fixture.h"

namespace glinto::testing {
namespace {

namespace fs = std::filesystem;
using replay::Recording;

// Level 1: one white brick under the ball, so the level ends at once;
// level 2: a white brick far to the right, a death brick on the way.
const char* const kLevel1[10] = {"........", "........", "........", "........", "........",
                                 "........", "........", "........", "1.......", "........"};
const char* const kLevel2[10] = {"........", "........", "........", "........", ".......1",
                                 "........", "..D.....", "........", "........", "........"};

struct Script {
  const char* name;
  std::function<void(ui::TestHost&)> play;
  bool closed;
};

// Enter at the menu starts a game; a tap of Down every 700 ms answers each
// level start and pause soon after it begins.
void StartWithDown(ui::TestHost& h, std::uint32_t until) {
  h.PressKey(ui::Key::Enter, 1100);
  for (std::uint32_t t = 1300; t < until; t += 700) h.HoldKey(ui::Key::Down, t, 30);
}
void NameAndLeave(ui::TestHost& h, std::uint32_t at) {
  h.TypeText("ABC", at);
  h.PressKey(ui::Key::Enter, at + 100);
  h.PressKey(ui::Key::Enter, at + 200);
  h.PressKey(ui::Key::Escape, at + 1000);
}

const Script kScripts[] = {
    {"pause_restart_focus_quit",
     [](ui::TestHost& h) {
       StartWithDown(h, 12000);
       h.HoldKey(ui::Key::Right, 6000, 40);
       h.PressKey(ui::Key::Up, 7000);
       h.HoldKey(ui::Key::R, 8000, 20);
       h.LoseFocus(9000);
       h.HoldKey(ui::Key::Left, 10500, 30);
       h.PressKey(ui::Key::Q, 12000);
       NameAndLeave(h, 20000);
     },
     false},
    {"steered_into_death_bricks",
     [](ui::TestHost& h) {
       StartWithDown(h, 60000);
       for (std::uint32_t t = 6000; t < 60000; t += 3000) h.HoldKey(ui::Key::Right, t, 100 + (t % 7) * 10);
       h.PressKey(ui::Key::Q, 60000);
       NameAndLeave(h, 70000);
     },
     false},
    {"closed_inside_a_delay",
     [](ui::TestHost& h) {
       StartWithDown(h, 8000);
       h.HoldKey(ui::Key::R, 8000, 20);
       h.Quit(8200);  // within the half second after a lost life
     },
     true},
    {"closed_between_ticks",
     [](ui::TestHost& h) {
       StartWithDown(h, 8000);
       h.HoldKey(ui::Key::Right, 6000, 40);
       h.Quit(7777);
     },
     true},
};

class RecordingTest : public ::testing::TestWithParam<Script>, public GameFixture {
 protected:
  void SetUp() override {
    WriteLevel(1, LevelFromRows(kLevel1, 8, 82, 1));
    WriteLevel(2, LevelFromRows(kLevel2, 8, 82, 1));
    WriteLevel(3, LevelFromRows(kLevel1, 8, 82, 1));
  }
  std::vector<std::string> Recordings() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder / kReplaysFolder, ec))
      if (e.path().extension() == replay::kExtension) out.push_back(e.path().string());
    return out;
  }
};

// A fresh program that plays the recording with nothing but the pictures.
ReplayResult PlayBack(const Recording& rec, HiScoreEntry* entry = nullptr) {
  GameFixture other;
  Game& g = other.Make();
  replay::Player player(rec);
  const ReplayResult r = PlayRecording(g, player);
  if (entry && rec.entry > 0) *entry = g.s.HiScoreTable[rec.entry];
  return r;
}

TEST_P(RecordingTest, GamePlayedBackEndsWhereItEnded) {
  Game& g = Make();
  g.recorder = std::make_unique<replay::Recorder>();
  host.messageAnswers.push_back(1);
  GetParam().play(host);
  ASSERT_TRUE(RunGame(g));

  const std::vector<std::string> files = Recordings();
  ASSERT_EQ(files.size(), 1u);
  Recording rec;
  ASSERT_TRUE(replay::ReadRecordingFile(files[0], rec).ok());
  EXPECT_EQ(rec.closed, GetParam().closed);
  EXPECT_GT(rec.claim.ticks, 100u);
  EXPECT_EQ(rec.levels.size() >= 1, true);
  if (!rec.closed) {
    // The game's own table got the score the recording claims, and a link to it.
    ASSERT_EQ(rec.entry, 7);
    EXPECT_EQ(g.s.HiScoreTable[7], (HiScoreEntry{"ABC", rec.claim.level, rec.claim.score}));
    EXPECT_GT(rec.claim.score, 0);
    EXPECT_EQ(RecordingOfEntry(g, 7), files[0]);
  }

  HiScoreEntry replayed;
  const ReplayResult r = PlayBack(rec, &replayed);
  EXPECT_TRUE(MatchesClaim(r, rec)) << replay::EndLine(r.reached) << " / " << replay::EndLine(rec.claim) << " "
                                    << r.why;
  EXPECT_EQ(r.reached.lives, rec.claim.lives);
  if (!rec.closed) {
    EXPECT_EQ(replayed, g.s.HiScoreTable[7]);
  }

  // Altered in the claim (and sealed again): played, and found out.
  Recording altered = rec;
  altered.claim.score += 10;
  EXPECT_FALSE(MatchesClaim(PlayBack(altered), altered));
  // An input changed: the game goes elsewhere or out of step.
  Recording steered = rec;
  for (std::uint8_t& op : steered.stream)
    if (op < 0x80) op ^= 2;
  EXPECT_FALSE(MatchesClaim(PlayBack(steered), steered));
}

// A game's recording holds only what entered its steps, and checks of the
// state on the way: an edited step is found at the first check after it,
// and the verifier names the moment.
class LongRecordingTest : public RecordingTest {};

TEST_P(LongRecordingTest, AnEditedStepIsNamedWhereThePlayPartsWays) {
  Game& g = Make();
  g.recorder = std::make_unique<replay::Recorder>();
  host.messageAnswers.push_back(1);
  GetParam().play(host);
  ASSERT_TRUE(RunGame(g));
  Recording rec;
  ASSERT_TRUE(replay::ReadRecordingFile(Recordings().at(0), rec).ok());
  EXPECT_EQ(rec.version, replay::kVersion2);
  EXPECT_EQ(rec.rules, rules::kRulesNewest);
  {
    const ReplayResult h = PlayRecordingHeadless(rec);
    EXPECT_TRUE(MatchesClaim(h, rec)) << int(h.kind) << " entry " << h.entry << " claims " << rec.entry << " " << h.why;
  }
  // Every step after the first check steers right.
  std::size_t i = 0, checks = 0;
  const auto leb = [&] {
    while (rec.stream[i++] & 0x80) {
    }
  };
  Recording edited = rec;
  while (i < rec.stream.size()) {
    const std::uint8_t op = rec.stream[i++];
    if (op == replay::kCheck) {
      i += 4;
      ++checks;
    } else if (op == replay::kRepeat) {
      leb();
    } else {
      if (checks >= 1) edited.stream[i - 1] = std::uint8_t(op | 2);
      leb();
    }
  }
  ASSERT_GE(checks, 2u) << "a game long enough for two checks";
  const ReplayResult r = PlayRecordingHeadless(edited);
  ASSERT_EQ(r.kind, ReplayResult::Kind::OutOfStep);
  EXPECT_EQ(r.why.rfind("differs from ", 0), 0u) << r.why;
  EXPECT_NE(r.why.find(" s of play, level "), std::string::npos) << r.why;
}

INSTANTIATE_TEST_SUITE_P(Games, RecordingTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });
// A game long enough for checks of its state on the way.
INSTANTIATE_TEST_SUITE_P(Games, LongRecordingTest, ::testing::Values(kScripts[1]),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the file ---------------------------------------------------------------

// A recording of the first version, as earlier builds wrote them.
Recording Small() {
  Recording r;
  r.version = replay::kVersion1;
  r.rules = rules::kRulesVersion1;
  r.levels.push_back({1, {}});
  r.stream = {replay::kLoad, 1, 0, replay::kWaitEnd, 8, 1, replay::kRepeat, 0x85, 0x01, replay::kTimer, 2};
  r.name = "Zoë";
  r.entry = 7;
  r.claim = {120, 1, 5, 135};
  return r;
}

TEST(RecordingFile, EncodesAndDecodesEveryField) {
  Recording r = Small();
  r.setName = "mine";
  r.setTitle = "My levels";
  r.speedDelay = 5;
  r.colouredBall = true;
  r.practice = true;
  r.entriesBefore[1] = {"XY", 4, 990};
  r.closed = true;
  r.closedInDelay = 3;
  Recording back;
  ASSERT_TRUE(replay::Decode(replay::Encode(r), back).ok());
  EXPECT_EQ(replay::Encode(back), replay::Encode(r));
  EXPECT_EQ(back.name, "Zoë");
  EXPECT_EQ(back.claim, r.claim);
  EXPECT_EQ(back.closedInDelay, 3);
}

TEST(RecordingFile, RefusesWhatItCannotTrust) {
  const std::vector<std::uint8_t> good = replay::Encode(Small());
  struct Case {
    const char* what;
    std::function<std::vector<std::uint8_t>()> bytes;
    replay::ReadStatus status;
  };
  const auto with = [](std::function<void(Recording&)> change) {
    Recording r = Small();
    change(r);
    return replay::Encode(r);
  };
  const Case cases[] = {
      {"cut short", [&] { return std::vector<std::uint8_t>(good.begin(), good.end() - 20); }, replay::ReadStatus::Damaged},
      {"one byte altered",
       [&] {
         auto b = good;
         b[b.size() / 2] ^= 1;
         return b;
       },
       replay::ReadStatus::Damaged},
      {"not a recording", [] { return std::vector<std::uint8_t>{'L', 'E', 'V'}; }, replay::ReadStatus::Unreadable},
      {"version 3",
       [&] {
         auto b = good;
         b[8] = 3;
         return b;
       },
       replay::ReadStatus::Unreadable},
      {"unknown speed", [&] { return with([](Recording& r) { r.speedDelay = 7; }); }, replay::ReadStatus::Unreadable},
      {"over 16 MiB", [] { return std::vector<std::uint8_t>((16u << 20) + 1, 'G'); }, replay::ReadStatus::Unreadable},
      {"over ten hours",
       [&] {
         return with([](Recording& r) {
           r.speedDelay = 17;
           r.stream = {3, replay::kRepeat, 0x80, 0x80, 0x80, 0x80, 0x01};  // 2^28 ticks
         });
       },
       replay::ReadStatus::Damaged},
      {"a level it does not hold", [&] { return with([](Recording& r) { r.stream = {replay::kLoad, 1, 4}; }); },
       replay::ReadStatus::Damaged},
      {"an unknown record", [&] { return with([](Recording& r) { r.stream = {0x9A}; }); },
       replay::ReadStatus::Damaged},
  };
  for (const Case& c : cases) {
    Recording out;
    out.name = "kept";
    const replay::ReadResult res = replay::Decode(c.bytes(), out);
    EXPECT_EQ(res.status, c.status) << c.what;
    EXPECT_FALSE(res.why.empty()) << c.what;
    EXPECT_EQ(out.name, "kept") << c.what << ": a refused file leaves nothing behind";
  }
}

// The verifier refuses a start the game never makes.
TEST(RecordingFile, AStartTheGameNeverMakesIsRefused) {
  struct Case {
    const char* what;
    bool practice;
    std::int16_t level, lives, extraLives;
    std::int32_t score;
    bool possible;
  };
  const Case cases[] = {
      {"a new game", false, 1, 5, 0, 0, true},
      {"a practice game after a long game", true, 17, 9, 6, 0, true},
      {"a practice game after a game over", true, 3, 0, 2, 0, true},
      {"a practice game re-signed with a score", true, 1, 5, 0, 99'999'000, false},
      {"a normal game with a score", false, 1, 5, 0, 3, false},
      {"a normal game at level 4", false, 4, 5, 0, 0, false},
      {"a normal game with 9 lives", false, 1, 9, 0, 0, false},
      {"more lives than a game could leave", true, 1, 12, 6, 0, false},
      {"fewer than no extra lives", true, 1, 5, -3, 0, false},
  };
  for (const Case& c : cases) {
    Recording r = Small();
    r.practice = c.practice;
    r.level = c.level;
    r.lives = c.lives;
    r.extraLives = c.extraLives;
    r.score = c.score;
    EXPECT_EQ(ImpossibleStart(r).empty(), c.possible) << c.what << ": " << ImpossibleStart(r);
  }
}

TEST(RecordingFile, KeepsTheLastGamesAndTheLinkedOnes) {
  TempFolder dir;
  const std::string replays = dir / "Replays";
  fs::create_directories(replays);
  for (int i = 0; i < 25; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "20260101-0000%02d-01.glr", i);
    std::ofstream(replays + "/" + name) << "x";
  }
  std::ofstream(dir / "HiScores-mine.replays") << "-\n20260101-000001-01.glr\n../HiScores.DAT\n";
  std::ofstream(replays + "/notes.txt") << "mine";
  DropOldRecordings(replays, dir.path(), 20);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(replays)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  ASSERT_EQ(left.size(), 22u);
  EXPECT_EQ(left[0], "20260101-000001-01.glr");  // linked from a table
  EXPECT_EQ(left[1], "20260101-000005-01.glr");  // the oldest of the last 20
  EXPECT_EQ(left.back(), "notes.txt");
}

// A level file played alone (the editor's Play) belongs to no set: its
// recording names none and is compared with no set's files, though the
// shipped LEV01.DAT differs from it; a game of the shipped set is.
TEST(RecordingFile, APracticeFileIsComparedWithNoSet) {
  GameFixture f;
  f.WriteLevel(1, LevelFromRows(kLevel2, 8, 82, 1));
  const std::string file = f.folder / "mine.DAT";
  std::string why;
  ASSERT_TRUE(lvl::WriteLevelFile(file, LevelFromRows(kLevel1, 8, 82, 1), why)) << why;
  Game& g = f.Make();
  g.recorder = std::make_unique<replay::Recorder>();
  g.practiceFile = file;
  for (std::uint32_t t = 300; t < 20000; t += 700) f.host.HoldKey(ui::Key::Down, t, 30);
  f.host.Quit(30000);
  ASSERT_TRUE(RunGame(g));
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(f.folder / "Replays")) found.push_back(e.path().string());
  ASSERT_EQ(found.size(), 1u);
  Recording rec;
  ASSERT_TRUE(replay::ReadRecordingFile(found[0], rec).ok());
  EXPECT_EQ(rec.setName, "");
  EXPECT_EQ(rec.setTitle, "");
  EXPECT_TRUE(ChangedLevels(g, rec).empty());
  rec.setTitle = "Glinto";  // as a game of the shipped levels names them
  EXPECT_EQ(ChangedLevels(g, rec), std::vector<int>{1});
}

// Copies of the game ending at the same moment in one data folder: each
// keeps its own recording under a name of its own, and a recording already
// there under the first name is never replaced.
TEST(RecordingFile, GamesSavingAtOnceEachKeepTheirOwn) {
  TempFolder dir;
  const std::string replays = dir / "Replays";
  fs::create_directories(replays);
  const std::string stamp = "20260101-120000";
  std::ofstream(replays + "/" + stamp + "-01.glr") << "an older game";
  std::ofstream(replays + "/" + stamp + "-03.glr") << "another";
  constexpr int kGames = 8;
  auto recording = [](int i) {
    Recording r;
    r.name = "P" + std::to_string(i);
    r.claim.score = 100 * i;
    return r;
  };
  // All start writing once the pipe closes.
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> games;
  for (int i = 0; i < kGames; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(go[1]);
      char c;
      while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
      }
      std::string why;
      ::_exit(KeepRecordingFile(replays, stamp, recording(i), why).empty() ? 1 : 0);
    }
    games.push_back(pid);
  }
  ::close(go[0]);
  ::close(go[1]);
  for (const pid_t pid : games) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a game could not keep its recording";
  }
  std::vector<std::string> names;
  std::multiset<std::vector<std::uint8_t>> kept;
  for (const auto& e : fs::directory_iterator(replays)) {
    names.push_back(e.path().filename().string());
    std::ifstream f(e.path(), std::ios::binary);
    kept.insert(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {}));
  }
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), std::size_t(kGames + 2)) << "a recording was replaced, or a temporary was left";
  for (std::size_t n = 0; n < names.size(); ++n) {
    char want[48];
    std::snprintf(want, sizeof want, "%s-%02zu.glr", stamp.c_str(), n + 1);
    EXPECT_EQ(names[n], want);
  }
  for (int i = 0; i < kGames; ++i) EXPECT_EQ(kept.count(replay::Encode(recording(i))), 1u) << "game " << i;
  EXPECT_EQ(kept.count(std::vector<std::uint8_t>{'a', 'n', 'o', 't', 'h', 'e', 'r'}), 1u);
  std::ifstream older(replays + "/" + stamp + "-01.glr");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "an older game");
}

// A save killed while its file is written leaves a temporary; the next
// start removes those whose process is gone, and those older than any save
// takes, and keeps the one a running game is still writing.
TEST(RecordingFile, StartRemovesTheTemporariesOfSavesThatDied) {
  GameFixture f;
  const std::string replays = f.folder / "Replays";
  fs::create_directories(replays);
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // its number now names no process
  const std::string dead = std::to_string(child);
  const std::string name = "20260101-120000-01.glr";
  struct Case {
    std::string file;
    bool old;
    bool stays;
  };
  const Case cases[] = {
      {name + ".tmp-" + dead, false, false},           // as older versions named it
      {name + ".tmp-" + dead + "-4", false, false},
      {name + ".tmp-1-0", false, true},                // init is being written by: still writing
      {name + ".tmp-1", true, false},                  // a number taken over long after
      {"notes.tmp-" + dead, false, true},              // not a recording's
      {"20260101-120000-02.glr", true, true},          // a recording
  };
  for (const Case& c : cases) {
    std::ofstream(replays + "/" + c.file) << "x";
    if (c.old) fs::last_write_time(replays + "/" + c.file, fs::file_time_type::clock::now() - std::chrono::hours(2));
  }
  f.Start();
  for (const Case& c : cases) EXPECT_EQ(fs::exists(replays + "/" + c.file), c.stays) << c.file;
}

}  // namespace
}  // namespace glinto::testing

namespace glinto::testing {
namespace {

// The high-score window plays the game behind the selected entry, in its
// own time, and is back when it ends.
TEST(HiScoresWatch, WPlaysTheGameBehindTheSelectedEntry) {
  GameFixture f;
  f.WriteLevel(1, LevelFromRows(kLevel1, 8, 82, 1));
  f.WriteLevel(2, LevelFromRows(kLevel2, 8, 82, 1));
  Game& g = f.Make();
  g.recorder = std::make_unique<replay::Recorder>();
  f.host.messageAnswers.push_back(1);
  kScripts[0].play(f.host);
  ASSERT_TRUE(RunGame(g));
  Recording rec;
  ASSERT_TRUE(replay::ReadRecordingFile(RecordingOfEntry(g, 7), rec).ok());

  // Entry 8 has no game behind it: said, nothing played. The selection
  // starts on entry 7, the newest of this run.
  const std::uint32_t t0 = f.host.now + 1000;
  f.host.PressKey(ui::Key::Down, t0);
  f.host.PressKey(ui::Key::W, t0 + 100);
  f.host.PressKey(ui::Key::Up, t0 + 200);
  f.host.PressKey(ui::Key::W, t0 + 300);
  // Long after the game watched has ended, at its own speed.
  const std::uint32_t after = t0 + 300 + rec.claim.ticks * 13 + 60000;
  f.host.PressKey(ui::Key::Enter, after);
  const std::size_t heard = f.host.effects.size();
  ShowHiScores(g);
  EXPECT_GE(f.host.now, after);
  EXPECT_GT(f.host.effects.size(), heard + 10) << "the game watched was not heard";
  EXPECT_FALSE(g.frmHiScores->Visible());
  EXPECT_EQ(g.s.HiScoreTable[7].name, "ABC") << "watching leaves the table as it was";
  EXPECT_EQ(f.host.Pending(), 0u);
}

}  // namespace
}  // namespace glinto::testing
