/*
 * Keeps each form's place in the Ui's list of shown forms, its drawing and its hit testing. Show,
 * Hide and the destructor first remove the form from ui.shown_, so it appears there at most once.
 * Show then appends it, which makes it the top form that takes input. Paint draws controls in the
 * order they were added, and ControlAt searches them in reverse, so where controls overlap the one
 * drawn last is the one hit.
 */
#include "platform/forms/form.h"

#include <algorithm>

#include "platform/forms/ui.h"

namespace ui {

Form::Form(Ui& u, std::string n, int width, int height, px::Colour back)
    : ui(u), name(std::move(n)), canvas(width, height, back), backColor(back) {
  // Centre reads canvas's size, which is already built here because canvas is declared before left
  // and top.
  Centre();
}

Form::~Form() {
  auto& shown = ui.shown_;
  // A destroyed form must leave shown_, since TopForm and Compose dereference every pointer in it.
  shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
}

void Form::Add(Control& c) {
  controls_.push_back(&c);
  // A null parent marks the control as a direct child of the form rather than of another control.
  c.parent_ = nullptr;
  c.AdoptForm(this);
}

void Form::Centre() {
  // For example, a 640-pixel screen and a 400-pixel canvas give left = 120; a canvas wider than
  // the screen gives a negative left.
  left = (ui.Width() - canvas.Width()) / 2;
  top = (ui.Height() - canvas.Height()) / 2;
}

void Form::Show() {
  auto& shown = ui.shown_;
  shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
  shown.push_back(this);
  visible_ = true;
  // A press begun on another form must not deliver its move or release here, and keys held now
  // need a fresh press.
  ui.capture_ = nullptr;
  ui.drag_ = nullptr;
  ui.KeysHeldGoStale();
  ui.Refresh();
  if (Activate) Activate();
}

void Form::ShowModal() {
  // Pumps in waits of at most a second until Hide clears visible_, so a handler that calls this
  // blocks in a nested pump until then.
  Show();
  while (visible_) ui.PumpUntil(ui.host.Ticks() + 1000);
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  auto& shown = ui.shown_;
  shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
  ui.capture_ = nullptr;
  ui.drag_ = nullptr;
  ui.KeysHeldGoStale();
  ui.Refresh();
}

void Form::Paint(px::Surface& target) {
  target.Blit(left, top, canvas);
  for (Control* c : controls_)
    if (c->visible) c->Paint(target, left + c->rect.x, top + c->rect.y);
}

namespace {
// Walks from the last control to the first, and descends into children with the point made
// relative to the parent; a child at (5,5) inside a parent at (10,10) is hit by the form point
// (17,17).
Control* Deepest(const std::vector<Control*>& list, int x, int y) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Control* c = *it;
    if (!c->visible || !c->rect.Contains(x, y)) continue;
    if (Control* inner = Deepest(c->Children(), x - c->rect.x, y - c->rect.y)) return inner;
    return c;
  }
  return nullptr;
}
}  // namespace

Control* Form::ControlAt(int x, int y) const { return Deepest(controls_, x, y); }

}  // namespace ui
