// The event pump: takes the host's events to the top form, fires the timers,
// and composes the shown forms into the picture the host presents.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/forms/form.h"
#include "platform/host.h"

namespace ui {

// Thrown out of the pump and out of sleeps when the user closes the program,
// so that every nested wait unwinds to the program's shutdown.
struct QuitRequested {};

class Ui;

// A window timer: fires only inside the event pump.
class Timer {
 public:
  Timer(Ui& ui, int intervalMs);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  std::function<void()> Tick;
  int interval;
  bool Enabled() const { return enabled_; }
  // Enabling (again) starts a full interval from now.
  void SetEnabled(bool on);

 private:
  friend class Ui;
  Ui& ui_;
  bool enabled_ = false;
  std::uint32_t due_ = 0;
};

class Ui {
 public:
  Ui(Host& host, int width, int height);
  Host& host;
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Handles the events that are waiting, fires due timers, presents if due.
  void Pump() { PumpUntil(host.Ticks()); }
  // Waits for events until the clock reaches `until`, handling them as they
  // come; returns after a batch of events or at the deadline.
  void PumpUntil(std::uint32_t until);
  // A busy wait of the game flow: no events are handled until the clock
  // reaches `until`, but what Refresh marked still reaches the screen. Keys
  // pressed meanwhile are dropped at the end; keys held stay held.
  // Throws QuitRequested when the user closes the program meanwhile.
  void SleepUntil(std::uint32_t until);
  // Something visible changed: present at the next chance the display allows.
  void Refresh() { dirty_ = true; }
  // Presents now, even sooner than the display's rate allows ordinary
  // refreshes: each step of an animation drawn during a wait must be seen.
  void RefreshNow() {
    dirty_ = true;
    PresentIfDue(true);
  }
  void Compose(px::Surface& out) const;

  // Forms in drawing order; the last one takes the input.
  const std::vector<Form*>& Shown() const { return shown_; }
  Form* TopForm() const { return shown_.empty() ? nullptr : shown_.back(); }

  // The control being dragged, and its outline's top-left on the screen.
  Control* Dragging() const { return drag_; }

  // True while a key handler runs for a key repeat (only forms and controls
  // that take repeats see one): a command acts on a fresh press alone.
  bool KeyRepeat() const { return repeat_; }

  // How long the pointer rests on a control before its tool tip shows.
  static constexpr std::uint32_t kToolTipDelayMs = 600;
  // The control whose tool tip is shown now, or null.
  const Control* ToolTipShown() const { return tipShown_ ? tip_ : nullptr; }

  // The last key or button pressed was a gamepad's: texts that name a key
  // name the pad's button then.
  bool PadLast() const { return padLast_; }

 private:
  friend class Form;
  friend class Timer;
  void Dispatch(const Event& ev);
  void MouseEvent(const Event& ev);
  void FireTimers();
  void DropKeysOfBusyWait();
  void PresentIfDue(bool forced = false);
  std::uint32_t NextWake(std::uint32_t until) const;
  void UpdateCursor(int x, int y);
  void KeyDownEvent(Form& f, const Event& ev);
  // The form on top changed: keys held now act there only when pressed again.
  void KeysHeldGoStale() { stale_ = held_; }
  // The pointer moved onto `c` (or off every control with a tip).
  void PointAt(const Control* c);
  void HideToolTip();
  void ShowToolTipIfDue();
  void PaintToolTip(px::Surface& out) const;

  int width_, height_;
  std::vector<Form*> shown_;
  std::vector<Timer*> timers_;
  // A modal form closed during the batch of events being handled: the
  // presses left in that batch were made while it was on the screen, aimed
  // at it or at a window behind it, and are dropped.
  bool modalClosed_ = false;
  bool dirty_ = true;
  std::uint32_t lastPresent_ = 0;
  bool presentedOnce_ = false;
  Control* capture_ = nullptr;   // the control that got the mouse press
  MouseButton captureButton_ = MouseButton::None;
  Control* drag_ = nullptr;
  int dragX_ = 0, dragY_ = 0, dragGrabX_ = 0, dragGrabY_ = 0;
  const Cursor* cursor_ = nullptr;
  bool cursorSet_ = false;
  int mouseX_ = -1, mouseY_ = -1;
  px::Surface frame_;
  KeySet held_;   // as the dispatched key events say
  KeySet stale_;  // held since before the top form came up
  bool repeat_ = false;
  bool dropText_ = false;  // the text of a repeat that was dropped
  bool padLast_ = false;
  const Control* tip_ = nullptr;  // the control with a tip under the pointer
  std::uint32_t tipDue_ = 0;
  bool tipShown_ = false;
  bool tipWaiting_ = false;  // a press or a key put it away until the pointer leaves
};

}  // namespace ui
