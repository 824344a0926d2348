// Reads the sound files the build wrote into bin/Wavs with readers of its own,
// so a fault in the tool's writers shows up here rather than in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sound/effects.h"
#include "tools/sound/loudness.h"
#include "tools/sound/theme.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A file that cannot be opened throws with its path, and the tests turn that into a failed
// ASSERT_NO_THROW.
Bytes ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot open " + path);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Bounds-checked little- and big-endian reads; a short file throws.
struct Reader {
  const Bytes& b;
  size_t pos = 0;
  // pos is compared with the size first, so a pos already past the end throws instead of making
  // the subtraction wrap around.
  void Need(size_t n) const {
    if (b.size() < pos || b.size() - pos < n) throw std::runtime_error("file ends early");
  }
  // n bytes, least significant first, with n at most 4: bytes 44 AC 00 00 (hex) give 44100.
  std::uint32_t Le(int n) {
    Need(size_t(n));
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint32_t(b[pos + size_t(i)]) << (8 * i);
    pos += size_t(n);
    return v;
  }
  // Most significant first, as MIDI stores numbers: bytes 00 06 give 6.
  std::uint32_t Be(int n) {
    Need(size_t(n));
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b[pos + size_t(i)];
    pos += size_t(n);
    return v;
  }
  std::string Tag() {
    Need(4);
    std::string t(b.begin() + long(pos), b.begin() + long(pos) + 4);
    pos += 4;
    return t;
  }
};

// Only the first channel's samples are kept; length, peak and loudness are measured on them.
struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> first;  // first channel
};

Wav ReadWav(const std::string& path) {
  Bytes bytes = ReadAll(path);
  Reader r{bytes};
  if (r.Tag() != "RIFF") throw std::runtime_error("no RIFF tag");
  std::uint32_t riffSize = r.Le(4);
  // The RIFF size counts everything after its own tag and size field, so it must equal the file
  // size minus 8.
  if (riffSize + 8 != bytes.size()) throw std::runtime_error("RIFF size does not match the file");
  if (r.Tag() != "WAVE") throw std::runtime_error("no WAVE tag");
  Wav w;
  bool haveFmt = false, haveData = false;
  while (r.pos < bytes.size()) {
    std::string tag = r.Tag();
    std::uint32_t size = r.Le(4);
    // A chunk claiming more bytes than the file holds throws here, before anything inside it is
    // read.
    r.Need(size);
    // Chunks are padded to an even length: a 5-byte chunk is followed by the next one 6 bytes on.
    size_t next = r.pos + size + (size & 1);
    if (tag == "fmt ") {
      w.format = int(r.Le(2));
      w.channels = int(r.Le(2));
      w.rate = int(r.Le(4));
      std::uint32_t byteRate = r.Le(4), align = r.Le(2);
      w.bits = int(r.Le(2));
      // For 16-bit stereo at 44100 Hz, align must be 4 and byteRate 176400.
      if (w.channels < 1 || align != std::uint32_t(w.channels * w.bits / 8) ||
          byteRate != std::uint32_t(w.rate) * align)
        throw std::runtime_error("inconsistent fmt chunk");
      haveFmt = true;
    } else if (tag == "data") {
      // Samples are read as 2 bytes each, so any other width, or data before fmt, is refused.
      if (!haveFmt || w.bits != 16) throw std::runtime_error("data before a 16-bit fmt chunk");
      size_t frame = size_t(2 * w.channels);
      // A frame holds 2 bytes per channel; a trailing partial frame throws.
      if (size % frame) throw std::runtime_error("data is not whole frames");
      size_t base = r.pos;
      // Each frame's first 2 bytes are the first channel; pos jumps frame by frame past the other
      // channels.
      for (size_t i = 0; i < size / frame; ++i) {
        r.pos = base + i * frame;
        w.first.push_back(std::int16_t(r.Le(2)));
      }
      haveData = true;
    }
    // Jumping to the chunk end skips unknown chunks, pad bytes and any fmt bytes past the six
    // fields read.
    r.pos = next;
  }
  if (!haveData) throw std::runtime_error("no data chunk");
  return w;
}

