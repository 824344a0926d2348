/*
 * Tests the table-driven command-line reader and the help, usage and manual text made from that
 * same table. kOptions gives each option its words (name, value names, short help, manual text)
 * and a handler that stores into Picked and returns an error string, empty on success. kUsage
 * holds the synopsis forms, and kTable adds a last check across options. ReadOptions runs the
 * handlers over the arguments and sets the CommandLine action and error. Usage, UsageText,
 * OptionsText, ManualOptions and ManualSynopsis render the same words as terminal text and roff.
 */
#include "platform/files/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using files::CommandLine;
using files::OptionValues;

// The base CommandLine carries the action and error; the fields record what each handler stored so
// one string can show it all.
struct Picked : CommandLine {
  int count = 0;
  std::string first, second;
  bool flag = false;
  std::vector<std::string> files;
};

// The entry without leading dashes receives plain arguments, each appended here; the second entry
// has no short help, and the expected Options text shows it sharing --flag's line.
const files::Option<Picked> kOptions[] = {
    {{"--count", "N", "how many (1 to 12)", "How many."},
     [](Picked& p, const OptionValues& v) -> std::string {
       // With the limit 12, "07" reads as 7 while "012", "13" and "+1" are refused, and the
       // message quotes the value as given.
       return files::ParseWholeNumber(v[0], 12, p.count) ? "" : "--count needs 1 to 12, not '" + v[0] + "'";
     }},
    {{"--pair", "A B", nullptr, "Two at once."},
     [](Picked& p, const OptionValues& v) -> std::string {
       p.first = v[0];
       p.second = v[1];
       // "--pair x" with nothing after still reaches this handler with an empty second value,
       // giving "--pair needs two".
       return v[1].empty() ? "--pair needs two" : "";
     }},
    {{"--flag", nullptr, "both of these take a pair of words and stand for the flag", "A flag."},
     [](Picked& p, const OptionValues&) {
       p.flag = true;
       return std::string();
     }},
    {{"LEVEL.DAT...", nullptr, "the level files", "Levels."},
     [](Picked& p, const OptionValues& v) {
       p.files.push_back(v[0]);
       return std::string();
     }},
};
// Forms name options without their values; Usage fills them in from the table, "[--count]"
// becoming "[--count N]", unless a form writes its own, as "[--count NUMBER]".
constexpr const char* kUsage[] = {
    "[--count] [--pair] [--flag] [--a-rather-long-option-name VALUE] [--and-one-more [--inside]] LEVEL.DAT...",
    "[options] --pair A B",
    "[--count NUMBER] -h | --help | --version",
};
// Runs after all arguments are read: --flag with count still 0 is an error, even beside --help.
constexpr files::OptionTable<Picked> kTable{kOptions, kUsage, [](const Picked& p) -> std::string {
                                              return p.flag && p.count == 0 ? "--flag goes with --count" : "";
                                            }};

TEST(OptionTable, ReadsEachFormOfAnOption) {
  struct Case {
    std::vector<std::string> args;
    CommandLine::Action action;
    std::string error;  // or what was read: count first second flag files
  };
  // Expected text is "count first second flag files" joined by single spaces, so "0   no" is count
  // 0, two empty words and no flag; -h still reads the options after it, and --help wins over
  // --version.
  const Case cases[] = {
      {{}, CommandLine::Action::Run, "0   no"},
      {{"--count", "7", "a.dat", "b.dat"}, CommandLine::Action::Run, "7   no a.dat b.dat"},
      {{"--count=07", "--pair", "x", "y"}, CommandLine::Action::Run, "7 x y no"},
      {{"--pair=x", "y", "--flag", "--count", "1"}, CommandLine::Action::Run, "1 x y yes"},
      {{"-h", "--count", "2"}, CommandLine::Action::Help, "2   no"},
      {{"--version", "--help"}, CommandLine::Action::Help, "0   no"},
      {{"--version"}, CommandLine::Action::Version, "0   no"},
      {{"--count"}, CommandLine::Action::Error, "option '--count' needs a value"},
      {{"--count", "13"}, CommandLine::Action::Error, "--count needs 1 to 12, not '13'"},
      {{"--count", "012"}, CommandLine::Action::Error, "--count needs 1 to 12, not '012'"},
      {{"--count=+1"}, CommandLine::Action::Error, "--count needs 1 to 12, not '+1'"},
      {{"--pair", "x"}, CommandLine::Action::Error, "--pair needs two"},
      {{"--flag=1"}, CommandLine::Action::Error, "option '--flag' takes no value"},
      {{"-h=1"}, CommandLine::Action::Error, "unknown option '-h=1'"},
      {{"--nope=1"}, CommandLine::Action::Error, "unknown option '--nope'"},
      {{"-"}, CommandLine::Action::Error, "unknown option '-'"},
      {{""}, CommandLine::Action::Error, "unexpected argument ''"},
      // A mistake wins over --help; the options' agreement is asked even then.
      {{"--help", "--bad"}, CommandLine::Action::Error, "unknown option '--bad'"},
      {{"--help", "--flag"}, CommandLine::Action::Error, "--flag goes with --count"},
  };
  for (const Case& c : cases) {
    const Picked p = files::ReadOptions(kTable, c.args);
    const CommandLine& got = p;
    std::string read = std::to_string(p.count) + " " + p.first + " " + p.second + " " + (p.flag ? "yes" : "no");
    for (const std::string& f : p.files) read += " " + f;
    EXPECT_EQ(got.action, c.action) << c.error << got.error;
    // On Error only the message is compared, otherwise the fields read.
    EXPECT_EQ(got.action == CommandLine::Action::Error ? got.error : read, c.error);
  }
}

