#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace orivane {

// How a program found on PATH ran: not found, not started, ended with a status or a signal, or
// cut short because we were asked to end (kInterrupted, see below).
struct ProgramEnd {
  enum Kind { kNotFound, kNotStarted, kExited, kSignalled, kInterrupted } kind = kNotStarted;
  int value = 0;  // the exit status, the signal, or why it did not start (an errno)
};

// Every program here is waited for in a way that passes on SIGINT, SIGTERM and SIGHUP: one that
// arrives while the program runs is sent on to it, the program gets about a second to end (then
// SIGKILL), and once it is gone the signal is raised again in us with the action it had before.
// Where that action ends the process, as it does by default, nothing of ours is left running.
// Where the caller had a handler of its own, it runs, the call returns kInterrupted and no further
// program is started in this process. A signal we ignore stays ignored, in the program too.

// Runs a program from PATH (no shell) with `input` as its standard input, its output going where
// ours goes and its errors there too, or into `errors` when that is a descriptor, and waits for it.
ProgramEnd RunWithInput(const std::vector<std::string>& argv, int input, int errors = -1);

// How long a question may take, and how much of an answer is read.
struct AnswerLimits {
  std::chrono::milliseconds patience{3000};
  std::size_t bytes = 1 << 20;
};

// What a program asked a question said.
struct Answer {
  enum Kind {
    kGiven,        // it ended with status 0; `text` is its standard output
    kRefused,      // not found, not started, or ended with another status or a signal
    kTooSlow,      // it had not ended within the patience, and was killed
    kTooLong,      // it wrote more than the bytes allowed, and was killed
    kInterrupted,  // a signal came meanwhile (see above)
  } kind = kRefused;
  std::string text;
};

// Asks a program from PATH: its standard output is read; its standard input is /dev/null and its
// errors are dropped. `settings` ("NAME=value") are set in its environment over ours. It runs in a
// process group of its own, so what it starts goes with it when it is killed.
Answer CaptureOutput(const std::vector<std::string>& argv,
                     const std::vector<std::string>& settings = {}, AnswerLimits limits = {});

}  // namespace orivane
