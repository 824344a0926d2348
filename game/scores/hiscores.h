// The high-score table's file and the high-score window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/state/game_state.h"

namespace glinto {

class Game;

// The table from the bytes of a high-score file: entries read completely are
// kept, the rest stay free. Any byte sequence is a valid input.
HiScoreTable DecodeHiScores(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> EncodeHiScores(const HiScoreTable& table);

inline constexpr const char* kHiScoresFile = "HiScores.DAT";

// Reads HiScores.DAT beside the program. A missing file gives free entries
// and is created empty where the folder allows it; nothing here fails.
void LoadHiScores(Game& g);
// Writes the table atomically; false (and the table kept in memory) when the
// file cannot be written.
bool SaveHiScores(Game& g);
// The same, with the reason of a failure in words ("permission denied").
bool SaveHiScores(Game& g, std::string& why);
// Whether a save can be expected to keep the table, asked before a name is
// taken, without making anything: false, with the reason in words, when there
// is no folder for the player's files or the table or its folder refuses.
// (A full disk shows only when the save fails.)
bool HiScoresCanBeSaved(const Game& g, std::string& why);
// Replaces the file at `path` with the table: a temporary file beside it,
// flushed to disk, then renamed over it, so the old table survives any
// failure. A file marked read-only is left alone.
bool WriteHiScoresFile(const std::string& path, const HiScoreTable& table, std::string& why);
// Places a score in the group of the current speed; returns the entry number
// 1..12 that now holds it, or 0.
std::int16_t InsertHiScore(Game& g, std::int32_t score);

// Shows frmHiScores modally (the Hi-Scores command and the end of a game).
void ShowHiScores(Game& g);

}  // namespace glinto
