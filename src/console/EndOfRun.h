#pragma once

namespace orivane {

// Every ending of a run that is not a failure unwinds to the program entry with this: the normal
// endings and the break key with their exit status, SIGTERM, SIGHUP and a terminal that has gone
// away with the signal that is to end the process once the terminal has been given back. It is
// deliberately not a std::exception, so no handler meant for failures can swallow an ending.
struct EndOfRun {
  int status = 0;
  int signal = 0;  // 0: the process exits with `status`
};

}  // namespace orivane
