// The editor on a set: levels added, deleted and moved through its keys,
// titles typed in place into set.txt, the window's title, and the shipped
// set's refusals.
#include <algorithm>
#include <deque>

#include "tests/editor/editor_fixture.h"
#include "editor/set_dialog.h"
#include "editor/set_share.h"
#include "game/sets/set_edit.h"
#include "platform/files/file_io.h"

namespace edtest {
namespace {

namespace L = ed::layout;

std::string Slurp(const fs::path& p) {
  std::string bytes, why;
  return files::ReadSmallFile(p.string(), 1 << 20, bytes, why) ? bytes : "<" + why + ">";
}

class SetCommands : public EditorTest {
 protected:
  fs::path Sets() const { return fs::path(folder) / "Sets"; }
  fs::path Mine(const std::string& file = {}) const { return file.empty() ? Sets() / "mine" : Sets() / "mine" / file; }

  // The editor on the set "mine" (made here, empty, with a key of its own).
  void StartOnMine() {
    sets::EditedSet s;
    std::string why;
    ASSERT_TRUE(sets::EditedSet::Create(Sets().string(), "mine", "Mine", s, why)) << why;
    std::ofstream(Mine("set.txt"), std::ios::app) << "Colour=blue\n";
    form = std::make_unique<ed::EditorForm>(ui, folder, pictures);
    form->setsFolder = Sets().string();
    ASSERT_TRUE(form->OpenSet("mine", why)) << why;
    ASSERT_TRUE(form->Form_Load());
  }
  void Ctrl(ui::Key k) { PressKey(k, ui::kCtrl); }
  std::vector<std::string> LevelFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Mine()))
      if (e.path().extension() == ".DAT") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void ClickField(const px::Rect& r) { Click(r.x + r.w / 2, r.y + r.h / 2); }
};

TEST_F(SetCommands, NewDeleteAndMoveKeepTheNumbersWithoutGaps) {
  StartOnMine();
  EXPECT_EQ(host.title, "Glinto Level Editor 1.0 - mine");
  for (int k = 0; k < 3; ++k) Ctrl(ui::Key::N);
  EXPECT_EQ(LevelFiles(), (std::vector<std::string>{"LEV01.DAT", "LEV02.DAT", "LEV03.DAT"}));
  // Empty, with the ball where Clear puts it; selected and in the edit area.
  EXPECT_EQ(Slurp(Mine("LEV03.DAT")), Slurp(Mine("LEV01.DAT")));
  lvl::LevelRecord fresh;
  ASSERT_TRUE(lvl::ReadLevelFile(Mine("LEV03.DAT").string(), fresh).ok());
  EXPECT_EQ(fresh, MakeLevel(120, 74, 1));
  EXPECT_EQ(form->SelectedLevel(), 3);
  EXPECT_EQ(host.title, "Glinto Level Editor 1.0 - mine - LEV03.DAT");

  // Level 3 painted and saved: its cell tells it apart from here on.
  ClickBrick(5);
  ClickEdit(5, 5);
  EXPECT_EQ(host.title, "Glinto Level Editor 1.0 - mine - LEV03.DAT *");
  ClickCommand(L::kSave);
  EXPECT_EQ(host.title, "Glinto Level Editor 1.0 - mine - LEV03.DAT");
  const std::string third = Slurp(Mine("LEV03.DAT"));

  SelectEntry(1);
  host.messageAnswers = {1};  // Cancel
  PressKey(ui::Key::Delete, ui::kCtrl);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].text.find("LEV02.DAT"), std::string::npos) << host.messages[0].text;
  EXPECT_EQ(LevelFiles().size(), 3u);

  host.messageAnswers = {0};  // Delete
  PressKey(ui::Key::Delete, ui::kCtrl);
  EXPECT_EQ(LevelFiles(), (std::vector<std::string>{"LEV01.DAT", "LEV02.DAT"}));
  EXPECT_EQ(Slurp(Mine("LEV02.DAT")), third);
  EXPECT_EQ(form->SelectedLevel(), 2);
  EXPECT_EQ(form->lstLevels.Items().size(), 2u);

  // Up swaps with the level above and the selection follows it.
  Ctrl(ui::Key::PageUp);
  EXPECT_EQ(Slurp(Mine("LEV01.DAT")), third);
  EXPECT_EQ(form->SelectedLevel(), 1);
  Ctrl(ui::Key::PageUp);  // the first stays first
  EXPECT_EQ(Slurp(Mine("LEV01.DAT")), third);
  Ctrl(ui::Key::D);
  EXPECT_EQ(Slurp(Mine("LEV03.DAT")), third);
  EXPECT_EQ(form->SelectedLevel(), 3);
  Ctrl(ui::Key::PageDown);  // the last stays last
  EXPECT_EQ(form->SelectedLevel(), 3);
  // The unknown key survived every rewrite of set.txt.
  EXPECT_NE(Slurp(Mine("set.txt")).find("Colour=blue\n"), std::string::npos);
}

