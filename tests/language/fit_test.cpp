// Every text of the game and the editor, in the language this run is given
// (GLINTO_TEST_LANGUAGE, with LANGUAGE set alike), measured in its control
// with the real fonts: whole on its line, or within the lines the control
// has room for. The help line and --help are laid out for it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "editor/editor_form.h"
#include "editor/editor_layout.h"
#include "editor/editor_pictures.h"
#include "editor/set_dialog.h"
#include "game/dialogs/about_box.h"
#include "game/dialogs/level_chooser.h"
#include "game/dialogs/set_chooser.h"
#include "rules/level_file.h"
#include "game/levels/level_start.h"
#include "game/sets/proofs.h"
#include "game/scores/hiscores_window.h"
#include "game/shell/menu.h"
#include "game/shell/shell.h"
#include "game/shell/watch.h"
#include "editor/options.h"
#include "game/shell/options.h"
#include "tools/checker/options.h"
#include "platform/forms/ui.h"
#include "platform/pixels/font.h"
#include "platform/sdl/sdl_font.h"
#include "platform/text/language.h"
#include "tests/support/game_fixture.h"

namespace {

using text::Fill;
using text::Tr;

// The headless host, but with the fonts the programs use.
class RealFontHost : public ui::TestHost {
 public:
  RealFontHost() : shelf_(std::string(GLINTO_BIN_DIR) + "/Fonts", [](const std::string&) {}) {}
  std::shared_ptr<const px::Font> OpenFont(const px::FontSpec& request) override { return shelf_.Open(request); }

 private:
  ui::FontShelf shelf_;
};

class Translations : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { text::SetUpLanguage(std::string(GLINTO_BIN_DIR) + "/locale"); }
  static std::string Language() {
    const char* l = std::getenv("GLINTO_TEST_LANGUAGE");
    return l && std::string(l) != "en" ? l : "";
  }
};

// What does not fit in a label as it would be painted, across or down (a
// box lower than its font cuts the descenders off); empty when it fits.
std::string Overflow(const ui::Label& l) {
  if (!l.font || l.caption.empty() || !l.visible) return {};
  const px::Font* f = l.font.get();
  if (l.wordWrap) {
    const std::vector<std::string> lines = ui::WrapLines(*f, l.caption, l.rect.w);
    for (const std::string& line : lines)
      if (f->TextWidth(line) > l.rect.w) return "'" + line + "' is wider than " + l.name;
    if (int(lines.size()) * f->LineHeight() > l.rect.h)
      return "'" + l.caption + "' takes " + std::to_string(lines.size()) + " lines in " + l.name;
    return {};
  }
  if (l.narrowFont && f->TextWidth(l.caption) > l.rect.w) f = l.narrowFont.get();
  if (f->TextWidth(l.caption) > l.rect.w)
    return "'" + l.caption + "' is " + std::to_string(f->TextWidth(l.caption) - l.rect.w) + " pixels wider than " +
           l.name;
  if (f->LineHeight() > l.rect.h)
    return "'" + l.caption + "' is " + std::to_string(f->LineHeight() - l.rect.h) + " pixels taller than " + l.name;
  return {};
}

void ExpectAllFit(const std::vector<ui::Control*>& controls) {
  for (const ui::Control* c : controls) {
    if (const auto* l = dynamic_cast<const ui::Label*>(c)) {
      EXPECT_EQ(Overflow(*l), "");
    }
    ExpectAllFit(c->Children());
  }
}

void ExpectAllFit(const ui::Form& form) { ExpectAllFit(form.Controls()); }

// Every caption of a button in the button's own font, with room to spare on
// both sides: none is drawn in a smaller face than its neighbours.
constexpr int kButtonMargin = 3;

