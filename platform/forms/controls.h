// Controls of fixed pixel layout. Forms own them as members and add them to
// themselves or to a container control (a Picture) with Add().
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/pixels/font.h"
#include "platform/forms/palette.h"
#include "platform/pixels/surface.h"

namespace ui {

class Form;

struct MouseArgs {
  MouseButton button = MouseButton::None;
  int shift = 0;
  double x = 0, y = 0;  // relative to the control
};

class Control {
 public:
  Control(std::string name, px::Rect rect, int index = -1);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  std::string name;
  int index;             // place in a control array, -1 when alone
  px::Rect rect;         // relative to the parent
  bool visible = true;
  bool enabled = true;
  const Cursor* cursor = nullptr;  // pointer shape over the control
  bool draggable = false;          // a left press starts dragging its outline
  // Shown in a small box beside the pointer while it rests on the control,
  // in this font; empty: none.
  std::string toolTip;
  px::FontPtr toolTipFont;

  std::function<void(const MouseArgs&)> MouseDown, MouseUp, MouseMove;
  std::function<void()> Click;  // left button pressed and released over the control
  // Something dragged was released over this control at (x, y), relative to it.
  std::function<void(Control& source, double x, double y)> DragDrop;

  void Add(Control& child);
  const std::vector<Control*>& Children() const { return children_; }
  Control* Parent() const { return parent_; }
  Form* OwnerForm() const;
  // Position of the top-left corner in the form's pixels.
  px::Rect FormRect() const;

  virtual void Paint(px::Surface& target, int x, int y) = 0;
  // Mouse events as the window system delivers them; the defaults run the
  // handlers above. A release over the control with the left button clicks.
  virtual void OnMouseDown(const MouseArgs& a);
  virtual void OnMouseUp(const MouseArgs& a, bool over);
  virtual void OnMouseMove(const MouseArgs& a);
  // Whether a press or the window's Tab can give the control the keyboard.
  bool focusable = false;
  virtual bool Focusable() const { return focusable; }
  // Keys and typed text reach the control that has the focus, after its form.
  virtual void KeyDown(Key, int) {}
  // Whether key repeats reach KeyDown (text, list steps): a command never repeats.
  virtual bool TakesRepeats() const { return false; }
  // Whether the control, with the focus, gets this key before its form's
  // shortcuts (and the form not at all): a text field takes the keys that type.
  virtual bool TakesKeyFirst(Key, int) const { return false; }
  virtual void TextInput(std::string_view) {}
  virtual void Wheel(int) {}

 protected:
  void PaintChildren(px::Surface& target, int x, int y);

 private:
  friend class Form;
  void AdoptForm(Form* f);
  Control* parent_ = nullptr;
  Form* form_ = nullptr;
  std::vector<Control*> children_;
};

enum class Align : std::uint8_t { Left, Center, Right };

// Splits a caption into lines that fit the width, breaking at spaces, as a
// word-wrapping label draws it.
std::vector<std::string> WrapLines(const px::Font& font, const std::string& text, int width);

class Label : public Control {
 public:
  Label(std::string name, px::Rect rect, int index = -1) : Control(std::move(name), rect, index) {}
  std::string caption;
  px::FontPtr font;
  // Used instead of `font` for a caption too wide for the label.
  px::FontPtr narrowFont;
  px::Colour foreColor = px::kBlack;
  px::Colour backColor = px::kWhite;
  bool transparent = false;
  Align align = Align::Left;
  bool wordWrap = false;
  void Paint(px::Surface& target, int x, int y) override;
};

// A label used as a button. Pressing it (any mouse button) draws a frame
// just outside it, 2 pixels away on every side, onto what it lies on: its
// form's canvas, or the picture box that holds it. The release paints the
// frame over, and only then does a click run. Each window gives its own pen
// and colours.
class LabelButton : public Label {
 public:
  LabelButton(std::string name, px::Rect rect, int index = -1) : Label(std::move(name), rect, index) {}
  px::Colour pressedColour = palette::kLight;
  px::Colour releasedColour = px::kBlack;
  int framePen = 1;
  void OnMouseDown(const MouseArgs& a) override;
  void OnMouseUp(const MouseArgs& a, bool over) override;
  void DrawFrame(px::Colour c);
};

// A picture box: a retained surface that the program draws on, with children.
class Picture : public Control {
 public:
  Picture(std::string name, px::Rect rect, px::Colour back = px::kBlack);
  px::Surface surface;
  px::Colour backColor;
  px::Colour foreColor = px::kBlack;
  int drawWidth = 1;  // pen width of Point, Line and outlines
  void Cls() { surface.Fill(backColor); }
  void Paint(px::Surface& target, int x, int y) override;
};

// Shows a picture it does not own. Unstretched, a rect narrower than the
// picture cuts it off on the right.
class Image : public Control {
 public:
  Image(std::string name, px::Rect rect, int index = -1) : Control(std::move(name), rect, index) {}
  const px::Surface* picture = nullptr;
  bool stretch = false;
  bool keyed = false;  // leave pixels of the transparent key colour out
  void Paint(px::Surface& target, int x, int y) override;
};

class Shape : public Control {
 public:
  Shape(std::string name, px::Rect rect) : Control(std::move(name), rect) {}
  px::Colour borderColor = px::kBlack;
  int borderWidth = 1;
  bool filled = false;
  px::Colour fillColor = px::kBlack;
  bool border = true;
  void Paint(px::Surface& target, int x, int y) override;
};

// Marks which of `marked` has its form's focus with a dotted frame just
// outside it. It takes no room: added last, it draws over the others and
// never stands in the way of the mouse.
class FocusFrame : public Control {
 public:
  explicit FocusFrame(std::string name) : Control(std::move(name), {0, 0, 0, 0}) {}
  std::vector<const Control*> marked;
  px::Colour color = px::kWhite;
  int gap = 2;  // pixels between the control and the frame
  void Paint(px::Surface& target, int x, int y) override;
};

class CheckBox : public Control {
 public:
  CheckBox(std::string name, px::Rect rect);
  bool value = false;
  px::Colour backColor = px::kBlack;
  void Paint(px::Surface& target, int x, int y) override;
  void OnMouseUp(const MouseArgs& a, bool over) override;  // toggles, then clicks
};

// A push button showing a picture, drawn sunken while held (the practice
// chooser's step buttons).
class Button : public Control {
 public:
  Button(std::string name, px::Rect rect, int index = -1);
  const px::Surface* picture = nullptr;
  bool Pressed() const { return pressed_; }
  void Paint(px::Surface& target, int x, int y) override;
  void OnMouseDown(const MouseArgs& a) override;
  void OnMouseUp(const MouseArgs& a, bool over) override;

