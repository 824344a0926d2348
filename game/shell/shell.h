// Start-up, the main loop, the commands and keys of the main window, and the
// display mode.
#pragma once
#include <cstdint>
#include <string>

#include "platform/keys.h"

namespace glinto {

class Game;

// Start-up. Returns false when the program must end at once (no Levels
// folder, the display mode could not be read or set, no window); each of
// these has been said on stderr.
bool InitGame(Game& g);
// The window's title: the game's name, and for a practice game started with
// a level's number or title, "Glinto - 03: Moat".
std::string WindowTitle(const Game& g);
// The whole life of the program: start-up, theme, main loop, shutdown.
// False when start-up failed.
bool RunGame(Game& g);
// The main loop alone, until Running is cleared.
void MainLoop(Game& g);
void Shutdown(Game& g);
// Chooses the set played at start-up: the one asked for on the command
// line, else the remembered one, else (or when it has gone) the shipped one.
void ChooseStartSet(Game& g, const std::string& remembered);
// Starts the practice game on Game::practiceFile, as the chooser's OK does.
void StartPracticeFile(Game& g);

void Command_Click(Game& g, int index);
// After the colour marks were switched: shown at once and remembered.
void ColourMarksChanged(Game& g);
void Form_KeyDown(Game& g, ui::Key key, int mods);

// Records the desktop's mode; false when it cannot be read.
bool GetDisplayMode(Game& g);
// Full screen for 640 x 480 x 16; any other mode (the recorded one at
// exit) goes back to the window. False when the screen refused.
bool SetDisplayMode(Game& g, std::int32_t width, std::int32_t height, std::int16_t bitsPerPixel);

// Shows the best score of the current speed and sets HiScore to it.

}  // namespace glinto
