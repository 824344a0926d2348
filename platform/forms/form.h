// A window of fixed layout: a retained canvas (its background and whatever
// the program draws on the window itself) with controls painted over it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"

namespace ui {

class Ui;

class Form {
 public:
  Form(Ui& ui, std::string name, int width, int height, px::Colour back = px::kBlack);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Ui& ui;
  std::string name;
  px::Surface canvas;
  px::Colour backColor;
  int left = 0, top = 0;  // position on the program's screen
  const Cursor* cursor = nullptr;

  // The form sees a key before the control with the focus (unless that
  // control takes it first, as a text field takes typing keys); a key that
  // its handler takes with TakeKey() goes no further.
  std::function<void(Key key, int mods)> KeyDown;
  void TakeKey() { keyTaken_ = true; }
  std::function<void(Key key, int mods)> KeyUp;
  // Key repeats reach KeyDown only when this is set (nudges, list steps);
  // ui.KeyRepeat() tells them from presses.
  bool keyRepeats = false;
  std::function<void()> Activate;  // each time the form is shown

  void Add(Control& control);
  const std::vector<Control*>& Controls() const { return controls_; }

  bool Visible() const { return visible_; }
  // Shows the form on top of the others without waiting.
  void Show();
  // Shows the form on top and takes all input until it is hidden; the forms
  // below stay drawn and receive nothing.
  void ShowModal();
  void Hide();
  // Centres the form on the program's screen.
  void Centre();

  void Cls() { canvas.Fill(backColor); }
  Control* Focus() const { return focus_; }
  void SetFocus(Control* c) { focus_ = c; }

  // Paints the canvas and the controls into target at the form's position.
  void Paint(px::Surface& target);
  // The visible, topmost control at (x, y) in form pixels; nullptr for the canvas.
  Control* ControlAt(int x, int y) const;

 private:
  std::vector<Control*> controls_;
  Control* focus_ = nullptr;
  bool visible_ = false;
  bool modal_ = false;
  bool keyTaken_ = false;
  friend class Ui;
};

}  // namespace ui
