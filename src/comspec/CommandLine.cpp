/*
 * Splits a line at runs of blanks and tabs, then upper-cases the first word only.
 */
#include "comspec/CommandLine.h"

#include "text/LetterCase.h"

namespace orivane::comspec {

Command ParseCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::size_t position = 0;
  constexpr std::string_view kSeparators = " \t";
  while (true) {
    const std::size_t start = line.find_first_not_of(kSeparators, position);
    if (start == std::string_view::npos) break;
    const std::size_t end = line.find_first_of(kSeparators, start);
    // For a last word with nothing behind it `end` is npos; the count is then too large and substr
    // stops at the line's end.
    words.emplace_back(line.substr(start, end - start));
    if (end == std::string_view::npos) break;
    position = end;
  }
  Command command;
  // A blank line gives an empty name; front() below needs a word.
  if (words.empty()) return command;
  command.name = AsciiUpper(words.front());
  command.arguments.assign(words.begin() + 1, words.end());
  return command;
}

}  // namespace orivane::comspec
