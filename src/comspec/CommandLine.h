#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orivane::comspec {

// One command line split into its command word, upper-cased, and the words after it. Words are
// separated by blanks and tabs; there is no quoting, as in the command lines this interpreter
// is handed.
struct Command {
  std::string name;
  std::vector<std::string> arguments;
};

Command ParseCommandLine(std::string_view line);

}  // namespace orivane::comspec