TEST_F(SetCommands, ATitleFieldTakesItsKeysAndSavesIntoSetTxt) {
  StartOnMine();
  Ctrl(ui::Key::N);
  Ctrl(ui::Key::N);
  SelectEntry(0);
  ClickField(L::kLevelTitle);
  ASSERT_EQ(form->Focus(), &form->txtLevelTitle);
  const auto ball = BallAt();
  // Letters and arrows are the field's: no nudge, no command.
  PressKey(ui::Key::Left);
  PressKey(ui::Key::N);
  host.TypeText("Zig zag", host.now);
  ui.Pump();
  EXPECT_EQ(BallAt(), ball);
  EXPECT_EQ(form->txtLevelTitle.text, "Zig zag");
  // The title names the level in the edit area (the second New loaded LEV02).
  EXPECT_EQ(host.title, "Glinto Level Editor 1.0 - mine - LEV02.DAT *");
  PressKey(ui::Key::Enter);
  EXPECT_EQ(form->Focus(), &form->EditScreen);
  EXPECT_EQ(Slurp(Mine("set.txt")), "Title=Mine\nLevel01=Zig zag\nColour=blue\n");
  EXPECT_EQ(host.title, "Glinto Level Editor 1.0 - mine - LEV02.DAT");

  // A title typed and left unconfirmed stays with the level it was typed
  // for when another is selected, unsaved: selecting writes nothing.
  ClickField(L::kAuthor);
  host.TypeText("Ann", host.now);
  ClickField(L::kLevelTitle);
  form->txtLevelTitle.SetText("");
  host.TypeText("First", host.now);
  ui.Pump();
  SelectEntry(1);
  EXPECT_EQ(Slurp(Mine("set.txt")), "Title=Mine\nLevel01=Zig zag\nColour=blue\n");
  EXPECT_EQ(form->lstLevels.Shown("LEV01.DAT"), "01  First");
  EXPECT_EQ(form->lstLevels.Shown("LEV02.DAT"), "02  LEV02.DAT");
  EXPECT_EQ(form->txtLevelTitle.text, "");
  EXPECT_EQ(host.title, "Glinto Level Editor 1.0 - mine - LEV02.DAT *");
  SelectEntry(0);
  EXPECT_EQ(form->txtLevelTitle.text, "First");
  ClickField(L::kLevelTitle);
  PressKey(ui::Key::Enter);
  EXPECT_EQ(Slurp(Mine("set.txt")), "Title=Mine\nAuthor=Ann\nLevel01=First\nColour=blue\n");
  // Ctrl combinations still reach the window from a field.
  ClickField(L::kLevelTitle);
  Ctrl(ui::Key::N);
  EXPECT_EQ(form->SelectedLevel(), 3);
}

