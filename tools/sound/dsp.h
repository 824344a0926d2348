// Building blocks for the effects: oscillators, noise, a filter, envelopes,
// all writing into plain float buffers at one fixed rate.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace snd {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;
// A value that changes over time; t is seconds from the start of the sound.
using Curve = std::function<double(double t)>;

enum class Wave { Sine, Triangle, Square, Saw, Pulse25 };

// Samples needed for the given number of seconds.
int Samples(double seconds);
// Grows the buffer with silence so that it holds at least this many seconds.
void Reserve(Buffer& b, double seconds);

// Adds a tone to b from start for dur seconds; freq and amp are read every
// sample with t counted from start, so sweeps and envelopes are plain curves.
void AddTone(Buffer& b, double start, double dur, Wave w, const Curve& freq,
             const Curve& amp);

// A reproducible noise source, so every build writes the same files.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1) {}
  double Next();                // white, -1..1
  double Uniform(double lo, double hi);
 private:
  std::uint32_t s_;
};

enum class FilterMode { Low, Band, High };

// State-variable filter that stays stable while its cutoff moves.
class Svf {
 public:
  Svf(FilterMode m, double q) : mode_(m), q_(q) {}
  double Step(double x, double cutoff);
 private:
  FilterMode mode_;
  double q_;
  double ic1_ = 0, ic2_ = 0;
};

// Adds filtered white noise; cutoff is the filter's centre (band) or corner.
void AddNoise(Buffer& b, double start, double dur, Noise& n, FilterMode m,
              double q, const Curve& cutoff, const Curve& amp);

// Passes b through a filter whose cutoff follows a curve over the whole buffer.
void Filter(Buffer& b, FilterMode m, double q, const Curve& cutoff);

// Adds a quieter copy of b to itself after delay seconds, fed back n times.
void Echo(Buffer& b, double delay, double gain, int n);

// Envelopes, all returning 0 before t = 0.
// Linear rise over attack, then exponential fall with time constant tau.
Curve Percussive(double attack, double tau);
// Linear rise, hold at 1, linear fall over release ending at length.
Curve Gate(double attack, double length, double release);
// Exponential glide from f0 toward f1 with time constant tau.
Curve Glide(double f0, double f1, double tau);
// Equal-tempered pitch of a MIDI note number (69 = 440 Hz).
double NoteHz(double note);

// Short raised-cosine ramps at both ends, so the sound starts and stops at zero.
void Fade(Buffer& b, double in, double out);
// Removes any DC offset the shaping left behind.
void RemoveDc(Buffer& b);

}  // namespace snd
