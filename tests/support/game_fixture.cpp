/*
 * Builds the program folder a test runs in and the Game on it: TempFolder makes a unique folder
 * under the system temp directory and deletes it with everything in it, and GameFixture makes its
 * Levels folder and links in the build's Pictures when they exist. Level files are written through
 * WriteLevel or WriteLevelBytes before Make creates the Game on the headless host, and Start runs
 * Make itself when no Game exists yet.
 */
#include "tests/support/game_fixture.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "game/shell/shell.h"

namespace glinto::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string tmpl = (fs::temp_directory_path() / "glinto-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX inside tmpl's own buffer, so tmpl then holds the path it made.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = tmpl;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Owner rights are added back first so a test that took them away still lets the tree be
  // removed; errors go into ec because a destructor must not throw.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

lvl::LevelRecord LevelFromRows(const char* const rows[10], std::int16_t x, std::int16_t y, std::int16_t dir) {
  lvl::LevelRecord rec;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 8; ++c) {
      const char ch = rows[r][c];
      std::uint8_t code = 0;
      // Any character not listed, '.' among them, leaves code 0; r is the row and c the column
      // given to SetCell.
      if (ch >= '1' && ch <= '9') code = std::uint8_t(ch - '0');
      else if (ch == 'A') code = 10;
      else if (ch == 'R') code = 11;
      else if (ch == 'L') code = 12;
      else if (ch == 'K') code = 13;
      else if (ch == 'D') code = 14;
      else if (ch == 'G') code = 15;
      rec.SetCell(c, r, code);
    }
  rec.start = {x, y, dir};
  return rec;
}

GameFixture::GameFixture() {
  fs::create_directories(folder / "Levels");
#ifdef GLINTO_BIN_DIR
  std::error_code ec;
  // Errors are ignored through ec, so a missing Pictures folder only leaves the game without
  // pictures.
  if (fs::is_directory(std::string(GLINTO_BIN_DIR) + "/Pictures", ec))
    fs::create_directory_symlink(std::string(GLINTO_BIN_DIR) + "/Pictures", folder / "Pictures", ec);
#endif
}

void GameFixture::WriteLevel(int n, const lvl::LevelRecord& level) {
  const auto bytes = lvl::Encode(level);
  WriteLevelBytes(n, std::string(bytes.begin(), bytes.end()));
}

// trunc replaces any earlier file for level n, so a test can overwrite a level with damaged bytes.
void GameFixture::WriteLevelBytes(int n, const std::string& bytes) {
  std::ofstream f(folder / ("Levels/" + lvl::LevelFileName(n)), std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

Game& GameFixture::Make() {
  game = std::make_unique<Game>(host, folder.path());
  return *game;
}

Game& GameFixture::Start() {
  if (!game) Make();
  // Queued before InitGame so the question finds its answer waiting.
  host.messageAnswers.push_back(1);  // No to the display-mode question
  if (!InitGame(*game)) throw std::runtime_error("start-up ended the program");
  return *game;
}

}  // namespace glinto::testing
