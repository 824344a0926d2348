/*
 * Implements a tree of fixed-layout controls: each control keeps a rect relative to its parent and
 * non-owning pointers to children, and the owning form pointer is pushed down the tree. Painting
 * runs top-down: each Paint draws the control at its absolute position in the target, then
 * PaintChildren offsets every visible child by its own rect. Mouse handlers run the optional
 * callbacks, and subclasses add pressed state, toggling or scroll-bar handling around the base
 * calls. Text is drawn into a copy of the pixels beneath the control (Under) and blitted back, so
 * it is clipped to the control's box. TextBox stores UTF-8 but edits a decoded UTF-32 copy with
 * the caret counted in characters, and FileList keeps a selected index and a top row that
 * scrolling and selection keep consistent.
 */
#include "platform/forms/controls.h"

#include <algorithm>
#include <filesystem>

#include "platform/forms/form.h"
#include "platform/forms/ui.h"
#include "platform/text/ascii.h"

namespace ui {

Control::Control(std::string n, px::Rect r, int i) : name(std::move(n)), index(i), rect(r) {}

// Only a pointer is kept, so the child must outlive this control. Adding the same child twice
// lists it twice, and it then paints twice.
void Control::Add(Control& child) {
  child.parent_ = this;
  children_.push_back(&child);
  // A subtree built before its parent joins a form gets a null form here, and receives the real
  // one when the parent is adopted.
  child.AdoptForm(form_);
}

void Control::AdoptForm(Form* f) {
  form_ = f;
  for (Control* c : children_) c->AdoptForm(f);
}

Form* Control::OwnerForm() const { return form_; }

// Sums parent offsets up to the root. For example, a child at (5,3) inside a picture at (100,40)
// gives (105,43). Width and height are unchanged.
px::Rect Control::FormRect() const {
  px::Rect r = rect;
  for (const Control* p = parent_; p; p = p->parent_) {
    r.x += p->rect.x;
    r.y += p->rect.y;
  }
  return r;
}

// x and y are this control's own position in the target. Children paint after it and in the order
// added, so later ones lie on top, and an invisible child hides its whole subtree.
void Control::PaintChildren(px::Surface& target, int x, int y) {
  for (Control* c : children_)
    if (c->visible) c->Paint(target, x + c->rect.x, y + c->rect.y);
}

void Control::OnMouseDown(const MouseArgs& a) {
  if (MouseDown) MouseDown(a);
}

// MouseUp runs on every release, but Click needs both the left button and a release over the
// control.
void Control::OnMouseUp(const MouseArgs& a, bool over) {
  if (MouseUp) MouseUp(a);
  if (over && a.button == MouseButton::Left && Click) Click();
}

void Control::OnMouseMove(const MouseArgs& a) {
  if (MouseMove) MouseMove(a);
}

// ---- Label ----------------------------------------------------------------

std::vector<std::string> WrapLines(const px::Font& font, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  // The bound is <= so that a space or newline at the very end still yields one last, empty word.
  while (i <= text.size()) {
    const std::size_t sp = text.find_first_of(" \n", i);
    const std::size_t end = sp == std::string::npos ? text.size() : sp;
    const std::string word = text.substr(i, end - i);
    // Doubled spaces make empty words, so the extra spaces are kept inside the line.
    const std::string candidate = line.empty() ? word : line + " " + word;
    // A line is only broken when it already holds something, so a single word wider than the box
    // stays whole on its own line.
    if (!line.empty() && font.TextWidth(candidate) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    // A newline ends the line even when it is empty, so blank lines survive. For example, "ab cd"
    // with room only for "ab" gives "ab" and then "cd".
    if (sp != std::string::npos && text[sp] == '\n') {
      lines.push_back(line);
      line.clear();
    }
    if (sp == std::string::npos) break;
    i = sp + 1;
  }
  // An empty last line is dropped, so "x\n" gives just one line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

namespace {

// The part of a picture under a control: text is drawn into it, so that its
// soft edges blend with what lies beneath, and then copied back clipped.
px::Surface Under(const px::Surface& target, int x, int y, int w, int h) {
  // When the control sticks out past the left or top edge, the copy is shifted into the box. For
  // example, x = -5 reads from target column 0 into box column 5, and box columns 0 to 4 keep the
  // new surface's contents.
  px::Surface box(w, h);
  box.Blit(-std::min(x, 0), -std::min(y, 0), target, std::max(x, 0), std::max(y, 0), w, h);
  return box;
}

int AlignedX(Align a, int x, int boxWidth, int textWidth) {
  switch (a) {
    case Align::Left: return x;
    // Integer halving of the spare width: a 100-pixel box with 41-pixel text starts at x + 29.
    // Text wider than the box gives a negative offset and spills equally on both sides.
    case Align::Center: return x + (boxWidth - textWidth) / 2;
    case Align::Right: return x + boxWidth - textWidth;
  }
  return x;
}

}  // namespace

void Label::Paint(px::Surface& target, int x, int y) {
  // A transparent label leaves the pixels beneath showing through.
  if (!transparent) target.FillRect({x, y, rect.w, rect.h}, backColor);
  if (font && !caption.empty()) {
    const px::Font* f = font.get();
    // The narrow font is tried only for an unwrapped caption wider than the label. Wrapped text
    // always uses the main font.
    if (narrowFont && !wordWrap && f->TextWidth(caption) > rect.w) f = narrowFont.get();
    // Text stays inside the label's box.
    px::Surface box = Under(target, x, y, rect.w, rect.h);
    const std::vector<std::string> lines =
        wordWrap ? WrapLines(*f, caption, rect.w) : std::vector<std::string>{caption};
    // A smaller font sits in the middle of the line the label was made for.
    int ty = f == font.get() ? 0 : std::max(0, (font->LineHeight() - f->LineHeight()) / 2);
    for (const std::string& line : lines) {
      const int tx = AlignedX(align, 0, rect.w, f->TextWidth(line));
      if (!enabled) {
        // Engraved grey, the usual look of a disabled caption.
        f->Draw(box, tx + 1, ty + 1, line, px::kWhite);
        f->Draw(box, tx, ty, line, palette::kGrey);
      } else {
        f->Draw(box, tx, ty, line, foreColor);
      }
      // Lines that run past the label's bottom are cut off by the box.
      ty += f->LineHeight();
    }
    target.Blit(x, y, box);
  }
  PaintChildren(target, x, y);
}

void LabelButton::DrawFrame(px::Colour c) {
  px::Surface* target = nullptr;
  // The frame goes onto the parent picture's surface when there is one, otherwise onto the form
  // canvas, using rect, which is relative to the parent.
  if (auto* holder = dynamic_cast<Picture*>(Parent())) target = &holder->surface;
  else if (Form* f = OwnerForm()) target = &f->canvas;
  // Without a picture or a form, nothing is drawn and nothing is refreshed.
  if (!target) return;
  // The corners lie 2 pixels outside the label on every side and are given as two corner points,
  // not as a size.
  target->RectOutline(rect.x - 2, rect.y - 2, rect.x + rect.w + 2, rect.y + rect.h + 2, c, framePen);
  if (Form* f = OwnerForm()) f->ui.Refresh();
}

void LabelButton::OnMouseDown(const MouseArgs& a) {
  // The frame is drawn before the MouseDown handler runs, for any button.
  DrawFrame(pressedColour);
  Label::OnMouseDown(a);
}

// This repeats Control::OnMouseUp instead of calling it, so the frame is repainted between the
// MouseUp handler and the Click. Keep both in step if the click rule changes.
void LabelButton::OnMouseUp(const MouseArgs& a, bool over) {
  if (MouseUp) MouseUp(a);
  DrawFrame(releasedColour);
  if (over && a.button == MouseButton::Left && Click) Click();
}

// ---- Picture, Image, Shape ------------------------------------------------

Picture::Picture(std::string n, px::Rect r, px::Colour back)
    : Control(std::move(n), r), surface(r.w, r.h, back), backColor(back) {}

void Picture::Paint(px::Surface& target, int x, int y) {
  // Copies at most the overlap of rect and surface, so a surface larger than the rect is cut off
  // at the right and bottom.
  target.Blit(x, y, surface, 0, 0, std::min(rect.w, surface.Width()), std::min(rect.h, surface.Height()));
  PaintChildren(target, x, y);
}

void Image::Paint(px::Surface& target, int x, int y) {
  // A null or empty picture draws nothing of its own, but children still paint.
  if (picture && !picture->Empty()) {
    if (stretch) {
      // Stretching maps the whole picture onto the rect and passes the key flag through.
      target.StretchBlit({x, y, rect.w, rect.h}, *picture, {0, 0, picture->Width(), picture->Height()}, keyed);
    } else if (keyed) {
      target.BlitKeyed(x, y, *picture, 0, 0, std::min(rect.w, picture->Width()), std::min(rect.h, picture->Height()));
    } else {
      target.Blit(x, y, *picture, 0, 0, std::min(rect.w, picture->Width()), std::min(rect.h, picture->Height()));
    }
  }
  PaintChildren(target, x, y);
}

void Shape::Paint(px::Surface& target, int x, int y) {
  if (filled) target.FillRect({x, y, rect.w, rect.h}, fillColor);
  if (border)
    for (int i = 0; i < borderWidth; ++i)
      target.RectOutline(x + i, y + i, x + rect.w - 1 - i, y + rect.h - 1 - i, borderColor);
  PaintChildren(target, x, y);
}

void FocusFrame::Paint(px::Surface& target, int x, int y) {
  const Form* f = OwnerForm();
  const Control* c = f ? f->Focus() : nullptr;
  // Draws nothing without a form, without a focused control, when the focus is hidden, or when the
  // focus is not in marked. Children of the frame are never painted.
  if (!c || !c->visible || std::find(marked.begin(), marked.end(), c) == marked.end()) return;
  const px::Rect r = c->FormRect();
  // x, y is the form's corner: the frame takes no room of its own.
  const int x0 = x - rect.x + r.x - gap - 1, y0 = y - rect.y + r.y - gap - 1;
  const int x1 = x0 + r.w + 2 * gap + 1, y1 = y0 + r.h + 2 * gap + 1;
  // Two pixels on and two off, counted from the top-left corner for both sides of each pair.
  for (int i = x0; i <= x1; ++i)
    if ((i - x0) % 4 < 2) {
      target.SetPixel(i, y0, color);
      target.SetPixel(i, y1, color);
    }
  for (int j = y0; j <= y1; ++j)
    if ((j - y0) % 4 < 2) {
      target.SetPixel(x0, j, color);
      target.SetPixel(x1, j, color);
    }
}

// ---- CheckBox, Button -----------------------------------------------------

CheckBox::CheckBox(std::string n, px::Rect r) : Control(std::move(n), r) {}

void CheckBox::Paint(px::Surface& target, int x, int y) {
  target.FillRect({x, y, rect.w, rect.h}, backColor);
  // A 13 x 13 sunken white box with a tick when on.
  const int by = y + (rect.h - 13) / 2;
  target.FillRect({x, by, 13, 13}, px::kWhite);
  // Shadow on the top and left edges, a darker inner line and highlight on the bottom and right
  // give the sunken look.
  target.Line(x, by, x + 12, by, palette::kShadow);
  target.Line(x, by, x, by + 12, palette::kShadow);
  target.Line(x + 1, by + 1, x + 11, by + 1, palette::kDarkShadow);
  target.Line(x + 1, by + 1, x + 1, by + 11, palette::kDarkShadow);
  target.Line(x, by + 12, x + 12, by + 12, palette::kHighlight);
  target.Line(x + 12, by, x + 12, by + 12, palette::kHighlight);
  if (value) {
    const px::Colour ink = enabled ? px::kBlack : palette::kGrey;
    // The tick is two strokes repeated on three stacked rows, making it 3 pixels thick.
    for (int i = 0; i < 3; ++i) {
      target.Line(x + 3, by + 5 + i, x + 5, by + 7 + i, ink);
      target.Line(x + 5, by + 7 + i, x + 9, by + 3 + i, ink);
    }
  }
  PaintChildren(target, x, y);
}

void CheckBox::OnMouseUp(const MouseArgs& a, bool over) {
  // The value toggles before the base call, so a Click handler already sees the new value.
  // Right-button releases and releases outside leave it alone.
  if (over && a.button == MouseButton::Left) value = !value;
  Control::OnMouseUp(a, over);
}

Button::Button(std::string n, px::Rect r, int i) : Control(std::move(n), r, i) {}

void Button::Paint(px::Surface& target, int x, int y) {
  if (picture) {
    // Held down, the face moves one pixel right and down.
    const int d = pressed_ ? 1 : 0;
    target.FillRect({x, y, rect.w, rect.h}, px::kBlack);
    target.Blit(x + d, y + d, *picture, 0, 0, rect.w - d, rect.h - d);
  } else {
    target.FillRect({x, y, rect.w, rect.h}, palette::kFace);
  }
  if (pressed_) target.RectOutline(x, y, x + rect.w - 1, y + rect.h - 1, palette::kDarkShadow);
  PaintChildren(target, x, y);
}

void Button::OnMouseDown(const MouseArgs& a) {
  // Only the left button presses the button, but any release clears the pressed state.
  if (a.button == MouseButton::Left) pressed_ = true;
  Control::OnMouseDown(a);
}

void Button::OnMouseUp(const MouseArgs& a, bool over) {
  pressed_ = false;
  Control::OnMouseUp(a, over);
}

// ---- TextBox --------------------------------------------------------------

namespace {
constexpr px::Colour kSelectionColour = px::Rgb(150, 190, 255);  // behind selected text
}

void TextBox::SetText(std::string utf8) {
  text = std::move(utf8);
  // The caret counts decoded characters, not bytes.
  caret = px::DecodeUtf8(text).size();
  allSelected_ = false;
}

bool TextBox::TakesKeyFirst(Key key, int mods) const {
  return key != Key::Tab && key != Key::Escape && key != Key::Enter && !(mods & kCtrl);
}

void TextBox::KeyDown(Key key, int mods) {
  std::u32string t = px::DecodeUtf8(text);
  // The caret is public and the text may have been assigned directly, so the caret is clamped
  // before use.
  caret = std::min(caret, t.size());
  const bool pad = !padCharacters.empty();
  // Only Ctrl alone selects everything. Ctrl+Shift+A falls through to the rest of the method.
  if (key == Key::A && mods == kCtrl) {
    SelectAll();
    return;
  }
  if (allSelected_) {
    // A key that types (a letter, a digit, Space, Shift with them) arrives
    // before its text: the selection stays for that text to replace. Keys
    // that move or delete act on the selection instead.
    bool ends = true;
    switch (key) {
      case Key::Backspace:
      case Key::Delete: t.clear(); caret = 0; break;
      case Key::Left:
      case Key::Home: caret = 0; break;
      case Key::Right:
      case Key::End: caret = t.size(); break;
      case Key::Up:
      case Key::Down:
      case Key::PageUp:
      case Key::PageDown:
      case Key::PadLeft:
      case Key::PadRight:
      case Key::PadUp:
      case Key::PadDown: break;
      default: ends = false; break;
    }
    if (ends) {
      allSelected_ = false;
      // These keys finish their work on the selection here. Up, Down, the page keys and the pad
      // directions only drop the selection and carry on below, where a pad key may still act.
      if (key == Key::Backspace || key == Key::Delete || key == Key::Left || key == Key::Home ||
          key == Key::Right || key == Key::End) {
        const std::string before = text;
        text = px::EncodeUtf8(t);
        if (Changed && text != before) Changed();
        return;
      }
    }
  }
  switch (key) {
    case Key::Left:
    case Key::PadLeft:
      // A bool counts as 0 or 1, so the caret stops at 0 instead of wrapping. The pad arrows move
      // only when a pad cycle is set.
      if (key == Key::Left || pad) caret -= caret > 0;
      break;
    case Key::Right:
    case Key::PadRight:
      if (key == Key::Right || pad) caret += caret < t.size();
      break;
    case Key::Home: caret = 0; break;
    case Key::End: caret = t.size(); break;
    case Key::Backspace:
      if (caret > 0) t.erase(--caret, 1);
      break;
    case Key::Delete:
      if (caret < t.size()) t.erase(caret, 1);
      break;
    case Key::V:
      // Pasted text goes through TextInput, so the filters, the length limit and Changed apply as
      // they do for typing.
      if (mods == kCtrl)
        if (const Form* f = OwnerForm()) {
          TextInput(f->ui.host.ClipboardText());
          return;
        }
      break;
    case Key::PadUp:
    case Key::PadDown: {
      if (!pad) break;
      const std::u32string& cycle = padCharacters;
      const std::size_t n = cycle.size();
      // For example, with the cycle "ABC" and 'B' under the caret, PadUp gives 'C' and PadDown
      // gives 'A'. 'A' stepped down wraps to 'C'. At the end of the text, PadUp appends 'A' and
      // PadDown appends 'C'.
      const std::size_t at = caret < t.size() ? cycle.find(t[caret]) : std::u32string::npos;
      // A new place (or a character not in the cycle) starts at either end.
      const std::size_t next = at == std::u32string::npos ? (key == Key::PadUp ? 0 : n - 1)
                               : key == Key::PadUp       ? (at + 1) % n
                                                         : (at + n - 1) % n;
      // The caret does not move, so repeated presses keep cycling the same place until PadRight
      // moves on. Appending stops at maxLength.
      if (caret < t.size()) t[caret] = cycle[next];
      else if (!maxLength || t.size() < maxLength) t.push_back(cycle[next]);
      break;
    }
    case Key::Enter:
    case Key::PadA: {
      // Text repeats; the command that takes it does not.
      const Form* f = OwnerForm();
      // Without a form, repeats are not filtered out. Enter never runs Changed.
      if ((key == Key::Enter || pad) && Enter && !(f && f->ui.KeyRepeat())) Enter();
      return;
    }
    default:
      // Keys that type do nothing here, because their characters arrive through TextInput.
      return;
  }
  const std::string before = text;
  text = px::EncodeUtf8(t);
  // Changed runs only when the encoded text differs, so caret moves alone never fire it.
  if (Changed && text != before) Changed();
}

void TextBox::TextInput(std::string_view utf8) {
  std::u32string t = px::DecodeUtf8(text);
  caret = std::min(caret, t.size());
  std::u32string refused;
  bool full = false;
  for (char32_t c : px::DecodeUtf8(utf8)) {
    // Control characters and DEL are dropped without being reported as refused.
    if (c < 32 || c == 0x7F) continue;
    if (accepts && !accepts(c)) {
      // Each refused character is listed once, in the order first seen.
      if (refused.find(c) == std::u32string::npos) refused.push_back(c);
      continue;
    }
    if (allSelected_) {
      // What is typed replaces the selected text.
      t.clear();
      caret = 0;
      allSelected_ = false;
    }
    // The length is checked after the selection clears, so typing over a selected full text still
    // works. Later characters past the limit are skipped but reported through full.
    if (maxLength && t.size() >= maxLength) {
      full = true;
      continue;
    }
    t.insert(caret++, 1, c);
  }
  const std::string before = text;
  text = px::EncodeUtf8(t);
  if (Changed && text != before) Changed();
  if (Refused && (full || !refused.empty())) Refused(refused, full);
}

void TextBox::Paint(px::Surface& target, int x, int y) {
  target.FillRect({x, y, rect.w, rect.h}, backColor);
  // Keeps a 2-pixel margin on each side, and never less than 1 pixel of room.
  const int inner = std::max(1, rect.w - 4);
  int caretX = x + 2;
  if (font) {
    const std::u32string t = px::DecodeUtf8(text);
    const int tw = font->TextWidth(text);
    const int atCaret = font->TextWidth(px::EncodeUtf8(t.substr(0, std::min(caret, t.size()))));
    int tx;  // where the text starts, relative to the inner box
    if (tw < inner) {
      scroll_ = 0;
      tx = AlignedX(align, 0, inner, tw);
    } else {
      // Longer than the box: it scrolls so that the caret stays in view,
      // and no further than its end needs.
      if (atCaret - scroll_ > inner - 1) scroll_ = atCaret - (inner - 1);
      if (atCaret < scroll_) scroll_ = atCaret;
      // The upper bound keeps the text's end at the last column. Here tw >= inner, so the bound is
      // at least 1.
      scroll_ = std::clamp(scroll_, 0, tw - (inner - 1));
      tx = -scroll_;
    }
    const int ty = (rect.h - font->LineHeight()) / 2;
    px::Surface box = Under(target, x + 2, y, inner, rect.h);
    const Form* owner = OwnerForm();
    // The whole text is highlighted from its start, leaving a pixel at top and bottom, and only
    // while the box has the focus.
    if (allSelected_ && owner && owner->Focus() == this) box.FillRect({tx, 1, tw, rect.h - 2}, kSelectionColour);
    font->Draw(box, tx, ty, text, foreColor);
    target.Blit(x + 2, y, box);
    caretX = x + 2 + tx + atCaret;
  }
  const Form* f = OwnerForm();
  // Without a font, the caret sits at the left margin. It shows only while the box is focused and
  // enabled.
  if (f && f->Focus() == this && enabled)
    target.Line(caretX, y + 2, caretX, y + rect.h - 3, foreColor);
  PaintChildren(target, x, y);
}

// ---- FileList -------------------------------------------------------------

namespace {
constexpr int kScrollBarWidth = 12;

}  // namespace

bool FileList::Open(const std::string& folder, const std::string& pattern) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  // For example, "*.DAT" becomes the suffix ".dat".
  const std::string suffix = text::AsciiLower(pattern.size() > 1 && pattern[0] == '*' ? pattern.substr(1) : pattern);
  std::vector<std::string> names;
  std::filesystem::directory_iterator it(folder, ec);
  // On failure the items already listed stay untouched.
  if (ec) return false;
  // A folder that fails halfway gives the names read so far.
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::error_code fe;
    // An entry whose type cannot be read is skipped like any non-file.
    if (!it->is_regular_file(fe)) continue;
    const std::string n = it->path().filename().string();
    const std::string l = text::AsciiLower(n);
    // The name must be strictly longer than the suffix, so a file named just ".dat" is left out.
    if (l.size() > suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
      names.push_back(n);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = text::AsciiLower(a), lb = text::AsciiLower(b);
    // Ties between names that differ only in case fall back to byte order, so "A.dat" sorts before
    // "a.dat" and the order is always the same.
    return la != lb ? la < lb : a < b;
  });
  // The selection and scroll reset without running Changed.
  SetItems(std::move(names));
  return true;
}

void FileList::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  selected_ = -1;
  top_ = 0;
}

