// Keys by physical position, so every keyboard layout plays the same.
#pragma once
#include <array>
#include <cstdint>

namespace ui {

enum class Key : std::uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Left, Right, Up, Down,
  Enter, Escape, Space, Backspace, Tab, Delete, Home, End, PageUp, PageDown,
  F11,
  Count
};

// Shift-state flags as the event handlers receive them.
enum : int { kShift = 1, kCtrl = 2, kAlt = 4 };

// Held state of every key. A press and release that both fall between two
// reads of a key still read as held once, so a quick tap is never lost; a tap
// that nothing read soon after is forgotten, so one typed into a name or
// pressed on the menu does not act in the next game.
class KeyState {
 public:
  static constexpr std::uint32_t kTapMemoryMs = 250;

  void Press(Key k, std::uint32_t now) {
    held_[Index(k)] = true;
    latched_[Index(k)] = true;
    pressedAt_[Index(k)] = now;
  }
  void Release(Key k) { held_[Index(k)] = false; }
  void ReleaseAll() { held_.fill(false); latched_.fill(false); }
  // Released, and any tap not yet read is dropped as well.
  void Forget(Key k) {
    held_[Index(k)] = false;
    latched_[Index(k)] = false;
  }
  bool Read(Key k, std::uint32_t now) {
    const bool tapped = latched_[Index(k)] && now - pressedAt_[Index(k)] <= kTapMemoryMs;
    latched_[Index(k)] = false;
    return held_[Index(k)] || tapped;
  }

 private:
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> latched_{};
  std::array<std::uint32_t, static_cast<std::size_t>(Key::Count)> pressedAt_{};
};

}  // namespace ui
