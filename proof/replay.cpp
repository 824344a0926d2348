/*
 * Turns a Replay into its text form and back, and plays a replay's inputs through LevelPlayer.
 * FormatReplay writes the header lines, then the inputs as runs such as "R24". ParseReplay takes
 * header words in any order until "inputs"; every word after that must be a run, and a later
 * header word is an error. PlayReplay ticks from the level's start and stops at the first tick
 * whose outcome is not Playing.
 */
#include "proof/replay.h"

#include <sstream>
#include <stdexcept>

namespace check {

namespace {
char InputChar(Input in) { return in == Input::Left ? 'L' : in == Input::Right ? 'R' : '.'; }
}  // namespace

std::string FormatReplay(const Replay& r) {
  std::ostringstream o;
  // Levels below 10 get a leading zero, so 7 is written "07"; 10 and above are written as they
  // are.
  o << "level " << (r.level < 10 ? "0" : "") << r.level << "\n";
  o << "pace " << r.pace << (r.highest ? " highest" : "") << "\n";
  o << "slack " << r.slackKept << "/" << r.slackChanges << "\n";
  o << "ticks " << r.ticks << "\n";
  o << "score " << r.score << "\n";
  o << "inputs\n";
  std::string line;
  // Each pass takes one run of equal inputs, so R, R, R, none, none becomes "R3 .2".
  for (std::size_t i = 0; i < r.inputs.size();) {
    std::size_t j = i;
    while (j < r.inputs.size() && r.inputs[j] == r.inputs[i]) ++j;
    const std::string word = InputChar(r.inputs[i]) + std::to_string(j - i);
    // A word starts a new line when a space and the word would take the line past 72 characters; a
    // single word is never split.
    if (!line.empty() && line.size() + 1 + word.size() > 72) {
      o << line << "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    i = j;
  }
  if (!line.empty()) o << line << "\n";
  return o.str();
}

bool ParseReplay(const std::string& text, Replay& out, std::string& error) {
  std::istringstream in(text);
  Replay r;
  std::string word;
  bool haveLevel = false, havePace = false, haveTicks = false, haveScore = false, inputs = false;
  // Reads the next word, which must be a whole number with nothing after it. Only a number out of
  // range sets `error`; for a missing or malformed word the callers fill in "needs a number".
  auto number = [&](const std::string& what, long long lo, long long hi, long long& v) {
    std::string w;
    if (!(in >> w)) return false;
    try {
      std::size_t used = 0;
      v = std::stoll(w, &used);
      if (used != w.size()) return false;
    } catch (...) {
      return false;
    }
    if (v < lo || v > hi) {
      error = what + " " + w + " is out of range";
      return false;
    }
    return true;
  };
  while (in >> word) {
    if (inputs) {
      Input kind;
      if (word[0] == 'L') kind = Input::Left;
      else if (word[0] == 'R') kind = Input::Right;
      else if (word[0] == '.') kind = Input::None;
      else {
        error = "unknown input '" + word + "'";
        return false;
      }
      long long n = 0;
      try {
        std::size_t used = 0;
        n = std::stoll(word.substr(1), &used);
        // Characters after the count, as in "R12x", leave n at 0, so the check below rejects the
        // word.
        if (used != word.size() - 1) n = 0;
      } catch (...) {
        n = 0;
      }
      // Caps each run at a million ticks and the whole replay at ten million, before any memory is
      // taken for the run.
      if (n < 1 || n > 1'000'000 || r.inputs.size() + std::size_t(n) > 10'000'000) {
        error = "bad count in '" + word + "'";
        return false;
      }
      r.inputs.insert(r.inputs.end(), std::size_t(n), kind);
      continue;
    }
    long long v = 0;
    if (word == "level") {
      if (!number("level", 1, 99, v)) return error.empty() ? (error = "level needs a number", false) : false;
      r.level = int(v);
      haveLevel = true;
    } else if (word == "pace") {
      if (!number("pace", 1, 1000, v)) return error.empty() ? (error = "pace needs a number", false) : false;
      r.pace = int(v);
      havePace = true;
      // "highest" is read only when the next word starts with 'h'; any other word that starts with
      // 'h' is an error.
      if (in >> std::ws && in.peek() == 'h') {
        in >> word;
        if (word != "highest") {
          error = "unknown word '" + word + "'";
          return false;
        }
        r.highest = true;
      }
    } else if (word == "slack") {
      std::string w;
      in >> w;
      const std::size_t slash = w.find('/');
      try {
        std::size_t a = 0, b = 0;
        // "9/14" gives 9 kept and 14 changes; a missing slash, extra characters, a negative kept
        // count or kept above changes all fail.
        if (slash == std::string::npos) throw std::invalid_argument(w);
        r.slackKept = std::stoi(w.substr(0, slash), &a);
        r.slackChanges = std::stoi(w.substr(slash + 1), &b);
        if (a != slash || b != w.size() - slash - 1 || r.slackKept < 0 || r.slackKept > r.slackChanges)
          throw std::invalid_argument(w);
      } catch (...) {
        error = "bad slack '" + w + "'";
        return false;
      }
    } else if (word == "ticks") {
      if (!number("ticks", 1, 0xFFFFFFFFll, v)) return error.empty() ? (error = "ticks needs a number", false) : false;
      r.ticks = std::uint32_t(v);
      haveTicks = true;
    } else if (word == "score") {
      if (!number("score", INT32_MIN, INT32_MAX, v)) return error.empty() ? (error = "score needs a number", false) : false;
      r.score = std::int32_t(v);
      haveScore = true;
    } else if (word == "inputs") {
      inputs = true;
    } else {
      error = "unknown word '" + word + "'";
      return false;
    }
  }
  // Slack and "highest" may be left out; the other four must each appear.
  if (!haveLevel || !havePace || !haveTicks || !haveScore || !inputs) {
    error = "a replay needs level, pace, ticks, score and inputs";
    return false;
  }
  // `out` is written only on success, so a failed parse leaves it as it was.
  out = std::move(r);
  return true;
}

ReplayRun PlayReplay(const lvl::LevelRecord& level, const std::vector<Input>& inputs, const rules::CollisionMask& mask,
                     std::uint8_t rulesVersion) {
  LevelPlayer player(level, mask, rulesVersion);
  ReplayRun run;
  for (Input in : inputs) {
    run.outcome = player.Tick(in, true);
    ++run.ticks;
    // Inputs after the ending tick are never played; `ticks` includes that tick, and an empty list
    // leaves the outcome as Playing with 0 ticks.
    if (run.outcome != Outcome::Playing) break;
  }
  run.score = player.Field().Score;
  return run;
}

}  // namespace check
