// Plays a long random game on the headless host and prints how many game
// ticks per second the real tick runs: keys, motion, the frame composed into
// the playfield, the collision pass and whatever the bricks do. The same
// game is then played by the rules core alone, through the game flow with
// nothing to draw or wait for, to show what the rules cost of a tick.
//
//   bench_ticks [ticks [seed [generated]]]
//
// The levels are the built ones (bin/Levels) when they are there and
// "generated" is not asked for, otherwise generated ones. Lives are topped
// up so the game never ends, and a level that the random player has not
// cleared after a few game minutes is left for the next one, so the run
// sees many levels.
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "rules/level_file.h"
#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/shell/game.h"
#include "game/replay/recording.h"
#include "game/shell/shell.h"
#include "platform/headless/test_host.h"
#include "rules/game.h"
#include "rules/field.h"

namespace fs = std::filesystem;
using namespace glinto;

namespace {

// Levels of the same make as the editor's: bricks in the upper rows, the
// ball on an empty cell below them.
// The player's keys for the next tick: runs of steering, now and then a
// restart or a pause; the window's game and the core alone get the same.
struct RandomKeys {
  std::mt19937& rng;
  bool left = false, right = false, restart = false, pause = false;
  long steerFor = 0;
  void Next() {
    if (--steerFor <= 0) {
      const unsigned r = rng() % 10;
      left = r < 4;
      right = r >= 4 && r < 8;
      if (r == 9) left = right = true;
      steerFor = 4 + long(rng() % 40);
    }
    restart = rng() % 40000 == 0;
    pause = rng() % 20000 == 0;
  }
};

void GenerateLevels(const std::string& folder, std::mt19937& rng) {
  const std::uint8_t kinds[] = {1, 1, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 10, 11, 12, 13, 14, 15, 15};
  for (int n = 1; n <= rules::kLevelCount; ++n) {
    lvl::LevelRecord rec;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 8; ++col)
        if (rng() % 3 != 0) rec.SetCell(col, row, kinds[rng() % std::size(kinds)]);
    const int col = int(rng() % 8);
    rec.start = {std::int16_t(32 * col + 8), std::int16_t(16 * 8 + 2), -1};
    const auto bytes = lvl::Encode(rec);
    std::ofstream f(folder + "/" + lvl::LevelFileName(n), std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
}

// A game stepped with nothing to wait for: the start key always held, the
// waits taking no time, the levels from the folder's files.
struct BenchGame {
  explicit BenchGame(std::string folder) : folder_(std::move(folder)) {}
  rules::Game g;
  long events = 0;

  void Start() {
    rules::BeginGame(g);
    Settle();
  }
  void Tick(const rules::TickInput& in) {
    rules::StepInput step;
    step.keys = in;
    step.now = g.LastTick + std::uint32_t(g.SpeedDelay);
    events += long(rules::Step(g, step, rules::CollisionMask::Standard()).ev.size());
    Settle();
  }
  void StartLevel(std::int16_t level) {
    g.p.Level = level;
    g.phase = rules::Phase::NeedLevel;
    Settle();
  }

 private:
  void Settle() {
    const auto& mask = rules::CollisionMask::Standard();
    while (rules::Running(g) && g.phase != rules::Phase::Playing) {
      if (g.phase == rules::Phase::NeedLevel) {
        lvl::LevelRecord rec;
        const bool ok = lvl::ReadLevelFile(folder_ + "/" + lvl::LevelFileName(g.p.Level), rec).ok();
        events += long(rules::AnswerLevel(g, ok ? &rec : nullptr, mask).ev.size());
        continue;
      }
      rules::StepInput step;
      step.now = g.phase == rules::Phase::Waiting ? g.WaitUntil : g.LastTick;
      step.keys.go = true;
      events += long(rules::Step(g, step, mask).ev.size());
    }
  }
  std::string folder_;
};

bool HasLevels(const std::string& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder + "/" + lvl::LevelFileName(1), ec) &&
         fs::is_regular_file(folder + "/" + lvl::LevelFileName(rules::kLevelCount), ec);
}

}  // namespace

