/*
 * Runs the event pump for the shown forms. PumpUntil and SleepUntil take events from the host, and
 * Dispatch routes each one: keys go to the top form and its focused control, while mouse events go
 * to a capturing or dragged control or to the control under the pointer. Handlers and timers set
 * dirty_, and PresentIfDue turns that into a Compose and a host Present, no sooner than the host's
 * frame interval allows. Tool tips, cursor choice and the held-key sets are kept in fields that
 * these paths share. Every tick comparison is a signed difference, so it survives the 32-bit clock
 * wrapping.
 */
#include "platform/forms/ui.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {
// Works across wraparound: now = 5 and t = 0xFFFFFFFE differ by 7, so t counts as reached.
bool Reached(std::uint32_t now, std::uint32_t t) { return std::int32_t(now - t) >= 0; }
}  // namespace

// Registration here and removal in the destructor keep timers_ holding only live timers, which
// FireTimers relies on.
Timer::Timer(Ui& u, int intervalMs) : interval(intervalMs), ui_(u) { ui_.timers_.push_back(this); }

Timer::~Timer() {
  auto& t = ui_.timers_;
  t.erase(std::remove(t.begin(), t.end(), this), t.end());
}

void Timer::SetEnabled(bool on) {
  enabled_ = on;
  // Disabling leaves due_ as it is; FireTimers and NextWake ignore it while enabled_ is false.
  if (on) due_ = ui_.host.Ticks() + std::uint32_t(interval);
}

Ui::Ui(Host& h, int width, int height) : host(h), width_(width), height_(height), frame_(width, height) {}

// Picks the earliest of until, enabled timer deadlines, a pending tool tip and the next frame
// slot, each compared as an offset from now. A deadline already past has a negative offset, so it
// wins and the wait returns at once.
std::uint32_t Ui::NextWake(std::uint32_t until) const {
  const std::uint32_t now = host.Ticks();
  std::uint32_t wake = until;
  auto earlier = [&](std::uint32_t t) {
    if (std::int32_t(t - now) < std::int32_t(wake - now)) wake = t;
  };
  for (const Timer* t : timers_)
    if (t->enabled_) earlier(t->due_);
  if (tip_ && !tipShown_ && tipWaiting_) earlier(tipDue_);
  const int interval = host.FrameInterval();
  if (dirty_ && interval > 0) earlier(lastPresent_ + std::uint32_t(interval));
  return wake;
}

// Drains the events already queued, then runs timers, the tool tip and presenting. It returns once
// any event was handled or the deadline passed; otherwise it blocks until the next wake.
void Ui::PumpUntil(std::uint32_t until) {
  bool any = false;  // an event waited for counts too: return once its batch is taken
  modalClosed_ = false;
  for (;;) {
    Event ev;
    while (host.WaitEvent(ev, host.Ticks())) {
      Dispatch(ev);
      any = true;
    }
    // Cleared after each drained batch, so dropping presses after a modal form closes applies only
    // to the batch it closed in.
    modalClosed_ = false;
    FireTimers();
    ShowToolTipIfDue();
    PresentIfDue();
    if (any || Reached(host.Ticks(), until)) return;
    if (host.WaitEvent(ev, NextWake(until))) {
      Dispatch(ev);
      any = true;
      // Take whatever came with it before returning.
      continue;
    }
  }
}

void Ui::SleepUntil(std::uint32_t until) {
  for (;;) {
    PresentIfDue();
    const std::uint32_t now = host.Ticks();
    if (Reached(now, until)) {
      DropKeysOfBusyWait();
      return;
    }
    std::uint32_t wake = until;
    const int interval = host.FrameInterval();
    if (dirty_ && interval > 0) {
      const std::uint32_t due = lastPresent_ + std::uint32_t(interval);
      // The wake moves earlier only for a frame slot that is still ahead and falls before until;
      // otherwise the sleep runs to until.
      if (std::int32_t(due - now) > 0 && std::int32_t(due - until) < 0) wake = due;
    }
    // Host::Sleep returns false when the user quit during the sleep.
    if (!host.Sleep(wake)) throw QuitRequested{};
  }
}

