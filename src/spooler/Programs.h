#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orivane {

// How a program found on PATH ran: not found, not started, or ended with a status or a signal.
struct ProgramEnd {
  enum Kind { kNotFound, kNotStarted, kExited, kSignalled } kind = kNotStarted;
  int value = 0;  // the exit status, the signal, or why it did not start (an errno)
};

// Runs a program from PATH (no shell) with `input` as its standard input, its output and errors
// going where ours go, and waits for it.
ProgramEnd RunWithInput(const std::vector<std::string>& argv, int input);

// What a program from PATH writes to its standard output when it ends with status 0; its
// standard input is /dev/null and its errors are dropped. `settings` ("NAME=value") are set in
// its environment over ours.
std::optional<std::string> CaptureOutput(const std::vector<std::string>& argv,
                                         const std::vector<std::string>& settings = {});

}  // namespace orivane