void FileList::SetListIndex(int i) {
  // Out-of-range indices are ignored, and -1 clears the selection. Setting the current index again
  // does nothing, so Changed fires only on a real move.
  if (i < -1 || i >= int(items_.size())) return;
  if (i == selected_) return;
  selected_ = i;
  ShowSelected();
  if (Changed) Changed();
}

// A pixel more than the font's line: its underscore lies just below the
// line, and the row's own highlight and focus frame must not hide it.
int FileList::RowHeight() const { return (font ? font->LineHeight() : 13) + 1; }

// For example, a 100-pixel list with 14-pixel rows shows 96 / 14 = 6 rows after the 2-pixel
// margins.
int FileList::VisibleRows() const { return std::max(1, (rect.h - 4) / RowHeight()); }

void FileList::ScrollTo(int top) {
  // For example, 10 items in 6 rows allow top rows 0 to 4. A list shorter than its rows always
  // stays at 0.
  top_ = std::clamp(top, 0, std::max(0, int(items_.size()) - VisibleRows()));
}

void FileList::ShowSelected() {
  if (selected_ < 0) return;
  // Scrolls just far enough to bring the selection into view, at the top or the bottom edge.
  if (selected_ < top_) ScrollTo(selected_);
  else if (selected_ >= top_ + VisibleRows()) ScrollTo(selected_ - VisibleRows() + 1);
}

