#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/forms/ui.h"
#include "platform/headless/test_host.h"

namespace ui {
namespace {

struct Fixture {
  TestHost host;
  Ui ui{host, 640, 480};
  Form form{ui, "frm", 640, 480};
  std::vector<std::string> log;
};

TEST(KeyState, ATapIsSeenOnceAndSettlingDropsItButNotAHeldKey) {
  KeyState k;
  k.Press(Key::Down);
  k.Release(Key::Down);
  EXPECT_TRUE(k.Take()[Key::Down]) << "a tap between two looks is seen";
  EXPECT_FALSE(k.Take()[Key::Down]) << "and only once";
  k.Press(Key::Q);  // tapped on the menu, before the wait of a game
  k.Release(Key::Q);
  k.Press(Key::Left);
  k.Settle();
  const KeySample s = k.Take();
  EXPECT_FALSE(s[Key::Q]);
  EXPECT_TRUE(s[Key::Left]) << "held for as long as it is held";
  EXPECT_TRUE(k.Take()[Key::Left]);
}

TEST(KeyState, APadButtonHeldWhenAWaitBeginsNeedsAFreshPress) {
  KeyState k;
  k.Press(Key::PadA);
  k.Press(Key::Down);
  k.Settle();
  EXPECT_FALSE(k.Take()[Key::PadA]);
  EXPECT_TRUE(k.Take()[Key::Down]) << "a held key answers at once";
  k.Release(Key::PadA);
  k.Press(Key::PadA);
  EXPECT_TRUE(k.Take()[Key::PadA]);
  k.ReleaseAll();  // the pad went away
  EXPECT_FALSE(k.Take()[Key::PadA]);
}

TEST(KeyState, AFocusLossLetsEveryKeyGoAndIsSeenOnceUnlessAWaitBegins) {
  KeyState k;
  k.Press(Key::Left);
  k.LoseFocus();
  KeySample s = k.Take();
  EXPECT_TRUE(s.focusLost);
  EXPECT_FALSE(s[Key::Left]) << "its release went to the other window";
  EXPECT_FALSE(k.Take().focusLost) << "seen once";
  k.LoseFocus();
  k.Settle();  // a wait holds the game anyway
  EXPECT_FALSE(k.Take().focusLost);
}

// A key held down with the key repeat of a desktop, and the text each
// repeat types, as the window system sends them.
void HoldTyping(TestHost& host, Key k, const char* text, std::uint32_t from, std::uint32_t ms) {
  host.PressKey(k, from);
  host.TypeText(text, from);
  for (std::uint32_t t = 660; t < ms; t += 40) {
    host.RepeatKey(k, from + t);
    host.TypeText(text, from + t);
  }
  host.ReleaseKey(k, from + ms);
}

TEST(Pump, ARepeatIsNoNewPressButTextAndStepsRepeat) {
  Fixture f;
  TextBox box("box", {10, 10, 100, 20});
  int entered = 0;
  box.Enter = [&] { ++entered; };
  f.form.Add(box);
  f.form.SetFocus(&box);
  std::vector<std::string> seen;
  f.form.KeyDown = [&](Key k, int) { seen.push_back(std::to_string(int(k)) + (f.ui.KeyRepeat() ? "r" : "")); };
  f.form.Show();
  const std::uint32_t t0 = f.host.now;
  HoldTyping(f.host, Key::A, "a", t0 + 10, 800);     // 4 repeats
  f.host.HoldKeyRepeating(Key::Enter, t0 + 1000, 1500);
  f.host.HoldKeyRepeating(Key::Backspace, t0 + 3000, 740);  // 2 repeats
  f.ui.PumpUntil(t0 + 5000);
  while (f.host.now < t0 + 5000) f.ui.PumpUntil(t0 + 5000);
  EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(int(Key::Enter))}))
      << "a form that takes no repeats sees each press once, and the typing keys not at all";
  EXPECT_EQ(entered, 1) << "Enter held in a text box acts once";
  EXPECT_EQ(box.text, "aa") << "typing and deleting repeat";

  // A form that steps on held keys sees the repeats, told apart.
  seen.clear();
  f.form.keyRepeats = true;
  f.form.SetFocus(nullptr);  // with the field focused, Right would be its own
  f.host.HoldKeyRepeating(Key::Right, f.host.now + 10, 700);
  f.ui.PumpUntil(f.host.now + 1000);
  while (f.host.Pending()) f.ui.PumpUntil(f.host.now + 1000);
  EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(int(Key::Right)), std::to_string(int(Key::Right)) + "r"}));
}

