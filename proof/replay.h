// A recorded way through a level: the input of every tick, run-length
// encoded, with the tick that clears the level and the score it then shows.
//
//   level 07
//   pace 23 highest     (every run but the last is at least 23 ticks long;
//                        "highest": the checker proved 24 impossible)
//   slack 9/14          (input changes that may each come a tick early or late)
//   ticks 1234
//   score 705
//   inputs
//   R24 .30 L25 ...     (R Right, L Left, . nothing; then the ticks held)
//
// The clock runs as the main loop runs it at Normal speed (13 ms a tick), so
// the score includes the time bonus.
#pragma once
#include <string>
#include <vector>

#include "proof/level_player.h"

namespace check {

struct Replay {
  int level = 0;
  int pace = 1;
  bool highest = false;  // pace + 1 was proven impossible
  int slackKept = 0, slackChanges = 0;
  std::uint32_t ticks = 0;
  std::int32_t score = 0;
  std::vector<Input> inputs;
};

std::string FormatReplay(const Replay& r);
// False with a reason in `error` when the text is not a replay.
bool ParseReplay(const std::string& text, Replay& out, std::string& error);

struct ReplayRun {
  Outcome outcome = Outcome::Playing;  // Cleared when the inputs cleared the level
  std::uint32_t ticks = 0;             // ticks played, up to the one that ended it
  std::int32_t score = 0;              // score after that tick, bonus included
};

// Plays `inputs` through the rules from the level's start, with the bonus
// timer running, and stops at the tick that clears the level or loses a life.
// `rulesVersion`: the rules the way was found under.
ReplayRun PlayReplay(const lvl::LevelRecord& level, const std::vector<Input>& inputs,
                     const rules::CollisionMask& mask = rules::CollisionMask::Standard(),
                     std::uint8_t rulesVersion = rules::kRulesNewest);

}  // namespace check