void FileList::KeyDown(Key key, int mods) {
  // Any modifier turns the key off for the list.
  if (items_.empty() || mods != 0) return;
  const int last = int(items_.size()) - 1;
  switch (key) {
    // With nothing selected (-1), both Up and Down select the first entry, and PageDown selects
    // entry VisibleRows.
    case Key::Up: SetListIndex(std::max(0, selected_ - 1)); break;
    case Key::Down: SetListIndex(std::min(last, selected_ + 1)); break;
    case Key::Home: SetListIndex(0); break;
    case Key::End: SetListIndex(last); break;
    case Key::PageUp: SetListIndex(std::max(0, selected_ - VisibleRows())); break;
    case Key::PageDown: SetListIndex(std::min(last, std::max(0, selected_) + VisibleRows())); break;
    default: break;
  }
}

// Positive wheel lines scroll toward the top of the list.
void FileList::Wheel(int lines) { ScrollTo(top_ - lines); }

void FileList::OnMouseDown(const MouseArgs& a) {
  if (a.button == MouseButton::Left && HasScrollBar() && a.x >= rect.w - kScrollBarWidth) {
    // The bar: arrows at both ends, a thumb between, pages above and below it.
    const int rows = VisibleRows(), count = int(items_.size());
    const int track = rect.h - 2 * kScrollBarWidth;
    // This thumb geometry must match Paint and OnMouseMove. For example, with a height of 100, 20
    // items and 6 rows, the track is 76 and the thumb is 22 pixels high at 12 + 54 * top / 14.
    const int thumbH = std::max(8, track * rows / count);
    const int thumbY = kScrollBarWidth + (track - thumbH) * top_ / std::max(1, count - rows);
    const int y = int(a.y);
    if (y < kScrollBarWidth) ScrollTo(top_ - 1);
    else if (y >= rect.h - kScrollBarWidth) ScrollTo(top_ + 1);
    else if (y < thumbY) ScrollTo(top_ - rows);
    else if (y >= thumbY + thumbH) ScrollTo(top_ + rows);
    else thumbGrab_ = y - thumbY;
  } else if (a.button == MouseButton::Left) {
    // The strip under the last whole row shows no entry and selects none.
    const int r = (int(a.y) - 2) / RowHeight();
    if (a.y >= 2 && r < VisibleRows() && top_ + r < int(items_.size())) SetListIndex(top_ + r);
  }
  // The user's MouseDown handler runs after the selection and the scrolling have been updated.
  Control::OnMouseDown(a);
}

