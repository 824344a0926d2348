// glinto_check --verify-replay: plays a recording by the rules alone, as
// fast as the processor allows, and says whether it ends where it claims.
#pragma once
#include <string>

namespace check {

// Prints "score N, level L, T ticks" for the end reached. Returns 0 when it
// is the end the recording claims, 1 when it is not (altered, cut short),
// 2 when the file cannot be read. `data`: the game's data folder (its
// pictures decide collisions); empty finds the game's own.
int VerifyReplay(const std::string& path, const std::string& data);

}  // namespace check
