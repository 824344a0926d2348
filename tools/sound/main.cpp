// glinto_sound <folder>: writes the thirteen effects and Theme.mid into folder
// and prints the level figures of each effect.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sound/effects.h"
#include "tools/sound/loudness.h"
#include "tools/sound/theme.h"
#include "tools/sound/wav.h"

namespace {

// Every effect is brought to this loudness unless that would push some
// effect's peak over the ceiling, in which case all come down together.
constexpr double kTargetLoudness = -14.0;
constexpr double kPeakCeiling = 0.89;  // about -1 dBFS

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: glinto_sound <output folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "glinto_sound: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  try {
    std::vector<snd::Buffer> fx;
    std::vector<double> loud;
    // The target only ever moves down, so an effect already checked against the ceiling stays
    // under it.
    double target = kTargetLoudness;
    for (int n = 0; n < snd::kEffectCount; ++n) {
      fx.push_back(snd::MakeEffect(n));
      loud.push_back(snd::LoudnessAsPlayed(n, fx.back()));
      // The check also keeps the gain below finite: a loudness at the -200 floor would otherwise
      // call for an enormous gain.
      if (fx.back().empty() || loud.back() < -100) {
        std::fprintf(stderr, "glinto_sound: effect %d came out silent\n", n);
        return 1;
      }
      // If peak 0.6 and loudness -20 are scaled to -14, the peak becomes 1.197, which is 2.57 dB
      // over 0.89, so the target drops to -16.57.
      double peakAtTarget = snd::Peak(fx.back()) * std::pow(10.0, (target - loud.back()) / 20.0);
      if (peakAtTarget > kPeakCeiling) target -= snd::ToDb(peakAtTarget / kPeakCeiling);
    }
    std::printf("%-3s %-19s %7s %9s %9s %9s\n", "No", "File", "ms", "peak dB", "RMS dB", "loud dB");
    for (int n = 0; n < snd::kEffectCount; ++n) {
      snd::Buffer& b = fx[size_t(n)];
      // The gain uses the final target, so every effect shares one level; the loudness printed
      // afterwards is measured again on the scaled samples.
      float gain = float(std::pow(10.0, (target - loud[size_t(n)]) / 20.0));
      for (float& s : b) s *= gain;
      std::string path = dir + "/" + snd::kEffectFiles[size_t(n)];
      if (!snd::WriteWav(path, b, snd::kRate)) {
        std::fprintf(stderr, "glinto_sound: cannot write %s\n", path.c_str());
        return 1;
      }
      std::printf("%-3d %-19s %7.1f %9.2f %9.2f %9.2f\n", n, snd::kEffectFiles[size_t(n)],
                  1000.0 * double(b.size()) / snd::kRate, snd::ToDb(snd::Peak(b)),
                  snd::ToDb(snd::Rms(b)), snd::LoudnessAsPlayed(n, b));
    }

    // endTick is filled through the reference and is used here only in the report line.
    std::uint32_t endTick = 0;
    snd::ComposeTheme(endTick);
    snd::Bytes theme = snd::MakeTheme();
    std::string path = dir + "/Theme.mid";
    if (!snd::WriteFileAtomic(path, theme)) {
      std::fprintf(stderr, "glinto_sound: cannot write %s\n", path.c_str());
      return 1;
    }
    // Bars use integer division, so a partial last bar is not counted; seconds are ticks over
    // ticks per quarter, times 60 over bpm.
    std::printf("Theme.mid: %u bars at %.0f bpm, %.1f s, %zu bytes\n",
                unsigned(endTick / snd::kThemeBarTicks), snd::kThemeBpm,
                double(endTick) / snd::kThemeTicksPerQuarter * 60.0 / snd::kThemeBpm, theme.size());
  } catch (const std::exception& e) {
    // Any thrown error ends the run with status 1, as other failures do; only a wrong argument
    // count gives 2.
    std::fprintf(stderr, "glinto_sound: %s\n", e.what());
    return 1;
  }
  return 0;
}
