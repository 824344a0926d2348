// The game's thirteen sound effects, by the number the game plays them with.
#pragma once
#include <array>

#include "tools/sound/dsp.h"

namespace snd {

constexpr int kEffectCount = 13;

// File names in the Wavs folder, indexed by effect number.
constexpr std::array<const char*, kEffectCount> kEffectFiles = {
    "Bounce.wav", "Brick.wav", "Selector.wav", "Glinto.wav", "Death.wav",
    "Indestructible.wav", "Arrow.wav", "Lock.wav", "Key.wav", "EndLevel.wav",
    "NewLive.wav", "Bonus.wav", "EndGame.wav"};

// The raw sound of effect n (0..12) at kRate, before levels are matched;
// already faded at both ends.
Buffer MakeEffect(int n);

// The bonus tally restarts effect 11 about this often, cutting each tick off.
constexpr double kBonusRestart = 0.020;

// Loudness (see Loudness) of effect n as the game makes it heard: the bonus
// tick as the train of cut-off ticks of the tally, every other effect as it is.
double LoudnessAsPlayed(int n, const Buffer& samples);

}  // namespace snd