TEST(Pump, AKeyHeldWhenAFormComesUpActsThereOnlyWhenPressedAgain) {
  Fixture f;
  f.form.Show();
  Form dialog(f.ui, "dlg", 320, 200);
  TextBox box("box", {10, 10, 100, 20});
  dialog.Add(box);
  dialog.SetFocus(&box);
  dialog.keyRepeats = true;
  int dialogKeys = 0, mainKeys = 0;
  dialog.KeyDown = [&](Key k, int) {
    ++dialogKeys;
    if (k == Key::Escape) dialog.Hide();
  };
  f.form.KeyDown = [&](Key, int) { ++mainKeys; };
  const std::uint32_t t0 = f.host.now;
  // Q is held when the dialog opens (say, Q ended a game) and goes on
  // repeating into the name box; pressed again, it types.
  f.host.PressKey(Key::Q, t0 + 10);
  f.ui.PumpUntil(t0 + 20);
  EXPECT_EQ(mainKeys, 1);
  for (std::uint32_t t = 670; t < 1500; t += 40) {
    f.host.RepeatKey(Key::Q, t0 + t);
    f.host.TypeText("q", t0 + t);
  }
  f.host.ReleaseKey(Key::Q, t0 + 1500);
  HoldTyping(f.host, Key::Q, "q", t0 + 1600, 50);
  // Esc closes the dialog and stays held: its repeats are not the menu's.
  f.host.PressKey(Key::Escape, t0 + 2000);
  for (std::uint32_t t = 660; t < 1000; t += 40) f.host.RepeatKey(Key::Escape, t0 + 2000 + t);
  f.host.ReleaseKey(Key::Escape, t0 + 3100);
  dialog.ShowModal();
  EXPECT_EQ(box.text, "q");
  EXPECT_EQ(dialogKeys, 1) << "Esc; the fresh Q was the name box's alone";
  while (f.host.Pending()) f.ui.PumpUntil(f.host.now + 1000);
  EXPECT_EQ(mainKeys, 1) << "no repeat of Esc reached the form below";
  f.host.PressKey(Key::Escape, f.host.now + 10);
  f.ui.PumpUntil(f.host.now + 20);
  EXPECT_EQ(mainKeys, 2);
}

TEST(Pump, MouseGoesToTheTopmostControlWithCaptureAndClick) {
  Fixture f;
  Picture pic("pic", {100, 100, 200, 100});
  Label inner("inner", {10, 10, 50, 20});
  pic.Add(inner);
  f.form.Add(pic);
  f.form.Show();
  for (Control* c : {static_cast<Control*>(&pic), static_cast<Control*>(&inner)}) {
    c->MouseDown = [&, c](const MouseArgs& a) {
      f.log.push_back(c->name + " down " + std::to_string(int(a.x)) + "," + std::to_string(int(a.y)));
    };
    c->MouseUp = [&, c](const MouseArgs&) { f.log.push_back(c->name + " up"); };
    c->Click = [&, c] { f.log.push_back(c->name + " click"); };
  }
  f.host.Click(115, 115, f.host.now);  // inside the label, which lies on the picture
  f.ui.Pump();
  EXPECT_EQ(f.log, (std::vector<std::string>{"inner down 5,5", "inner up", "inner click"}));
  f.log.clear();
  // Pressed on the picture, released elsewhere: the picture gets the release, no click.
  Event e;
  e.type = Event::Type::MouseDown;
  e.button = MouseButton::Left;
  e.x = 250;
  e.y = 150;
  f.host.Post(e);
  e.type = Event::Type::MouseUp;
  e.x = 10;
  f.host.Post(e);
  f.ui.Pump();
  EXPECT_EQ(f.log, (std::vector<std::string>{"pic down 150,50", "pic up"}));
  f.log.clear();
  inner.enabled = false;
  f.host.Click(115, 115, f.host.now);
  f.host.Click(-5, 115, f.host.now);  // in the black bars
  f.ui.Pump();
  EXPECT_TRUE(f.log.empty());
}

