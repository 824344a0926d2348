/*
 * Composes the looping theme as note data and turns it into MIDI bytes. ComposeTheme walks the
 * sections in order with a running tick. For each section it parses the melody into notes and the
 * chord chart into tick-positioned slots, then the per-part helpers add bass, stabs or pad,
 * arpeggio and drums to separate tracks, chosen by the section's style. The last bar of the final
 * section gets a bass walk and a tom fill that lead back to the start. The final tick becomes the
 * loop point handed to WriteMidi.
 */
#include "tools/sound/theme.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

namespace snd {

namespace {

// This is 120 ticks, the unit of the melody notation and of the arpeggio and drum grids.
constexpr std::uint32_t kSixteenth = kThemeTicksPerQuarter / 4;

// How a section is played: the bridge drops the stabs for a held pad and
// loosens the drums; the later A sections add a running arpeggio.
enum class Style { Intro, Full, Bridge };

// In each Section, both strings must hold exactly eight '|' bars, which ComposeTheme checks.
struct Section {
  Style style;
  const char* chords;  // one or two chords per bar
  const char* melody;  // notation of ParseMelody
};

// The hook that opens every A section.
#define HOOK                                               \
  "E5:2 G5 C6:3 B5:1 C6:2 G5 E5:4 | "                      \
  "D5:2 G5 B5:3 A5:1 B5:2 G5 D5:4 | "                      \
  "C5:2 E5 A5:3 G5:1 A5:2 E5 C5 E5 | "                     \
  "F5:3 E5:1 F5:2 A5 C6:4 A5 | "

// Four sections of eight bars in C major. The last bar sits on G7 and its
// melody climbs back to the E that opens the piece, so the loop closes
// into its own beginning.
const Section kSections[] = {
    {Style::Intro, "C | G | Am | F | C | G | F | G |",
     HOOK
     "G5:2 E5 G5 C6 E6:4 D6:2 C6 | "
     "B5:2 G5 D5 G5 B5:4 A5:2 G5 | "
     "A5:2 F5 C5 F5 A5 C6 A5 F5 | "
     "G5:4 D5:2 G5 B5:6 r:2 |"},
    {Style::Full, "C | G | Am | F | C | G | F G | C |",
     HOOK
     "E6:3 D6:1 C6:2 G5 E5 G5 C6:4 | "
     "D6:3 C6:1 B5:2 G5 D5 G5 B5:4 | "
     "A5:2 C6 F6 E6 D6 B5 G5 B5 | "
     "C6:6 G5:2 C6:4 r:4 |"},
    {Style::Bridge, "Am | F | C | G | Am | F | D7 | G7 |",
     "A4:2 C5 E5 A5:4 G5:2 E5 C5 | "
     "F5:3 G5:1 A5:2 C6 A5 G5 F5:4 | "
     "E5:2 G5 C6 G5 E6:4 C6 | "
     "D6:3 B5:1 G5:2 B5 D6 B5 G5:4 | "
     "C6:2 B5 A5 E5 A5 B5 C6:4 | "
     "C6:2 A5 F5 A5 C6 D6 C6:4 | "
     "F#5:2 A5 D6 C6 A5 F#5 D5:4 | "
     "G5:2 B5 D6 G6:6 F6:2 E6 |"},
    {Style::Full, "C | G | Am | F | F | G | C | G7 |",
     HOOK
     "A5:2 C6 F6:4 E6:2 C6 A5:4 | "
     "B5:2 D6 G6:4 F6:2 D6 B5:4 | "
     "C6:4 G5:2 E5 C5:4 E5:2 G5 | "
     "F5:2 G5 A5 B5 D6 B5 G5 D5 |"},
};
#undef HOOK

constexpr int kSectionBars = 8;

// Channels and General MIDI programs (numbered from 0).
enum Channel { kLead = 0, kBass = 1, kStabs = 2, kPad = 3, kArp = 4, kDrums = 9 };
constexpr int kSquareLead = 80, kSynthBass = 38, kElectricPiano = 4, kWarmPad = 89,
              kVibraphone = 11;
// Drum kit keys.
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49,
              kRide = 51, kTomHigh = 50, kTomMid = 47, kTomLow = 45;

// Maps a natural note letter to its pitch class, from 0 for C to 11 for B; any other character
// throws.
int PitchClass(char letter) {
  static const std::map<char, int> pc = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                         {'G', 7}, {'A', 9}, {'B', 11}};
  auto it = pc.find(letter);
  if (it == pc.end()) throw std::invalid_argument(std::string("not a note letter: ") + letter);
  return it->second;
}

// The lowest note at or above lo with the pitch class pc.
int Place(int pc, int lo) { return lo + ((pc - lo) % 12 + 12) % 12; }

// A slot is a whole bar when its bar has one chord, or half a bar when it has two.
struct Slot {
  std::uint32_t tick, length;  // ticks
  std::vector<int> chord;      // pitch classes, root first
};

// Collects chord symbols until each "|", then divides that bar evenly among them. For example, "F
// G |" in the bar at 26880 gives F at 26880 and G at 27840, each 960 ticks long. An empty bar, a
// bar with three or more chords, or text after the last "|" throws.
std::vector<Slot> ParseChart(const std::string& chart, std::uint32_t firstBarTick) {
  std::vector<Slot> slots;
  std::istringstream in(chart);
  std::string token;
  std::vector<std::vector<int>> bar;
  std::uint32_t barTick = firstBarTick;
  while (in >> token) {
    if (token != "|") {
      bar.push_back(ParseChord(token));
      continue;
    }
    if (bar.empty() || bar.size() > 2) throw std::invalid_argument("a bar needs one or two chords");
    std::uint32_t len = kThemeBarTicks / std::uint32_t(bar.size());
    for (size_t i = 0; i < bar.size(); ++i)
      slots.push_back({barTick + std::uint32_t(i) * len, len, bar[i]});
    bar.clear();
    barTick += kThemeBarTicks;
  }
  if (!bar.empty()) throw std::invalid_argument("chord chart does not end with |");
  return slots;
}

// Converts each melody note from sixteenths to ticks, offset by the section start at.
void AddLead(MidiTrack& t, const Section& s, std::uint32_t at, int sectionIndex) {
  for (const ParsedNote& n : ParseMelody(s.melody)) {
    std::uint32_t start = at + std::uint32_t(n.start) * kSixteenth;
    std::uint32_t len = std::uint32_t(n.length) * kSixteenth;
    // Detached a little, as a struck lead is; downbeats lean forward.
    len -= n.length == 1 ? 10 : 24;
    // Velocity is 108 on a bar's first sixteenth, 98 on other beats and 90 elsewhere, and the
    // intro plays 8 softer. After the shortening above, a :2 note lasts 216 ticks and a single
    // sixteenth 110.
    int vel = (n.start % 16 == 0 ? 108 : n.start % 4 == 0 ? 98 : 90) - (sectionIndex == 0 ? 8 : 0);
    t.Note(start, len, kLead, n.note, vel);
  }
}

// The root sits in the octave from 36 upward, so C gives 36 and G gives 43. Each bass note is cut
// 20 ticks short of its step.
void AddBass(MidiTrack& t, const Slot& slot, Style style, bool turnaround) {
  int root = Place(slot.chord[0], 36);
  int fifth = root + 7;
  const std::uint32_t e = 2 * kSixteenth;
  if (turnaround) {
    // Walks up to the leading note, into the bar that opens the piece.
    const int walk[] = {root, root + 12, root, root + 2, root + 4, root + 7, root + 4, root - 8};
    // For G7, with root 43, the walk is 43 55 43 45 47 50 47 35: eight eighths filling one
    // 1920-tick bar.
    for (int i = 0; i < 8; ++i) t.Note(slot.tick + i * e, e - 20, kBass, walk[i], i % 2 ? 88 : 100);
    return;
  }
  if (style == Style::Bridge && slot.length == kThemeBarTicks) {
    struct Step {
      int sixteenths, note;
    };
    // The step lengths sum to 16 sixteenths, exactly one bar, which is why this groove is played
    // only in whole-bar slots.
    const Step groove[] = {{6, root}, {2, root}, {2, root}, {2, fifth}, {2, root + 12}, {2, fifth}};
    std::uint32_t now = slot.tick;
    for (const Step& g : groove) {
      t.Note(now, g.sixteenths * kSixteenth - 20, kBass, g.note, now == slot.tick ? 104 : 90);
      now += g.sixteenths * kSixteenth;
    }
    return;
  }
  // Octave pumping eighths.
  for (std::uint32_t i = 0; i * e < slot.length; ++i)
    t.Note(slot.tick + i * e, e - 20, kBass, i % 2 ? root + 12 : root, i % 2 ? 84 : 100);
}

// Places each pitch class at its lowest position at or above lo, keeping chord order rather than
// sorting, so C major at 55 gives 60, 64, 55.
std::vector<int> Voicing(const std::vector<int>& chord, int lo) {
  std::vector<int> notes;
  for (int pc : chord) notes.push_back(Place(pc, lo));
  return notes;
}

// Plays the chord on the second eighth of every beat the slot covers, 140 ticks each time: four
// times in a whole bar, twice in a half bar.
void AddStabs(MidiTrack& t, const Slot& slot) {
  // Chords on the off-beats push the tune along.
  const std::uint32_t q = 4 * kSixteenth;
  for (std::uint32_t beat = 0; beat * q < slot.length; ++beat)
    for (int n : Voicing(slot.chord, 55)) t.Note(slot.tick + beat * q + 2 * kSixteenth, 140, kStabs, n, 64);
}

// Holds the chord through the slot and releases it 10 ticks before the next slot begins.
void AddPad(MidiTrack& t, const Slot& slot) {
  for (int n : Voicing(slot.chord, 55)) t.Note(slot.tick, slot.length - 10, kPad, n, 58);
}

// For C the sorted voicing plus the top octave is 64 67 72 76.
void AddArpeggio(MidiTrack& t, const Slot& slot) {
  std::vector<int> up = Voicing(slot.chord, 64);
  std::sort(up.begin(), up.end());
  up.push_back(up.front() + 12);
  // Up the chord and back down, one note per sixteenth.
  std::vector<int> cycle = up;
  // Walks the inner notes back down, skipping the top and bottom so neither repeats. C cycles 64
  // 67 72 76 72 67 (six steps), and a four-note chord gives eight steps.
  for (size_t i = up.size() - 2; i >= 1; --i) cycle.push_back(up[i]);
  // Plays one note per sixteenth, wrapping around the cycle, at velocity 80 on each beat and 66
  // between beats.
  for (std::uint32_t i = 0; i * kSixteenth < slot.length; ++i)
    t.Note(slot.tick + i * kSixteenth, kSixteenth - 15, kArp, cycle[i % cycle.size()],
           i % 4 == 0 ? 80 : 66);
}

// Every drum hit is a 60-tick note on channel index 9.
void Hit(MidiTrack& t, std::uint32_t tick, int key, int vel) { t.Note(tick, 60, kDrums, key, vel); }

// A crash opens each section. The eighth bar of each section is a fill bar: outside the bridge it
// drops the beat-four snare and the last two hi-hat eighths to make room for the fill.
void AddDrums(MidiTrack& t, std::uint32_t bar, Style style, int barInSection, bool lastBarOfPiece) {
  const std::uint32_t s = kSixteenth, q = 4 * s;
  bool fill = barInSection == kSectionBars - 1;
  if (barInSection == 0) Hit(t, bar, kCrash, 96);
  if (style == Style::Bridge) {
    // Half-time: kick on one and three, snare on three, ride on the beats.
    Hit(t, bar, kKick, 100);
    Hit(t, bar + 2 * q, kKick, 92);
    Hit(t, bar + 2 * q, kSnare, 96);
    for (std::uint32_t b = 0; b < 4; ++b) Hit(t, bar + b * q, kRide, b % 2 ? 64 : 76);
    Hit(t, bar + 3 * q + 2 * s, kKick, 80);
  } else {
    Hit(t, bar, kKick, 104);
    // The kick falls on beat one, the "and" of two (480 + 240) and beat three, and the snare on
    // two and four.
    Hit(t, bar + q + 2 * s, kKick, 84);
    Hit(t, bar + 2 * q, kKick, 98);
    Hit(t, bar + q, kSnare, 100);
    if (!fill) Hit(t, bar + 3 * q, kSnare, 100);
    for (std::uint32_t e = 0; e < 8; ++e) {
      if (fill && e >= 6) break;
      // In full sections, the last eighth of every second bar opens the hi-hat.
      bool open = style == Style::Full && barInSection % 2 == 1 && e == 7;
      Hit(t, bar + e * 2 * s, open ? kOpenHat : kClosedHat, e % 2 ? 52 : 72);
    }
  }
  if (!fill) return;
  if (lastBarOfPiece) {
    // Toms rolling down into the crash that starts the piece again.
    const int toms[] = {kTomHigh, kTomHigh, kTomMid, kTomMid, kTomLow, kTomLow, kSnare, kSnare};
    // Eight sixteenths run from beat three to the bar's end, with velocities rising from 78 to
    // 113.
    for (std::uint32_t i = 0; i < 8; ++i) Hit(t, bar + 2 * q + i * s, toms[i], 78 + 5 * int(i));
  } else if (style != Style::Bridge) {
    // Four snares on beat four rise from 70 to 100; the bridge version below runs softer, from 64
    // to 88.
    for (std::uint32_t i = 0; i < 4; ++i) Hit(t, bar + 3 * q + i * s, kSnare, 70 + 10 * int(i));
  } else {
    for (std::uint32_t i = 0; i < 4; ++i) Hit(t, bar + 3 * q + i * s, kSnare, 64 + 8 * int(i));
  }
}

// At tick 0 this sets controller 7 (volume), 10 (pan) and 91 (reverb), and sets 93 (chorus) to 0.
// A negative program skips the program change, which is how the drum track is set up.
void SetUp(MidiTrack& t, int channel, int program, int volume, int pan, int reverb) {
  if (program >= 0) t.Program(0, channel, program);
  t.Control(0, channel, 7, volume);
  t.Control(0, channel, 10, pan);
  t.Control(0, channel, 91, reverb);
  t.Control(0, channel, 93, 0);
}

}  // namespace