void Ui::DropKeysOfBusyWait() {
  // Everything queued now came in while nothing was handled. Keys pressed
  // then are not answered afterwards (a tap during a pause of the game flow
  // must not start or end anything); a key still held stays held.
  // Only what is queued at this moment: a click let through may open a modal
  // window, and keys pressed after it closes are answered as usual.
  std::vector<Event> queued;
  Event ev;
  while (host.WaitEvent(ev, host.Ticks())) queued.push_back(ev);
  // Settled before the remaining events are dispatched, so the host's key state no longer answers
  // to presses made during the wait.
  host.SettleKeys();
  for (const Event& e : queued)
    if (e.type != Event::Type::KeyDown && e.type != Event::Type::Text) Dispatch(e);
}

void Ui::FireTimers() {
  const std::uint32_t now = host.Ticks();
  // Works on a copy because Tick may create or destroy timers; the find skips any timer destroyed
  // by an earlier Tick in this loop.
  const std::vector<Timer*> timers = timers_;
  for (Timer* t : timers) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
    if (t->enabled_ && Reached(now, t->due_)) {
      // A late timer fires once, not once for every interval it missed.
      t->due_ = now + std::uint32_t(t->interval);
      dirty_ = true;
      if (t->Tick) t->Tick();
    }
  }
}

void Ui::PointAt(const Control* c) {
  // Staying on the same control neither restarts the delay nor brings back a tip that a press put
  // away.
  if (c == tip_) return;
  HideToolTip();
  tip_ = c;
  tipWaiting_ = c != nullptr;
  tipDue_ = host.Ticks() + kToolTipDelayMs;
}

void Ui::HideToolTip() {
  // A shown tip is on the screen, so a repaint is needed to remove it.
  if (tipShown_) dirty_ = true;
  tipShown_ = false;
  tipWaiting_ = false;
}

void Ui::ShowToolTipIfDue() {
  if (!tip_ || tipShown_ || !tipWaiting_ || !Reached(host.Ticks(), tipDue_)) return;
  // Only over the window that takes the input, and only while it is there.
  if (!tip_->visible || tip_->OwnerForm() != TopForm()) {
    tipWaiting_ = false;
    return;
  }
  tipShown_ = true;
  dirty_ = true;
}

void Ui::PaintToolTip(px::Surface& out) const {
  if (!tipShown_ || !tip_ || !tip_->toolTipFont || tip_->OwnerForm() != TopForm()) return;
  const px::Font& f = *tip_->toolTipFont;
  const int w = f.TextWidth(tip_->toolTip) + 8, h = f.LineHeight() + 4;
  // Below and right of the pointer, kept inside the window.
  const int x = std::clamp(mouseX_ + 4, 0, std::max(0, width_ - w));
  int y = mouseY_ + 20;
  // Flips above the pointer when below would overflow: height 480, mouseY 470 and h 14 give y =
  // 452.
  if (y + h > height_) y = std::max(0, mouseY_ - h - 4);
  out.FillRect({x, y, w, h}, px::Rgb(255, 255, 225));
  out.RectOutline(x, y, x + w - 1, y + h - 1, px::kBlack);
  f.Draw(out, x + 4, y + 2, tip_->toolTip, px::kBlack);
}

void Ui::PresentIfDue(bool forced) {
  if (!dirty_) return;
  const int interval = host.FrameInterval();
  // A host with no frame interval keeps no frames, so the change is dropped without composing.
  if (interval <= 0) {
    dirty_ = false;
    return;
  }
  const std::uint32_t now = host.Ticks();
  // Throttles ordinary refreshes to one per interval; a forced call and the very first present
  // bypass it.
  if (!forced && presentedOnce_ && std::int32_t(now - lastPresent_) < interval) return;
  Compose(frame_);
  host.Present(frame_, forced);
  lastPresent_ = now;
  presentedOnce_ = true;
  dirty_ = false;
}