// A control's tool tip shows once the pointer has rested on it (or on a
// child of it) for a while, beside the pointer, and goes when the pointer
// leaves or a key or button is pressed.
TEST(Pump, AToolTipShowsWhileThePointerRestsOnItsControl) {
  Fixture f;
  Picture bar("bar", {0, 400, 640, 40});
  CheckBox box("box", {10, 10, 13, 14});
  bar.Add(box);
  f.form.Add(bar);
  f.form.Show();
  box.toolTip = "Colored ball";
  box.toolTipFont = f.host.OpenFont({px::FontFace::Sans, 8.25, false});
  auto moveTo = [&](int x, int y, std::uint32_t at) {
    Event e;
    e.type = Event::Type::MouseMove;
    e.x = x;
    e.y = y;
    f.host.Post(e, at);
  };
  auto pumpTo = [&](std::uint32_t t) {
    while (std::int32_t(f.host.now - t) < 0) f.ui.PumpUntil(t);
  };
  const std::uint32_t t0 = f.host.now;
  moveTo(15, 415, t0 + 10);
  moveTo(16, 416, t0 + 300);  // a small move on the box does not start the wait again
  pumpTo(t0 + 10 + Ui::kToolTipDelayMs - 20);
  EXPECT_EQ(f.ui.ToolTipShown(), nullptr) << "shown before the pointer rested";
  pumpTo(t0 + 10 + Ui::kToolTipDelayMs + 20);
  EXPECT_EQ(f.ui.ToolTipShown(), &box);
  px::Surface frame(640, 480);
  f.ui.Compose(frame);
  EXPECT_EQ(frame.GetPixel(16 + 4 + 1, 416 + 20 + 1), std::int32_t(px::Rgb(255, 255, 225))) << "no tip beside the pointer";

  f.host.PressKey(Key::C, t0 + 1000);
  pumpTo(t0 + 2000);
  EXPECT_EQ(f.ui.ToolTipShown(), nullptr) << "a key did not put it away";

  moveTo(300, 415, t0 + 2100);  // the bar, which has no tip
  moveTo(15, 415, t0 + 2200);
  pumpTo(t0 + 2200 + Ui::kToolTipDelayMs + 20);
  EXPECT_EQ(f.ui.ToolTipShown(), &box) << "back on the box, the tip comes again";
  moveTo(300, 100, t0 + 3000);
  pumpTo(t0 + 3100);
  EXPECT_EQ(f.ui.ToolTipShown(), nullptr) << "the pointer left, the tip stayed";
}

