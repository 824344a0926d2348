// A program's command line as one table: each option is written once, with
// its value's placeholder, its line of --help, its paragraph of the manual
// page and what it sets, and the parser, the usage, --help's list of options
// and the manual page's synopsis and options are all made from that table.
// Plain text, no window: a program answers --help, --version and mistakes
// before anything is shown.
#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/files/command_line.h"

namespace files {

// What the words of an option say, for --help and the manual page.
struct OptionWords {
  // "--scale"; a program's plain argument (a file it is given) is named by
  // its placeholder, "FILE.glinto", and is the one entry not beginning with
  // '-'; "LEVEL.DAT..." may be given any number of times, others once.
  const char* name;
  // What follows the option, as --help writes it: "N", "X,Y", or "NAME FILE"
  // for an option of two values; nullptr: nothing follows.
  const char* value;
  // The option's line of --help (marked with N_, translated when shown);
  // nullptr: the next entry's line says what this one does too, and --help
  // lists both on one label ("--level-number N, --title TEXT").
  const char* help;
  // Its paragraph of the manual page, in roff (the pages stay English);
  // nullptr for a program with no page: its help line stands in.
  const char* manual;
  const char* alias = nullptr;  // a short form ("-h")
};

// A parse's outcome besides the values the table sets.
struct CommandLine {
  enum class Action { Run, Help, Version, Error } action = Action::Run;
  std::string error;  // one line, for Action::Error
};

using OptionValues = std::vector<std::string>;

// An option of a program whose options are held in a Target. `set` takes
// the option's values (one per word of `value`; a value the command line
// lacks after the first is empty) and returns the one-line mistake, or ""
// when taken.
template <class Target>
struct Option : OptionWords {
  std::string (*set)(Target&, const OptionValues&);
};

// A program's whole command line: its options (--help and --version are
// every program's and added by this facility) and its usage lines, the forms
// the command line takes after the program's name ("[--scale N] [--data
// DIR]", where "[--scale]" will do: ExpandUsage); "[options]" there is
// translated and stands for any option.
template <class Target>
struct OptionTable {
  std::span<const Option<Target>> options;
  std::span<const char* const> usage;
  // What the options say together, after each was taken; "" when they agree.
  std::string (*agree)(const Target&) = nullptr;
};

// The words of every option of a table, --help and --version last.
std::vector<const OptionWords*> AllWords(std::span<const OptionWords* const> own);

template <class Target>
std::vector<const OptionWords*> AllWords(const OptionTable<Target>& table) {
  std::vector<const OptionWords*> own;
  for (const Option<Target>& o : table.options) own.push_back(&o);
  return AllWords(own);
}

// The core of the parser: `apply(i, values)` takes the option own[i].
using ApplyOption = std::string (*)(void* target, std::size_t index, const OptionValues& values);
CommandLine ParseWith(std::span<const OptionWords* const> own, const std::vector<std::string>& args, void* target,
                      ApplyOption apply);

// Reads args (the arguments after the program's name) into a Target (a
// CommandLine with the program's values). Options may be written "--name
// value" or "--name=value"; a mistake ends the parse with one line, and
// nothing of a mistaken command line is kept; --help wins over --version,
// both over running, and a mistake over both.
template <class Target>
Target ReadOptions(const OptionTable<Target>& table, const std::vector<std::string>& args) {
  static_assert(std::is_base_of_v<CommandLine, Target>);
  Target target;
  std::vector<const OptionWords*> own;
  for (const Option<Target>& o : table.options) own.push_back(&o);
  // The setters reached through the table (the core takes no capture).
  struct Bound {
    const OptionTable<Target>* table;
    Target* target;
  } bound{&table, &target};
  CommandLine got = ParseWith(own, args, &bound, [](void* b, std::size_t i, const OptionValues& v) {
    Bound& x = *static_cast<Bound*>(b);
    const auto set = x.table->options[i].set;
    return set ? set(*x.target, v) : std::string();
  });
  if (got.action != CommandLine::Action::Error && table.agree) {
    if (std::string why = table.agree(target); !why.empty()) got = {CommandLine::Action::Error, std::move(why)};
  }
  if (got.action == CommandLine::Action::Error) target = Target();
  static_cast<CommandLine&>(target) = std::move(got);
  return target;
}

// The usage forms with each option's value as the table writes it: "[--scale]"
// is "[--scale N]". A form may name another value for a place ("--import
// FILE.glinto"): a word right after the option that is no option, bracket or
// bar. `unknown` gets the options a form names that the table has not.
std::vector<std::string> ExpandUsage(std::span<const char* const> usage, std::span<const OptionWords* const> words,
                                     std::vector<std::string>* unknown = nullptr);

template <class Target>
std::vector<std::string> Usage(const OptionTable<Target>& table, std::vector<std::string>* unknown = nullptr) {
  return ExpandUsage(table.usage, AllWords(table), unknown);
}

// The usage lines, as --help and a mistake print them: "Usage: NAME FORM",
// each further form under the first, a form too wide for 79 columns broken
// between its groups and carried on under its first group.
std::string UsageText(const std::vector<std::string>& usage, const std::string& name);

// --help's list of options: "Options:", then each label ("--scale N") with
// its line wrapped beside it.
std::string OptionsText(std::span<const OptionWords* const> words);

template <class Target>
std::string UsageAndOptions(const OptionTable<Target>& table, const std::string& name) {
  return UsageText(Usage(table), name) + "\n" + OptionsText(AllWords(table));
}

// The manual page's synopsis (one line a form, the name in bold) and its
// list of options (.TP paragraphs), in roff.
std::string ManualSynopsis(const std::vector<std::string>& usage, const std::string& name);
std::string ManualOptions(std::span<const OptionWords* const> words);

// What every program answers before any window: --help (the text `help`
// makes) and --version with status 0, a mistake with one line and the usage
// on stderr and status 2. -1: go on.
int AnswerCommandLine(const CommandLine& parsed, const std::string& usage, const std::function<std::string()>& help);

// A folder an option names (--data) that cannot be listed: one line on
// stderr and status 2; -1 when it can.
int AnswerFolderOption(const char* option, const std::string& folder);

// A whole number from 1 to `most` in plain digits, no more of them than
// `most` has ("07" is 7): what options of a count or a size take.
bool ParseWholeNumber(const std::string& text, int most, int& out);

// The pieces --help's other lists are made of, so that every list of every
// program wraps alike, within 79 columns (a terminal of 80 never wraps).
constexpr std::size_t kHelpWidth = 79;
// A line of a list: the label, then the words wrapped at `column`. A word
// never breaks (a path is one word, spaces and all); one that does not fit
// beside the label starts the next line, indented less if need be, so a long
// path comes out whole on a line of its own.
std::string HelpEntry(const std::string& label, std::size_t column, const std::vector<std::string>& words);
// Words of a sentence, for HelpEntry; a "quoted text" is one word.
std::vector<std::string> HelpWords(const std::string& text);
// A sentence as lines of at most kHelpWidth, broken between words.
std::string WrapHelp(const std::string& text);
// A path followed by a remark, for HelpEntry.
std::vector<std::string> PathThen(const std::string& path, const std::string& remark = "");
// The column a list's texts start at: two past its longest label, so that
// no translation runs into its text, and at least `least`.
std::size_t LabelColumn(std::initializer_list<std::string> labels, std::size_t least);

}  // namespace files
