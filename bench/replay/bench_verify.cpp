// Plays back, as glinto_check --verify-replay does (by the rules alone, no
// window), recordings made to cost the most the reader allows, and prints
// the time, the cost of a tick and the peak memory each takes: a practice game of nothing but restarts (R, then Down, again and
// again) up to the limit of level starts, and ten hours of a ball steered
// left and right every tick (in both versions of the file); and the time to
// reach the middle and the end of the longest one.
//
//   bench_verify [restarts [ticks]]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "game/replay/recording.h"
#include "game/replay/tape.h"
#include "game/replay/timeline.h"
#include "game/replay/verify.h"

using namespace glinto;

namespace {

long PeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void Measure(const char* what, const replay::Recording& made) {
  // Through the file, as the checker reads it: the reader's limits apply.
  const std::vector<std::uint8_t> bytes = replay::Encode(made);
  replay::Recording rec;
  const replay::ReadResult read = replay::Decode(bytes, rec);
  if (!read.ok()) {
    std::printf("%-44s %9zu bytes: refused by the reader (%s)\n", what, bytes.size(), read.why.c_str());
    return;
  }
  const auto t0 = std::chrono::steady_clock::now();
  const ReplayResult r = PlayRecordingHeadless(rec);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double perTick = r.reached.ticks ? s * 1e9 / r.reached.ticks : 0;
  std::printf("%-44s %9zu bytes: %7.3f s, %6.1f ns a tick, peak %6.1f MB, %u ticks played%s%s\n", what,
              bytes.size(), s, perTick, PeakKb() / 1024.0, r.reached.ticks, r.why.empty() ? "" : ", stopped: ",
              r.why.c_str());
}

replay::Recording Practice(std::uint16_t version) {
  replay::Recording r;
  r.version = version;
  r.rules = version == replay::kVersion1 ? rules::kRulesVersion1 : rules::kRulesNewest;
  r.practice = true;
  std::ifstream f(std::string(GLINTO_BIN_DIR) + "/Levels/LEV01.DAT", std::ios::binary);
  replay::LevelBytes lb;
  lb.number = 1;
  const std::vector<char> raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  for (std::size_t i = 0; i < lb.bytes.size() && i < raw.size(); ++i) lb.bytes[i] = std::uint8_t(raw[i]);
  r.levels.push_back(lb);
  return r;
}

void Start(std::vector<std::uint8_t>& st) {
  st.insert(st.end(), {replay::kLoad, 1, 0, replay::kWaitEnd, replay::SampleBits(false, false, false, true, false, false, false)});
}

}  // namespace

int main(int argc, char** argv) {
  const long restarts = argc > 1 ? std::atol(argv[1]) : long(replay::kMaxLevelStarts);
  const long ticks = argc > 2 ? std::atol(argv[2]) : long(replay::kMaxPlayMs / 13);

  replay::Recording a = Practice(replay::kVersion1);
  Start(a.stream);
  for (long i = 1; i < restarts; ++i) {
    a.stream.push_back(replay::SampleBits(false, false, false, false, true, false, false));
    Start(a.stream);
  }
  Measure(("practice, " + std::to_string(restarts) + " restarts").c_str(), a);

  replay::Recording b = Practice(replay::kVersion1);
  Start(b.stream);
  for (long i = 0; i < ticks; ++i) {
    // The bonus timer steps as the clock would have it.
    if (i % 70 == 69) b.stream.push_back(replay::kTimer);
    b.stream.push_back(replay::SampleBits(i % 2 == 0, i % 2 == 1, false, false, false, false, false));
  }
  Measure(("version 1, " + std::to_string(ticks) + " ticks steered").c_str(), b);

  // The same play as the game records it now: the keys of each step and the
  // clock's advance, the bonus timer stepping by that clock.
  replay::Recording c = Practice(replay::kVersion2);
  c.stream = {replay::SampleBits(false, false, false, true, false, false, false), 0};
  for (long i = 0; i < ticks; ++i) {
    c.stream.push_back(replay::SampleBits(i % 2 == 0, i % 2 == 1, false, false, false, false, false));
    c.stream.push_back(13);
  }
  Measure(("version 2, " + std::to_string(ticks) + " ticks steered").c_str(), c);

  // Any moment of it: played through once keeping moments on the way, then
  // reached from the nearest one kept.
  replay::Recording read;
  if (!replay::Decode(replay::Encode(c), read).ok()) return 1;
  const auto t0 = std::chrono::steady_clock::now();
  const replay::Timeline line(read, rules::CollisionMask::Standard());
  const auto t1 = std::chrono::steady_clock::now();
  const auto reach = [&line](std::uint64_t move) {
    const auto a = std::chrono::steady_clock::now();
    const replay::Timeline::Moment m = line.At(move);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
    std::printf("  move %llu (score %d): reached in %.3f ms\n", (unsigned long long)m.move, m.game.p.Score, ms);
  };
  std::printf("timeline of %llu moves: %.2f s to play through, %.2f MB of moments kept\n",
              (unsigned long long)line.Moves(), std::chrono::duration<double>(t1 - t0).count(),
              line.KeptBytes() / 1048576.0);
  reach(line.Moves() / 2);
  reach(line.Moves());
  reach(line.Moves() / 3);
  return 0;
}