TEST(Pump, DraggingAControlDropsOntoTheControlUnderThePointer) {
  Fixture f;
  Picture area("area", {0, 0, 256, 160});
  Image ball("ball", {120, 72, 14, 14});
  ball.draggable = true;
  area.Add(ball);
  f.form.Add(area);
  f.form.Show();
  area.DragDrop = [&](Control& src, double x, double y) {
    f.log.push_back(src.name + " at " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  };
  Event e;
  e.button = MouseButton::Left;
  e.type = Event::Type::MouseDown;
  e.x = 125;
  e.y = 75;
  f.host.Post(e);
  e.type = Event::Type::MouseMove;
  e.x = 30;
  e.y = 40;
  f.host.Post(e);
  f.ui.Pump();
  EXPECT_EQ(f.ui.Dragging(), &ball);
  e.type = Event::Type::MouseUp;
  f.host.Post(e);
  f.ui.Pump();
  EXPECT_EQ(f.log, (std::vector<std::string>{"ball at 30,40"}));
  EXPECT_EQ(f.ui.Dragging(), nullptr);
}

TEST(Pump, AFocusedTextBoxTakesTypingKeysBeforeTheFormsShortcuts) {
  Fixture f;
  TextBox box("box", {0, 0, 70, 15});
  box.maxLength = 3;
  box.accepts = [](char32_t c) { return c != U'ж'; };
  box.Enter = [&] { f.log.push_back("enter " + box.text); };
  Label other("other", {0, 20, 70, 15});
  f.form.Add(box);
  f.form.Add(other);
  f.form.SetFocus(&box);
  f.form.KeyDown = [&](Key k, int mods) {
    f.log.push_back("form " + std::to_string(int(k)) + (mods & kCtrl ? "^" : ""));
  };
  f.form.Show();
  f.host.TypeText("Aжé€xyz", f.host.now);
  f.host.PressKey(Key::Enter, f.host.now);
  f.ui.Pump();
  EXPECT_EQ(box.text, "Aé€");
  EXPECT_EQ(f.log, (std::vector<std::string>{"form " + std::to_string(int(Key::Enter)), "enter Aé€"}))
      << "Enter is the window's first, then the field's";

  // Keys that type or edit are the field's alone (a letter must not choose
  // a brick while a title is typed); Tab, Esc, Enter and Ctrl combinations
  // stay the window's shortcuts.
  struct Case {
    Key key;
    int mods;
    bool formSees;
  };
  const Case cases[] = {
      {Key::B, 0, false},          {Key::Num3, 0, false},     {Key::Space, 0, false},
      {Key::B, kShift, false},     {Key::Left, kShift, false}, {Key::Up, 0, false},
      {Key::Delete, 0, false},     {Key::Backspace, 0, false}, {Key::PageDown, 0, false},
      {Key::Tab, 0, true},         {Key::Tab, kShift, true},  {Key::Escape, 0, true},
      {Key::S, kCtrl, true},       {Key::Z, kCtrl | kShift, true}, {Key::Left, kCtrl, true},
  };
  for (const Case& c : cases) {
    f.log.clear();
    f.host.PressKey(c.key, f.host.now, c.mods);
    f.host.ReleaseKey(c.key, f.host.now);
    f.ui.Pump();
    EXPECT_EQ(!f.log.empty(), c.formSees) << "key " << int(c.key) << " mods " << c.mods;
  }
  box.SetText("ab");
  f.host.PressKey(Key::Backspace, f.host.now);
  f.ui.Pump();
  EXPECT_EQ(box.text, "a") << "the field still edits with the key it takes";

  // Without a text field in focus the window sees every key first, as before.
  f.form.SetFocus(&other);
  f.log.clear();
  f.host.PressKey(Key::B, f.host.now);
  f.ui.Pump();
  EXPECT_EQ(f.log, (std::vector<std::string>{"form " + std::to_string(int(Key::B))}));
}

// Handles every event scripted up to virtual time t.
void PumpTo(Fixture& f, std::uint32_t t) {
  while (std::int32_t(f.host.now - t) < 0) f.ui.PumpUntil(t);
}

// A selection (Ctrl+A, or the whole text as a window's Tab selects it) is
// replaced by what is typed next, through the events a keyboard sends: the
// key's press first, then its text.
TEST(Pump, TypingOverASelectionReplacesIt) {
  struct Case {
    const char* what;
    bool byCtrlA;  // else selected as a window's Tab does
    std::vector<Key> keys;  // pressed after the selection, before typing
    const char* typed;  // on the keys
    const char* clipboard;
    const char* after;
  };
  const Case cases[] = {
      {"a letter", true, {}, "z", "", "z"},
      {"a word with a capital and a space", false, {}, "Zed 2", "", "Zed 2"},
      {"text with no key of its own", false, {}, "\u00E9.", "", "\u00E9."},
      {"a paste", true, {Key::V}, "", "pasted", "pasted"},
      {"Backspace empties it", false, {Key::Backspace}, "", "", ""},
      {"Delete, then typing", true, {Key::Delete}, "q", "", "q"},
      {"End keeps it and types after it", false, {Key::End}, "!", "", "A. Tester!"},
      {"Home keeps it and types before it", true, {Key::Home}, "x", "", "xA. Tester"},
      {"Up ends the selection where the caret is", false, {Key::Up}, "s", "", "A. Testers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    TextBox box("box", {0, 0, 200, 15});
    std::vector<std::string> changes;
    box.Changed = [&] { changes.push_back(box.text); };
    f.form.Add(box);
    f.form.SetFocus(&box);
    f.form.Show();
    f.host.clipboard = c.clipboard;
    box.SetText("A. Tester");
    std::uint32_t t = f.host.now;
    if (c.byCtrlA) f.host.PressKey(Key::A, t, kCtrl);
    else box.SelectAll();
    f.ui.Pump();
    ASSERT_TRUE(box.AllSelected());
    for (Key k : c.keys) {
      f.host.PressKey(k, ++t, k == Key::V ? kCtrl : 0);
      f.host.ReleaseKey(k, t);
    }
    f.host.TypeKeys(c.typed, ++t);
    PumpTo(f, t + 1);
    EXPECT_EQ(box.text, c.after);
    EXPECT_FALSE(box.AllSelected());
    // Each change the field reports is one the user made: no step shows
    // the old text with the new added.
    const bool keepsOld = std::string(c.after).find("A. Tester") != std::string::npos;
    for (const std::string& seen : changes) {
      if (!keepsOld) {
        EXPECT_EQ(seen.find("A. Tester"), std::string::npos) << seen;
      }
    }
  }
}

// A text longer than its box scrolls so that the caret stays inside it.
TEST(Pump, ATextBoxScrollsToKeepTheCaretInView) {
  Fixture f;
  TextBox box("box", {20, 10, 100, 16});
  box.font = f.host.OpenFont(px::FontSpec{px::FontFace::Sans, 8.25, true});
  box.maxLength = 40;
  box.foreColor = px::kBlack;
  f.form.Add(box);
  f.form.SetFocus(&box);
  f.form.Show();
  const int advance = box.font->TextWidth("x");
  ASSERT_GT(40 * advance, box.rect.w) << "the fixture's text must be wider than its box";
  // Where the caret is drawn: the one column inside the box that is black
  // from its third row down to its third last.
  px::Surface frame;
  auto caretColumns = [&] {
    f.ui.Compose(frame);
    std::vector<int> found;
    for (int x = box.rect.x; x < box.rect.x + box.rect.w; ++x) {
      bool line = true;
      for (int y = 10 + 2; y <= 10 + 16 - 3; ++y) line = line && frame.GetPixel(x, y) == std::int32_t(px::kBlack);
      if (line) found.push_back(x);
    }
    return found;
  };
  std::uint32_t t = f.host.now;
  for (int typed = 1; typed <= 40; ++typed) {
    f.host.TypeKeys(typed % 10 == 0 ? "W" : "m", ++t);
    PumpTo(f, t + 1);
    const std::vector<int> at = caretColumns();
    ASSERT_EQ(at.size(), 1u) << "after " << typed << " characters";
    EXPECT_GE(at[0], box.rect.x + 2) << "after " << typed << " characters";
    EXPECT_LE(at[0], box.rect.x + box.rect.w - 3) << "after " << typed << " characters";
  }
  EXPECT_GT(box.ScrollX(), 0);
  // Back to the start: the text is drawn from the box's left again.
  f.host.PressKey(Key::Home, ++t);
  PumpTo(f, t + 1);
  EXPECT_EQ(caretColumns(), std::vector<int>{box.rect.x + 2});
  EXPECT_EQ(box.ScrollX(), 0);
  // Stepping right past the box's right end scrolls again, a little at a time.
  for (int i = 0; i < 30; ++i) f.host.PressKey(Key::Right, ++t);
  PumpTo(f, t + 1);
  const std::vector<int> at = caretColumns();
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0], box.rect.x + box.rect.w - 3);
  // Nothing is drawn outside the box.
  const std::int32_t around = frame.GetPixel(600, 400);
  for (int y = 0; y < 40; ++y)
    for (int x = box.rect.x + box.rect.w; x < box.rect.x + box.rect.w + 60; ++x)
      ASSERT_EQ(frame.GetPixel(x, y), around) << x << "," << y;
}

