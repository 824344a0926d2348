/*
 * Builds a program's command-line handling from one table of OptionWords. ParseWith walks the
 * arguments and matches each one against the program's own entries plus the shared --help and
 * --version. It hands each option's values, by index, to an apply callback. The same table feeds
 * the usage lines, the --help list and the roff manual text. ExpandUsage fills in value
 * placeholders, UsageText and HelpEntry wrap to kHelpWidth terminal columns, and HelpWords splits
 * text into words while keeping quoted runs whole. AnswerCommandLine turns a parse's outcome into
 * printed text and an exit status.
 */
#include "platform/files/option_table.h"

#include <dirent.h>
#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/files/layout.h"
#include "platform/text/language.h"

namespace files {

using text::Fill;
using text::Tr;

namespace {

// Every program's own two.
constexpr OptionWords kHelp{"--help", nullptr, N_("show this help and end"),
                            "Print the options, the keys and the files of this copy, then exit.", "-h"};
constexpr OptionWords kVersion{"--version", nullptr, N_("show the version and end"), "Print the version, then exit."};

// Requires a non-null name; only a plain-argument entry's name lacks the leading dash.
bool IsOption(const OptionWords& w) { return w.name[0] == '-'; }

// Columns on a terminal, not bytes: "ä" takes one.
std::size_t Columns(const std::string& s) { return text::TerminalColumns(s); }

// A plain argument named "LEVEL.DAT..." may be given any number of times.
bool Repeats(const OptionWords& w) {
  const std::string name = w.name;
  // The size test keeps a name that is just "..." from counting as repeatable.
  return name.size() > 3 && name.compare(name.size() - 3, 3, "...") == 0;
}

std::size_t ValueCount(const OptionWords& w) {
  // One value per word of the placeholder: "NAME FILE" gives 2, "X,Y" gives 1, nullptr gives 0.
  return w.value ? HelpWords(w.value).size() : 0;
}

CommandLine Fail(std::string why) { return {CommandLine::Action::Error, std::move(why)}; }

}  // namespace

// The shared two go after the program's own entries, so an index below own.size() means the same
// entry in both lists; ParseWith passes found - all.begin() to apply on that basis.
std::vector<const OptionWords*> AllWords(std::span<const OptionWords* const> own) {
  std::vector<const OptionWords*> all(own.begin(), own.end());
  all.push_back(&kHelp);
  all.push_back(&kVersion);
  return all;
}

CommandLine ParseWith(std::span<const OptionWords* const> own, const std::vector<std::string>& args, void* target,
                      ApplyOption apply) {
  const std::vector<const OptionWords*> all = AllWords(own);
  // Only the first entry not starting with '-' serves as the plain argument.
  const auto plain = std::find_if(own.begin(), own.end(), [](const OptionWords* w) { return !IsOption(*w); });
  bool help = false, version = false, plainTaken = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool hasValue = false;
    // Only arguments beginning with "--" are split at '='; "--scale=" gives an empty value that
    // still counts as given, while "-h=x" stays whole and is reported as an unknown option.
    if (name.rfind("--", 0) == 0) {
      if (const std::size_t eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
        hasValue = true;
      }
    }
    const auto found = std::find_if(all.begin(), all.end(), [&name](const OptionWords* w) {
      return IsOption(*w) && (name == w->name || (w->alias && name == w->alias));
    });
    if (found == all.end()) {
      // The program's one plain argument (a file, as a file manager passes it).
      if (plain != own.end() && (!plainTaken || Repeats(**plain)) && !name.empty() && name[0] != '-') {
        plainTaken = true;
        if (std::string why = apply(target, std::size_t(plain - own.begin()), {args[i]}); !why.empty())
          return Fail(std::move(why));
        continue;
      }
      if (name.empty() || name[0] != '-') return Fail(Fill(Tr("unexpected argument '%1'"), {args[i]}));
      return Fail(Fill(Tr("unknown option '%1'"), {name}));
    }
    const OptionWords& option = **found;
    // Messages use the long name even when the alias was typed.
    name = option.name;  // "-h" is reported as --help
    const std::size_t count = ValueCount(option);
    if (count > 0 && !hasValue) {
      if (i + 1 >= args.size()) return Fail(Fill(Tr("option '%1' needs a value"), {name}));
      // The next argument is taken as the value whatever it looks like: "--scale --data" sets the
      // scale to "--data".
      value = args[++i];
    } else if (count == 0 && hasValue) {
      return Fail(Fill(Tr("option '%1' takes no value"), {name}));
    }
    OptionValues values;
    if (count > 0) values.push_back(value);
    // The further values of an option of several; one missing is empty, for
    // the option to say what it needs.
    while (values.size() < count) values.push_back(i + 1 < args.size() ? args[++i] : std::string());
    // --help and --version are only noted, and parsing goes on, so a later mistake still ends in
    // Error; their indices never reach apply.
    if (&option == &kHelp) help = true;
    else if (&option == &kVersion) version = true;
    else if (std::string why = apply(target, std::size_t(found - all.begin()), values); !why.empty())
      return Fail(std::move(why));
  }
  if (help) return {CommandLine::Action::Help, {}};
  if (version) return {CommandLine::Action::Version, {}};
  return {};
}

