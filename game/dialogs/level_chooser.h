// frmLevel: picks the level of a practice game, with a full-size preview.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace glinto {

class Game;

class LevelChooser : public ui::Form {
 public:
  explicit LevelChooser(Game& g);

  // First showing only: draws level 1. Later showings keep the last level.
  void Form_Load();
  // Each showing: a set chosen since the last one is shown from its levels,
  // and the preview drawn again when the colour marks were switched.
  void Prepare();
  void DrawPreview(std::int16_t level);
  void Form_KeyDown(ui::Key key, int shift);
  void scrLevel_Click(int index);
  void Command_Click(int index);

  // The chosen level lives only in tLevel's caption.
  std::int16_t LevelNumber() const;

  // The level's title, from the set's set.txt.
  ui::Label tTitle{"tTitle", {176, 84, 288, 16}};
  ui::Image iScreenBorder{"iScreenBorder", {176, 105, 288, 192}};
  ui::Picture iScreen{"iScreen", {192, 121, 256, 160}};
  ui::Shape Shape1{"Shape1", {265, 316, 112, 40}};
  ui::Image iBack{"iBack", {283, 317, 74, 36}};
  ui::Label tLevel{"tLevel", {283, 317, 74, 40}};  // as tall as its font's line
  std::array<ui::Button, 2> scrLevel{ui::Button{"scrLevel", {267, 318, 19, 36}, 0},
                                     ui::Button{"scrLevel", {356, 318, 19, 36}, 1}};
  std::array<ui::LabelButton, 2> Command{ui::LabelButton{"Command", {256, 371, 62, 15}, 0},
                                         ui::LabelButton{"Command", {322, 371, 62, 15}, 1}};

 private:
  Game& g_;
  // The message line's text that the last unreadable preview left there.
  std::string previewMessage_;
  std::string shownSet_;  // the folder of the set the chooser shows
  bool shownMarks_ = false;  // whether its preview shows the colour marks
};

}  // namespace glinto
