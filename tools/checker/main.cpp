// glinto_check: plays levels with the game's own rules until each is
// cleared, and says which cannot be.
//
//   glinto_check [options] LEV07.DAT...
//     --replays DIR     write the way found through each level to DIR/LEVnn.txt
//     --pictures DIR    the game's pictures (default: Pictures beside the
//                       level's folder, else the build's)
//     --hold N          hold each input N ticks (default 1: every tick free)
//     --max-states N    give up beyond N moments (default 8000000)
//
// Exit status: 0 when every level was proven completable, 1 otherwise.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/checker/replay.h"
#include "tools/checker/search.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::cerr << "usage: glinto_check [--replays DIR] [--pictures DIR] [--hold N] [--max-states N] LEVEL.DAT...\n";
  return 2;
}

std::string PicturesFor(const std::string& levelPath, const std::string& given) {
  if (!given.empty()) return given;
  std::error_code ec;
  const fs::path beside = fs::absolute(levelPath, ec).parent_path().parent_path() / "Pictures";
  if (fs::is_regular_file(beside / "Bricks.bmp", ec)) return beside.string();
#ifdef GLINTO_PICTURES_DIR
  if (fs::is_regular_file(fs::path(GLINTO_PICTURES_DIR) / "Bricks.bmp", ec)) return GLINTO_PICTURES_DIR;
#endif
  return {};
}

// The level number of LEVnn.DAT, or 0.
int NumberOf(const std::string& path) {
  std::string n = fs::path(path).stem().string();
  if (n.size() == 5 && (n[0] == 'L' || n[0] == 'l') && std::isdigit(static_cast<unsigned char>(n[3])) &&
      std::isdigit(static_cast<unsigned char>(n[4])))
    return (n[3] - '0') * 10 + (n[4] - '0');
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  check::SearchOptions options;
  std::string replays, pictures;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    try {
      if (a == "--replays") replays = value();
      else if (a == "--pictures") pictures = value();
      else if (a == "--hold") options.holdTicks = std::stoi(value());
      else if (a == "--max-states") options.maxStates = std::stoull(value());
      else if (!a.empty() && a[0] == '-') return Usage();
      else files.push_back(a);
    } catch (...) {
      return Usage();
    }
  }
  if (files.empty() || options.holdTicks < 1) return Usage();

  bool all = true;
  for (const std::string& path : files) {
    const std::string name = fs::path(path).filename().string();
    lvl::LevelRecord level;
    const lvl::ReadResult read = lvl::ReadLevelFile(path, level);
    if (!read.ok()) {
      std::printf("%s: cannot read: %s\n", name.c_str(), read.reason.c_str());
      all = false;
      continue;
    }
    const std::string pics = PicturesFor(path, pictures);
    const check::SearchResult r = check::Search(level, pics, options);
    if (r.verdict != check::SearchResult::Verdict::Completable) {
      std::printf("%s: %s: %s (%zu states, %llu ticks played, %.2f s)\n", name.c_str(), check::VerdictName(r.verdict),
                  r.reason.c_str(), r.states, static_cast<unsigned long long>(r.ticksPlayed), r.seconds);
      all = false;
      continue;
    }
    // Played again as the game runs, with the bonus timer, for the score.
    const check::ReplayRun run = check::PlayReplay(level, r.inputs, pics);
    if (run.outcome != check::Outcome::Cleared || run.ticks != r.inputs.size()) {
      std::printf("%s: the way found did not clear the level when played again\n", name.c_str());
      all = false;
      continue;
    }
    std::printf("%s: completable in %u ticks, score %d (%zu states, %llu ticks played, %.2f s)\n", name.c_str(),
                run.ticks, run.score, r.states, static_cast<unsigned long long>(r.ticksPlayed), r.seconds);
    std::fflush(stdout);
    if (!replays.empty()) {
      check::Replay rep{NumberOf(path), run.ticks, run.score, r.inputs};
      std::error_code ec;
      fs::create_directories(replays, ec);
      const std::string out = replays + "/" + fs::path(path).stem().string() + ".txt";
      std::ofstream f(out, std::ios::trunc);
      f << check::FormatReplay(rep);
      if (!f.flush()) {
        std::printf("%s: cannot write %s\n", name.c_str(), out.c_str());
        all = false;
      }
    }
  }
  return all ? 0 : 1;
}
