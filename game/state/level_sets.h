// The game's side of level sets: which set is chosen, where the sets live,
// the set's own high-score table, and the title the menu shows.
#pragma once
#include <string>
#include <vector>

#include "game/sets/level_set.h"
#include "game/sets/proofs.h"

namespace px { class Font; }

namespace glinto {

class Game;

// The player's sets: Sets/ beside the programs (run in place) or in the
// player's data folder (installed). Empty when there is no such folder.
std::string SetsFolder(const Game& g);
// The shipped set first, then the player's sets by name; a folder that
// takes the shipped set's name is listed as damaged.
std::vector<sets::LevelSet> AllSets(const Game& g);
// The set of that name, when it can be played.
bool FindPlayableSet(const Game& g, const std::string& name, sets::LevelSet& out, std::string& why);

// Makes `set` the one played: its levels, its table, its title on the menu.
void UseSet(Game& g, sets::LevelSet set);
// Chooses the set named `name` (the shipped one when it has gone or is
// damaged). True when that set was found.
bool ChooseSetByName(Game& g, const std::string& name);

// The number of the last level of the chosen set.
int LastLevel(const Game& g);
// The chosen set's high-score file: HiScores.DAT for the shipped set,
// HiScores-<name>.DAT for the others.
std::string HiScoresFileName(const Game& g);

// The text as it fits `width` pixels in `font`: whole, or cut with "…".
std::string FitText(const px::Font* font, const std::string& utf8, int width);

// What the set chooser says of a set's proofs.
std::string ProofSummaryOf(Game& g, const sets::LevelSet& set);
// Queues the proofs of the sets' levels that have no verdict yet.
void ProveSets(Game& g, const std::vector<sets::LevelSet>& found);

}  // namespace glinto
