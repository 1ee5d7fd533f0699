#pragma once

#include <cstdint>
#include <exception>

namespace orivane {

// A failing operation raises this; the one error trap of the main sequence catches it and hands
// the number to the error report.
class RunError : public std::exception {
 public:
  explicit RunError(std::int16_t number) : number_(number) {}
  std::int16_t Number() const { return number_; }
  const char* what() const noexcept override { return "orivane run-time error"; }

 private:
  std::int16_t number_;
};

// EndRun unwinds to the program entry with this. It is deliberately not a std::exception, so no
// handler meant for failures can swallow the end of the run.
struct EndOfRun {
  int status = 0;
};

}  // namespace orivane
