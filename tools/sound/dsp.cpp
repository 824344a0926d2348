#include "tools/sound/dsp.h"

#include <algorithm>
#include <cmath>

namespace snd {

int Samples(double seconds) { return int(std::lround(seconds * kRate)); }

void Reserve(Buffer& b, double seconds) {
  size_t n = size_t(std::max(0, Samples(seconds)));
  if (b.size() < n) b.resize(n, 0.0f);
}

namespace {

// Smooths the jump of a square or saw across one sample, which keeps the
// bright waves from folding high partials back down as a hiss.
double Blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Pulse(double phase, double dt, double duty) {
  double v = phase < duty ? 1.0 : -1.0;
  v += Blep(phase, dt);
  v -= Blep(std::fmod(phase + 1.0 - duty, 1.0), dt);
  return v - (2.0 * duty - 1.0);  // centred, so short blips carry no offset
}

double Sample(Wave w, double phase, double dt) {
  switch (w) {
    case Wave::Sine: return std::sin(2.0 * kPi * phase);
    case Wave::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::Square: return Pulse(phase, dt, 0.5);
    case Wave::Pulse25: return Pulse(phase, dt, 0.25);
    case Wave::Saw: return 2.0 * phase - 1.0 - Blep(phase, dt);
  }
  return 0.0;
}

// Sized from the rounded sample counts themselves: rounding start and length
// apart can come to one sample more than rounding their sum.
void Grow(Buffer& b, int samples) {
  if (samples > 0 && b.size() < size_t(samples)) b.resize(size_t(samples), 0.0f);
}

// Every tone and burst ends on a short ramp, so cutting a sound that is
// still ringing never leaves a step that would click.
double EndTaper(int i, int n) {
  const int tail = Samples(0.002);
  return std::min(1.0, double(n - i) / tail);
}

}  // namespace

void AddTone(Buffer& b, double start, double dur, Wave w, const Curve& freq,
             const Curve& amp) {
  int first = Samples(start), n = Samples(dur);
  Grow(b, first + n);
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double dt = std::clamp(freq(t) / kRate, 0.0, 0.45);
    b[size_t(first + i)] += float(EndTaper(i, n) * amp(t) * Sample(w, phase, dt));
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
  }
}

double Noise::Next() {
  // xorshift32: fixed sequence on every machine, unlike the library's
  // distributions.
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return double(s_) / 2147483648.0 - 1.0;
}

double Noise::Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() + 1.0) * 0.5; }

double Svf::Step(double x, double cutoff) {
  double g = std::tan(kPi * std::clamp(cutoff, 10.0, 0.45 * kRate) / kRate);
  double k = 1.0 / q_;
  double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
  double v3 = x - ic2_;
  double v1 = a1 * ic1_ + a2 * v3;
  double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  switch (mode_) {
    case FilterMode::Low: return v2;
    case FilterMode::Band: return v1;
    case FilterMode::High: return x - k * v1 - v2;
  }
  return v2;
}

void AddNoise(Buffer& b, double start, double dur, Noise& n, FilterMode m,
              double q, const Curve& cutoff, const Curve& amp) {
  Svf f(m, q);
  int first = Samples(start), count = Samples(dur);
  Grow(b, first + count);
  for (int i = 0; i < count; ++i) {
    double t = double(i) / kRate;
    b[size_t(first + i)] += float(EndTaper(i, count) * amp(t) * f.Step(n.Next(), cutoff(t)));
  }
}

void Filter(Buffer& b, FilterMode m, double q, const Curve& cutoff) {
  Svf f(m, q);
  for (size_t i = 0; i < b.size(); ++i) b[i] = float(f.Step(b[i], cutoff(double(i) / kRate)));
}

void Echo(Buffer& b, double delay, double gain, int n) {
  size_t d = size_t(Samples(delay));
  if (d == 0) return;
  size_t original = b.size();
  b.resize(original + d * size_t(n), 0.0f);
  for (size_t i = d; i < b.size(); ++i) b[i] += float(gain) * b[i - d];
}

Curve Percussive(double attack, double tau) {
  return [=](double t) {
    if (t < 0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
  };
}

Curve Gate(double attack, double length, double release) {
  return [=](double t) {
    if (t < 0 || t >= length) return 0.0;
    double a = t < attack ? t / attack : 1.0;
    double r = t > length - release ? (length - t) / release : 1.0;
    return std::min(a, r);
  };
}

Curve Glide(double f0, double f1, double tau) {
  return [=](double t) { return f1 + (f0 - f1) * std::exp(-t / tau); };
}

double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void Fade(Buffer& b, double in, double out) {
  size_t ni = std::min(b.size(), size_t(Samples(in)));
  size_t no = std::min(b.size(), size_t(Samples(out)));
  for (size_t i = 0; i < ni; ++i)
    b[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(ni)));
  for (size_t i = 0; i < no; ++i)
    b[b.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(no)));
}

void RemoveDc(Buffer& b) {
  // A one-pole high-pass at about 20 Hz: below anything an effect means to say.
  double r = std::exp(-2.0 * kPi * 20.0 / kRate);
  double prevIn = 0, prevOut = 0;
  for (float& s : b) {
    double y = s - prevIn + r * prevOut;
    prevIn = s;
    prevOut = y;
    s = float(y);
  }
}

}  // namespace snd
