// What --help prints: the options, the keys and where this copy keeps its files.
#pragma once
#include <string>

#include "platform/files/layout.h"

namespace glinto {

std::string HelpText(const std::string& name, const files::Layout& layout);

}  // namespace glinto