TEST_F(SetCommands, OpeningAnotherSetWritesNoSetTxt) {
  StartOnMine();
  Ctrl(ui::Key::N);
  sets::EditedSet other;
  std::string why;
  ASSERT_TRUE(sets::EditedSet::Create(Sets().string(), "other", "Other", other, why)) << why;
  ASSERT_NE(other.Add(MakeLevel(120, 74, 1), "", why), 0) << why;
  const std::string mine = Slurp(Mine("set.txt")), theirs = Slurp(Sets() / "other" / "set.txt");
  for (const char* name : {"other", "mine", "other"}) {
    ASSERT_TRUE(form->OpenSet(name, why)) << why;
    EXPECT_EQ(form->txtSetTitle.text, std::string(name) == "mine" ? "Mine" : "Other");
    SelectEntry(0);
  }
  EXPECT_EQ(Slurp(Mine("set.txt")), mine);
  EXPECT_EQ(Slurp(Sets() / "other" / "set.txt"), theirs);
  EXPECT_TRUE(host.messages.empty());
}

// ---- a set switch and the edit area ----------------------------------------------

class SetSwitch : public SetCommands {
 protected:
  // A set of the player's whose levels are told apart by their last cell.
  void MakeTagged(const std::string& name, int levels) {
    sets::EditedSet s;
    std::string why;
    ASSERT_TRUE(sets::EditedSet::Create(Sets().string(), name, name, s, why)) << why;
    for (int n = 1; n <= levels; ++n) ASSERT_NE(s.Add(Tagged(n), "", why), 0) << why;
  }
  static lvl::LevelRecord Tagged(int tag) { return MakeLevel(120, 74, 1, {{79, std::uint8_t(tag)}}); }
  std::string Level(const std::string& set, int n) const {
    return Slurp(Sets() / set / lvl::LevelFileName(n));
  }
  static std::string BytesOf(const lvl::LevelRecord& l) {
    const auto b = lvl::Encode(l);
    return std::string(b.begin(), b.end());
  }
  void StartOn(const std::string& name) {
    form = std::make_unique<ed::EditorForm>(ui, folder, pictures);
    form->setsFolder = Sets().string();
    std::string why;
    ASSERT_TRUE(form->OpenSet(name, why)) << why;
    ASSERT_TRUE(form->Form_Load());
  }
  // Ctrl+O, then the chooser's list stepped down `downs` times and Enter,
  // each key pressed and released as a keyboard does.
  void OpenByKeys(int downs) {
    std::uint32_t t = host.now;
    auto tap = [&](ui::Key k, int mods) {
      host.PressKey(k, t, mods);
      host.ReleaseKey(k, t + 30);
      t += 100;
    };
    tap(ui::Key::O, ui::kCtrl);
    for (int i = 0; i < downs; ++i) tap(ui::Key::Down, 0);
    tap(ui::Key::Enter, 0);
    while (host.Pending()) ui.PumpUntil(host.now + 1000);
  }
};

