// A program folder in /tmp with its own Levels, fixture pictures in plain
// colours that tell every brick apart, and the editor on the headless host.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_form.h"
#include "rules/level_file.h"
#include "platform/headless/test_host.h"

namespace edtest {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Fixture brick k is one plain colour, none of them black but code 0, none
// of them the frames' reds.
inline px::Colour BrickColour(int code) {
  // For code 5 this gives Rgb(50, 200, 105) and for code 15 Rgb(150, 100, 115). The green part
  // falls by 10 per code, so codes 1 to 15 never share a colour, and a single pixel tells which
  // brick was drawn.
  return code == 0 ? px::kBlack : px::Rgb(10 * code, 250 - 10 * code, 100 + code);
}
constexpr px::Colour kBallWhite = px::kWhite;
constexpr px::Colour kUpColour = px::Rgb(0, 200, 0);
constexpr px::Colour kDownColour = px::Rgb(0, 0, 200);
constexpr px::Colour kBorderColour = px::Rgb(60, 60, 60);

inline ed::EditorPictures FixturePictures() {
  ed::EditorPictures p;
  // Sixteen 32 by 16 pictures, one for each code from 0 to 15. The tests sample these colours cell
  // by cell through EditPixel and the window frame.
  for (int k = 0; k < 16; ++k) p.bricks[std::size_t(k)] = px::Surface(32, 16, BrickColour(k));
  p.screenBorder = px::Surface(288, 192, kBorderColour);
  p.ball = px::Surface(14, 14, kBallWhite);
  // Marks the four corner pixels of the ball with the transparent key, so a drawing that honours
  // transparency leaves them showing what lies beneath.
  for (int c : {0, 13}) {
    p.ball.SetPixel(c, 0, px::kTransparentKey);
    p.ball.SetPixel(c, 13, px::kTransparentKey);
  }
  p.ballUp = px::Surface(14, 14, kUpColour);
  p.ballDown = px::Surface(14, 14, kDownColour);
  p.smallBall = px::Surface(7, 7, kBallWhite);
  p.icon = px::Surface(32, 32, px::Rgb(0, 0, 255));
  // The two hand cursors get different colours and hot spots, so a test can tell which one the
  // form picked.
  p.hand.picture = px::Surface(32, 32, px::kWhite);
  p.hand.hotX = 13;
  p.hand.hotY = 7;
  p.handMove.picture = px::Surface(32, 32, px::kBlack);
  p.handMove.hotX = 8;
  p.handMove.hotY = 9;
  p.haveHand = p.haveHandMove = true;
  return p;
}

inline Bytes LevelBytes(const lvl::LevelRecord& level) {
  const auto b = lvl::Encode(level);
  return Bytes(b.begin(), b.end());
}

// Cells are given as (offset, code) pairs. Offsets that are not listed keep the value a
// default-constructed LevelRecord holds.
inline lvl::LevelRecord MakeLevel(std::int16_t x, std::int16_t y, std::int16_t dir,
                                  std::vector<std::pair<int, std::uint8_t>> cells = {}) {
  lvl::LevelRecord l;
  for (auto [offset, code] : cells) l.cells[std::size_t(offset)] = code;
  l.start = {x, y, dir};
  return l;
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so afterwards tmpl holds the new folder's
    // path. Each test gets a fresh folder with an empty Levels folder inside.
    char tmpl[] = "/tmp/glinto-editor-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
    fs::create_directories(Levels());
  }
  void TearDown() override {
    // Destroys the form before the folder it was started on is removed. Errors from remove_all
    // land in ec instead of throwing.
    form.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  fs::path Levels() const { return fs::path(folder) / "Levels"; }
  fs::path LevelFile(const std::string& name) const { return Levels() / name; }

  void WriteFile(const std::string& name, const Bytes& bytes) const {
    // Truncates any existing file, so rewriting a level between cases never leaves old bytes
    // behind the new ones.
    std::ofstream f(LevelFile(name), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void WriteLevel(const std::string& name, const lvl::LevelRecord& level) const {
    WriteFile(name, LevelBytes(level));
  }
  Bytes ReadFile(const std::string& name) const {
    std::ifstream f(LevelFile(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }

  // Starts the editor on the folder as it is now.
  void Start() {
    // Start uses SetUp's folder and any level files written before the call. Form_Load must
    // succeed, or the test stops here.
    form = std::make_unique<ed::EditorForm>(ui, folder, pictures);
    ASSERT_TRUE(form->Form_Load());
  }

  // ---- input through the event pump, in window pixels ----------------------------
  ui::Event Mouse(ui::Event::Type t, int x, int y, ui::MouseButton b = ui::MouseButton::None) {
    ui::Event e;
    e.type = t;
    e.x = x;
    e.y = y;
    e.button = b;
    return e;
  }
  void MoveTo(int x, int y) {
    host.Post(Mouse(ui::Event::Type::MouseMove, x, y));
    ui.Pump();
  }
  void Press(int x, int y, ui::MouseButton b = ui::MouseButton::Left) {
    // The move goes first, so the form sees the pointer over the point before the button goes
    // down.
    host.Post(Mouse(ui::Event::Type::MouseMove, x, y));
    host.Post(Mouse(ui::Event::Type::MouseDown, x, y, b));
    ui.Pump();
  }
  void Release(int x, int y, ui::MouseButton b = ui::MouseButton::Left) {
    host.Post(Mouse(ui::Event::Type::MouseUp, x, y, b));
    ui.Pump();
  }
  void Click(int x, int y, ui::MouseButton b = ui::MouseButton::Left) {
    host.Click(x, y, host.now, b);
    ui.Pump();
  }
  // A click at a point of the edit area.
  void ClickEdit(int x, int y, ui::MouseButton b = ui::MouseButton::Left) {
    // Edit-area coordinates are shifted by the edit screen's position in the window, so
    // ClickEdit(5, 5) lands inside cell (0, 0).
    Click(ed::layout::kEditScreen.x + x, ed::layout::kEditScreen.y + y, b);
  }
  void ClickCommand(int index) {
    const px::Rect& r = ed::layout::kCommand[std::size_t(index)].rect;
    Click(r.x + r.w / 2, r.y + r.h / 2);
  }
  void ClickBrick(int code) {
    const px::Rect& r = ed::layout::kBrick[std::size_t(code)];
    Click(r.x + r.w / 2, r.y + r.h / 2);
  }
  void PressKey(ui::Key k, int mods = 0) {
    host.PressKey(k, host.now, mods);
    ui.Pump();
  }
  void SelectEntry(int i) { form->lstLevels.SetListIndex(i); }

  // The window as the host would show it.
  px::Surface Frame() {
    px::Surface f;
    ui.Compose(f);
    return f;
  }
  std::int32_t EditPixel(int x, int y) const { return form->EditScreen.surface.GetPixel(x, y); }
  std::pair<int, int> BallAt() const { return {form->Ball.rect.x, form->Ball.rect.y}; }
  // Changes the edit area as a command would, and shows it.
  template <typename F>
  void ChangeEdit(F&& change) {
    // Works on a copy of the document's edit state. The whole changed state goes back through
    // Change and is then redrawn; changing the copy alone shows nothing.
    ed::EditState s = form->Doc().Edit();
    change(s);
    form->Doc().Change(s);
    form->DrawEditScreen();
  }
  static void SetCell(ed::EditState& s, int column, int row, std::uint8_t code) {
    // Cells are stored row by row, so column 3 of row 4 is offset 3 + 4 * kColumns.
    s.cells[std::size_t(column + lvl::kColumns * row)] = code;
  }

  std::string folder;
  ui::TestHost host;
  // The Ui is built on host, so host must be declared above it; the order of the members fixes the
  // order of construction.
  ui::Ui ui{host, ed::layout::kWidth, ed::layout::kHeight};
  ed::EditorPictures pictures = FixturePictures();
  std::unique_ptr<ed::EditorForm> form;
};

}  // namespace edtest
