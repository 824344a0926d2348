// Every fixture case played again on today's game: tick for tick the same
// state and the same sounds, in the window and from the recordings of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/replay/recording.h"
#include "game/replay/tape.h"
#include "game/replay/replays.h"
#include "game/shell/watch.h"
#include "tests/rules/rule_harness.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace rulecases;

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> CaseFiles(const std::string& group) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(GLINTO_RULE_FIXTURES)) {
    if (e.path().extension() != ".case") continue;
    const std::string name = e.path().stem().string();
    // v2-NAME: the same game under the second rules.
    const bool v2 = name.starts_with("v2-"), random = name.starts_with("random-"), pair = name.starts_with("pair-");
    if (group == "v2" ? v2 : group == "random" ? random : group == "pair" ? pair : !random && !pair && !v2)
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Empty when the records follow the trace; else where and what first differs.
std::string Compare(const std::vector<std::string>& trace, const std::vector<Snapshot>& records) {
  Fields expected = ToFields(Snapshot{});
  for (std::size_t t = 0; t < std::max(trace.size(), records.size()); ++t) {
    if (t >= trace.size()) return "tick " + std::to_string(t) + ": the game went on after it had ended";
    if (t >= records.size()) return "tick " + std::to_string(t) + ": the game ended before this tick";
    if (!ApplyLine(expected, trace[t])) return "tick " + std::to_string(t) + ": unreadable trace line";
    const Fields got = ToFields(records[t]);
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (got[i] == expected[i]) continue;
      std::string where;
      const std::string &a = got[i].second, &b = expected[i].second;
      if ((got[i].first == "g" || got[i].first == "d") && a.size() == b.size()) {
        // Cells: one hex digit each when drawn, two in the grid.
        const std::size_t width = got[i].first == "g" ? 2 : 1;
        std::size_t at = 0;
        while (a[at] == b[at]) ++at;
        where = " (first at cell " + std::to_string(at / width) + ")";
      }
      return "tick " + std::to_string(t) + ": " + got[i].first + " is '" + a + "', expected '" + b + "'" + where;
    }
  }
  return {};
}

std::vector<std::uint8_t> RecordingOf(const fs::path& file) {
  fs::path glr = file;
  glr.replace_extension(".glr");
  const std::string bytes = ReadFile(glr);
  return {bytes.begin(), bytes.end()};
}

// Empty when the case plays as recorded, in the game's window and by the
// rules alone; else where and what first differs.
std::string Replay(const fs::path& file) {
  Case c;
  std::vector<std::string> trace;
  std::string why;
  if (!ReadCaseFile(ReadFile(file), c, trace, why)) return why;
  const Played p = Play(c, GLINTO_PICTURES);
  if (std::string differs = Compare(trace, p.records); !differs.empty()) return "in the window, " + differs;
  // The recording earlier builds made of the case (the first version, with
  // the flow's waits, loads and timer steps in it) and the one the game
  // makes now (only what entered each step) both hold the whole game:
  // played by the rules alone, each tick leaves the same state and sounds.
  if (std::string differs = Compare(trace, PlayHeadless(RecordingOf(file))); !differs.empty())
    return "the first version's recording by the rules alone, " + differs;
  if (std::string differs = Compare(trace, PlayHeadless(p.recording)); !differs.empty())
    return "the game's recording now by the rules alone, " + differs;
  return {};
}

class RuleFixtures : public ::testing::TestWithParam<const char*> {};

TEST_P(RuleFixtures, PlayAsRecorded) {
  const std::vector<fs::path> files = CaseFiles(GetParam());
  ASSERT_FALSE(files.empty()) << "no fixtures in " << GLINTO_RULE_FIXTURES;
  for (const fs::path& f : files) {
    const std::string differs = Replay(f);
    if (!differs.empty()) ADD_FAILURE() << f.stem().string() << ", " << differs;
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, RuleFixtures, ::testing::Values("random", "pair", "scripted", "v2"));

// The game's own playback of each recording reaches the end it claims, for
// the cases it starts the same way: its Start command begins a normal game
// at level 1 with 5 lives and no points (a practice game from where it stands).
TEST(RuleFixtures, RecordingsPlayBackToTheirEnd) {
  for (const char* group : {"random", "pair", "scripted", "v2"})
    for (const fs::path& f : CaseFiles(group)) {
      Case c;
      std::vector<std::string> trace;
      std::string why;
      ASSERT_TRUE(ReadCaseFile(ReadFile(f), c, trace, why)) << f.stem().string() << ": " << why;
      if (!c.practice && (c.level != 1 || c.lives != 5 || c.score != 0 || c.extraLives != 0)) continue;
      fs::path glr = f;
      glr.replace_extension(".glr");
      const std::string bytes = ReadFile(glr);
      glinto::replay::Recording rec;
      ASSERT_TRUE(glinto::replay::Decode({bytes.begin(), bytes.end()}, rec).ok()) << glr.string();
      glinto::testing::GameFixture fx;
      glinto::replay::Player player(rec);
      const glinto::ReplayResult r = glinto::PlayRecording(fx.Make(), player);
      if (!glinto::MatchesClaim(r, rec))
        ADD_FAILURE() << f.stem().string() << ": played back to " << glinto::replay::EndLine(r.reached) << ", claims "
                      << glinto::replay::EndLine(rec.claim) << " " << r.why;
    }
}

}  // namespace