// The current length persists from note to note until the next ":n", so "E5:2 G5" gives E5 at 0
// and G5 at 2, both two long; the bar counter only names the failing bar in errors.
std::vector<ParsedNote> ParseMelody(const std::string& text) {
  std::vector<ParsedNote> out;
  std::istringstream in(text);
  std::string token;
  int now = 0, barStart = 0, length = 4, bar = 1;
  while (in >> token) {
    if (token == "|") {
      if (now - barStart != 16)
        throw std::invalid_argument("bar " + std::to_string(bar) + " holds " +
                                    std::to_string(now - barStart) + " sixteenths");
      barStart = now;
      ++bar;
      continue;
    }
    size_t colon = token.find(':');
    std::string pitch = token.substr(0, colon);
    if (colon != std::string::npos) {
      std::string len = token.substr(colon + 1);
      // The length must be one or two digits, and zero is rejected below.
      if (len.empty() || len.find_first_not_of("0123456789") != std::string::npos || len.size() > 2)
        throw std::invalid_argument("bad length in " + token);
      length = std::stoi(len);
      if (length <= 0) throw std::invalid_argument("bad length in " + token);
    }
    if (pitch != "r") {
      if (pitch.empty()) throw std::invalid_argument("empty note");
      int pc = PitchClass(pitch[0]);
      size_t i = 1;
      // An accidental shifts the pitch class by one before the octave is read, so Cb4 gives 59,
      // the B below middle C.
      if (i < pitch.size() && (pitch[i] == '#' || pitch[i] == 'b')) pc += pitch[i++] == '#' ? 1 : -1;
      std::string oct = pitch.substr(i);
      if (oct.size() != 1 || oct[0] < '0' || oct[0] > '8') throw std::invalid_argument("bad octave in " + token);
      // The MIDI number is 12 × (octave + 1) + pitch class, so E5 is 76 and C4 is 60.
      out.push_back({now, length, 12 * (oct[0] - '0' + 1) + pc});
    }
    now += length;
  }
  // A note or rest after the last "|" leaves now past barStart; empty text passes and yields no
  // notes.
  if (now != barStart) throw std::invalid_argument("melody does not end with |");
  return out;
}

