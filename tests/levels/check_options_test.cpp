/*
 * Tests the checker's command-line reader. check::ReadCheckOptions turns an argument list into a
 * CheckOptions whose action is Run, Help or Error, and it holds either the parsed values or a
 * one-line message in error. The last test checks that the usage forms built from CheckOptionTable
 * and the table itself name the same options.
 */
#include "tools/checker/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using check::CheckOptions;

TEST(CheckOptions, AreRead) {
  // Each option's value comes right after it, and the bare words left over are kept in order as
  // level files.
  CheckOptions o = check::ReadCheckOptions(
      {"--hold", "12", "--time-limit", "2.5", "--max-states", "1000", "--replays", "out", "A.DAT", "B.DAT"});
  EXPECT_EQ(o.action, CheckOptions::Action::Run) << o.error;
  EXPECT_EQ(o.hold, 12);
  EXPECT_DOUBLE_EQ(o.timeLimit, 2.5);
  EXPECT_EQ(o.maxStates, 1000u);
  EXPECT_TRUE(o.timeGiven && o.statesGiven);
  EXPECT_EQ(o.replays, "out");
  EXPECT_EQ(o.levels, (std::vector<std::string>{"A.DAT", "B.DAT"}));
  // The word stage in place of a number sets stagePace rather than a hold count.
  o = check::ReadCheckOptions({"--hold", "stage", "--largest-pace", "LEV01.DAT"});
  EXPECT_TRUE(o.stagePace && o.largestPace) << o.error;
  // Only --time-limit is given here, so statesGiven must stay false.
  o = check::ReadCheckOptions({"--set", "Sets/duo", "--time-limit", "20"});
  EXPECT_EQ(o.setFolder, "Sets/duo") << o.error;
  EXPECT_FALSE(o.statesGiven);
  // Joining the two strings checks verifyReplay and dataFolder in one comparison.
  o = check::ReadCheckOptions({"--data", "bin", "--verify-replay", "a.glr"});
  EXPECT_EQ(o.verifyReplay + " " + o.dataFolder, "a.glr bin") << o.error;
  EXPECT_EQ(check::ReadCheckOptions({"--help"}).action, CheckOptions::Action::Help);
}

// Every mistake is named, where once only the usage was printed.
TEST(CheckOptions, MistakesAreOneLineErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Each case must give Action::Error with exactly this text. --hold refuses 0, 251 and trailing
  // letters alike, and a 23-digit --max-states gets the same message as -1.
  const Case cases[] = {
      {{}, "no level file, --set or --verify-replay given"},
      {{"--hold", "3"}, "no level file, --set or --verify-replay given"},
      {{"--hold", "0", "A.DAT"}, "--hold needs a whole number from 1 to 250 or \"stage\", not '0'"},
      {{"--hold", "251", "A.DAT"}, "--hold needs a whole number from 1 to 250 or \"stage\", not '251'"},
      {{"--hold", "8x", "A.DAT"}, "--hold needs a whole number from 1 to 250 or \"stage\", not '8x'"},
      {{"--time-limit", "-1", "A.DAT"}, "--time-limit needs a number of seconds, not '-1'"},
      {{"--time-limit", "5s", "A.DAT"}, "--time-limit needs a number of seconds, not '5s'"},
      {{"--time-limit", "inf", "A.DAT"}, "--time-limit needs a number of seconds, not 'inf'"},
      {{"--max-states", "-1", "A.DAT"}, "--max-states needs a whole number above 0, not '-1'"},
      {{"--max-states", "0", "A.DAT"}, "--max-states needs a whole number above 0, not '0'"},
      {{"--max-states", "99999999999999999999999", "A.DAT"},
       "--max-states needs a whole number above 0, not '99999999999999999999999'"},
      {{"--set", ""}, "--set needs a folder"},
      {{"--set", "S", "A.DAT"}, "level files and --set cannot be used together"},
      {{"--verify-replay", "a.glr", "A.DAT"}, "--verify-replay takes no other option but --data"},
      {{"--verify-replay", "a.glr", "--hold", "4"}, "--verify-replay takes no other option but --data"},
      {{"--data", "bin", "A.DAT"}, "--data goes with --verify-replay"},
      {{"--verify-replay"}, "option '--verify-replay' needs a value"},
      {{"--largest", "A.DAT"}, "unknown option '--largest'"},
  };
  for (const Case& c : cases) {
    const CheckOptions o = check::ReadCheckOptions(c.args);
    EXPECT_EQ(o.action, CheckOptions::Action::Error) << c.error;
    EXPECT_EQ(o.error, c.error);
    // A refused command line keeps no level files, even when some were given.
    EXPECT_TRUE(o.levels.empty()) << c.error;
  }
}

// The usage forms name only options of the table, and each option in one.
TEST(CheckOptions, UsageFormsAndTableAgree) {
  std::vector<std::string> unknown;
  std::string forms;
  // Each form is padded with a space on both sides so the search below cannot match across two
  // forms, and Usage puts into unknown any option a form names that the table lacks.
  for (const std::string& form : files::Usage(check::CheckOptionTable(), &unknown)) forms += " " + form + " ";
  // The message with unknown.front() is only built when the check fails, so an empty list is never
  // read.
  EXPECT_TRUE(unknown.empty()) << unknown.front();
  for (const files::OptionWords* w : files::AllWords(check::CheckOptionTable()))
    EXPECT_NE(forms.find(std::string(w->name) + (w->value ? " " : "")), std::string::npos) << w->name;
}

}  // namespace
