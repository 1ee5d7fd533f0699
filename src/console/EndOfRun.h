#pragma once

namespace orivane {

// EndRun unwinds to the program entry with this. It is deliberately not a std::exception, so no
// handler meant for failures can swallow the end of the run.
struct EndOfRun {
  int status = 0;
};

}  // namespace orivane
