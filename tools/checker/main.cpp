// glinto_check: plays levels with the game's own rules until each is
// cleared, and says which cannot be. Its options: tools/checker/options.cpp
// (glinto_check --help).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "platform/files/command_line.h"
#include "proof/measure.h"
#include "proof/replay.h"
#include "tools/checker/options.h"
#include "game/sets/level_set.h"
#include "proof/search.h"
#include "game/sets/proofs.h"
#include "proof/set_proof.h"
#include "proof/sheet_mask.h"
#include "proof/stages.h"
#include "tools/checker/verify_replay.h"
#include "platform/text/language.h"

namespace fs = std::filesystem;

namespace {

using text::Fill;
using text::Tr;

// The catalogues as found from this program: beside it, in the build tree
// it was built in (tools/checker/ beside bin/), or installed.
std::string LocaleFolder() {
  // On failure to read the program's own path, ec is set and the catalogues are looked for from
  // the working folder instead.
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return text::LocaleFolder(".");
  // A build tree keeps bin/locale two folders above this program's folder; when that folder exists
  // it wins over text::LocaleFolder's own choice, and lexically_normal strips the "../.." from the
  // path returned.
  if (fs::is_directory(self.parent_path() / "../../bin/locale", ec))
    return (self.parent_path() / "../../bin/locale").lexically_normal().string();
  return text::LocaleFolder(self.parent_path().string());
}

// Each line is flushed at once, so results appear line by line even when stdout is a pipe or file
// and would otherwise be buffered.
void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// TrN picks the singular or plural wording by the number of states, so 1 state and 2 states read
// differently.
std::string Figures(std::size_t states, double seconds) {
  return Fill(text::TrN("%1 state, %2 s", "%1 states, %2 s", (unsigned long)states),
              {std::to_string(states), text::Decimal(seconds, 2)});
}

std::string PicturesFor(const std::string& levelPath, const std::string& given) {
  if (!given.empty()) return given;
  std::error_code ec;
  // The first candidate is Pictures beside the level's folder: for sets/foo/LEV01.DAT that is
  // sets/Pictures.
  std::vector<fs::path> candidates{fs::absolute(levelPath, ec).parent_path().parent_path() / "Pictures"};
  // Then the game's pictures as found from this program: beside it, in the
  // build tree it was built in (tools/checker/ beside bin/), or installed.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // When the program's own path cannot be read, only the level-relative candidate is tried.
  if (!ec)
    for (const char* rel : {"Pictures", "../../bin/Pictures", "../share/glinto/Pictures"})
      candidates.push_back(self.parent_path() / rel);
  for (const fs::path& c : candidates)
    if (fs::is_regular_file(c / "Bricks.bmp", ec)) return fs::weakly_canonical(c, ec).string();
  return {};
}

// The level number of LEVnn.DAT, or 0.
int NumberOf(const std::string& path) {
  // Only the stem's length, first letter and fourth and fifth characters are looked at: "LEV07"
  // gives 7, "lev12" gives 12, while "LEV7" or "LEVEL" give 0.
  std::string n = fs::path(path).stem().string();
  if (n.size() == 5 && (n[0] == 'L' || n[0] == 'l') && std::isdigit(static_cast<unsigned char>(n[3])) &&
      std::isdigit(static_cast<unsigned char>(n[4])))
    return (n[3] - '0') * 10 + (n[4] - '0');
  return 0;
}

// Proves each level of a set; 0 only when every one is proven.
int CheckSet(const std::string& dir, const std::string& pictures, double timeLimit, std::size_t maxStates) {
  // A path ending in a separator keeps an empty filename after lexically_normal, so the name is
  // then taken from the parent instead.
  std::error_code ec;
  const fs::path folder = fs::absolute(dir, ec).lexically_normal();
  std::string name = folder.filename().string();
  if (name.empty()) name = folder.parent_path().filename().string();
  const sets::LevelSet set = sets::ReadSet(folder.string(), name);
  // A folder that is not a playable set ends the check with status 1 before any level is read.
  if (!set.Playable()) {
    Say(Fill(Tr("%1: not a level set: %2"), {dir, set.problem}));
    return 1;
  }
  Say(Fill(text::TrN("%1: \"%2\", %3 level, proven at pace %4 (each input held at least %4 ticks)",
                     "%1: \"%2\", %3 levels, proven at pace %4 (each input held at least %4 ticks)",
                     (unsigned long)set.levels),
           {name, set.Title(), std::to_string(set.levels), std::to_string(check::kSetPace)}));
  std::string notProven;
  int proven = 0;
  // Levels are numbered 1 to set.levels and each file name comes from LevelFileName, not from
  // listing the folder.
  for (int n = 1; n <= set.levels; ++n) {
    const std::string file = lvl::LevelFileName(n);
    const std::string path = (folder / file).string();
    std::string shown = file;
    if (!set.LevelTitle(n).empty()) shown += " \"" + set.LevelTitle(n) + "\"";
    lvl::LevelRecord level;
    const lvl::ReadResult read = lvl::ReadLevelFile(path, level);
    check::SearchResult r;
    // An unreadable level is never searched; it counts as NotDecided, so it lands in the
    // not-proven list and the status becomes 1.
    if (read.ok()) r = check::ProveForSet(level, check::SheetMask(PicturesFor(path, pictures)), timeLimit, maxStates, nullptr);
    const sets::Proof p = read.ok() ? sets::ProofOf(r) : sets::Proof::NotDecided;
    if (!read.ok()) Say(Fill(Tr("%1: cannot read: %2"), {shown, read.reason}));
    else if (p == sets::Proof::Proven)
      Say(Fill(text::TrN("%1: proven in %2 tick (%3)", "%1: proven in %2 ticks (%3)", (unsigned long)r.inputs.size()),
               {shown, std::to_string(r.inputs.size()), Figures(r.states, r.seconds)}));
    else
      Say(Fill("%1: %2: %3 (%4)", {shown, sets::ProofWord(p), r.reason, Figures(r.states, r.seconds)}));
    if (p == sets::Proof::Proven) ++proven;
    else notProven += (notProven.empty() ? "" : ", ") + file;
  }
  // Status 0 only when no level was left out of the proven count.
  if (notProven.empty()) {
    Say(Fill(text::TrN("%1 level proven", "all %1 levels proven", (unsigned long)set.levels),
             {std::to_string(set.levels)}));
    return 0;
  }
  Say(Fill(Tr("not proven (%1 of %2): %3"),
           {std::to_string(set.levels - proven), std::to_string(set.levels), notProven}));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The language is set up first, so option mistakes and --help are already translated.
  text::SetUpLanguage(LocaleFolder());
  const check::CheckOptions opt = check::ReadCheckOptions(files::Arguments(argc, argv));
  // A status of -1 means go on; anything else (0 for --help or --version, 2 for a mistake) ends
  // the program here.
  if (const int status = check::AnswerCheckCommandLine(opt); status >= 0) return status;
  // Agree lets at most one of --verify-replay, --set and level files through, so only one of these
  // modes ever runs.
  if (!opt.verifyReplay.empty()) return check::VerifyReplay(opt.verifyReplay, opt.dataFolder);
  // With --set the set's own limits apply unless --time-limit or --max-states was given; the Given
  // flags tell a value typed from the default.
  if (!opt.setFolder.empty())
    return CheckSet(opt.setFolder, opt.pictures, opt.timeGiven ? opt.timeLimit : check::kSetTimeLimit,
                    opt.statesGiven ? opt.maxStates : check::kSetMaxStates);
  check::SearchOptions options;
  options.holdTicks = opt.hold;
  options.timeLimit = opt.timeLimit;
  options.maxStates = opt.maxStates;
  const std::string& replays = opt.replays;
  const std::string& pictures = opt.pictures;
  const bool stagePace = opt.stagePace, largest = opt.largestPace;
  const std::vector<std::string>& files = opt.levels;

  bool all = true;
  for (const std::string& path : files) {
    const std::string name = fs::path(path).filename().string();
    lvl::LevelRecord level;
    const lvl::ReadResult read = lvl::ReadLevelFile(path, level);
    if (!read.ok()) {
      Say(Fill(Tr("%1: cannot read: %2"), {name, read.reason}));
      all = false;
      continue;
    }
    const rules::CollisionMask pics = check::SheetMask(PicturesFor(path, pictures));
    // --hold stage takes each level's pace from its file's number; a name without one passes 0 to
    // StagePace.
    const int pace = stagePace ? check::StagePace(NumberOf(path)) : options.holdTicks;
    check::PaceResult found;
    // LargestPace searches upward from pace; otherwise a single Search at pace, whose result
    // reports the hold it used.
    if (largest) {
      found = check::LargestPace(level, pics, options, pace);
    } else {
      check::SearchOptions at = options;
      at.holdTicks = pace;
      found.way = check::Search(level, pics, at);
      found.pace = found.way.hold;
    }
    const check::SearchResult& r = found.way;
    if (r.verdict != check::SearchResult::Verdict::Completable) {
      std::printf("%s: %s at pace %d: %s (%zu states, %llu ticks played, %.2f s)\n", name.c_str(),
                  check::VerdictName(r.verdict), r.hold, r.reason.c_str(), r.states,
                  static_cast<unsigned long long>(r.ticksPlayed), r.seconds);
      std::fflush(stdout);
      all = false;
      continue;
    }
    // Played again as the game runs, with the bonus timer, for the score.
    const check::ReplayRun run = check::PlayReplay(level, r.inputs, pics);
    if (run.outcome != check::Outcome::Cleared || run.ticks != r.inputs.size() ||
        check::ShortestHold(r.inputs) < found.pace) {
      std::printf("%s: the way found did not clear the level at its pace when played again\n", name.c_str());
      all = false;
      continue;
    }
    check::Slack slack;
    // The slack is worked out only when it is printed or written; otherwise it stays at its
    // defaults.
    if (largest || !replays.empty()) slack = check::TimingSlack(level, r.inputs, pics);
    // Without --largest-pace nothing follows the pace; with it, whether the pace found is the
    // highest or only a lower bound.
    std::printf("%s: completable at pace %d%s in %u ticks, score %d", name.c_str(), found.pace,
                !largest ? "" : found.highest ? " (the highest)" : " (or more)", run.ticks, run.score);
    if (largest || !replays.empty()) std::printf(", slack %d/%d", slack.kept, slack.changes);
    std::printf(" (%zu states, %llu ticks played, %.2f s)\n", r.states, static_cast<unsigned long long>(r.ticksPlayed),
                r.seconds);
    std::fflush(stdout);
    if (!replays.empty()) {
      check::Replay rep;
      rep.level = NumberOf(path);
      rep.pace = found.pace;
      rep.highest = found.highest;
      rep.slackKept = slack.kept;
      rep.slackChanges = slack.changes;
      rep.ticks = run.ticks;
      rep.score = run.score;
      rep.inputs = r.inputs;
      std::error_code ec;
      fs::create_directories(replays, ec);
      // The replay is named after the level file's stem, so LEV03.DAT goes to DIR/LEV03.txt,
      // overwriting any earlier one.
      const std::string out = replays + "/" + fs::path(path).stem().string() + ".txt";
      std::ofstream f(out, std::ios::trunc);
      f << check::FormatReplay(rep);
      // A file that could not be opened leaves the stream failed, so it is reported here as well;
      // the remaining levels are still played.
      if (!f.flush()) {
        std::printf("%s: cannot write %s\n", name.c_str(), out.c_str());
        all = false;
      }
    }
  }
  // 0 only when every file was read, found completable, cleared again when replayed and, with
  // --replays, written.
  return all ? 0 : 1;
}