TEST(Pump, TimersFireOnlyInsideThePumpAndOncePerLateness) {
  Fixture f;
  Timer t(f.ui, 1000);
  int fired = 0;
  t.Tick = [&] { ++fired; };
  t.SetEnabled(true);
  f.ui.SleepUntil(f.host.now + 3500);  // a busy wait handles nothing
  EXPECT_EQ(fired, 0);
  f.ui.Pump();
  EXPECT_EQ(fired, 1) << "a late timer fires once";
  f.ui.PumpUntil(f.host.now + 2500);
  EXPECT_EQ(fired, 3);
  t.SetEnabled(false);
  f.ui.PumpUntil(f.host.now + 5000);
  EXPECT_EQ(fired, 3);
}

TEST(Pump, SleepDropsTapsKeepsHeldKeysAndACloseUnwindsEverything) {
  Fixture f;
  f.form.Show();
  std::vector<Key> seen;
  f.form.KeyDown = [&](Key k, int) { seen.push_back(k); };
  f.host.PressKey(Key::Down, f.host.now + 10);   // held across the end
  f.host.HoldKey(Key::R, f.host.now + 20, 30);   // a tap inside the wait
  f.host.PressKey(Key::Q, f.host.now + 5);
  f.ui.SleepUntil(f.host.now + 100);
  f.host.ReleaseKey(Key::Q, f.host.now);  // let go at the moment the wait ends
  const KeySample k = f.host.TakeKeys();
  EXPECT_TRUE(k[Key::Down]) << "a key still held after a busy wait is held";
  EXPECT_FALSE(k[Key::R]) << "a tap during a busy wait is dropped";
  EXPECT_TRUE(k[Key::Q]);
  EXPECT_TRUE(seen.empty()) << "presses during a busy wait reach no handler";
  f.ui.Pump();
  EXPECT_FALSE(f.host.TakeKeys()[Key::Q]);
  EXPECT_TRUE(f.host.TakeKeys()[Key::Down]);
  f.host.Quit(f.host.now + 50);
  EXPECT_THROW(f.ui.SleepUntil(f.host.now + 1500), QuitRequested);
  EXPECT_LT(f.host.now, 1000u + 10 + 100 + 60 + 100);
}

