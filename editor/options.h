// The editor's command line: its options, and what --help tells besides them
// (the keys and where this copy keeps its files).
#pragma once
#include <string>
#include <vector>

#include "platform/files/layout.h"
#include "platform/files/option_table.h"

namespace ed {

struct EditorOptions : files::CommandLine {
  int scale = 0;             // 0: the largest whole factor that fits
  std::string dataFolder;    // --data: another folder of shipped levels
  std::string setName;       // --set: edit this level set
  std::string exportSet, exportFile;  // --export NAME FILE
  bool force = false;        // --force: --export replaces a FILE that exists
};

const files::OptionTable<EditorOptions>& EditorOptionTable();

// args are the arguments after the program's name.
EditorOptions ReadEditorOptions(const std::vector<std::string>& args);

// The usage lines and the options, as --help and a mistake print them.
std::string EditorUsage(const std::string& name);

// What --help prints: the usage, the keys and where this copy keeps its
// files, in lines that fit 80 columns without breaking a word or a path.
std::string EditorHelp(const std::string& name, const files::Layout& layout);

// --help and --version (status 0), a mistake or a --data folder that cannot
// be read (one line and the usage on stderr, status 2); -1: start the editor.
int AnswerEditorCommandLine(const EditorOptions& options, const files::Layout& layout);

}  // namespace ed
