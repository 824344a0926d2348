#include "tools/sound/effects.h"

#include "tools/sound/loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace snd {

namespace {

Curve Const(double v) {
  return [v](double) { return v; };
}

Curve Scale(Curve c, double k) {
  return [c, k](double t) { return k * c(t); };
}

// Adds src into dst starting at start seconds.
void Mix(Buffer& dst, const Buffer& src, double start, double gain = 1.0) {
  size_t first = size_t(Samples(start));
  if (dst.size() < first + src.size()) dst.resize(first + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[first + i] += float(gain) * src[i];
}

// A tone shaped by a low-pass whose corner moves over the note, the way a
// brass or analogue voice brightens as it is blown or struck.
void AddVoice(Buffer& b, double start, double dur, Wave w, const Curve& freq,
              const Curve& amp, const Curve& corner, double q = 0.9) {
  Buffer v;
  AddTone(v, 0, dur, w, freq, amp);
  Filter(v, FilterMode::Low, q, corner);
  Mix(b, v, start);
}

struct Partial {
  double ratio, amp, tau;
};

// A struck object: a set of partials that each ring away on their own.
// Harmonic ratios give a bell or chime, uneven ones a lump of metal.
void AddStrike(Buffer& b, double start, double dur, double f0, double gain,
               const std::vector<Partial>& partials, double attack = 0.001) {
  const double release = std::min(0.08, dur / 4);
  for (const Partial& p : partials) {
    if (f0 * p.ratio > 0.45 * kRate) continue;
    Curve ring = Percussive(attack, p.tau);
    // Damped over the last moments rather than cut, however loud it still is.
    Curve amp = [ring, dur, release, g = gain * p.amp](double t) {
      return g * ring(t) * std::min(1.0, (dur - t) / release);
    };
    AddTone(b, start, dur, Wave::Sine, Const(f0 * p.ratio), amp);
  }
}

const std::vector<Partial> kChime = {
    {1.0, 1.0, 0.30}, {2.0, 0.28, 0.15}, {3.0, 0.10, 0.08}, {4.16, 0.08, 0.05}};

// 0: a soft rubber "bop", short enough to play at every rebound.
Buffer Bounce() {
  Buffer b;
  Reserve(b, 0.075);
  AddTone(b, 0, 0.075, Wave::Sine, Glide(560, 300, 0.012), Percussive(0.0015, 0.022));
  AddTone(b, 0, 0.075, Wave::Sine, Glide(1120, 600, 0.012),
          Scale(Percussive(0.0015, 0.010), 0.18));
  Fade(b, 0.001, 0.010);
  return b;
}

// 1: a pop with a crack on top and a few crumbs falling off after it.
Buffer Brick() {
  Buffer b;
  Noise n(0xB41C);
  Reserve(b, 0.22);
  AddTone(b, 0, 0.12, Wave::Sine, Glide(1200, 240, 0.018), Percussive(0.001, 0.035));
  AddNoise(b, 0, 0.06, n, FilterMode::Band, 1.0, Const(2600),
           Scale(Percussive(0.0005, 0.010), 2.6));
  for (int k = 0; k < 7; ++k) {
    double at = 0.025 + 0.02 * k + n.Uniform(-0.006, 0.012);
    double centre = n.Uniform(1500, 4500);
    AddNoise(b, at, 0.04, n, FilterMode::Band, 2.0, Const(centre),
             Scale(Percussive(0.001, 0.008), 2.4 * (1.0 - k / 8.0)));
  }
  b.resize(size_t(Samples(0.22)));
  Fade(b, 0.0005, 0.02);
  return b;
}

// 2: a rising bloop, the ball taking on a new colour.
Buffer Selector() {
  Buffer b;
  const double len = 0.15;
  Curve f = [](double t) { return 250.0 * std::pow(3.4, std::min(t, 0.12) / 0.12); };
  AddVoice(b, 0, len, Wave::Square, f, Scale(Gate(0.003, len, 0.05), 0.5),
           [f](double t) { return 2.5 * f(t); }, 2.5);
  AddTone(b, 0, len, Wave::Sine, f, Scale(Gate(0.003, len, 0.05), 0.6));
  Fade(b, 0.001, 0.01);
  return b;
}

// 3: a quick chime arpeggio with sparkles around it: a gem, and the welcome.
Buffer Glinto() {
  Buffer b;
  Noise n(0x6E3);
  const double notes[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) {
    std::vector<Partial> p = kChime;
    if (i == 3)
      for (Partial& q : p) q.tau *= 1.5;  // the top note rings on
    AddStrike(b, 0.055 * i, 0.85 - 0.055 * i, NoteHz(notes[i]), 0.6, p, 0.002);
  }
  for (int k = 0; k < 16; ++k) {
    double at = n.Uniform(0.05, 0.65);
    AddTone(b, at, 0.1, Wave::Sine, Const(n.Uniform(3500, 8000)),
            Scale(Percussive(0.001, 0.02), 0.12 * (1.0 - at / 0.8)));
  }
  Echo(b, 0.09, 0.25, 2);
  Fade(b, 0.001, 0.06);
  return b;
}

// 4: a zap followed by a buzz that sinks, dying out.
Buffer Death() {
  Buffer b;
  Noise n(0xDEAD);
  const double len = 0.7;
  Curve f = Glide(870, 70, 0.16);
  Curve buzz = [](double t) { return 0.6 + 0.4 * std::sin(2 * kPi * 32 * t); };
  Curve env = Gate(0.003, len, 0.3);
  Curve amp = [buzz, env](double t) { return 0.5 * buzz(t) * env(t); };
  Curve corner = [f](double t) { return 5 * f(t) + 200; };
  AddVoice(b, 0, len, Wave::Saw, f, amp, corner, 1.5);
  AddVoice(b, 0, len, Wave::Square, [f](double t) { return f(t) / 2; }, Scale(amp, 0.7),
           corner, 1.5);
  AddTone(b, 0, 0.08, Wave::Sine, Glide(2500, 600, 0.03), Scale(Percussive(0.001, 0.04), 0.5));
  AddNoise(b, 0, 0.05, n, FilterMode::High, 0.7, Const(4000),
           Scale(Percussive(0.0005, 0.012), 0.8));
  Fade(b, 0.001, 0.02);
  return b;
}

// 5: a clank: uneven partials that die fast, over a sharp tick and a thump.
Buffer Indestructible() {
  Buffer b;
  Noise n(0x1D);
  AddStrike(b, 0, 0.35, 587, 0.5,
            {{1.0, 1.0, 0.16}, {2.32, 0.7, 0.11}, {3.17, 0.5, 0.08}, {4.53, 0.35, 0.06},
             {5.89, 0.25, 0.045}},
            0.0005);
  AddNoise(b, 0, 0.03, n, FilterMode::High, 0.7, Const(2500),
           Scale(Percussive(0.0003, 0.004), 1.0));
  AddTone(b, 0, 0.08, Wave::Sine, Glide(260, 140, 0.01), Scale(Percussive(0.001, 0.02), 0.6));
  Fade(b, 0.0005, 0.03);
  return b;
}

// 6: a swish up and a swish back down: the steering turns round.
Buffer Arrow() {
  Buffer b;
  Noise n(0xA770);
  const double half = 0.17;
  auto swell = [half](double peak) {
    return [half, peak](double t) {
      double u = std::clamp(t / half, 0.0, 1.0);
      return peak * std::pow(std::sin(kPi * u), 1.2);
    };
  };
  Curve up = [half](double t) { return 500 * std::pow(7.0, std::min(t, half) / half); };
  Curve down = [half](double t) { return 3500 * std::pow(0.2, std::min(t, half) / half); };
  AddNoise(b, 0, half, n, FilterMode::Band, 2.5, up, swell(2.2));
  AddNoise(b, half - 0.02, half, n, FilterMode::Band, 2.5, down, swell(2.8));
  AddTone(b, 0, half, Wave::Triangle, [up](double t) { return up(t) / 4; }, swell(0.12));
  AddTone(b, half - 0.02, half, Wave::Triangle, [down](double t) { return down(t) / 4; },
          swell(0.15));
  Fade(b, 0.002, 0.01);
  return b;
}

// A mechanical click: a knock of noise with a short low thump.
void AddClack(Buffer& b, double at, Noise& n, double centre, double thump, double gain) {
  AddNoise(b, at, 0.04, n, FilterMode::Band, 3.0, Const(centre),
           Scale(Percussive(0.0005, 0.007), 2.6 * gain));
  AddTone(b, at, 0.05, Wave::Sine, Glide(thump, thump / 2, 0.008),
          Scale(Percussive(0.0008, 0.015), 0.7 * gain));
}

// 7: the bolt clacks twice, then the lock chimes open.
Buffer Lock() {
  Buffer b;
  Noise n(0x10C);
  Reserve(b, 0.6);
  AddClack(b, 0, n, 1700, 320, 1.0);
  AddClack(b, 0.065, n, 2600, 420, 0.85);
  AddStrike(b, 0.12, 0.48, NoteHz(91), 0.5, {{1.0, 1.0, 0.25}, {2.0, 0.25, 0.12}, {3.0, 0.08, 0.06}});
  AddStrike(b, 0.20, 0.40, NoteHz(96), 0.55, {{1.0, 1.0, 0.30}, {2.0, 0.25, 0.14}, {3.0, 0.08, 0.06}});
  b.resize(size_t(Samples(0.6)));
  Fade(b, 0.0005, 0.05);
  return b;
}

// 8: small bits of metal knocking together on a ring.
Buffer Key() {
  Buffer b;
  Noise n(0x4E7);
  Reserve(b, 0.5);
  const double at[] = {0, 0.05, 0.09, 0.16, 0.21, 0.29, 0.34};
  const double gain[] = {1, 0.75, 0.9, 0.6, 0.7, 0.45, 0.35};
  for (int k = 0; k < 7; ++k) {
    AddStrike(b, at[k], 0.5 - at[k], n.Uniform(2400, 3600), 0.4 * gain[k],
              {{1.0, 1.0, 0.06}, {1.48, 0.6, 0.04}, {2.27, 0.4, 0.03}}, 0.0003);
    AddNoise(b, at[k], 0.01, n, FilterMode::High, 0.7, Const(5000),
             Scale(Percussive(0.0002, 0.002), 0.5 * gain[k]));
  }
  Fade(b, 0.0005, 0.05);
  return b;
}

// A brass note: two slightly detuned saws whose brightness flares as it is blown.
void AddBrass(Buffer& b, double start, double dur, double note, double gain, bool vibrato) {
  double hz = NoteHz(note);
  Curve f = [hz, vibrato](double t) {
    double v = vibrato && t > 0.15 ? 0.006 * std::sin(2 * kPi * 5.5 * (t - 0.15)) : 0.0;
    return hz * (1.0 + v);
  };
  Curve corner = [hz](double t) {
    return hz * (2.5 + 5.0 * std::min(1.0, t / 0.02) * std::exp(-t / 0.15));
  };
  Curve amp = Scale(Gate(0.01, dur, std::min(0.15, dur / 3)), gain);
  AddVoice(b, start, dur, Wave::Saw, f, amp, corner);
  AddVoice(b, start, dur, Wave::Saw, [f](double t) { return f(t) * 1.003; }, amp, corner);
}

// 9: the level is done: a short rising call that lands on a full chord.
Buffer EndLevel() {
  Buffer b;
  struct Step {
    double at, dur, note;
  };
  const Step call[] = {{0.00, 0.10, 67}, {0.12, 0.10, 72}, {0.24, 0.10, 76},
                       {0.36, 0.22, 79}, {0.60, 0.10, 76}};
  for (const Step& s : call) AddBrass(b, s.at, s.dur, s.note, 0.3, false);
  for (double note : {84.0, 79.0, 76.0}) AddBrass(b, 0.72, 0.53, note, note == 84 ? 0.3 : 0.18, true);
  AddTone(b, 0.72, 0.5, Wave::Sine, Glide(180, 131, 0.02), Scale(Percussive(0.002, 0.15), 0.5));
  Fade(b, 0.002, 0.05);
  return b;
}

// 10: a rising chip-style arpeggio that holds its top note: one more life.
Buffer NewLive() {
  Buffer b;
  const double notes[] = {67, 71, 74, 79, 83, 86};
  const double step = 0.055;
  for (int i = 0; i < 6; ++i) {
    bool last = i == 5;
    double dur = last ? 0.3 : step;
    double hz = NoteHz(notes[i]);
    Curve f = [hz, last](double t) {
      return hz * (last ? 1.0 + 0.008 * std::sin(2 * kPi * 7 * t) : 1.0);
    };
    AddVoice(b, step * i, dur, Wave::Pulse25, f, Scale(Gate(0.003, dur, 0.01), 0.35),
             Const(4500));
  }
  Echo(b, 0.075, 0.3, 2);
  Fade(b, 0.001, 0.04);
  return b;
}

// 11: one tick of the bonus count: all its sound is in the first few
// milliseconds, because the next tick cuts it off after about 20.
Buffer Bonus() {
  Buffer b;
  Reserve(b, 0.025);
  AddTone(b, 0, 0.025, Wave::Sine, Glide(2100, 1700, 0.004), Percussive(0.0005, 0.005));
  AddTone(b, 0, 0.025, Wave::Sine, Glide(4200, 3400, 0.004),
          Scale(Percussive(0.0005, 0.003), 0.15));
  Fade(b, 0.0005, 0.004);
  return b;
}

// 12: the game is over: a falling minor phrase that sags and darkens at the end.
Buffer EndGame() {
  Buffer b;
  struct Step {
    double at, dur, note;
  };
  const Step phrase[] = {{0.00, 0.20, 76}, {0.21, 0.20, 74}, {0.42, 0.20, 72},
                         {0.63, 0.14, 71}, {0.78, 0.37, 69}};
  for (const Step& s : phrase) {
    double hz = NoteHz(s.note);
    bool last = s.note == 69;
    double at = s.at;
    Curve f = [hz, last](double t) {
      if (!last) return hz;
      double sag = 1.0 - 0.03 * std::clamp((t - 0.12) / 0.25, 0.0, 1.0);
      return hz * sag * (1.0 + 0.01 * std::sin(2 * kPi * 5 * t));
    };
    // The tone closes as the phrase goes down.
    Curve corner = [hz, at](double t) { return hz * (3.0 - 1.5 * std::min(1.0, (at + t) / 1.1)); };
    Curve amp = Scale(Gate(0.01, s.dur, last ? 0.2 : 0.04), 0.4);
    AddVoice(b, s.at, s.dur, Wave::Square, f, amp, corner);
    AddTone(b, s.at, s.dur, Wave::Triangle, f, Scale(amp, 0.8));
  }
  Fade(b, 0.002, 0.03);
  return b;
}

}  // namespace

Buffer MakeEffect(int n) {
  Buffer b;
  switch (n) {
    case 0: b = Bounce(); break;
    case 1: b = Brick(); break;
    case 2: b = Selector(); break;
    case 3: b = Glinto(); break;
    case 4: b = Death(); break;
    case 5: b = Indestructible(); break;
    case 6: b = Arrow(); break;
    case 7: b = Lock(); break;
    case 8: b = Key(); break;
    case 9: b = EndLevel(); break;
    case 10: b = NewLive(); break;
    case 11: b = Bonus(); break;
    case 12: b = EndGame(); break;
    default: return b;
  }
  RemoveDc(b);
  Fade(b, 0.0005, 0.003);  // the high-pass may have nudged the ends off zero
  return b;
}

double LoudnessAsPlayed(int n, const Buffer& samples) {
  if (n != 11) return Loudness(samples, kRate);
  size_t period = std::min(samples.size(), size_t(Samples(kBonusRestart)));
  Buffer train;
  for (int k = 0; k < 20; ++k) train.insert(train.end(), samples.begin(), samples.begin() + long(period));
  return Loudness(train, kRate);
}

}  // namespace snd
