/*
 * Gives every effect a comparable level figure. Loudness runs the samples through a high shelf and
 * then a high-pass, both built as Biquad filters, squares the result, and keeps the loudest
 * sliding-window sum as decibels. Peak, Rms and ToDb give the plain figures printed beside it.
 * Each Biquad keeps its own history, so a new pair is built for each measurement.
 */
#include "tools/sound/loudness.h"

#include <algorithm>
#include <cmath>

namespace snd {

namespace {

// Direct-form biquad with coefficients already divided by a0; x1, x2, y1 and y2 hold the last two
// inputs and outputs, and each Step shifts them along.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two weighting stages, designed for any rate from their analogue
// corner, gain and Q.
Biquad HighShelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  double k = std::tan(3.14159265358979323846 * f0 / rate);
  double vh = std::pow(10.0, gainDb / 20.0);
  double vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q + k * k;
  return Biquad{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  double k = std::tan(3.14159265358979323846 * f0 / rate);
  double a0 = 1.0 + k / q + k * k;
  return Biquad{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

}  // namespace

double Loudness(const std::vector<float>& samples, int rate) {
  Biquad shelf = HighShelf(rate), hp = HighPass(rate);
  std::vector<double> sq(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    double y = hp.Step(shelf.Step(samples[i]));
    sq[i] = y * y;
  }
  // At 44100 Hz the 0.050 s window is 2205 samples; the window is at least one sample, so the
  // division below never divides by zero.
  size_t window = std::max<size_t>(1, size_t(std::lround(kLoudnessWindow * rate)));
  // Running sum over the window, sliding one sample at a time.
  double sum = 0, best = 0;
  for (size_t i = 0; i < sq.size(); ++i) {
    sum += sq[i];
    // Until i reaches the window the sum covers fewer samples but is still divided by the full
    // window, so a 25 ms sound of steady mean square m scores m/2, about 3 dB lower.
    if (i >= window) sum -= sq[i - window];
    best = std::max(best, sum);
  }
  double meanSquare = best / double(window);
  // Silence or an empty buffer gives -200, well below the -100 that main treats as silent.
  return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0;
}

double Peak(const std::vector<float>& samples) {
  double p = 0;
  for (float s : samples) p = std::max(p, double(std::fabs(s)));
  return p;
}

double Rms(const std::vector<float>& samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (float s : samples) sum += double(s) * s;
  return std::sqrt(sum / double(samples.size()));
}

double ToDb(double linear) { return linear > 0 ? 20.0 * std::log10(linear) : -200.0; }

}  // namespace snd
