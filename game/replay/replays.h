// Recordings on disk: Replays/ beside the programs (run in place) or in the
// player's data folder (installed); the last games and the games behind the
// high-score entries are kept. And the game run from a recording.
#pragma once
#include <string>
#include <vector>

#include "game/replay/tape.h"
#include "game/replay/verify.h"

namespace glinto {

class Game;

inline constexpr const char* kReplaysFolder = "Replays";
inline constexpr int kKeptGames = 20;

// Where recordings go; empty when the player has no folder for files.
std::string ReplaysFolder(const Game& g);
// Writes the game just recorded (`closed`: the program ends in its middle)
// under a name of its own, never over a recording another copy of the game
// saved at the same moment; links it to the high-score entry it took, and
// drops what is no longer kept. Nothing when no game is being recorded.
void SaveRecording(Game& g, bool closed);
// The file of the links from a table's entries to their recordings, beside
// the table ("HiScores.DAT" -> "HiScores.replays").
std::string LinksFileName(const std::string& tableFile);
// The 12 file names (empty: none) for the chosen set's table.
std::vector<std::string> ReadLinks(const Game& g);
// The recording behind entry n of the chosen set's table, when there is one
// and it is still of that entry (same name, level and score); empty otherwise.
std::string RecordingOfEntry(const Game& g, int n);
// Writes `rec` into `folder` under the first free name of the second
// `stamp` ("20261213-101500" gives "20261213-101500-01.glr", then -02, ...).
// Other copies of the game may save into the folder at the same moment: a
// name is claimed by a rename that never replaces, and one taken meanwhile
// passes to the next. The name taken, or empty with `why`.
std::string KeepRecordingFile(const std::string& folder, const std::string& stamp, const replay::Recording& rec,
                              std::string& why);
// Removes what saves killed halfway left in the folder ("….glr.tmp-PID"):
// temporaries whose process is gone, or older than any save takes.
void RemoveStaleTemporaries(const std::string& folder);
// Deletes recordings beyond the newest `keep` that no table links.
void DropOldRecordings(const std::string& folder, const std::string& tablesFolder, int keep);

// Level numbers whose recorded bytes differ from the files of the set the
// recording names, now (a set that is gone counts every level); none for a
// recording that belongs to no set.
std::vector<int> ChangedLevels(const Game& g, const replay::Recording& rec);


}  // namespace glinto