int main(int argc, char** argv) {
  const long ticks = argc > 1 ? std::atol(argv[1]) : 2'000'000;
  const unsigned seed = argc > 2 ? unsigned(std::atol(argv[2])) : 12345u;
  std::mt19937 rng(seed);

  std::string tmpl = (fs::temp_directory_path() / "glinto-bench-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string folder = tmpl;
  const std::string bin = GLINTO_BIN_DIR;
  const bool wantGenerated = argc > 3 && std::string(argv[3]) == "generated";
  const bool realLevels = !wantGenerated && HasLevels(bin + "/Levels");
  std::error_code ec;
  if (realLevels) {
    fs::create_directory_symlink(bin + "/Levels", folder + "/Levels", ec);
  } else {
    fs::create_directory(folder + "/Levels", ec);
    GenerateLevels(folder + "/Levels", rng);
  }
  if (fs::is_directory(bin + "/Pictures", ec)) fs::create_directory_symlink(bin + "/Pictures", folder + "/Pictures", ec);

  long cleared = 0, skipped = 0, livesLost = 0, restarts = 0, outside = 0;
  double seconds = 0, cpuSeconds = 0;
  std::size_t recorded = 0;
  // The same game twice: as the tests play it, then taken down by the
  // recorder as the real program does, to show what recording costs a tick.
  const auto run = [&](bool record) {
    rng.seed(seed);
    cleared = skipped = livesLost = restarts = outside = 0;
    ui::TestHost host;
    Game g(host, folder);
    if (record) g.recorder = std::make_unique<replay::Recorder>();
    host.messageAnswers.push_back(1);  // no full screen
    if (!InitGame(g)) {
      std::fprintf(stderr, "bench_ticks: start-up failed\n");
      std::exit(1);
    }
    GameState& s = g.s;
    host.SetHeld(ui::Key::Down, true);  // every level start and pause goes on at once
    Command_Click(g, 1);

    RandomKeys keys{rng};
    long onLevel = 0;
    std::int16_t level = s.game.p.Level;
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    for (long i = 0; i < ticks; ++i) {
      keys.Next();
      host.SetHeld(ui::Key::Left, keys.left);
      host.SetHeld(ui::Key::Right, keys.right);
      host.SetHeld(ui::Key::R, keys.restart);
      host.SetHeld(ui::Key::Up, keys.pause);

      if (s.Mode != 2) {  // a level that could not start sent the game to the menu
        ++restarts;
        Command_Click(g, 1);
        level = s.game.p.Level;
      }
      if (s.game.p.Lives <= 1) s.game.p.Lives = 5;
      const std::int16_t livesBefore = s.game.p.Lives;

      host.now += std::uint32_t(s.SpeedDelay);
      GameTick(g, TakeInput(g));

      if (s.game.p.Lives < livesBefore) ++livesLost;
      if (s.game.p.Level != level) {
        ++cleared;
        level = s.game.p.Level;
        onLevel = 0;
      } else if (++onLevel > 20'000) {
        ++skipped;
        s.game.p.Level = std::int16_t(s.game.p.Level % rules::kLevelCount + 1);
        level = s.game.p.Level;
        onLevel = 0;
        StartLevel(g, s.game.p.Level);
      }
      if (s.game.p.BallX < 0 || s.game.p.BallX > 246 || s.game.p.BallY < 0 || s.game.p.BallY > 150) ++outside;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpuSeconds = double(std::clock() - c0) / CLOCKS_PER_SEC;
    if (record) recorded = replay::Encode(g.recorder->Finish(g, true)).size();
  };
  // The core alone, on the same keys: the level files are read only at a
  // level start, as the game reads them.
  double coreCpu = 0;
  long coreCleared = 0, coreLivesLost = 0;
  const auto runCore = [&] {
    rng.seed(seed);
    BenchGame game(folder + "/Levels");
    rules::Playfield& p = game.g.p;
    p.RulesVersion = rules::kRulesNewest;  // as the window's new games
    game.Start();
    RandomKeys keys{rng};
    long onLevel = 0;
    std::int16_t level = p.Level;
    const std::clock_t c0 = std::clock();
    for (long i = 0; i < ticks; ++i) {
      keys.Next();
      rules::TickInput in;
      in.left = keys.left;
      in.right = keys.right;
      in.go = true;
      in.restart = keys.restart;
      in.pause = keys.pause;
      if (!rules::Running(game.g)) {
        game.Start();
        level = p.Level;
      }
      if (p.Lives <= 1) p.Lives = 5;
      const std::int16_t livesBefore = p.Lives;
      // The bonus timer steps by the game's clock inside the step.
      game.Tick(in);
      if (p.Lives < livesBefore) ++coreLivesLost;
      if (p.Level != level) {
        ++coreCleared;
        level = p.Level;
        onLevel = 0;
      } else if (++onLevel > 20'000) {
        level = std::int16_t(p.Level % 45 + 1);
        onLevel = 0;
        game.StartLevel(level);
      }
    }
    coreCpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
  };
  runCore();

  run(false);
  const double plainCpu = cpuSeconds;
  run(true);
  const double recordingCpu = cpuSeconds;
  run(false);  // the figures below are of this run, the same game again
  fs::remove_all(folder, ec);

  std::printf("bench_ticks: %ld ticks of a random game, %s levels, seed %u\n", ticks,
              realLevels ? "built" : "generated", seed);
  std::printf("  %.2f s: %.0f ticks per second (target >= 100000)\n", seconds, double(ticks) / seconds);
  // On a shared machine the processor time is the steadier figure.
  std::printf("  %.2f s of processor time: %.0f ticks per processor second\n", cpuSeconds,
              double(ticks) / cpuSeconds);
  std::printf("  levels cleared %ld, left unfinished %ld, lives lost %ld, returns to the menu %ld\n", cleared, skipped,
              livesLost, restarts);
  std::printf("  ticks with the ball outside the playfield: %ld\n", outside);
  std::printf("  recording: %.1f ns a tick with it, %.1f ns without (%+.1f ns); %zu bytes for the whole game\n",
              recordingCpu * 1e9 / double(ticks), plainCpu * 1e9 / double(ticks),
              (recordingCpu - plainCpu) * 1e9 / double(ticks), recorded);
  std::printf("  the rules core alone: %.1f ns a tick (%.0f ticks per processor second); levels cleared %ld, "
              "lives lost %ld\n",
              coreCpu * 1e9 / double(ticks), double(ticks) / coreCpu, coreCleared, coreLivesLost);
  return 0;
}