// A file given once only: the second is a mistake.
TEST(OptionTable, APlainArgumentOnceUnlessItRepeats) {
  // A single plain entry takes one argument; after the second is refused the test expects first to
  // be empty, so nothing read is kept from a failed line.
  const files::Option<Picked> once[] = {{{"FILE", nullptr, "a file", "A file."}, [](Picked& p, const OptionValues& v) {
                                           p.first = v[0];
                                           return std::string();
                                         }}};
  const files::OptionTable<Picked> table{once, kUsage};
  const Picked p = files::ReadOptions(table, {"a"});
  EXPECT_EQ(p.action, CommandLine::Action::Run);
  EXPECT_EQ(p.first, "a");
  const Picked twice = files::ReadOptions(table, {"a", "b"});
  EXPECT_EQ(twice.error, "unexpected argument 'b'");
  EXPECT_EQ(twice.first, "");
}

// The table's values fill the forms, unless a form names its own; a form
// naming an option the table has not is found out.
TEST(OptionTable, UsageTakesTheValuesFromTheTable) {
  std::vector<std::string> unknown;
  // unknown collects, in order, the option names the forms use and the table lacks, including one
  // nested inside a group.
  EXPECT_EQ(files::Usage(kTable, &unknown),
            (std::vector<std::string>{"[--count N] [--pair A B] [--flag] [--a-rather-long-option-name VALUE] "
                                      "[--and-one-more [--inside]] LEVEL.DAT...",
                                      "[options] --pair A B", "[--count NUMBER] -h | --help | --version"}));
  EXPECT_EQ(unknown, (std::vector<std::string>{"--a-rather-long-option-name", "--and-one-more", "--inside"}));
}

TEST(OptionTable, UsageBreaksBetweenGroupsUnderTheFirst) {
  // Continuation lines line up after "Usage: prog " and break only between bracketed groups; each
  // later form starts with "prog" under the first.
  EXPECT_EQ(files::UsageText(files::Usage(kTable), "prog"),
            "Usage: prog [--count N] [--pair A B] [--flag]\n"
            "            [--a-rather-long-option-name VALUE] [--and-one-more [--inside]]\n"
            "            LEVEL.DAT...\n"
            "       prog [options] --pair A B\n"
            "       prog [--count NUMBER] -h | --help | --version\n");
}

TEST(OptionTable, OptionsListSharesALineAndSetsLongLabelsApart) {
  // AllWords adds -h/--help and --version to the table's options; a label wider than the column,
  // here "--pair A B, --flag", puts its help on the next line at the column.
  EXPECT_EQ(files::OptionsText(files::AllWords(kTable)),
            "Options:\n"
            "  --count N        how many (1 to 12)\n"
            "  --pair A B, --flag\n"
            "                   both of these take a pair of words and stand for the flag\n"
            "  LEVEL.DAT...     the level files\n"
            "  -h, --help       show this help and end\n"
            "  --version        show the version and end\n");
}

TEST(OptionTable, HelpWordsKeepAQuotedTextWhole) {
  // Runs of spaces split words; a quoted stretch stays one word with its quotes, and an unclosed
  // quote begins a word of its own.
  EXPECT_EQ(files::HelpWords("prints  \"score N, level L\" at \"its\" end \"open"),
            (std::vector<std::string>{"prints", "\"score N, level L\"", "at", "\"its\"", "end", "\"open"}));
}

TEST(OptionTable, ManualPageListsEveryOptionInRoff) {
  // Each option becomes a .TP entry with dashes escaped as \-, names bold and value names italic;
  // a plain argument is italic alone, and help and version bring their own manual text.
  EXPECT_EQ(files::ManualOptions(files::AllWords(kTable)),
            ".TP\n.BI \\-\\-count \" N\"\nHow many.\n"
            ".TP\n.BI \\-\\-pair \" A B\"\nTwo at once.\n"
            ".TP\n.B \\-\\-flag\nA flag.\n"
            ".TP\n.I LEVEL.DAT...\nLevels.\n"
            ".TP\n.BR \\-h \", \" \\-\\-help\nPrint the options, the keys and the files of this copy, then exit.\n"
            ".TP\n.B \\-\\-version\nPrint the version, then exit.\n");
  // Neither a group nor an option and its value is broken across lines.
  const std::vector<std::string> forms = {"[--count N] [--a | --b [--c]] --pair A B LEVEL.DAT...", "-h | --help"};
  // Hyphenation and justification are turned off around the forms and restored after; an option
  // and its value, and the parts of a group, are joined by escaped spaces, and each form starts
  // with the bold program name after .br.
  EXPECT_EQ(files::ManualSynopsis(forms, "my-prog"),
            ".nh\n.ad l\n.B my\\-prog\n"
            "[\\fB\\-\\-count\\fR\\ \\fIN\\fR] [\\fB\\-\\-a\\fR\\ |\\ \\fB\\-\\-b\\fR\\ [\\fB\\-\\-c\\fR]] "
            "\\fB\\-\\-pair\\fR\\ \\fIA\\fR \\fIB\\fR \\fILEVEL.DAT...\\fR\n"
            ".br\n.B my\\-prog\n\\fB\\-h\\fR | \\fB\\-\\-help\\fR\n.ad\n.hy\n");
}

}  // namespace
