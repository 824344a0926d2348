// A game on the headless host, in a program folder of its own with a Levels
// folder the test fills. Pictures come from the build when it has made them.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "rules/level_file.h"
#include "game/shell/game.h"
#include "platform/headless/test_host.h"

namespace glinto::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
};

// A level record from 10 rows of 8 characters: '.' empty, '1'..'9' codes 1..9,
// 'A' 10 indestructible, 'R' 11 arrow, 'L' 12 lock, 'K' 13 key, 'D' 14 death,
// 'G' 15 gem.
lvl::LevelRecord LevelFromRows(const char* const rows[10], std::int16_t x, std::int16_t y, std::int16_t dir);

class GameFixture {
 public:
  GameFixture();
  TempFolder folder;
  ui::TestHost host;
  std::unique_ptr<Game> game;

  void WriteLevel(int n, const lvl::LevelRecord& level);
  // Writes raw bytes as level n's file (damaged files).
  void WriteLevelBytes(int n, const std::string& bytes);
  // Makes the Game (after the levels are written).
  Game& Make();
  // Answers the display-mode question with No and runs start-up.
  Game& Start();
  GameState& s() { return game->s; }
};

}  // namespace glinto::testing