std::vector<std::string> ExpandUsage(std::span<const char* const> usage, std::span<const OptionWords* const> words,
                                     std::vector<std::string>* unknown) {
  std::vector<std::string> out;
  for (const char* form : usage) {
    const std::vector<std::string> parts = HelpWords(form);
    std::string line;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const std::string& word = parts[i];
      // Strips surrounding brackets: "[--scale]" gives open 1, close 8 and core "--scale"; a word
      // made only of brackets gives an empty core.
      const std::size_t open = std::min(word.find_first_not_of('['), word.size());
      const std::size_t close = std::max(word.find_last_not_of(']') + 1, open);
      std::string core = word.substr(open, close - open);
      if (core.size() > 1 && core[0] == '-') {
        const auto found = std::find_if(words.begin(), words.end(), [&core](const OptionWords* w) {
          return core == w->name || (w->alias && core == w->alias);
        });
        if (found == words.end()) {
          if (unknown) unknown->push_back(core);
        } else if ((*found)->value) {
          // The form's own word for the value, or the table's.
          const bool named = close == word.size() && i + 1 < parts.size() && parts[i + 1][0] != '[' &&
                             parts[i + 1][0] != '-' && parts[i + 1] != "|";
          if (!named) core += std::string(" ") + (*found)->value;
        }
      }
      // The core is put back between its brackets, so an added value lands inside them: "[--scale
      // N]".
      line += (line.empty() ? "" : " ") + word.substr(0, open) + core + word.substr(close);
    }
    out.push_back(line);
  }
  return out;
}

std::string UsageText(const std::vector<std::string>& usage, const std::string& name) {
  // TRANSLATORS: the usage lines below are indented to stand under the program's name after this word.
  const std::string word = Tr("Usage:");
  // Further forms are indented by the translated word's columns plus one, to stand under the
  // program's name.
  const std::string indent(Columns(word) + 1, ' ');
  std::string out;
  for (std::size_t k = 0; k < usage.size(); ++k) {
    std::string line = (k == 0 ? word + " " : indent) + name;
    const std::string carry(Columns(line) + 1, ' ');
    // The form's groups: words outside brackets, or a bracket's whole content.
    std::vector<std::string> groups;
    int depth = 0;
    const char* const form = usage[k].c_str();
    // Splits only at spaces outside brackets: "[--scale N] FILE" gives the groups "[--scale N]"
    // and "FILE", because depth is raised after the '[' has started its group.
    for (const char* c = form; *c; ++c) {
      if (*c == ' ' && depth == 0) continue;
      if (c == form || (c[-1] == ' ' && depth == 0)) groups.emplace_back();
      groups.back() += *c;
      depth += *c == '[' ? 1 : *c == ']' ? -1 : 0;
    }
    bool bare = true;
    for (std::string g : groups) {
      // TRANSLATORS: stands in the usage lines for any of the options listed below.
      if (g == "[options]") g = Tr("[options]");
      // The first group always stays on the name's line, even when it is wider than the line
      // allows.
      if (!bare && Columns(line) + 1 + Columns(g) > kHelpWidth) {
        out += line + "\n";
        line = carry + g;
      } else {
        line += " " + g;
      }
      bare = false;
    }
    out += line + "\n";
  }
  return out;
}