TEST_F(SetSwitch, SaveAfterOpeningAnotherSetWritesOnlyWhatIsAnswered) {
  struct Case {
    const char* name;
    bool paint;             // a brick painted into aaa's LEV02 first
    std::deque<int> leave;  // the answer to "Save changes to LEV02.DAT?"
    const char* leaveAsked;
    bool aaaSaved;
  } cases[] = {
      {"nothing changed", false, {}, "", false},
      {"No to saving", true, {1}, "Save changes to LEV02.DAT?", false},
      {"Yes to saving", true, {0}, "Save changes to LEV02.DAT?", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Sets());
    MakeTagged("aaa", 2);
    MakeTagged("bbb", 2);
    host.messages.clear();
    StartOn("aaa");
    SelectEntry(1);
    Ctrl(ui::Key::L);
    if (c.paint) {
      ClickBrick(4);
      ClickEdit(5, 5);
    }
    const std::string painted = BytesOf(form->EditLevel());
    host.messageAnswers = c.leave;
    OpenByKeys(1);
    ASSERT_EQ(form->EditedSet().Name(), "bbb");
    ASSERT_EQ(host.messages.size(), c.leave.size());
    if (!c.leave.empty()) {
      EXPECT_EQ(host.messages[0].text, c.leaveAsked);
    }
    // The edit area is empty, saved, and names no level of bbb.
    EXPECT_EQ(host.title, "Glinto Level Editor 1.0 - bbb");
    EXPECT_EQ(form->EditLevel(), MakeLevel(120, 74, 1));
    EXPECT_EQ(EditPixel(5, 5), px::kBlack);
    EXPECT_EQ(form->SelectedLevel(), 1);

    Ctrl(ui::Key::S);
    EXPECT_EQ(host.messages.size(), c.leave.size()) << "Save asked about an area with nothing to save";
    EXPECT_EQ(form->lblMsg.caption, "Nothing to save: the edit area holds no level of this set (Load brings one in)");
    EXPECT_EQ(Level("bbb", 1), BytesOf(Tagged(1)));
    EXPECT_EQ(Level("aaa", 2), c.aaaSaved ? painted : BytesOf(Tagged(2)));

    // A brick drawn now is work of the maker's: the title says so, and
    // Save asks where it goes.
    ClickBrick(6);
    ClickEdit(40, 20);
    EXPECT_EQ(host.title, "Glinto Level Editor 1.0 - bbb *");
    host.messageAnswers = {2};
    Ctrl(ui::Key::S);
    ASSERT_EQ(host.messages.size(), c.leave.size() + 1);
    EXPECT_EQ(host.messages.back().buttons,
              (std::vector<std::string>{"Add as new level", "Write over LEV01.DAT", "Cancel"}));
    EXPECT_EQ(Level("bbb", 1), BytesOf(Tagged(1)));
    host.messageAnswers = {1};
    Ctrl(ui::Key::S);
    EXPECT_EQ(Level("bbb", 1), BytesOf(MakeLevel(120, 74, 1, {{9, 6}})));
    EXPECT_EQ(form->lblMsg.caption, "LEV01.DAT saved");
    EXPECT_EQ(host.title, "Glinto Level Editor 1.0 - bbb - LEV01.DAT");
    form.reset();
  }
}

// The question of a Save is read over the window: it shows the set as Save
// has just found it, not the list, count and title from before.
TEST_F(SetSwitch, SavesQuestionIsAskedOverTheSetAsItIsNow) {
  host.frameInterval = 16;
  MakeTagged("aaa", 2);
  StartOn("aaa");
  SelectEntry(1);
  Ctrl(ui::Key::L);
  ClickBrick(4);
  ClickEdit(5, 5);
  // Another program adds a level and changes LEV02 under the editor.
  {
    sets::EditedSet other;
    std::string why;
    ASSERT_TRUE(sets::EditedSet::Open((Sets() / "aaa").string(), "aaa", other, why)) << why;
    ASSERT_NE(other.Add(Tagged(3), "", why), 0) << why;
    std::ofstream(Sets() / "aaa" / "LEV02.DAT", std::ios::binary | std::ios::trunc) << BytesOf(Tagged(9));
  }
  EXPECT_EQ(form->lblSetLevels.caption, "2 levels");
  std::vector<std::string> listed;
  std::string count;
  bool presented = false;
  host.onMessageBox = [&](const ui::MessageBoxSpec&) {
    listed = form->lstLevels.Items();
    count = form->lblSetLevels.caption;
    presented = host.lastFrame == Frame();
  };
  host.messageAnswers = {2};
  Ctrl(ui::Key::S);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text.rfind("LEV02.DAT was changed by another program", 0), 0u) << host.messages[0].text;
  EXPECT_EQ(listed, (std::vector<std::string>{"LEV01.DAT", "LEV02.DAT", "LEV03.DAT"}));
  EXPECT_EQ(count, "3 levels");
  EXPECT_TRUE(presented) << "the box opened over a window not yet presented";
  EXPECT_EQ(Level("aaa", 2), BytesOf(Tagged(9)));
  host.onMessageBox = nullptr;
}

