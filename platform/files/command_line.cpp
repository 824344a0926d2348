/*
 * Provides the version string fixed at build time, the --version text built around it, the short
 * name the C library records for the running program, and argv without its first entry.
 */
#include "platform/files/command_line.h"

#include <errno.h>

namespace files {

const char* Version() { return GLINTO_VERSION; }

std::string VersionText(const std::string& name) {
  return name + " " + Version() +
         "\n"
         "Copyright (C) 2026 Glinto\n"
         "Licence: the GNU General Public License, version 3 or later; its text is\n"
         "in /usr/share/common-licenses/GPL-3 on Debian and at\n"
         "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
         "This is free software: you may change it and pass it on under that licence.\n"
         "It comes with no warranty, as far as the law allows.\n";
}

const char* ProgramName() { return program_invocation_short_name; }

std::vector<std::string> Arguments(int argc, char** argv) {
  // An argc of 0 or 1 gives an empty vector.
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace files
