#pragma once

#include <string>
#include <string_view>

namespace orivane {

// What the program tells the user on standard error, whichever way it runs, reads one way: its
// name, a colon, the words, a line end. No full stop, as GNU tools write theirs: the words often
// end in a file name or a quoted value, which a full stop would seem to belong to.
std::string ProblemLine(std::string_view words);

// Writes ProblemLine(words) to standard error, in one write.
void ReportProblem(std::string_view words);

// A failed system call in words: "WHAT: " and the system's words for `error` (an errno value).
std::string SystemFailure(std::string_view what, int error);

}  // namespace orivane