TEST_F(SetCommands, TabReachesEveryFieldAndCtrlASelectsItsText) {
  StartOnMine();
  Ctrl(ui::Key::N);
  form->SetFocus(&form->EditScreen);
  const std::vector<ui::Control*> order{&form->Palette,   &form->txtSetTitle,   &form->txtAuthor, &form->txtLicense,
                                        &form->lstLevels, &form->txtLevelTitle, &form->EditScreen};
  for (ui::Control* c : order) {
    PressKey(ui::Key::Tab);
    EXPECT_EQ(form->Focus(), c) << c->name;
  }
  for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
    PressKey(ui::Key::Tab, ui::kShift);
    EXPECT_EQ(form->Focus(), *it) << (*it)->name;
  }
  PressKey(ui::Key::Tab, ui::kShift);
  EXPECT_EQ(form->Focus(), &form->EditScreen);

  // Ctrl+A in a field: what is typed next replaces the whole text.
  ClickField(L::kSetTitle);
  ASSERT_EQ(form->Focus(), &form->txtSetTitle);
  PressKey(ui::Key::End);
  PressKey(ui::Key::A, ui::kCtrl);
  EXPECT_TRUE(form->txtSetTitle.AllSelected());
  host.TypeText("Other", host.now);
  ui.Pump();
  EXPECT_EQ(form->txtSetTitle.text, "Other");
  EXPECT_EQ(form->Doc().FieldText(ed::Field::SetTitle), "Other");

  // A title at its limit takes no more, and the line says the limit.
  ClickField(L::kLevelTitle);
  PressKey(ui::Key::A, ui::kCtrl);
  host.TypeText(std::string(sets::kMaxLevelTitle + 5, 'x'), host.now);
  ui.Pump();
  EXPECT_EQ(form->txtLevelTitle.text, std::string(sets::kMaxLevelTitle, 'x'));
  EXPECT_EQ(form->lblMsg.caption, "A level title takes at most 40 characters");
}