std::vector<float> ToFloat(const std::vector<std::int16_t>& s) {
  std::vector<float> f;
  // Scaled so 32767 gives 1.0; -32768 comes out just below -1.
  for (std::int16_t v : s) f.push_back(float(v) / 32767.0f);
  return f;
}

std::string WavPath(const char* file) { return std::string(GLINTO_WAVS_DIR) + "/" + file; }

struct EffectCase {
  const char* file;
  double minMs, maxMs;
};

// By effect number. Bounce plays at every rebound and the bonus tick is cut
// off every 20 ms, so both must stay short; the two jingles have their length.
const EffectCase kEffects[] = {
    {"Bounce.wav", 40, 110},     {"Brick.wav", 80, 400},          {"Selector.wav", 60, 300},
    {"Glinto.wav", 300, 1500},   {"Death.wav", 300, 1200},        {"Indestructible.wav", 100, 600},
    {"Arrow.wav", 150, 600},     {"Lock.wav", 200, 900},          {"Key.wav", 150, 800},
    {"EndLevel.wav", 1000, 1600}, {"NewLive.wav", 300, 1000},     {"Bonus.wav", 15, 35},
    {"EndGame.wav", 800, 1400}};
// The order is the effect number, since LoudnessAsPlayed takes the array index as that number.
static_assert(std::size(kEffects) == 13);

// gtest names a failing parameter by its file rather than dumping its bytes.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.file; }

class EffectFile : public testing::TestWithParam<EffectCase> {};

TEST_P(EffectFile, IsPlayablePcmOfSaneLengthAndClean) {
  const EffectCase& c = GetParam();
  Wav w;
  ASSERT_NO_THROW(w = ReadWav(WavPath(c.file))) << c.file;
  EXPECT_EQ(w.format, 1) << "PCM";
  EXPECT_EQ(w.bits, 16);
  EXPECT_TRUE(w.channels == 1 || w.channels == 2);
  EXPECT_TRUE(w.rate == 44100 || w.rate == 22050) << w.rate;
  ASSERT_FALSE(w.first.empty());

  // Frames over the rate: 4410 frames at 44100 Hz give 100 ms.
  double ms = 1000.0 * double(w.first.size()) / w.rate;
  EXPECT_GE(ms, c.minMs);
  EXPECT_LE(ms, c.maxMs);

  int peak = 0;
  for (std::int16_t s : w.first) peak = std::max(peak, std::abs(int(s)));
  // 3277 is a tenth of 32767.
  EXPECT_GT(peak, 3277) << "quieter than -20 dBFS at its loudest";
  EXPECT_LT(peak, 32000) << "at or near full scale: clipped";
  // Faded at both ends, so starting or stopping it cannot click.
  EXPECT_LT(std::abs(int(w.first.front())), 100);
  EXPECT_LT(std::abs(int(w.first.back())), 100);
}

INSTANTIATE_TEST_SUITE_P(Wavs, EffectFile, testing::ValuesIn(kEffects),
                         [](const testing::TestParamInfo<EffectCase>& i) {
                           std::string n = i.param.file;
                           // The test name is the file name up to its dot: Bounce.wav gives
                           // Bounce.
                           return n.substr(0, n.find('.'));
                         });

TEST(Effects, AllSoundEquallyLoudAsPlayed) {
  std::vector<double> loud;
  for (int n = 0; n < 13; ++n) {
    Wav w;
    ASSERT_NO_THROW(w = ReadWav(WavPath(kEffects[n].file))) << kEffects[n].file;
    ASSERT_EQ(w.rate, snd::kRate) << "the loudness measure is taken at the tool's rate";
    loud.push_back(snd::LoudnessAsPlayed(n, ToFloat(w.first)));
  }
  // The iterators' offsets into loud are the effect numbers, which name the loudest and quietest
  // files.
  auto [lo, hi] = std::minmax_element(loud.begin(), loud.end());
  EXPECT_LE(*hi - *lo, 0.5) << "loudest " << kEffects[hi - loud.begin()].file << " " << *hi
                            << " dB, quietest " << kEffects[lo - loud.begin()].file << " " << *lo;
}