namespace {

// The column of --help's option texts; a longer label stands on a line of its own.
constexpr std::size_t kOptionColumn = 19;

std::string Label(const OptionWords& w) {
  std::string label = w.alias ? std::string(w.alias) + ", " + w.name : std::string(w.name);
  if (w.value) label += std::string(" ") + w.value;
  return label;
}

// roff's minus for every hyphen, so that a page's option can be searched and copied.
std::string Roff(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '-') out += "\\-";
    else if (c == '\\') out += "\\e";
    else out += c;
  }
  return out;
}

}  // namespace

std::string OptionsText(std::span<const OptionWords* const> words) {
  // Entries with no help line build up one label joined by ", " until an entry with a help line
  // prints them all together.
  std::string out = Tr("Options:") + std::string("\n");
  std::string label;
  for (const OptionWords* w : words) {
    label += (label.empty() ? "" : ", ") + Label(*w);
    if (!w->help) continue;  // the next entry says what both do
    // A label too wide for the column is printed on a line of its own, and its text then starts on
    // the next line with an empty label.
    if (Columns(label) + 2 + 1 > kOptionColumn) {
      out += "  " + label + "\n";
      label.clear();
    }
    out += HelpEntry(label, kOptionColumn, HelpWords(Tr(w->help)));
    label.clear();
  }
  return out;
}

std::string ManualSynopsis(const std::vector<std::string>& usage, const std::string& name) {
  // Flush left and no hyphens, so that no option is broken at the margin.
  std::string out = ".nh\n.ad l\n";
  for (std::size_t k = 0; k < usage.size(); ++k) {
    if (k > 0) out += ".br\n";
    out += ".B " + Roff(name) + "\n";
    // A group in brackets, and an option with its value, are never broken
    // across lines: their spaces are roff's unbreakable ones.
    std::string line;
    int depth = 0;
    bool afterOption = false;
    for (const std::string& word : HelpWords(usage[k])) {
      const std::size_t open = std::min(word.find_first_not_of('['), word.size());
      const std::size_t close = std::max(word.find_last_not_of(']') + 1, open);
      const std::string core = word.substr(open, close - open);
      // Bars stay roman, options are set bold and any other word italic; an empty core reads as
      // '\0' and counts as neither.
      const bool roman = core == "|", option = core[0] == '-';
      if (!line.empty()) line += depth > 0 || (afterOption && !option && !roman && open == 0) ? "\\ " : " ";
      line += word.substr(0, open) + (roman ? core : (option ? "\\fB" : "\\fI") + Roff(core) + "\\fR") +
              word.substr(close);
      // Adds the word's opening brackets and subtracts its closing ones.
      depth += int(open) - int(word.size() - close);
      afterOption = option;
    }
    out += line + "\n";
  }
  return out + ".ad\n.hy\n";
}

std::string ManualOptions(std::span<const OptionWords* const> words) {
  std::string out;
  for (const OptionWords* w : words) {
    out += ".TP\n";
    // Alias entries alternate bold and roman for "-h, --help"; an option with a value uses bold
    // then italic.
    if (!IsOption(*w)) out += ".I " + std::string(w->name) + "\n";
    else if (w->alias) out += ".BR " + Roff(w->alias) + " \", \" " + Roff(w->name) + "\n";
    else if (w->value) out += ".BI " + Roff(w->name) + " \" " + w->value + "\"\n";
    else out += ".B " + Roff(w->name) + "\n";
    // Without manual text, the help line is used as written, not passed through Tr.
    std::string text = w->manual ? w->manual : w->help;
    if (!text.empty() && text.back() != '\n') text += '\n';
    out += text;
  }
  return out;
}

// Statuses: 2 after a mistake (its line, then the usage, on stderr), 0 after help or version, -1
// to go on running.
int AnswerCommandLine(const CommandLine& parsed, const std::string& usage, const std::function<std::string()>& help) {
  const std::string name = ProgramName();
  switch (parsed.action) {
    case CommandLine::Action::Error:
      std::fprintf(stderr, "%s: %s\n%s", name.c_str(), parsed.error.c_str(), usage.c_str());
      return 2;
    case CommandLine::Action::Version:
      std::printf("%s", VersionText(name).c_str());
      return 0;
    case CommandLine::Action::Help:
      std::printf("%s", help().c_str());
      return 0;
    case CommandLine::Action::Run: break;
  }
  return -1;
}