void FileList::OnMouseMove(const MouseArgs& a) {
  if (thumbGrab_ >= 0 && a.button == MouseButton::Left) {
    const int rows = VisibleRows(), count = int(items_.size());
    const int track = rect.h - 2 * kScrollBarWidth;
    const int thumbH = std::max(8, track * rows / count);
    const int span = std::max(1, track - thumbH);
    // Maps the thumb's top to a row, rounding to the nearest. For example, with span 54 and 14
    // spare rows, a thumb 27 pixels down gives (378 + 27) / 54 = 7.
    ScrollTo(((int(a.y) - thumbGrab_ - kScrollBarWidth) * (count - rows) + span / 2) / span);
  } else if (a.button == MouseButton::None) {
    // The drag ends on the first move with no button held, not on the release itself.
    thumbGrab_ = -1;
  }
  Control::OnMouseMove(a);
}

void FileList::Paint(px::Surface& target, int x, int y) {
  target.FillRect({x, y, rect.w, rect.h}, backColor);
  const bool bar = HasScrollBar();
  const int textW = rect.w - (bar ? kScrollBarWidth : 0);
  const Form* f = OwnerForm();
  const bool focused = f && f->Focus() == this;
  px::Surface box = Under(target, x, y, textW, rect.h);
  // Rows stop at whichever comes first, the visible count or the end of the list.
  for (int r = 0; r < VisibleRows() && top_ + r < int(items_.size()); ++r) {
    const int i = top_ + r;
    const int ry = 2 + r * RowHeight();
    px::Colour ink = foreColor;
    if (i == selected_) {
      // The selected row is inverted, and with the focus it also gets an outline in the background
      // colour.
      box.FillRect({0, ry, textW, RowHeight()}, foreColor);
      ink = backColor;
      if (focused) box.RectOutline(0, ry, textW - 1, ry + RowHeight() - 1, ink);
    }
    // The line's top pixel is blank in the font, so the text goes one up
    // and its lowest ink stays clear of the focus frame; a name too long
    // for the row gives way in its middle.
    if (font) font->Draw(box, 3, ry - 1, px::FitWidth(*font, Shown ? Shown(items_[std::size_t(i)]) : items_[std::size_t(i)], textW - 5), ink);
  }
  target.Blit(x, y, box);
  if (bar) {
    const int bx = x + rect.w - kScrollBarWidth;
    const int rows = VisibleRows(), count = int(items_.size());
    const int track = rect.h - 2 * kScrollBarWidth;
    const int thumbH = std::max(8, track * rows / count);
    // The same formulas as in OnMouseDown, so the thumb drawn here is the one that clicks hit.
    const int thumbY = kScrollBarWidth + (track - thumbH) * top_ / std::max(1, count - rows);
    const px::Colour face = palette::kFace, dark = px::Rgb(96, 96, 96);
    target.FillRect({bx, y, kScrollBarWidth, rect.h}, palette::kDarkShadow);
    target.FillRect({bx, y, kScrollBarWidth, kScrollBarWidth}, face);
    target.FillRect({bx, y + rect.h - kScrollBarWidth, kScrollBarWidth, kScrollBarWidth}, face);
    target.FillRect({bx, y + thumbY, kScrollBarWidth, thumbH}, face);
    for (int i = 0; i < 4; ++i) {  // small arrow heads
      // Each row is 2 pixels wider than the last, so the top arrow points up and the mirrored
      // bottom one points down.
      target.Line(bx + 6 - i, y + 4 + i, bx + 5 + i, y + 4 + i, dark);
      target.Line(bx + 6 - i, y + rect.h - 5 - i, bx + 5 + i, y + rect.h - 5 - i, dark);
    }
  }
  PaintChildren(target, x, y);
}

}  // namespace ui