void ExpectButtonsFit(const std::vector<ui::Control*>& controls) {
  for (const ui::Control* c : controls) {
    if (const auto* b = dynamic_cast<const ui::LabelButton*>(c); b && b->visible && b->font && !b->caption.empty()) {
      const int w = b->font->TextWidth(b->caption);
      EXPECT_LE(w + 2 * kButtonMargin, b->rect.w)
          << "'" << b->caption << "' needs " << w + 2 * kButtonMargin << " of " << b->rect.w << " pixels in "
          << b->name << "(" << b->index << ")";
      EXPECT_FALSE(b->narrowFont) << b->name << "(" << b->index << ") has a second, narrower face";
    }
    ExpectButtonsFit(c->Children());
  }
}

// The controls side by side on a bar neither touch nor overlap, and a
// label's caption ends short of the next control.
void ExpectSpacedOnABar(const ui::Control& bar, int gap) {
  std::vector<const ui::Control*> row;
  for (const ui::Control* c : bar.Children())
    if (c->visible) row.push_back(c);
  std::sort(row.begin(), row.end(), [](const ui::Control* a, const ui::Control* b) { return a->rect.x < b->rect.x; });
  for (std::size_t i = 0; i + 1 < row.size(); ++i) {
    const ui::Control& a = *row[i];
    const ui::Control& b = *row[i + 1];
    int end = a.rect.x + a.rect.w;
    if (const auto* l = dynamic_cast<const ui::Label*>(&a); l && l->font && l->align == ui::Align::Left)
      end = a.rect.x + l->font->TextWidth(l->caption);
    EXPECT_LE(a.rect.x + a.rect.w, b.rect.x) << a.name << " overlaps " << b.name;
    // A check box and the caption beside it are one control.
    const bool itsCaption = dynamic_cast<const ui::CheckBox*>(&a) && !dynamic_cast<const ui::LabelButton*>(&b);
    EXPECT_GE(b.rect.x - end, itsCaption ? 1 : gap) << a.name << "'s caption runs up to " << b.name;
  }
  EXPECT_LE(row.back()->rect.x + row.back()->rect.w, bar.rect.w) << row.back()->name << " leaves the bar";
}

TEST_F(Translations, TheCatalogueAskedForIsInForce) {
  EXPECT_EQ(text::CatalogueLanguage(), Language());
  if (!Language().empty()) {
    EXPECT_STRNE(Tr("Game Over"), "Game Over");
  }
  // German, French and Spanish write a decimal comma: "1,5 s".
  EXPECT_EQ(text::Decimal(1.5, 1), Language().empty() ? "1.5" : "1,5");
}