// What the theme check needs from a MIDI file, read without the tool's writer.
struct Song {
  int format = 0, division = 0;
  int programChanges = 0;
  int beatsPerBar = 4;
  std::map<std::uint32_t, std::uint32_t> tempo;  // tick -> microseconds per quarter
  std::vector<std::uint32_t> trackEnds;          // tick of each end-of-track mark
  std::uint32_t firstNoteOn = UINT32_MAX, lastNoteOff = 0;
  int notesStillOn = 0;    // at the end of their track
  int unmatchedOffs = 0;   // note-offs with no note sounding
};

// Seven bits per byte, a set top bit meaning another byte follows: 81 00 (hex) gives 128; a fifth
// byte throws.
std::uint32_t VarLen(Reader& r) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t c = r.Be(1);
    v = (v << 7) | (c & 0x7F);
    if (!(c & 0x80)) return v;
  }
  throw std::runtime_error("variable-length number longer than 4 bytes");
}

Song ReadMidi(const std::string& path) {
  Bytes bytes = ReadAll(path);
  Reader r{bytes};
  Song s;
  // The header chunk must be exactly 6 bytes: format, track count, division.
  if (r.Tag() != "MThd" || r.Be(4) != 6) throw std::runtime_error("no MThd header");
  s.format = int(r.Be(2));
  std::uint32_t tracks = r.Be(2);
  s.division = int(r.Be(2));
  // A set top bit means SMPTE time; only ticks per quarter note are handled.
  if (s.division & 0x8000) throw std::runtime_error("SMPTE time is not expected");
  for (std::uint32_t t = 0; t < tracks; ++t) {
    if (r.Tag() != "MTrk") throw std::runtime_error("missing MTrk");
    std::uint32_t len = r.Be(4);
    r.Need(len);
    size_t end = r.pos + len;
    std::uint32_t tick = 0;
    int status = 0;
    bool ended = false;
    // A count per note allows one note to be started twice, needing two offs.
    std::map<int, int> on;  // channel * 128 + note -> count sounding
    while (r.pos < end && !ended) {
      tick += VarLen(r);
      int b = int(r.Be(1));
      // A data byte in the status position reuses the last status, and pos steps back one so it is
      // read as data.
      if (b & 0x80) status = b;
      else if (!status) throw std::runtime_error("running status with no status");
      else --r.pos;
      if (status == 0xFF) {
        int type = int(r.Be(1));
        std::uint32_t n = VarLen(r);
        r.Need(n);
        size_t metaEnd = r.pos + n;
        // The tempo event holds 3 bytes of microseconds per quarter; the time signature's first
        // byte is beats per bar.
        if (type == 0x51 && n == 3) s.tempo[tick] = r.Be(3);
        if (type == 0x58 && n == 4) s.beatsPerBar = int(r.Be(1));
        if (type == 0x2F) {
          ended = true;
          s.trackEnds.push_back(tick);
        }
        r.pos = metaEnd;
        // Status is cleared after meta and sysex events, so running status after them throws.
        status = 0;
      } else if (status == 0xF0 || status == 0xF7) {
        std::uint32_t n = VarLen(r);
        r.Need(n);
        r.pos += n;
        status = 0;
      } else {
        int kind = status & 0xF0, ch = status & 15;
        int d1 = int(r.Be(1));
        // Program change and channel pressure carry one data byte, every other channel event two.
        int d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : int(r.Be(1));
        if (kind == 0xC0) ++s.programChanges;
        int key = ch * 128 + d1;
        // A note-on with velocity 0 counts as a note-off.
        if (kind == 0x90 && d2 > 0) {
          ++on[key];
          s.firstNoteOn = std::min(s.firstNoteOn, tick);
        } else if (kind == 0x80 || kind == 0x90) {
          // An off finding no sounding note is counted as unmatched rather than ignored.
          if (on[key] > 0) --on[key];
          else ++s.unmatchedOffs;
          s.lastNoteOff = std::max(s.lastNoteOff, tick);
        }
      }
    }
    // The end-of-track event must fall exactly at the length the track header gave.
    if (!ended || r.pos != end) throw std::runtime_error("track does not close with end-of-track");
    for (const auto& [key, count] : on) s.notesStillOn += count;
  }
  if (r.pos != bytes.size()) throw std::runtime_error("bytes after the last track");
  return s;
}