int AnswerFolderOption(const char* option, const std::string& folder) {
  DIR* d = ::opendir(folder.c_str());
  if (d) {
    ::closedir(d);
    return -1;
  }
  // errno is read straight after the failed opendir, before any other call can change it.
  const std::string why = Reason(errno);
  std::fprintf(stderr, "%s: %s: %s\n", ProgramName(), option,
               Fill(Tr("cannot read the folder '%1': %2"), {folder, why}).c_str());
  return 2;
}

bool ParseWholeNumber(const std::string& text, int most, int& out) {
  // The length limit keeps stoi from overflowing: with most 100, "007" gives 7, while "0100" is
  // four digits and is refused; "000" passes this test but fails the range check.
  if (text.empty() || text.size() > std::to_string(most).size() ||
      text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int v = std::stoi(text);
  if (v < 1 || v > most) return false;
  out = v;
  return true;
}

// With column 19 and the label "--scale N", the line "  --scale N" (11 columns) is padded to 19
// before the first word. A 70-column path would end at column 89, beyond 79, so the label's line
// is ended and the path starts at column 4 on a line of its own.
std::string HelpEntry(const std::string& label, std::size_t column, const std::vector<std::string>& words) {
  std::string out, line = "  " + label;
  bool bare = true;  // no word on this line yet
  // True for an empty line or one of spaces only, as with an empty label or just after a break.
  const auto blank = [&line] { return line.find_first_not_of(' ') == std::string::npos; };
  for (const std::string& w : words) {
    if (!bare && Columns(line) + 1 + Columns(w) <= kHelpWidth) {
      line += " " + w;
      continue;
    }
    const std::size_t used = Columns(line), wide = Columns(w);
    // Breaks when a line already holding words is full, when the label reaches past the column and
    // the word does not fit after it, or when the word fits only at a smaller indent and the
    // label's line already has text.
    if (!bare || (used + 1 > column && used + 1 + wide > kHelpWidth) ||
        (used < column && column + wide > kHelpWidth && !blank())) {
      out += line + "\n";
      line.clear();
    }
    const std::size_t indent = blank() && column + wide > kHelpWidth ? 4 : column;
    if (Columns(line) < indent) line.append(indent - Columns(line), ' ');
    else line += ' ';
    line += w;
    bare = false;
  }
  return out + line + "\n";
}

std::vector<std::string> HelpWords(const std::string& text) {
  std::vector<std::string> out;
  bool quoted = false;  // a "quoted line" stays whole, as it is printed
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    if (end > pos) {
      const std::string word = text.substr(pos, end - pos);
      if (quoted) out.back() += " " + word;
      else out.push_back(word);
      const std::size_t quotes = std::count(word.begin(), word.end(), '"');
      // An odd number of quotes in a word toggles quoting, so `say "hello world" now` yields say,
      // "hello world" and now; runs of spaces yield no empty words.
      quoted = quoted != (quotes % 2 == 1);
    }
    pos = end + 1;
  }
  return out;
}

std::string WrapHelp(const std::string& text) {
  std::string out, line;
  for (const std::string& w : HelpWords(text)) {
    // A word wider than kHelpWidth still goes unbroken onto a line of its own.
    if (!line.empty() && Columns(line) + 1 + Columns(w) > kHelpWidth) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + w;
  }
  return out + line + "\n";
}

std::vector<std::string> PathThen(const std::string& path, const std::string& remark) {
  // The path is one word even when it holds spaces; only the remark is split.
  std::vector<std::string> w{path};
  for (std::string& r : HelpWords(remark)) w.push_back(std::move(r));
  return w;
}

std::size_t LabelColumn(std::initializer_list<std::string> labels, std::size_t least) {
  std::size_t column = least;
  // Two columns of indent, the label, then two of gap: "--level-number N" (16 columns) gives 20.
  for (const std::string& l : labels) column = std::max(column, 2 + Columns(l) + 2);
  return column;
}

}  // namespace files