TEST_F(Translations, GameWindowsFitTheirTexts) {
  glinto::testing::TempFolder folder;
  std::filesystem::create_directories(folder / "Levels");
  std::filesystem::create_directory_symlink(std::string(GLINTO_BIN_DIR) + "/Pictures", folder / "Pictures");
  RealFontHost host;
  glinto::Game g(host, folder.path());
  host.messageAnswers.push_back(1);
  ASSERT_TRUE(glinto::InitGame(g));

  // The command bar through the whole speed cycle: every caption in the
  // bar's one font with a margin, nothing crowding its neighbour.
  for (int i = 0; i < 4; ++i) {
    glinto::Command_Click(g, 0);
    ExpectAllFit(g.main);
    ExpectButtonsFit(g.main.Controls());
    ExpectSpacedOnABar(g.main.iCommands, 4);
  }
  EXPECT_LE(g.main.lblMarks.font->TextWidth(g.main.lblMarks.caption) + kButtonMargin, g.main.lblMarks.rect.w)
      << g.main.lblMarks.caption;
  for (const char* m : {"Bonus!", "No Bonus", "Game Over"}) {
    g.main.tMessage.caption = Tr(m);
    EXPECT_EQ(Overflow(g.main.tMessage), "");
  }
  // The start and pause lines with the default key, a long key name and the
  // pad's A.
  for (const bool pad : {false, true}) {
    for (const std::string& line : {glinto::StartText(g, pad), glinto::PauseText(g, pad)}) {
      g.main.tMessage.caption = line;
      EXPECT_EQ(Overflow(g.main.tMessage), "");
    }
  }
  g.keys.key[std::size_t(glinto::GameCommand::Continue)] = ui::Key::Backspace;
  for (const std::string& line : {glinto::StartText(g, false), glinto::PauseText(g, false)}) {
    g.main.tMessage.caption = line;
    EXPECT_EQ(Overflow(g.main.tMessage), "");
  }
  g.keys = {};
  // Watching a recording: the viewer's keys, and the line while paused.
  for (const std::string& line : {glinto::WatchKeysText(), glinto::WatchPausedText()}) {
    g.main.tMessage.caption = line;
    EXPECT_EQ(Overflow(g.main.tMessage), "");
  }
  g.main.tMessage.caption = Fill(Tr("Level file missing: %1"), {"LEV45.DAT"});
  EXPECT_EQ(Overflow(g.main.tMessage), "");
  g.main.tMessage.caption = Fill(Tr("Level file damaged: %1"), {"LEV45.DAT"});
  EXPECT_EQ(Overflow(g.main.tMessage), "");

  glinto::HiScoresWindow& scores = glinto::HiScoresForm(g);
  ExpectAllFit(scores);
  for (const std::string& heading :
       {std::string(Tr("Hall of Fame")), Fill(Tr("This score lasts only until Glinto ends: %1"), {"HOME is not set"})}) {
    for (const std::string& line : {std::string(Tr("Type 3 initials and press Enter")),
                                    std::string(Tr("Pick 3 initials, then press A")),
                                    Fill(Tr("“%1” cannot be kept in the table"), {"\u0416"})}) {
      scores.Label1.caption = heading + "\n" + line;
      EXPECT_EQ(Overflow(scores.Label1), "");
    }
  }
  // What W says of an entry it cannot play, under the heading.
  for (const std::string& line :
       {Fill(Tr("Entry %1 is empty"), {"12"}), Fill(Tr("No recording of entry %1"), {"12"})}) {
    scores.Label1.caption = std::string(Tr("Hall of Fame")) + "\n" + line;
    EXPECT_EQ(Overflow(scores.Label1), "");
  }
  // The note on a letter the table cannot keep takes one line of its own.
  const px::Font& sans = *scores.Label1.font;
  EXPECT_LE(sans.TextWidth(Fill(Tr("“%1” cannot be kept in the table"), {"\u0416"})), scores.Label1.rect.w);
  scores.Label1.caption = Fill(Tr("The table could not be saved: %1"), {"permission denied"});
  EXPECT_EQ(Overflow(scores.Label1), "");

  ExpectButtonsFit(scores.Controls());
  glinto::AboutBox about(g);
  ExpectAllFit(about);
  ExpectButtonsFit(about.Controls());
  glinto::LevelChooser chooser(g);
  chooser.Form_Load();
  ExpectAllFit(chooser);
  ExpectButtonsFit(chooser.Controls());
  glinto::SetChooser sets(g);
  sets.Form_Load();
  ExpectAllFit(sets);
  ExpectButtonsFit(sets.Controls());
}

