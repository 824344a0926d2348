// Level loading into the grid, the level start and the playfield drawing.
#pragma once
#include <cstdint>
#include <string>

#include "platform/pixels/surface.h"
#include "rules/level_file.h"

namespace glinto {

class Game;

// Reads the record of level `level` from the set's file. A missing or short
// file changes nothing, shows "Level file missing: LEV07.DAT" or "Level file
// damaged: LEV07.DAT" in the message line and returns false.
bool LoadLevel(Game& g, std::int16_t level, lvl::LevelRecord& out);
// Says in the message line, and why on stderr, that a level cannot be played.
void SayLevelProblem(Game& g, const std::string& name, const std::string& path, const lvl::ReadResult& r);

// Why the file at `path` cannot be played with --practice (missing,
// unreadable, short, or holding a cell code that is no brick); empty when it
// is a level.
std::string PracticeFileProblem(const std::string& path);

// Copies the sprite of a cell code into a picture; codes above 15 are drawn
// with the indestructible brick, since they block the ball just the same.
void DrawBrick(const Game& g, px::Surface& target, int x, int y, std::uint8_t code);

// The sheet the player sees the bricks from: the marked one while the colour
// marks are on. The back buffer is always drawn from the plain sheet, since
// the collision pass reads it.
const px::Surface& ShownBricks(const Game& g);
// A brick as the player sees it (the practice preview).
void DrawShownBrick(const Game& g, px::Surface& target, int x, int y, std::uint8_t code);
// Redraws the cells of the back buffer whose sprite the playfield no longer
// shows (a brick taken, a level drawn anew).
void SyncBackBuffer(Game& g);
// The playfield as the back buffer holds it, with the colour marks over
// the colour bricks and selectors when they are on.
void ShowBricks(Game& g);
// The colour box beside "COLOUR": the colour brick of the ball's colour.
void ShowSelector(Game& g);

// The line that asks for the continue key at a level's start, naming the
// key in force, or the pad's A when the last input came from a pad.
std::string StartText(const Game& g, bool pad);
// The line of a paused game, naming the key that continues it as
// StartText does.
std::string PauseText(const Game& g, bool pad);
// The same line for the other device, when `caption` is a start or pause
// line for `pad`; empty otherwise.
std::string KeyLineForOtherDevice(const Game& g, const std::string& caption, bool pad);
// Starts an attempt at a level in the game being played and runs the flow
// until the player has pressed Down (for tests that set a game up by hand).
// When the level cannot be loaded the game goes back to the menu screen.
void StartLevel(Game& g, std::int16_t level);

}  // namespace glinto
