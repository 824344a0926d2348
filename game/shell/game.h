// The running game program: its state, its windows and the machine under it.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "game/shell/assets.h"
#include "game/shell/game_state.h"
#include "game/shell/main_window.h"
#include "game/play/play.h"
#include "platform/forms/ui.h"
#include "platform/host.h"

namespace glinto {

inline constexpr const char* kTitle = "Glinto";

class Game {
 public:
  // `folder` is the program's folder; everything is found relative to it.
  Game(ui::Host& host, std::string folder);
  ~Game();

  ui::Host& host;
  const std::string folder;
  ui::Ui ui;
  GameState s;
  // The input sample the running tick acts on.
  TickInput input;
  Assets assets;
  MainWindow main;

  // Secondary windows, made on first use and kept until the program ends.
  std::unique_ptr<ui::Form> frmHiScores, frmLevel, frmAbout;

  std::string Path(const std::string& relative) const { return folder + "/" + relative; }

  // One line per game tick with the clock, for the timing benchmark; only
  // when GLINTO_TICK_LOG names a file.
  std::FILE* tickLog = nullptr;
};

// Shows a number in a label as plain decimal text.
void ShowNumber(ui::Label& label, long value);

}  // namespace glinto