void Ui::Compose(px::Surface& out) const {
  // Replaces a surface of the wrong size so that every pixel write below stays within the screen's
  // dimensions.
  if (out.Width() != width_ || out.Height() != height_) out = px::Surface(width_, height_);
  out.Fill(px::kBlack);
  for (Form* f : shown_) f->Paint(out);
  PaintToolTip(out);
  if (drag_) {
    const int w = drag_->rect.w, h = drag_->rect.h;
    for (int i = 0; i < w + h; i += 2) {  // a dotted outline
      // Only even offsets are drawn, and their colour alternates: offset 0 is grey, offset 2
      // white, offset 4 grey.
      const px::Colour c = (i / 2) % 2 ? px::kWhite : px::Rgb(96, 96, 96);
      if (i < w) {
        out.SetPixel(dragX_ + i, dragY_, c);
        out.SetPixel(dragX_ + i, dragY_ + h - 1, c);
      }
      if (i < h) {
        out.SetPixel(dragX_, dragY_ + i, c);
        out.SetPixel(dragX_ + w - 1, dragY_ + i, c);
      }
    }
  }
}

void Ui::Dispatch(const Event& ev) {
  // Any event may change what is drawn, so each one schedules a present.
  dirty_ = true;
  Form* f = TopForm();
  const bool press = ev.type == Event::Type::KeyDown || ev.type == Event::Type::Text ||
                     ev.type == Event::Type::MouseDown || ev.type == Event::Type::Wheel;
  if (ev.type == Event::Type::KeyDown && !ev.repeat) padLast_ = IsPadKey(ev.key);
  if (ev.type == Event::Type::MouseDown) padLast_ = false;
  // A press puts a tool tip away: the player is doing, not looking.
  if (ev.type == Event::Type::KeyDown || ev.type == Event::Type::MouseDown || ev.type == Event::Type::FocusLost)
    HideToolTip();
  // Releases, moves and focus loss still pass, so held keys and mouse capture are still resolved.
  if (modalClosed_ && press) return;
  switch (ev.type) {
    case Event::Type::Quit:
      throw QuitRequested{};
    case Event::Type::KeyDown:
      if (f) KeyDownEvent(*f, ev);
      return;
    case Event::Type::KeyUp:
      // A release ends both held and stale, and the next repeat's text is no longer dropped.
      held_.reset(std::size_t(ev.key));
      stale_.reset(std::size_t(ev.key));
      dropText_ = false;
      if (f && f->KeyUp) f->KeyUp(ev.key, ev.mods);
      return;
    case Event::Type::Text:
      if (dropText_) return;
      if (f && f->Focus() && f->Focus()->visible && f->Focus()->enabled) f->Focus()->TextInput(ev.text);
      return;
    case Event::Type::FocusLost:
      held_.reset();
      stale_.reset();
      return;
    case Event::Type::MouseDown:
    case Event::Type::MouseUp:
    case Event::Type::MouseMove:
    case Event::Type::Wheel:
      MouseEvent(ev);
      return;
    case Event::Type::Expose:
    case Event::Type::None:
      return;
  }
}

void Ui::KeyDownEvent(Form& f, const Event& ev) {
  const std::size_t k = std::size_t(ev.key);
  if (!ev.repeat) {
    held_.set(k);
    stale_.reset(k);
  }
  // A repeat of a key held before this form came up (or pressed while
  // nothing was handled) needs a fresh press, and its typed text goes too.
  dropText_ = ev.repeat && (stale_[k] || !held_[k]);
  if (dropText_) return;
  repeat_ = ev.repeat;
  f.keyTaken_ = false;
  auto takes = [&](const Control* c) {
    return c && c->visible && c->enabled && (!ev.repeat || c->TakesRepeats());
  };
  Control* first = f.Focus();
  // A focused control that claims the key gets it alone, even when a repeat means it never
  // receives it.
  if (first && first->visible && first->enabled && first->TakesKeyFirst(ev.key, ev.mods)) {
    // Typing a title must not choose bricks: the field has the key alone.
    if (takes(first)) first->KeyDown(ev.key, ev.mods);
    repeat_ = false;
    return;
  }
  if (f.KeyDown && (!ev.repeat || f.keyRepeats)) f.KeyDown(ev.key, ev.mods);
  // The form may have hidden itself or opened another one.
  Control* c = f.Focus();
  // The focus is read again because the form's handler may have changed it.
  if (!f.keyTaken_ && &f == TopForm() && f.Visible() && takes(c)) c->KeyDown(ev.key, ev.mods);
  repeat_ = false;
}

