/*
 * Builds a standard MIDI file from per-track event lists. The MidiTrack methods append events as
 * an absolute tick, an order rank and the raw message bytes, in any order. WriteMidi later sorts a
 * copy of each list, turns absolute ticks into variable-length deltas, and wraps each track in an
 * MTrk chunk after a single MThd header.
 */
#include "tools/sound/midi.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace snd {

namespace {

// Keeps only the low eight bits, so 300 becomes 44.
unsigned char B(int v) { return static_cast<unsigned char>(v & 255); }

// Writes v as a MIDI variable-length number: seven bits per byte, most significant group first,
// with the high bit set on every byte but the last. For example, 200 becomes 0x81 0x48, and five
// groups cover all 32 bits.
void PutVarLen(Bytes& o, std::uint32_t v) {
  unsigned char groups[5];
  int n = 0;
  do {
    groups[n++] = B(int(v & 0x7F));
    v >>= 7;
  } while (v);
  while (n > 1) o.push_back(B(groups[--n] | 0x80));
  o.push_back(groups[0]);
}

void Put32(Bytes& o, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) o.push_back(B(int(v >> s)));
}

void Put16(Bytes& o, int v) {
  o.push_back(B(v >> 8));
  o.push_back(B(v));
}

}  // namespace

void MidiTrack::Note(std::uint32_t tick, std::uint32_t length, int channel, int note,
                     int velocity) {
  if (length == 0) return;
  // The ranks are note-on 2, note-off 1 and everything else 0, so a note ending at a tick is
  // released before a same-pitch note starting there. Velocity is kept at least 1 because a
  // note-on of velocity 0 acts as a note-off.
  events_.push_back({tick, 2, {B(0x90 | (channel & 15)), B(note & 127), B(std::clamp(velocity, 1, 127))}});
  events_.push_back({tick + length, 1, {B(0x80 | (channel & 15)), B(note & 127), B(64)}});
}

void MidiTrack::Program(std::uint32_t tick, int channel, int program) {
  events_.push_back({tick, 0, {B(0xC0 | (channel & 15)), B(program & 127)}});
}

void MidiTrack::Control(std::uint32_t tick, int channel, int controller, int value) {
  events_.push_back({tick, 0, {B(0xB0 | (channel & 15)), B(controller & 127), B(value & 127)}});
}

void MidiTrack::Tempo(std::uint32_t tick, double bpm) {
  // Tempo is stored as microseconds per quarter note in three big-endian bytes; 140 bpm gives
  // 428571.
  auto us = std::uint32_t(std::lround(60000000.0 / bpm));
  events_.push_back({tick, 0, {0xFF, 0x51, 0x03, B(int(us >> 16)), B(int(us >> 8)), B(int(us))}});
}

void MidiTrack::TimeSignature(std::uint32_t tick, int numerator, int denominatorPower) {
  events_.push_back({tick, 0, {0xFF, 0x58, 0x04, B(numerator), B(denominatorPower), 24, 8}});
}

// Note-offs count, so a note's end is included; an empty track gives 0.
std::uint32_t MidiTrack::LastTick() const {
  std::uint32_t last = 0;
  for (const Event& e : events_) last = std::max(last, e.tick);
  return last;
}

Bytes WriteMidi(const std::vector<MidiTrack>& tracks, int ticksPerQuarter, std::uint32_t endTick) {
  Bytes o = {'M', 'T', 'h', 'd'};
  Put32(o, 6);
  Put16(o, 1);
  Put16(o, int(tracks.size()));
  Put16(o, ticksPerQuarter);
  for (const MidiTrack& t : tracks) {
    if (t.LastTick() > endTick)
      throw std::invalid_argument("track " + t.Name() + " runs past the end of the piece");
    // The list is copied because tracks is const, and the stable sort keeps insertion order among
    // events of equal tick and rank.
    std::vector<MidiTrack::Event> ev = t.events_;
    std::stable_sort(ev.begin(), ev.end(), [](const auto& a, const auto& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    Bytes body;
    body.push_back(0);
    body.push_back(0xFF);
    body.push_back(0x03);
    PutVarLen(body, std::uint32_t(t.Name().size()));
    body.insert(body.end(), t.Name().begin(), t.Name().end());
    std::uint32_t now = 0;
    for (const auto& e : ev) {
      PutVarLen(body, e.tick - now);
      now = e.tick;
      body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // Pads the track to endTick; the LastTick check above keeps this delta from underflowing.
    PutVarLen(body, endTick - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    o.insert(o.end(), {'M', 'T', 'r', 'k'});
    Put32(o, std::uint32_t(body.size()));
    o.insert(o.end(), body.begin(), body.end());
  }
  return o;
}

}  // namespace snd