// The set chooser's columns make room for the widest state a set can be
// in, in every language: none is cut, and the details say it whole.
TEST_F(Translations, SetChooserShowsEveryStateWhole) {
  glinto::testing::TempFolder folder;
  std::filesystem::create_directories(folder / "Levels");
  std::filesystem::create_directory_symlink(std::string(GLINTO_BIN_DIR) + "/Pictures", folder / "Pictures");
  const std::filesystem::path set = folder / "Sets/many";
  std::filesystem::create_directories(set);
  std::ofstream(set / "set.txt") << "Title=A set whose title is rather long\nAuthor=Someone with a long name\n";
  for (int n = 1; n <= 99; ++n) {
    std::string bytes(86, '\0');
    bytes[std::size_t(n % 80)] = 1;
    std::ofstream(set / lvl::LevelFileName(n), std::ios::binary) << bytes;
  }
  RealFontHost host;
  glinto::Game g(host, folder.path());
  host.messageAnswers.push_back(1);
  ASSERT_TRUE(glinto::InitGame(g));
  sets::ProofRunner runner([](const sets::LevelBytes&, const std::atomic<bool>&) { return sets::Proof::NotDecided; },
                           folder / "verdicts.txt");
  g.proofs = &runner;
  glinto::SetChooser chooser(g);
  chooser.Form_Load();
  for (int i = 0; i < 3000 && runner.Busy(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(runner.Busy());
  chooser.Select(int(chooser.Sets().size()) - 1);
  ASSERT_EQ(chooser.Sets().back().name, "many");
  // Every level undecided: the widest state of the widest set.
  const std::string state = Fill(text::TrN("%1 of %2 not proven", "%1 of %2 not proven", 99), {"99", "99"});
  EXPECT_EQ(chooser.ProofTexts().back(), state);
  for (const std::string& shown : chooser.ProofTexts()) EXPECT_EQ(shown.find("\u2026"), std::string::npos) << shown;
  EXPECT_NE(chooser.tDetails.caption.find(state), std::string::npos) << chooser.tDetails.caption;
  g.proofs = nullptr;
}

TEST_F(Translations, EditorFitsItsTexts) {
  glinto::testing::TempFolder folder;
  std::filesystem::create_directories(folder / "Levels");
  RealFontHost host;
  ui::Ui ui(host, ed::layout::kWidth, ed::layout::kHeight);
  const ed::EditorPictures pictures = ed::LoadEditorPictures(std::string(GLINTO_BIN_DIR) + "/Pictures");
  ed::EditorForm form(ui, folder.path(), pictures);
  ASSERT_TRUE(form.Form_Load());
  ExpectAllFit(form);
  ExpectButtonsFit(form.Controls());
  // The command band's buttons keep apart, where they share it.
  for (int i = 0; i < ed::layout::kCommandCount; ++i)
    for (int j = 0; j < ed::layout::kCommandCount; ++j) {
      const px::Rect a = form.Command[std::size_t(i)].rect, b = form.Command[std::size_t(j)].rect;
      if (i == j || a.y != b.y || a.x > b.x) continue;
      EXPECT_GE(b.x - (a.x + a.w), 4) << form.Command[std::size_t(i)].caption << " and "
                                      << form.Command[std::size_t(j)].caption;
    }
  // The window's set dialog, in both its shapes.
  ed::SetDialog dialog(ui, host.OpenFont({px::FontFace::Sans, 8.25, true}));
  ExpectButtonsFit(dialog.Controls());
  ExpectAllFit(dialog);
  // A name of the 40 characters a name may have, and the reason for
  // refusing two characters.
  dialog.txtName.SetText("");
  dialog.txtName.TextInput("castle-walls-and-the-moat-around-them-01!?");
  ASSERT_EQ(dialog.txtName.text.size(), 40u);
  EXPECT_EQ(Overflow(dialog.lblFolder), "");
  EXPECT_EQ(Overflow(dialog.lblWhy), "");

  // The messages of lblMsg: whole on at most two lines, as the editor fits them.
  const px::FontPtr bold = host.OpenFont({px::FontFace::Sans, 8.25, true});
  const px::FontPtr narrow = host.OpenFont({px::FontFace::Arial, 8.25, false});
  const int width = ed::layout::kLblMsg.rect.w;
  const std::string name = "LEV45.DAT", reason = "no space left on device";
  const std::string checking = Fill(text::TrN("Checking: %1 position, %2 s", "Checking: %1 positions, %2 s", 99999999),
                                    {"99999999", text::Decimal(999.9, 1)});
  const std::string undecided = Fill(Tr("Not decided in %1 s"), {"8"});
  const std::vector<std::pair<std::string, std::string>> messages = {
      {name, Fill(Tr(" is damaged: %1"), {"12 of 86 bytes"})},
      {name, Fill(Tr(" could not be read: %1"), {reason})},
      {name, Fill(Tr(" could not be saved: %1"), {reason})},
      {name, Tr(" selected") + Fill(Tr(" (and %1 more)"), {"79"})},
      {name, std::string(Tr(" loaded"))},
      {name, std::string(Tr(" saved"))},
      {"", Tr("Incorrect ball position")},
      {"", Tr("Check cancelled: the level changed")},
      {"", Tr("Check no longer holds: the level changed")},
      {"", Tr("No level selected")},
      {"", Tr("The game is already running")},
      {"", Fill(Tr("Play: %1"), {Tr("the game program is not beside the editor")})},
      {"", Fill(Tr("Play: %1"), {Fill(Tr("the game could not be started: %1"), {"argument list too long"})})},
      {"", Fill(Tr("Play: %1"), {Fill(Tr("no temporary file: %1"), {reason})})},
      {"", Tr("The game is running")},
      {"", Tr("Back from the game")},
      {"", Tr("The game stopped")},
      {"", Fill(Tr("The game stopped with status %1"), {"255"})},
      {"", Tr("Checking...")},
      {"", checking},
      {"", undecided},
      {"", Tr("Can be cleared: ") + ed::ClearedText(999999, 250)},
      {"", Tr("Can be cleared: ") + ed::ClearedText(999999, 1)},
      {"", Tr("Cannot be cleared")},
      {"", Fill(Tr("Cannot be cleared: %1"), {Tr("yellow bricks but no yellow selector")})},
      {"", Fill(Tr("Cannot be cleared: %1"),
                {Fill(Tr("the yellow brick at %1 is never reached"), {Fill(Tr("column %1, row %2"), {"8", "10"})})})},
      {"", Fill(Tr("The game refuses it as damaged: %1"),
                {Fill(Tr("cell %1, %2 holds code %3, which is no brick"), {"7", "9", "255"})})},
      {"", Fill(Tr("Check could not run: %1"), {"cannot make a temporary folder"})},
      {"", Tr("Check cancelled")},
  };
  for (const auto& [file, after] : messages) {
    const ed::FittedMessage m = ed::FitMessage(*bold, *narrow, width, "", file, after);
    const px::Font& f = m.narrow ? *narrow : *bold;
    EXPECT_LE(m.lines, 2) << file << after;
    EXPECT_LE(ed::LinesNeeded(f, m.text, width), m.lines) << m.text;
  }
}

TEST_F(Translations, HelpLineKeysStandBeforeTheirDescriptions) {
  const glinto::HelpLine line = glinto::LayHelpLine();
  const std::u32string help = px::DecodeUtf8(line.help), keys = px::DecodeUtf8(line.keys);
  EXPECT_EQ(help.substr(0, 14), U"« Glinto 1.0 »");
  int keyNames = 0;
  for (std::size_t c = 0; c < keys.size(); ++c) {
    ASSERT_LT(c, help.size());
    EXPECT_TRUE(keys[c] == U' ' || help[c] == U' ') << "column " << c << " of " << line.help;
    if (keys[c] == U']') {
      ++keyNames;
      ASSERT_LT(c + 1, help.size());
      EXPECT_EQ(help[c + 1], U':') << "column " << c << " of " << line.help;
    }
  }
  EXPECT_EQ(keyNames, 5);
}

TEST_F(Translations, HelpOfEveryProgramFitsATerminal) {
  files::Layout inPlace;
  inPlace.data = inPlace.userData = "/home/player/glinto";
  files::Layout installed = inPlace;
  installed.installed = true;
  installed.data = "/usr/share/games/glinto";
  installed.userData = "/home/player/.local/share/glinto";
  installed.config = "/home/player/.config/glinto";
  for (int program = 0; program < 3; ++program)
    for (const files::Layout* l : {&inPlace, &installed}) {
      const std::string help = program == 0   ? glinto::GameHelp("glinto-editor", *l)
                               : program == 1 ? ed::EditorHelp("glinto-editor", *l)
                                              : check::CheckUsage("glinto_check");
      const std::u32string t = px::DecodeUtf8(help);
      std::size_t start = 0;
      while (start < t.size()) {
        const std::size_t end = t.find(U'\n', start);
        const std::u32string lineText = t.substr(start, end - start);
        EXPECT_LE(lineText.size(), 79u) << px::EncodeUtf8(lineText);
        if (end == std::u32string::npos) break;
        start = end + 1;
      }
    }
}

}  // namespace