std::vector<int> ParseChord(const std::string& symbol) {
  if (symbol.empty()) throw std::invalid_argument("empty chord");
  int root = PitchClass(symbol[0]);
  size_t i = 1;
  if (i < symbol.size() && (symbol[i] == '#' || symbol[i] == 'b')) root += symbol[i++] == '#' ? 1 : -1;
  static const std::map<std::string, std::vector<int>> kinds = {
      {"", {0, 4, 7}}, {"m", {0, 3, 7}}, {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}};
  // The rest of the symbol after the root and accidental must match a chord kind exactly, so "Cm"
  // is minor and "CM" throws.
  auto it = kinds.find(symbol.substr(i));
  if (it == kinds.end()) throw std::invalid_argument("unknown chord " + symbol);
  std::vector<int> pcs;
  // Intervals are added to the root and folded into 0..11, so "Bb7" gives 10, 2, 5, 8.
  for (int iv : it->second) pcs.push_back(((root + iv) % 12 + 12) % 12);
  return pcs;
}

std::vector<MidiTrack> ComposeTheme(std::uint32_t& endTick) {
  // The conductor track carries only the tempo and the 4/4 time signature, with no notes.
  MidiTrack conductor("Glinto theme"), lead("Lead"), bass("Bass"), stabs("Chords"),
      pad("Pad"), arp("Arpeggio"), drums("Drums");
  conductor.Tempo(0, kThemeBpm);
  conductor.TimeSignature(0, 4, 2);
  SetUp(lead, kLead, kSquareLead, 110, 64, 40);
  SetUp(bass, kBass, kSynthBass, 104, 64, 10);
  SetUp(stabs, kStabs, kElectricPiano, 113, 40, 50);
  SetUp(pad, kPad, kWarmPad, 96, 88, 60);
  SetUp(arp, kArp, kVibraphone, 73, 92, 50);
  SetUp(drums, kDrums, -1, 115, 64, 30);

  const int sections = int(std::size(kSections));
  std::uint32_t at = 0;
  for (int si = 0; si < sections; ++si) {
    const Section& s = kSections[si];
    bool lastSection = si == sections - 1;
    AddLead(lead, s, at, si);
    std::vector<Slot> slots = ParseChart(s.chords, at);
    // Counts '|' to catch sections that parse but hold other than eight bars; malformed text has
    // already thrown in AddLead or ParseChart.
    auto bars = [](const char* text) { return std::count(text, text + std::strlen(text), '|'); };
    if (bars(s.melody) != kSectionBars || bars(s.chords) != kSectionBars)
      throw std::invalid_argument("section " + std::to_string(si + 1) + " is not eight bars long");
    for (const Slot& slot : slots) {
      // Only the slot that begins on the last bar of the final section plays the bass walk.
      bool turnaround = lastSection && slot.tick == at + (kSectionBars - 1) * kThemeBarTicks;
      AddBass(bass, slot, s.style, turnaround);
      if (s.style == Style::Bridge) AddPad(pad, slot);
      else AddStabs(stabs, slot);
      if (s.style == Style::Full) AddArpeggio(arp, slot);
    }
    for (int b = 0; b < kSectionBars; ++b)
      AddDrums(drums, at + std::uint32_t(b) * kThemeBarTicks, s.style, b,
               lastSection && b == kSectionBars - 1);
    // Each section is 8 × 1920 = 15360 ticks, so the four sections end at 61440, the returned
    // endTick.
    at += kSectionBars * kThemeBarTicks;
  }
  endTick = at;
  // This order becomes the track order in the file, with the conductor first.
  return {conductor, lead, bass, stabs, pad, arp, drums};
}

Bytes MakeTheme() {
  std::uint32_t end = 0;
  std::vector<MidiTrack> tracks = ComposeTheme(end);
  return WriteMidi(tracks, kThemeTicksPerQuarter, end);
}

}  // namespace snd