namespace {
MouseArgs ArgsFor(const Control& c, int fx, int fy, MouseButton b, int mods) {
  const px::Rect r = c.FormRect();
  return MouseArgs{b, mods, double(fx - r.x), double(fy - r.y)};
}
}  // namespace

void Ui::MouseEvent(const Event& ev) {
  mouseX_ = ev.x;
  mouseY_ = ev.y;
  Form* f = TopForm();
  if (!f) return;
  // A captured control still receives moves and its release while the pointer is outside the form,
  // in form coordinates that may be negative or past the edge.
  const int fx = ev.x - f->left, fy = ev.y - f->top;
  const bool inside = fx >= 0 && fy >= 0 && fx < f->canvas.Width() && fy < f->canvas.Height();
  Control* under = inside ? f->ControlAt(fx, fy) : nullptr;
  if (ev.type == Event::Type::MouseMove) {
    const Control* tipped = under;
    while (tipped && tipped->toolTip.empty()) tipped = tipped->Parent();
    PointAt(drag_ || capture_ ? nullptr : tipped);
  }

  switch (ev.type) {
    case Event::Type::MouseMove:
      if (drag_) {
        dragX_ = ev.x - dragGrabX_;
        dragY_ = ev.y - dragGrabY_;
      } else if (capture_) {
        capture_->OnMouseMove(ArgsFor(*capture_, fx, fy, captureButton_, ev.mods));
      } else if (under && under->enabled) {
        under->OnMouseMove(ArgsFor(*under, fx, fy, MouseButton::None, ev.mods));
      }
      break;
    case Event::Type::MouseDown:
      // While a button is captured or a drag runs, further presses change nothing.
      if (capture_ || drag_ || !under || !under->enabled) break;
      if (under->Focusable()) f->SetFocus(under);
      // A left press on a draggable control starts a drag rather than a press, so it never gets
      // OnMouseDown.
      if (under->draggable && ev.button == MouseButton::Left) {
        const px::Rect r = under->FormRect();
        drag_ = under;
        dragGrabX_ = fx - r.x;
        dragGrabY_ = fy - r.y;
        dragX_ = ev.x - dragGrabX_;
        dragY_ = ev.y - dragGrabY_;
      } else {
        capture_ = under;
        captureButton_ = ev.button;
        under->OnMouseDown(ArgsFor(*under, fx, fy, ev.button, ev.mods));
      }
      break;
    case Event::Type::MouseUp:
      if (drag_) {
        if (ev.button != MouseButton::Left) break;
        Control* source = drag_;
        drag_ = nullptr;
        if (under && under->enabled && under->DragDrop) {
          const MouseArgs a = ArgsFor(*under, fx, fy, ev.button, ev.mods);
          under->DragDrop(*source, a.x, a.y);
        }
      } else if (capture_ && ev.button == captureButton_) {
        Control* c = capture_;
        capture_ = nullptr;
        const bool over = inside && c->FormRect().Contains(fx, fy);
        c->OnMouseUp(ArgsFor(*c, fx, fy, ev.button, ev.mods), over);
      }
      break;
    case Event::Type::Wheel:
      if (under && under->enabled) under->Wheel(ev.wheel);
      break;
    default:
      break;
  }
  if (ev.type != Event::Type::Wheel) UpdateCursor(ev.x, ev.y);
}

void Ui::UpdateCursor(int x, int y) {
  const Cursor* want = nullptr;
  if (Form* f = TopForm()) {
    const int fx = x - f->left, fy = y - f->top;
    if (fx >= 0 && fy >= 0 && fx < f->canvas.Width() && fy < f->canvas.Height()) {
      // Takes the nearest cursor set on the control or its ancestors, then the form's; outside the
      // top form it uses null.
      for (Control* c = f->ControlAt(fx, fy); c && !want; c = c->Parent()) want = c->cursor;
      if (!want) want = f->cursor;
    }
  }
  // cursorSet_ makes the first call reach the host even when the wanted cursor is null.
  if (!cursorSet_ || want != cursor_) {
    host.SetCursor(want);
    cursor_ = want;
    cursorSet_ = true;
  }
}

}  // namespace ui
