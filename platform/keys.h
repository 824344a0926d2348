// The keys the programs know. Letter keys are named by the letter they type
// in the current layout (what the player reads on the key); the arrows and
// the named keys by position. A gamepad's buttons are keys of their own.
#pragma once
#include <bitset>
#include <cstdint>

namespace ui {

enum class Key : std::uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Left, Right, Up, Down,
  Enter, Escape, Space, Backspace, Tab, Delete, Home, End, PageUp, PageDown,
  F11,
  // A gamepad, in the positions of a common controller: A below, B right,
  // X left, Y above; the d-pad and the left stick both give PadUp..PadRight.
  PadA, PadB, PadX, PadY, PadBack, PadStart, PadShoulderLeft, PadShoulderRight,
  PadUp, PadDown, PadLeft, PadRight,
  Count
};

constexpr bool IsPadKey(Key k) { return k >= Key::PadA && k <= Key::PadRight; }

// Shift-state flags as the event handlers receive them.
enum : int { kShift = 1, kCtrl = 2, kAlt = 4 };

using KeySet = std::bitset<static_cast<std::size_t>(Key::Count)>;

// One look at the keys: those held now and those pressed since the last look,
// and whether the window lost the keyboard since then.
struct KeySample {
  KeySet down;
  bool focusLost = false;
  bool operator[](Key k) const { return down[static_cast<std::size_t>(k)]; }
};

// Held state of every key, as of the events taken so far.
//
// A press is remembered until the next Take, so a tap that falls between two
// looks is seen once and never twice. Settle marks the start of a wait or a
// window: presses nobody has looked at yet are dropped, so a key tapped
// before a wait (during a busy pause, on the menu, in a name) cannot answer
// it; a key still held does. A pad button held at that moment counts only
// after it has been let go and pressed again, since a pad is often pressed
// to confirm the very thing that opened the wait.
class KeyState {
 public:
  void Press(Key k) {
    held_.set(Index(k));
    pressed_.set(Index(k));
    stale_.reset(Index(k));
  }
  void Release(Key k) {
    held_.reset(Index(k));
    stale_.reset(Index(k));
  }
  void ReleaseAll() {
    held_.reset();
    pressed_.reset();
    stale_.reset();
  }
  // The keyboard went to another window (or a message box): nothing stays
  // held, and the next look says so once.
  void LoseFocus() {
    ReleaseAll();
    focusLost_ = true;
  }
  KeySample Take() {
    KeySample s{(held_ & ~stale_) | pressed_, focusLost_};
    pressed_.reset();
    focusLost_ = false;
    return s;
  }
  void Settle() {
    pressed_.reset();
    // A wait holds the game anyway; a focus lost before it is no news after it.
    focusLost_ = false;
    for (std::size_t i = Index(Key::PadA); i <= Index(Key::PadRight); ++i)
      if (held_[i]) stale_.set(i);
  }
  bool Held(Key k) const { return held_[Index(k)]; }

 private:
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  KeySet held_, pressed_, stale_;
  bool focusLost_ = false;
};

}  // namespace ui
