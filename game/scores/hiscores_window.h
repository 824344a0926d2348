// frmHiScores: the table of the twelve best games, and the name of a new one.
#pragma once
#include <cstdint>
#include <string>

#include "game/scores/hiscore_table.h"
#include "platform/forms/form.h"
#include "platform/forms/ui.h"

namespace glinto {

class Game;

class HiScoresWindow : public ui::Form {
 public:
  explicit HiScoresWindow(Game& game);

  ui::Label Label1{"Label1", {208, 8, 225, 41}};
  // Centred on the 640-pixel form; half a pixel does not exist, so it sits at 209.
  ui::Picture iHiScores{"iHiScores", {209, 50, 221, 346}};
  ui::TextBox tName{"tName", {2, 37, 71, 15}};  // inside iHiScores, on the new entry's row
  ui::LabelButton Command{"Command", {293, 417, 54, 15}};  // OK
  // Watches the game behind the selected entry (W); Up and Down select.
  ui::LabelButton cmdWatch{"cmdWatch", {366, 417, 90, 15}};
  // Whose table this is: the title of the level set played.
  ui::Label tSet{"tSet", {176, 398, 288, 16}};

  // The entry the last shown game's score took, 0 when it did not qualify.
  std::int16_t NewEntry = 0;
  // The entry whose game W watches, 1..12: from the start the newest entry
  // of this run, else the best of the speed chosen.
  int Selected = 0;

  // A recording played shows the table a moment, then goes on by itself.
  ui::Timer TimerReplay;

  void Form_Activate();
  void Form_KeyDown(ui::Key key);
  void tName_Enter();
  void Command_Click();
  void cmdWatch_Click();
  // Moves the selection to the next entry up (-1) or down (+1).
  void Select(int step);
  void DrawHiScores();

 private:
  Game& g_;
  // While a name is typed: the heading, and the note on a letter the table
  // cannot keep (empty when none).
  std::string nameHeading_, nameNote_;
  // The entry the last name typed went into, as it was then, and the set
  // whose table holds it; 0: none yet in this run.
  int newestEntry_ = 0;
  HiScoreEntry newest_;
  std::string newestSet_;
  // Where the selection starts when the window opens.
  int FirstSelected() const;
};

// The window, made on first use and kept in g.frmHiScores.
HiScoresWindow& HiScoresForm(Game& g);

// A number padded with zeros to `width` digits and then cut to its first
// `width` characters, so the table's columns keep their width.
std::string FixedDigits(long value, int width);

// Whether a character may be typed into a name: one the file's code page holds.
bool NameCharacterAllowed(char32_t c);

}  // namespace glinto
