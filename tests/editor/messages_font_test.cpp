// Every message the editor can show, measured with the real fonts against
// lblMsg: whole, on at most two lines, the reason never shortened.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "editor/editor_form.h"
#include "editor/editor_layout.h"
#include "platform/forms/form.h"
#include "platform/forms/ui.h"
#include "platform/headless/test_host.h"
#include "platform/sdl/sdl_font.h"

namespace {

namespace L = ed::layout;

struct Kind {
  std::string name;   // "" for the messages that name no file
  std::string after;  // the part that must stay whole
};

TEST(EditorMessagesRealFont, EveryMessageFitsLblMsgWhole) {
  std::string warnings;
  ui::FontShelf shelf(std::string(GLINTO_BIN_DIR) + "/Fonts", [&](const std::string& w) { warnings += w; });
  const px::FontPtr bold = shelf.Open({px::FontFace::Sans, 8.25, true});
  const px::FontPtr narrow = shelf.Open({px::FontFace::Arial, 8.25, false});
  ASSERT_EQ(warnings, "");
  const int width = L::kLblMsg.rect.w;
  // Two lines must stay on the grey above the band, clear of the captions.
  ASSERT_LE(2 * narrow->LineHeight() + 1, L::kMsgBottom - 32);

  // Names as long as the list shows them: as many characters as fill its
  // width beside the scroll bar, narrow and wide letters both.
  std::vector<std::string> names{"LEV01.DAT", "lev45.dat"};
  for (const char* letter : {"W", "i", "M", "a"}) {
    std::string n;
    while (bold->TextWidth(n + letter + ".DAT") <= L::kLevelList.w) n += letter;
    names.push_back(n + ".DAT");
  }
  // Every reason the system can give, and the note a half-undone save adds
  // to the reasons a write or its sync gives.
  auto reason = [](int e) {
    std::string r = std::strerror(e);
    r[0] = char(std::tolower(static_cast<unsigned char>(r[0])));
    return r;
  };
  std::vector<std::string> reasons, saveReasons;
  for (int e = 1; e < 134; ++e) reasons.push_back(reason(e));
  saveReasons = reasons;
  for (int e : {EIO, ENOSPC, EDQUOT, EFBIG, EROFS, EINTR, EAGAIN, EBADF, EINVAL, EPERM, EACCES, ENXIO, ENODEV,
                ESTALE, ETIMEDOUT, EREMOTEIO, EOVERFLOW, ENOMEM})
    saveReasons.push_back(reason(e) + "; the file was left longer");
  std::vector<Kind> kinds;
  for (const std::string& n : names) {
    for (const char* done : {" selected", " loaded", " saved"}) kinds.push_back({n, done});
    // A cell the game will not play, named when the file is selected or loaded.
    for (const char* done : {" selected", " loaded"})
      kinds.push_back({n, std::string(done) + ": cell 8, 10 holds code 255, which is no brick (and 79 more)"});
    for (int got = 0; got < 86; got += 17) kinds.push_back({n, " is damaged: " + std::to_string(got) + " of 86 bytes"});
    for (const std::string& r : reasons) kinds.push_back({n, " could not be read: " + r});
    for (const std::string& r : saveReasons) kinds.push_back({n, " could not be saved: " + r});
  }
  for (const char* m :
       {"No level selected", "Incorrect ball position", "Checking...", "Checking: 99999999 positions, 999.9 s",
        "Can be cleared: 999999 ticks, each key held at least 250 ticks", "Cannot be cleared", "Cannot be cleared: no colour brick and no gem: the level never ends",
        "Cannot be cleared: yellow bricks but no yellow selector",
        "Cannot be cleared: every moment reachable from the start was tried", "Not decided in 8 s", "Check could not run: cannot make a temporary folder",
        "Check cancelled", "Check cancelled: the level changed", "Check no longer holds: the level changed",
        "The game refuses it as damaged: cell 8, 10 holds code 255, which is no brick", "The game is running", "The game is already running",
        "Back from the game", "The game stopped", "The game stopped with status 255",
        "Play: the game program is not beside the editor", "Play: no temporary file: no space left on device",
        "Play: the game could not be started: argument list too long"})
    kinds.push_back({"", m});
  // The game's own line naming the temporary file, whose path may give way.
  kinds.push_back({"/tmp/glinto-play-AbC123.DAT", " is not a level: 12 of 86 bytes"});

  for (const Kind& k : kinds) {
    const ed::FittedMessage m = ed::FitMessage(*bold, *narrow, width, "", k.name, k.after);
    const px::Font& f = m.narrow ? *narrow : *bold;
    ASSERT_LE(m.lines, 2) << k.name << k.after;
    EXPECT_LE(ed::LinesNeeded(f, m.text, width), m.lines) << m.text;
    if (ed::LinesNeeded(f, m.text, width) > m.lines) continue;
    // The reason stands whole at the end.
    ASSERT_GE(m.text.size(), k.after.size());
    ASSERT_EQ(m.text.substr(m.text.size() - k.after.size()), k.after) << m.text;
    if (m.lines == 1) {
      ASSERT_LE(f.TextWidth(m.text), width) << m.text;
    }
  }
  // The usual messages keep the window's own bold font on one line.
  for (const char* usual : {"LEV07.DAT selected", "LEV07.DAT saved", "Incorrect ball position"}) {
    const ed::FittedMessage m = ed::FitMessage(*bold, *narrow, width, "", "", usual);
    EXPECT_FALSE(m.narrow) << usual;
    EXPECT_EQ(m.lines, 1) << usual;
  }
}

// The list with the real font: an underscore shows in every row, the
// selected one (with its focus frame) and the one above it included, and a
// name too long for the row ends before the scroll bar, shortened.
TEST(EditorListRealFont, UnderscoresShowAndLongNamesStopBeforeTheScrollBar) {
  ui::FontShelf shelf(std::string(GLINTO_BIN_DIR) + "/Fonts", [](const std::string&) {});
  ui::TestHost host;
  ui::Ui ui(host, L::kWidth, L::kHeight);
  ui::Form form(ui, "frm", L::kWidth, L::kHeight);
  ui::FileList list("lstLevels", {0, 0, L::kLevelList.w, L::kLevelList.h});
  list.font = shelf.Open({px::FontFace::Sans, 8.25, true});
  list.foreColor = L::kYellow;
  list.backColor = px::kBlack;
  form.Add(list);
  form.SetFocus(&list);
  const std::string longName = "A_LEVEL_WITH_A_VERY_LONG_NAME.DAT";
  auto paint = [&](const char* gap) {
    std::vector<std::string> items;
    // More rows than the list shows, whatever its height, so the bar is there.
    for (int i = 1; i <= 99; ++i)
      items.push_back(std::string("LEV") + gap + (i < 10 ? "0" : "") + std::to_string(i) + ".DAT");
    items[2] = longName;
    list.SetItems(items);
    list.SetListIndex(1);
    px::Surface s(list.rect.w, list.rect.h, px::kBlack);
    list.Paint(s, 0, 0);
    return s;
  };
  const px::Surface under = paint("_"), space = paint(" ");
  ASSERT_TRUE(list.HasScrollBar());
  const int h = list.RowHeight();
  for (int row = 0; row < 2; ++row) {
    bool differs = false;
    for (int y = 2 + row * h; y < 2 + (row + 1) * h; ++y)
      for (int x = 0; x < list.rect.w; ++x) differs = differs || under.GetPixel(x, y) != space.GetPixel(x, y);
    EXPECT_TRUE(differs) << "no underscore to be seen in row " << row << (row == 1 ? ", the selected one" : "");
  }
  // Row 2 holds the long name: its ink ends short of the bar, 12 pixels wide.
  const int barLeft = list.rect.w - 12;
  for (int y = 2 + 2 * h; y < 2 + 3 * h; ++y)
    for (int x = barLeft - 2; x < barLeft; ++x) EXPECT_EQ(under.GetPixel(x, y), std::int32_t(px::kBlack)) << x << "," << y;
  const std::string shown = px::FitWidth(*list.font, longName, barLeft - 5);
  EXPECT_NE(shown, longName);
  EXPECT_NE(shown.find("\u2026"), std::string::npos);
  EXPECT_EQ(shown.substr(shown.size() - 4), ".DAT") << "the end of the name stays";
}

}  // namespace
