// How loud an effect is, measured the same way for every effect so that they
// can be set to one level.
#pragma once
#include <vector>

namespace snd {

// The length of the sliding window behind Loudness: long enough to hear a
// note, short enough that the tail of a long effect does not dilute it.
constexpr double kLoudnessWindow = 0.050;

// Short-term loudness in dB of full scale: the signal is weighted by the
// ear's frequency sensitivity (a high shelf around 1.7 kHz and a high-pass
// at about 38 Hz), then the loudest kLoudnessWindow of its mean square is
// taken. A sound shorter than the window counts the rest as silence, which is
// how a very short click also sounds quieter. Samples are in -1..1 at rate.
double Loudness(const std::vector<float>& samples, int rate);

// Largest absolute sample, -1..1 scale.
double Peak(const std::vector<float>& samples);
// Root mean square over the whole sound.
double Rms(const std::vector<float>& samples);
double ToDb(double linear);

}  // namespace snd
