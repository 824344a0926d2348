// frmMain: the playfield, the score panel and the command bar.
#pragma once
#include <array>

#include "game/shell/assets.h"
#include "platform/forms/form.h"
#include "platform/forms/palette.h"
#include "platform/forms/ui.h"
#include "rules/field.h"

namespace glinto {

class Game;

class MainWindow : public ui::Form {
 public:
  MainWindow(Game& game);

  ui::Shape Shape3{"Shape3", {173, 60, 295, 25}};
  ui::Label tMessage{"tMessage", {174, 61, 292, 22}};
  ui::Image iScreenBorder{"iScreenBorder", {176, 105, 288, 192}};
  ui::Picture iScreen{"iScreen", {192, 121, 256, 160}};
  ui::Shape Shape2{"Shape2", {173, 317, 295, 71}};
  ui::Image iPanel{"iPanel", {174, 318, 292, 68}};
  ui::Label tScore{"tScore", {242, 319, 66, 22}};
  ui::Label tHiScore{"tHiScore", {395, 319, 66, 22}};
  ui::Label tLevel{"tLevel", {439, 341, 22, 22}};
  ui::Label tLives{"tLives", {312, 363, 33, 22}};
  ui::Image iBonusBar{"iBonusBar", {241, 346, 122, 12}};
  ui::Picture iSelector{"iSelector", {243, 365, 32, 16}};
  ui::Image iKey{"iKey", {431, 368, 22, 10}};
  ui::Picture iCommands{"iCommands", {0, 450, 640, 27}, ui::palette::kBar};
  // The bar left to right: the coloured-ball box, the speed, the marks box
  // with its caption, Start, Practice, Hi-Scores, Exit, Level set, About;
  // each command as wide as its longest caption of the four languages with
  // a margin, 4 pixels apart.
  ui::CheckBox chkColor{"chkColor", {7, 7, 13, 14}};
  // The colour marks (S): a shape on each colour brick, selector and ball.
  ui::CheckBox chkMarks{"chkMarks", {124, 7, 13, 14}};
  ui::Label lblMarks{"lblMarks", {139, 8, 40, 13}};
  std::array<ui::LabelButton, 7> Command{
      ui::LabelButton{"Command", {24, 6, 96, 15}, 0},  ui::LabelButton{"Command", {183, 6, 70, 15}, 1},
      ui::LabelButton{"Command", {257, 6, 70, 15}, 2}, ui::LabelButton{"Command", {331, 6, 70, 15}, 3},
      ui::LabelButton{"Command", {405, 6, 70, 15}, 4}, ui::LabelButton{"Command", {555, 6, 80, 15}, 5},
      ui::LabelButton{"Command", {479, 6, 72, 15}, 6}};

  // The back buffer: the bricks as the playfield shows them, without the ball.
  px::Surface iTemp{rules::kFieldWidth, rules::kFieldHeight};

  // The bar shows the bonus by its width.
  void SetBonusWidth(int w) { iBonusBar.rect.w = w; }
};

}  // namespace glinto