TEST(Pump, ModalFormTakesAllInputUntilHidden) {
  Fixture f;
  f.form.Show();
  Form dialog(f.ui, "dlg", 320, 200);
  Label ok("ok", {10, 10, 50, 15});
  dialog.Add(ok);
  ok.Click = [&] { dialog.Hide(); };
  int mainKeys = 0;
  f.form.KeyDown = [&](Key, int) { ++mainKeys; };
  f.host.PressKey(Key::A, f.host.now + 100);
  f.host.Click(160 + 20, 140 + 15, f.host.now + 200);  // dialog centred at 160, 140
  dialog.ShowModal();
  EXPECT_EQ(mainKeys, 0);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(f.ui.TopForm(), &f.form);
  EXPECT_GE(f.host.now, 1200u);
}

// A click and a key that came in with the click that closes a dialog were
// made while it was on the screen: they are not handed to the form behind.
TEST(Pump, PressesQueuedWithTheCloseOfAModalFormAreDropped) {
  Fixture f;
  f.form.Show();
  Label behind("behind", {10, 10, 40, 20});
  f.form.Add(behind);
  int mainClicks = 0, mainKeys = 0, mainReleases = 0;
  behind.Click = [&] { ++mainClicks; };
  f.form.KeyDown = [&](Key, int) { ++mainKeys; };
  f.form.KeyUp = [&](Key, int) { ++mainReleases; };
  Form dialog(f.ui, "dlg", 320, 200);
  Label ok("ok", {10, 10, 50, 15});
  dialog.Add(ok);
  ok.Click = [&] { dialog.Hide(); };
  const std::uint32_t t = f.host.now + 100;
  f.host.Click(160 + 20, 140 + 15, t);  // OK, the dialog being centred at 160, 140
  f.host.Click(20, 20, t);
  f.host.PressKey(Key::A, t);
  f.host.ReleaseKey(Key::A, t);
  dialog.ShowModal();
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(mainClicks, 0);
  EXPECT_EQ(mainKeys, 0);
  EXPECT_EQ(mainReleases, 1) << "releases still pass, so that nothing stays held";
  // What comes after the dialog has gone reaches the form as ever.
  f.host.Click(20, 20, f.host.now + 50);
  f.host.PressKey(Key::A, f.host.now + 60);
  while (f.host.Pending() > 0) f.ui.PumpUntil(f.host.now + 100);
  EXPECT_EQ(mainClicks, 1);
  EXPECT_EQ(mainKeys, 1);
}

