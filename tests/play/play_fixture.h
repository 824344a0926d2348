// A game started on a level made for the test, with helpers to read what
// was heard and what is drawn.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/shell/shell.h"
#include "tests/support/game_fixture.h"

namespace glinto::testing {

// One cell of a test level: its kind as LevelFromRows spells it ('1'..'9',
// 'A', 'R', 'L', 'K', 'D', 'G'), or 'd' for the sprite of a death brick left
// drawn over a cell that is already empty.
struct Brick {
  int col, row;
  char kind;
};

inline std::uint8_t CodeOf(char kind) {
  switch (kind) {
    case 'A': return 10;
    case 'R': return 11;
    case 'L': return 12;
    case 'K': return 13;
    case 'D': return 14;
    case 'G': return 15;
    default: return kind >= '1' && kind <= '9' ? std::uint8_t(kind - '0') : 0;
  }
}

inline lvl::LevelRecord Layout(const std::vector<Brick>& bricks, std::int16_t x = 8, std::int16_t y = 82,
                               std::int16_t dir = 1) {
  lvl::LevelRecord rec;
  for (const Brick& b : bricks) rec.SetCell(b.col, b.row, CodeOf(b.kind));
  rec.start = {x, y, dir};
  return rec;
}

class PlayFixture : public GameFixture {
 public:
  // Starts the program and a game on `level` as level n (Down held, so every
  // level start goes on at once): a normal game, or a practice game that the
  // chooser would have set up. The sounds heard so far are forgotten.
  Game& Play(const lvl::LevelRecord& level, int n = 1, bool practice = false) {
    WriteLevel(n, level);
    // A normal game begins at level 1.
    if (n != 1 && !practice) WriteLevel(1, level);
    Game& g = Start();
    host.SetHeld(ui::Key::Down, true);
    if (practice) {
      g.s.game.p.PracticeMode = -1;
      g.s.game.p.Level = std::int16_t(n);
    }
    Command_Click(g, 1);
    RunFlow(g);
    if (n != 1 && !practice) {
      g.s.game.p.Level = std::int16_t(n);
      StartLevel(g, g.s.game.p.Level);
    }
    host.effects.clear();
    return g;
  }

  // Puts the ball somewhere, with no push running.
  void Ball(int x, int y, int dy) {
    s().game.p.BallX = std::int16_t(x);
    s().game.p.BallY = std::int16_t(y);
    s().game.p.BallDY = std::int16_t(dy);
    s().game.p.PushDX = 0;
    s().game.p.PushTicks = 0;
  }

  // Plays one tick with no key held whose collision pass finds the ball at
  // (x, y) going dy: the ball starts a step before, in the last tick of a
  // push that does not move it, so no wall throws it on the way.
  void PassAt(int x, int y, int dy) {
    Ball(x, y - dy, dy);
    s().game.p.PushTicks = 1;
    GameTick(*game, TickInput{});
  }

  // Takes the brick at (col, row) as play does: one tick brings the ball
  // against that cell alone, from the row below (from above on the last row).
  void HitBrick(int col, int row) {
    if (row < 9) PassAt(32 * col + 12, 16 * row + 16, -2);
    else PassAt(32 * col + 12, 16 * row - 10, 2);
  }

  // The effects heard, as their files relative to the program ("Wavs/Bounce.wav").
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const auto& e : host.effects) out.push_back(e.path.substr(folder.path().size() + 1));
    return out;
  }
  int Count(Effect n) const {
    int c = 0;
    for (const std::string& s : Sounds()) c += s == EffectFile(n);
    return c;
  }

  // Answers the high-score window of a normal game's end: a name, if one is
  // asked for, then OK. Keys that find no window stay unread.
  void AnswerHiScores(std::uint32_t from) {
    host.PressKey(ui::Key::Enter, from);
    host.PressKey(ui::Key::Enter, from + 100);
  }

  bool ScreenAllBlack() {
    for (px::Colour c : game->main.iScreen.surface.Pixels())
      if (c != px::kBlack) return false;
    return true;
  }
};

inline std::vector<std::string> Files(std::initializer_list<Effect> effects) {
  std::vector<std::string> out;
  for (Effect e : effects) out.push_back(EffectFile(e));
  return out;
}

}  // namespace glinto::testing
