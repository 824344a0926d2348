// What every program says of itself on the command line: the name it was
// started as, its version and licence. Each program's options are a table
// of its own (option_table.h).
#pragma once
#include <string>
#include <vector>

namespace files {

const char* Version();

// What --version prints: the name and version, then who holds the copyright
// and under which licence, and where its text is.
std::string VersionText(const std::string& name);

// The name the program was started as (argv[0]'s base name: `glinto`
// installed, `Glinto` in place). Every line on stderr begins with it.
const char* ProgramName();

// argv without the program's name, as the option tables take it.
std::vector<std::string> Arguments(int argc, char** argv);

}  // namespace files
