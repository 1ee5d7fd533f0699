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

}  // namespace orivane