TEST(FileList, ListsMatchingNamesInAnyCaseSorted) {
  const auto dir = std::filesystem::temp_directory_path() / "glinto-filelist-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "sub.dat");
  for (const char* n : {"LEV02.DAT", "lev01.dat", "Notes.txt", "LEV10.Dat", "x.datx"}) std::ofstream(dir / n) << "x";
  FileList list("lst", {0, 0, 101, 93});
  ASSERT_TRUE(list.Open(dir.string(), "*.dat"));
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"lev01.dat", "LEV02.DAT", "LEV10.Dat"}));
  EXPECT_EQ(list.ListIndex(), -1);
  int changes = 0;
  list.Changed = [&] { ++changes; };
  list.KeyDown(Key::Down, 0);
  list.KeyDown(Key::End, 0);
  list.KeyDown(Key::Down, 0);
  EXPECT_EQ(list.ListIndex(), 2);
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(list.Open((dir / "missing").string(), "*.dat"));
  std::filesystem::remove_all(dir);
}

TEST(FileList, ANameTooLongGivesWayInItsMiddle) {
  const BlockFont font(px::FontSpec{px::FontFace::Sans, 8.25, true});
  ASSERT_EQ(font.Advance(), 6);
  struct Case {
    std::string text;
    int width;
    std::string shown;
  };
  const Case cases[] = {
      {"LEV01.DAT", 54, "LEV01.DAT"},
      {"A_VERY_LONG_LEVEL_NAME.DAT", 60, "A_VER\u2026.DAT"},
      {"A_VERY_LONG_LEVEL_NAME.DAT", 65, "A_VER\u2026.DAT"},
      {"A_VERY_LONG_LEVEL_NAME.DAT", 5, "A\u2026T"},  // never less than its two ends
      {"AB", 5, "AB"},
  };
  for (const Case& c : cases) EXPECT_EQ(px::FitWidth(font, c.text, c.width), c.shown) << c.text << " in " << c.width;
}

TEST(FileList, TheStripUnderTheLastWholeRowSelectsNothing) {
  FileList list("lst", {0, 0, 101, 93});
  list.font = std::make_shared<BlockFont>(px::FontSpec{px::FontFace::Sans, 8.25, true});
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("L" + std::to_string(i));
  list.SetItems(names);
  const int rows = list.VisibleRows(), h = list.RowHeight();
  const int strip = 2 + rows * h;
  ASSERT_LT(strip, list.rect.h) << "this list has a strip under its rows";
  auto press = [&](int y) { list.OnMouseDown({MouseButton::Left, 0, 20, double(y)}); };
  press(strip);
  press(list.rect.h - 1);
  EXPECT_EQ(list.ListIndex(), -1) << "the hidden entry below was selected";
  press(strip - 1);
  EXPECT_EQ(list.ListIndex(), rows - 1);
  EXPECT_EQ(list.TopIndex(), 0);
}

}  // namespace
}  // namespace ui