 private:
  bool pressed_ = false;
};

class TextBox : public Control {
 public:
  TextBox(std::string name, px::Rect rect) : Control(std::move(name), rect) {}
  std::string text;  // UTF-8
  std::size_t maxLength = 0;  // in characters; 0: no limit
  px::FontPtr font;
  px::Colour foreColor = px::kBlack;
  px::Colour backColor = px::kWhite;
  Align align = Align::Left;
  // Decides whether a typed character may go in; all may when unset.
  std::function<bool(char32_t)> accepts;
  std::function<void()> Enter;  // Enter pressed in the box
  std::function<void()> Changed;  // the user changed the text
  // Characters the pad's Up and Down step through at the caret, as on an
  // arcade machine (Left and Right move, A is Enter); no pad when empty.
  std::u32string padCharacters;
  // Where typing goes, in characters from the start of the text.
  std::size_t caret = 0;
  // Characters typed or pasted that did not go in: those `accepts` refused,
  // and whether the text was already maxLength long.
  std::function<void(const std::u32string& refused, bool full)> Refused;
  // Replaces the text and puts the caret after it.
  void SetText(std::string utf8);
  // Selects the whole text (Ctrl+A, or the window's Tab into the box): the
  // next character typed replaces it (its key, which comes first, leaves the
  // selection for it), Backspace or Delete empties it, a caret key ends the
  // selection.
  void SelectAll() { allSelected_ = !text.empty(); }
  bool AllSelected() const { return allSelected_; }
  bool Focusable() const override { return true; }
  bool TakesRepeats() const override { return true; }
  // All but Tab, Esc, Enter and Ctrl combinations, which stay the window's.
  bool TakesKeyFirst(Key key, int mods) const override;
  void KeyDown(Key key, int mods) override;
  void TextInput(std::string_view utf8) override;
  void Paint(px::Surface& target, int x, int y) override;
  // Pixels of the text scrolled out on the left at the last paint: a text
  // wider than the box scrolls to keep the caret in view.
  int ScrollX() const { return scroll_; }

 private:
  bool allSelected_ = false;
  int scroll_ = 0;
};

// The files of a folder whose names match a pattern, sorted by name.
class FileList : public Control {
 public:
  FileList(std::string name, px::Rect rect) : Control(std::move(name), rect) {}
  px::FontPtr font;
  px::Colour foreColor = px::kBlack;
  px::Colour backColor = px::kWhite;
  // Reads the folder; false when it cannot be opened. The pattern is "*" plus
  // a suffix matched without regard to case, such as "*.dat".
  bool Open(const std::string& folder, const std::string& pattern);
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  int ListIndex() const { return selected_; }
  // Selects an entry (-1: none) and runs Changed when the selection moved.
  void SetListIndex(int i);
  std::function<void()> Changed;
  // The text a row shows for an item; the item itself when unset.
  std::function<std::string(const std::string&)> Shown;
  int RowHeight() const;
  int VisibleRows() const;
  int TopIndex() const { return top_; }
  bool HasScrollBar() const { return int(items_.size()) > VisibleRows(); }
  bool Focusable() const override { return true; }
  bool TakesRepeats() const override { return true; }
  void KeyDown(Key key, int mods) override;
  void Wheel(int lines) override;
  void Paint(px::Surface& target, int x, int y) override;
  void OnMouseDown(const MouseArgs& a) override;  // selects, or works the scroll bar
  void OnMouseMove(const MouseArgs& a) override;  // drags the scroll bar's thumb

 private:
  void ScrollTo(int top);
  void ShowSelected();
  std::vector<std::string> items_;
  int thumbGrab_ = -1;  // pixel offset inside the thumb while it is dragged
  int selected_ = -1;
  int top_ = 0;
};

}  // namespace ui
