/*
 * Builds glinto_check's command line from a table: each entry pairs an option's name, value
 * placeholder and help text with a lambda that stores its value into CheckOptions and returns an
 * error message, empty when accepted. The table also carries the usage lines and Agree, which
 * rejects options that belong to different modes. ReadCheckOptions reads the arguments through
 * that table and then turns a run with nothing to play into an error. AnswerCheckCommandLine hands
 * the result to files::AnswerCommandLine with the usage and a help text ending in the exit
 * statuses.
 */
#include "tools/checker/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/text/language.h"
#include "proof/search.h"

namespace check {

using files::OptionValues;
using text::Fill;
using text::Tr;

namespace {

// A folder or file an option names; empty is a mistake.
std::string Named(std::string& field, const std::string& value, const char* missing) {
  // An empty value leaves the field as it was and returns the translated message; an empty return
  // means the value was taken.
  if (value.empty()) return Tr(missing);
  field = value;
  return {};
}

using Entry = files::Option<CheckOptions>;

// glinto_check has no manual page: the lines of --help say it all.
const Entry kOptions[] = {
    {{"--replays", "DIR", N_("write the way found through each level to DIR/LEVnn.txt"), nullptr},
     [](CheckOptions& o, const OptionValues& v) { return Named(o.replays, v[0], N_("--replays needs a folder")); }},
    {{"--pictures", "DIR",
      N_("the game's pictures (default: Pictures beside the level's folder, else the game's as found from this "
         "program)"),
      nullptr},
     [](CheckOptions& o, const OptionValues& v) { return Named(o.pictures, v[0], N_("--pictures needs a folder")); }},
    {{"--hold", "N",
      N_("the pace: hold each input at least N ticks (default 1: the input may change every tick); \"stage\": the "
         "pace of the level's stage, by its number"),
      nullptr},
     [](CheckOptions& o, const OptionValues& v) -> std::string {
       // "stage" is tested before any number, and a later --hold N turns stagePace off again, so
       // the last --hold given wins.
       if (v[0] == "stage") {
         o.stagePace = true;
         return {};
       }
       o.stagePace = false;
       // The message gives the accepted range as 1 to kMaxHold; on failure the text shown is the
       // value exactly as typed.
       if (!files::ParseWholeNumber(v[0], kMaxHold, o.hold))
         return Fill(Tr("--hold needs a whole number from 1 to %1 or \"stage\", not '%2'"),
                     {std::to_string(kMaxHold), v[0]});
       return {};
     }},
    {{"--largest-pace", nullptr,
      N_("then look for the largest pace that still clears the level, and the timing slack of the way found there"),
      nullptr},
     [](CheckOptions& o, const OptionValues&) {
       o.largestPace = true;
       return std::string();
     }},
    {{"--time-limit", "S", N_("seconds of processor time each search may take (default: none; with --set: 8)"),
      nullptr},
     [](CheckOptions& o, const OptionValues& v) -> std::string {
       char* end = nullptr;
       errno = 0;
       // An empty value becomes -1 without calling strtod, so end is only read when it was set.
       // Trailing text such as "1.5x" stops at *end, overflow sets errno, "inf" fails isfinite,
       // and 0 is accepted as no limit.
       const double s = v[0].empty() ? -1 : std::strtod(v[0].c_str(), &end);
       if (v[0].empty() || *end != '\0' || errno != 0 || !std::isfinite(s) || s < 0)
         return Fill(Tr("--time-limit needs a number of seconds, not '%1'"), {v[0]});
       o.timeLimit = s;
       o.timeGiven = true;
       return {};
     }},
    {{"--max-states", "N", N_("give up beyond N moments (default 8000000; with --set: 1500000)"), nullptr},
     [](CheckOptions& o, const OptionValues& v) -> std::string {
       const std::string& n = v[0];
       char* end = nullptr;
       errno = 0;
       // Digits are checked before strtoull, which would otherwise accept a sign or leading
       // spaces: "-5" and " 5" are refused. Both refused text and "0" give 0 and fail, and errno
       // catches values beyond the unsigned long long range.
       const unsigned long long states =
           n.empty() || n.find_first_not_of("0123456789") != std::string::npos ? 0 : std::strtoull(n.c_str(), &end, 10);
       if (states == 0 || errno != 0) return Fill(Tr("--max-states needs a whole number above 0, not '%1'"), {n});
       o.maxStates = static_cast<std::size_t>(states);
       o.statesGiven = true;
       return {};
     }},
    {{"--set", "DIR",
      N_("prove every level of the level set in DIR at the pace of the later stages, within the limits the game "
         "keeps unless given, a line a level"),
      nullptr},
     [](CheckOptions& o, const OptionValues& v) { return Named(o.setFolder, v[0], N_("--set needs a folder")); }},
    {{"--verify-replay", "FILE",
      N_("play a game's recording headless, print \"score N, level L, T ticks\" and end with 0 when that is the end "
         "the recording claims, 1 when not, 2 when the file cannot be read"),
      nullptr},
     [](CheckOptions& o, const OptionValues& v) {
       return Named(o.verifyReplay, v[0], N_("--verify-replay needs a recording"));
     }},
    {{"--data", "DIR", N_("with --verify-replay: the game's data folder (default: the game's own)"), nullptr},
     [](CheckOptions& o, const OptionValues& v) { return Named(o.dataFolder, v[0], N_("--data needs a folder")); }},
    {{"LEVEL.DAT...", nullptr, N_("the level files to play until each is cleared"), nullptr},
     [](CheckOptions& o, const OptionValues& v) {
       // Each bare argument is appended in the order given, and the files are later played in that
       // order.
       o.levels.push_back(v[0]);
       return std::string();
     }},
};

// One line per way of running the program: level files, --set, --verify-replay, or the questions.
constexpr const char* kUsage[] = {
    "[--replays] [--pictures] [--hold] [--largest-pace] [--time-limit] [--max-states] LEVEL.DAT...",
    "--set [--pictures] [--time-limit] [--max-states]",
    "--verify-replay [--data]",
    "-h | --help | --version",
};

std::string Agree(const CheckOptions& o) {
  // --data only means something for a recording, so alone it is a mistake.
  if (!o.dataFolder.empty() && o.verifyReplay.empty()) return Tr("--data goes with --verify-replay");
  // Searching is any option a level search reads, including a hold other than the default 1, so
  // "--hold 1" next to --verify-replay goes unnoticed.
  const bool searching = !o.levels.empty() || !o.setFolder.empty() || !o.replays.empty() || !o.pictures.empty() ||
                         o.hold != 1 || o.stagePace || o.largestPace || o.timeGiven || o.statesGiven;
  if (!o.verifyReplay.empty() && searching) return Tr("--verify-replay takes no other option but --data");
  if (!o.setFolder.empty() && !o.levels.empty()) return Tr("level files and --set cannot be used together");
  return {};
}

constexpr files::OptionTable<CheckOptions> kTable{kOptions, kUsage, Agree};

}  // namespace

const files::OptionTable<CheckOptions>& CheckOptionTable() { return kTable; }

CheckOptions ReadCheckOptions(const std::vector<std::string>& args) {
  CheckOptions o = files::ReadOptions(kTable, args);
  // Nothing to do is a mistake only when there is no --help or --version to answer.
  if (o.action == files::CommandLine::Action::Run && o.levels.empty() && o.setFolder.empty() &&
      o.verifyReplay.empty()) {
    // Resetting the whole result keeps no half-read values beside the error.
    o = CheckOptions();
    o.action = files::CommandLine::Action::Error;
    o.error = Tr("no level file, --set or --verify-replay given");
  }
  return o;
}

std::string CheckUsage(const std::string& name) { return files::UsageAndOptions(kTable, name); }

int AnswerCheckCommandLine(const CheckOptions& o) {
  const std::string name = files::ProgramName();
  return files::AnswerCommandLine(o, CheckUsage(name), [&] {
    return CheckUsage(name) + "\n" +
           files::WrapHelp(Tr("Exit status: 0 when every level was proven completable, 1 when not, 2 for a mistake "
                              "on the command line."));
  });
}

}  // namespace check
