// The theme tune, composed here as note data and written as a MIDI file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sound/midi.h"

namespace snd {

constexpr int kThemeTicksPerQuarter = 480;
constexpr int kThemeBarTicks = 4 * kThemeTicksPerQuarter;  // 4/4
constexpr double kThemeBpm = 140.0;

// Parses a line of the melody notation used below: tokens separated by
// spaces; a note is a letter A..G, an optional # or b, an octave (C4 is
// middle C, MIDI 60) and an optional ":n" length in sixteenths that also
// becomes the length of the notes after it; "r" is a rest; "|" closes a bar,
// which must hold exactly 16 sixteenths. Returns (start, length, note) in
// sixteenths from the start of the line; throws std::invalid_argument on a
// bad token or a bar of the wrong length.
struct ParsedNote {
  int start, length, note;
};
std::vector<ParsedNote> ParseMelody(const std::string& text);

// Pitch classes of a chord symbol such as "C", "Am", "D7", "F#m7", "Cmaj7",
// root first. Throws std::invalid_argument on an unknown symbol.
std::vector<int> ParseChord(const std::string& symbol);

// All tracks of the theme and the tick at which it loops back to its start.
std::vector<MidiTrack> ComposeTheme(std::uint32_t& endTick);

// The finished Theme.mid.
Bytes MakeTheme();

}  // namespace snd
