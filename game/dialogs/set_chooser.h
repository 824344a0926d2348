// frmSets: the level sets found, with their title, author, number of levels
// and whether every level is proven completable. OK chooses the marked set
// (a damaged one is listed with its reason and cannot be chosen); Cancel
// keeps the set played so far.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/sets/level_set.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/ui.h"

namespace glinto {

class Game;

class SetChooser : public ui::Form {
 public:
  explicit SetChooser(Game& g);

  // Reads the sets again and marks the one played.
  void Form_Load();
  void Form_KeyDown(ui::Key key, int shift);
  void Command_Click(int index);
  void lstSets_MouseDown(const ui::MouseArgs& a);
  // Draws the list and the details of the marked set.
  void DrawList();

  const std::vector<sets::LevelSet>& Sets() const { return sets_; }
  int Selected() const { return selected_; }
  // What each row shown says of its proofs, as drawn.
  const std::vector<std::string>& ProofTexts() const { return proofs_; }
  // What a row shows of set i's title: with its folder's name when another
  // set listed has the same title, so that the two can be told apart.
  std::string RowTitle(int i) const;
  void Select(int index);

  ui::Label tHeading{"tHeading", {40, 24, 560, 22}};
  ui::Picture lstSets{"lstSets", {40, 56, 560, 272}, px::FromBgr(0x202020)};
  ui::Label tDetails{"tDetails", {40, 340, 560, 86}};
  std::array<ui::LabelButton, 2> Command{ui::LabelButton{"Command", {256, 440, 62, 15}, 0},
                                         ui::LabelButton{"Command", {322, 440, 62, 15}, 1}};
  // Redraws the proofs' progress while the list is shown.
  ui::Timer TimerProofs;

  static constexpr int kRowHeight = 17;

 private:
  Game& g_;
  std::vector<sets::LevelSet> sets_;
  std::vector<std::string> proofs_;
  int selected_ = 0;
  int top_ = 0;
};

}  // namespace glinto