// Tab into a field shows its text selected; what is then typed on the keys
// (each key's press, then its text, as the window system sends them)
// replaces it, and Enter writes only that.
TEST_F(SetCommands, TypingOverAFieldTabbedIntoReplacesItsText) {
  StartOnMine();
  Ctrl(ui::Key::N);
  for (auto [field, typed] : {std::pair{L::kAuthor, "A. Tester"}, {L::kLicense, "GPL"}, {L::kLevelTitle, "Room"}}) {
    ClickField(field);
    host.TypeKeys(typed, host.now);
    PressKey(ui::Key::Enter);
  }
  ASSERT_EQ(Slurp(Mine("set.txt")), "Title=Mine\nAuthor=A. Tester\nLicense=GPL\nLevel01=Room\nColour=blue\n");

  struct Case {
    ui::TextBox* field;
    int tabs;  // from the set's title
    const char* typed;
    const char* line;  // in set.txt after Enter
  };
  const Case cases[] = {
      {&form->txtAuthor, 1, "zed", "Author=zed\n"},
      {&form->txtSetTitle, 0, "Castle 2", "Title=Castle 2\n"},
      {&form->txtLicense, 2, "CC0", "License=CC0\n"},
      {&form->txtLevelTitle, 4, "First room", "Level01=First room\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ClickField(L::kSetTitle);
    for (int i = 0; i < c.tabs; ++i) PressKey(ui::Key::Tab);
    if (c.tabs == 0) {  // the click left the title as it was: select it as Tab would
      PressKey(ui::Key::Tab, ui::kShift);
      PressKey(ui::Key::Tab);
    }
    ASSERT_EQ(form->Focus(), c.field);
    ASSERT_TRUE(c.field->AllSelected());
    host.TypeKeys(c.typed, host.now);
    ui.Pump();
    EXPECT_EQ(c.field->text, c.typed);
    PressKey(ui::Key::Enter);
    EXPECT_NE(Slurp(Mine("set.txt")).find(c.line), std::string::npos) << Slurp(Mine("set.txt"));
  }
  EXPECT_EQ(Slurp(Mine("set.txt")), "Title=Castle 2\nAuthor=zed\nLicense=CC0\nLevel01=First room\nColour=blue\n");
}

TEST_F(SetCommands, ASetNameWithCharactersANameCannotHoldIsRefusedAloud) {
  Start();
  ed::SetDialog dialog(ui, ui.host.OpenFont(px::FontSpec{px::FontFace::Sans, 8.25, true}));
  dialog.txtName.TextInput("my set!");
  // Nothing is silently shortened: the characters are named, and the
  // folder the set will get is said before it is made.
  EXPECT_EQ(dialog.txtName.text, "myset");
  EXPECT_EQ(dialog.lblWhy.caption, "A set name cannot hold ' ', '!': only letters, digits, '-' and '_'");
  EXPECT_EQ(dialog.lblFolder.caption, "Its folder: myset");
  dialog.txtName.SetText(std::string(sets::kMaxName, 'a'));
  dialog.txtName.TextInput("b");
  EXPECT_EQ(dialog.txtName.text, std::string(sets::kMaxName, 'a'));
  EXPECT_EQ(dialog.lblWhy.caption, "A set name takes at most 40 characters");
}

// Export's warning tells a level proven impossible from one not decided.
TEST(ExportWarning, SaysWhichLevelsCannotBeClearedAndWhichAreNotProven) {
  using P = sets::Proof;
  const std::pair<std::vector<P>, std::string> cases[] = {
      {{P::Proven, P::Proven}, ""},
      {{P::Proven, P::NotDecided}, "level 2 is not proven completable"},
      {{P::NotDecided, P::Proven, P::NotDecided}, "levels 1 and 3 are not proven completable"},
      {{P::NotCompletable, P::NotCompletable}, "levels 1 and 2 cannot be cleared"},
      {{P::NotCompletable, P::NotDecided, P::Proven, P::NotCompletable, P::NotCompletable},
       "levels 1, 4 and 5 cannot be cleared; level 2 is not proven completable"},
  };
  for (const auto& [proofs, said] : cases) EXPECT_EQ(ed::NotProvenText(proofs), said);
}

TEST_F(SetCommands, TheShippedSetSaysItCannot) {
  WriteLevel("LEV01.DAT", MakeLevel(120, 74, 1));
  WriteLevel("LEV02.DAT", MakeLevel(120, 74, -1));
  Start();
  SelectEntry(0);
  const Bytes first = ReadFile("LEV01.DAT");
  for (auto [key, mods] : {std::pair{ui::Key::Delete, ui::kCtrl}, {ui::Key::PageDown, ui::kCtrl},
                           {ui::Key::N, ui::kCtrl}, {ui::Key::D, ui::kCtrl}}) {
    form->lblMsg.caption.clear();
    PressKey(key, mods);
    EXPECT_NE(form->lblMsg.caption.find("read only"), std::string::npos) << form->lblMsg.caption;
  }
  EXPECT_TRUE(host.messages.empty()) << "no question before a refusal";
  EXPECT_EQ(ReadFile("LEV01.DAT"), first);
  EXPECT_EQ(std::distance(fs::directory_iterator(Levels()), fs::directory_iterator()), 2);
  EXPECT_FALSE(form->txtSetTitle.enabled);
  EXPECT_FALSE(form->txtLevelTitle.enabled);
}

}  // namespace
}  // namespace edtest
