// A standard MIDI file (format 1) assembled from timed events.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace snd {

using Bytes = std::vector<unsigned char>;

class MidiTrack {
 public:
  explicit MidiTrack(std::string name) : name_(std::move(name)) {}

  void Note(std::uint32_t tick, std::uint32_t length, int channel, int note, int velocity);
  void Program(std::uint32_t tick, int channel, int program);
  void Control(std::uint32_t tick, int channel, int controller, int value);
  void Tempo(std::uint32_t tick, double bpm);
  void TimeSignature(std::uint32_t tick, int numerator, int denominatorPower);

  const std::string& Name() const { return name_; }
  // The last tick at which this track does anything.
  std::uint32_t LastTick() const;

 private:
  friend Bytes WriteMidi(const std::vector<MidiTrack>&, int, std::uint32_t);
  struct Event {
    std::uint32_t tick;
    int order;  // at one tick: meta and set-up first, then note-offs, then note-ons
    Bytes bytes;
  };
  std::string name_;
  std::vector<Event> events_;
};

// The whole file: every track ends with its end-of-track mark at endTick,
// so a player that loops restarts exactly on the bar line. Throws
// std::invalid_argument when an event lies beyond endTick.
Bytes WriteMidi(const std::vector<MidiTrack>& tracks, int ticksPerQuarter, std::uint32_t endTick);

}  // namespace snd
