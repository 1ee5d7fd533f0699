/*
 * Words failures in one form for standard error.
 */
#include "errors/ProblemReport.h"

#include <cstdio>
#include <cstring>

namespace orivane {

std::string ProblemLine(std::string_view words) {
  std::string line = "orivane: ";
  line += words;
  line += '\n';
  return line;
}

void ReportProblem(std::string_view words) {
  const std::string line = ProblemLine(words);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string SystemFailure(std::string_view what, int error) {
  std::string words(what);
  words += ": ";
  // The system may reuse the buffer strerror returns, so its words are copied at once.
  words += std::strerror(error);
  return words;
}

}  // namespace orivane
