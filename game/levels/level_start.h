// Level loading into the grid, the level start and the playfield drawing.
#pragma once
#include <cstdint>
#include <string>

#include "platform/pixels/surface.h"

namespace glinto {

class Game;

// Reads level `level` into LevelBytes, BallStart and the grid. A missing or
// short file changes nothing, shows "Level file missing: LEV07.DAT" or
// "Level file damaged: LEV07.DAT" in the message line and returns false.
bool LoadLevel(Game& g, std::int16_t level);

// Why the file at `path` cannot be played with --practice (missing,
// unreadable, short, or holding a cell code that is no brick); empty when it
// is a level.
std::string PracticeFileProblem(const std::string& path);

// Copies the sprite of a cell code into a picture; codes above 15 are drawn
// with the indestructible brick, since they block the ball just the same.
void DrawBrick(const Game& g, px::Surface& target, int x, int y, std::uint8_t code);

// Starts an attempt at a level and returns once the player has pressed Down.
// When the level cannot be loaded the game goes back to the menu screen
// (see EndToMenu) and StartLevel returns at once.
void StartLevel(Game& g, std::int16_t level);

// Ends the running game without the closing wipe or the high-score table,
// keeping the message line: the way back when a level file is unusable.
void EndToMenu(Game& g);

}  // namespace glinto