// Sums each stretch at its tempo up to tick: with division 480 and no tempo event, tick 960 is 960
// × 0.5 s / 480 = 1 s.
double Seconds(const Song& s, std::uint32_t tick) {
  double sec = 0;
  std::uint32_t at = 0, usPerQuarter = 500000;  // the standard's default tempo
  for (const auto& [t, us] : s.tempo) {
    // Tempo changes at or after tick do not affect the time up to it.
    if (t >= tick) break;
    sec += double(t - at) * usPerQuarter / 1e6 / s.division;
    at = t;
    usPerQuarter = us;
  }
  return sec + double(tick - at) * usPerQuarter / 1e6 / s.division;
}

TEST(Theme, IsAStandardMidiFileThatLoopsCleanly) {
  Song s;
  ASSERT_NO_THROW(s = ReadMidi(WavPath("Theme.mid")));
  EXPECT_EQ(s.format, 1);
  EXPECT_FALSE(s.tempo.empty()) << "no tempo meta event";
  EXPECT_GT(s.programChanges, 0);
  ASSERT_FALSE(s.trackEnds.empty());

  // Every track closes at the same tick, on a bar line, so a looping player
  // comes round in time.
  std::uint32_t end = s.trackEnds.front();
  for (std::uint32_t e : s.trackEnds) EXPECT_EQ(e, end);
  // Assumes quarter-note beats: 4 beats at division 480 give a 1920-tick bar.
  std::uint32_t bar = std::uint32_t(s.beatsPerBar * s.division);
  EXPECT_EQ(end % bar, 0u);
  EXPECT_GE(Seconds(s, end), 30.0);

  // No silence at either end of the loop and nothing left sounding.
  EXPECT_EQ(s.firstNoteOn, 0u);
  EXPECT_LE(s.lastNoteOff, end);
  // The last note ends within one quarter note of the loop point.
  EXPECT_GE(s.lastNoteOff + std::uint32_t(s.division), end);
  EXPECT_EQ(s.notesStillOn, 0);
  EXPECT_EQ(s.unmatchedOffs, 0);
}

TEST(Melody, NotationGivesNotesAndRejectsFaults) {
  std::vector<snd::ParsedNote> n = snd::ParseMelody("C4:4 D4 F#5:2 Bb3:6 | r:8 A4:8 |");
  ASSERT_EQ(n.size(), 5u);
  // A note without a length reuses the one before (D4 gets 4); the rest r:8 advances time without
  // a note, so A4 starts at 24. Both bars add up to 16.
  const int notes[] = {60, 62, 78, 58, 69}, starts[] = {0, 4, 8, 10, 24}, lengths[] = {4, 4, 2, 6, 8};
  for (size_t i = 0; i < n.size(); ++i) {
    EXPECT_EQ(n[i].note, notes[i]) << i;
    EXPECT_EQ(n[i].start, starts[i]) << i;
    EXPECT_EQ(n[i].length, lengths[i]) << i;
  }
  // A bar that does not add up would shift every later note against the chords.
  for (const char* bad : {"C4:4 |", "C4:4 D4 E4 F4 G4 |", "H4:16 |", "C4:0 |", "C:16 |",
                          "C4:16", "C4:x |"})
    EXPECT_THROW(snd::ParseMelody(bad), std::invalid_argument) << bad;
}

}  // namespace
