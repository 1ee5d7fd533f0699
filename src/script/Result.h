#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace orivane {

// Why a step of the scripting mode could not be done: the words of its message, without the
// program's name (ReportProblem puts that in front).
struct Failure {
  std::string why;
  bool usage = false;  // the command line asked for what cannot be done: exit status 2
};

// The value of a step that gives none.
struct Done {};

// What every step of the scripting mode that can fail gives: its value, or the Failure that
// stopped it. A failure passes up unchanged (`return result.Failed();`) to the one place that
// says it and chooses the exit status. Result<> is a step without a value: `return {};` is done.
template <typename T = Done>
class [[nodiscard]] Result {
 public:
  Result() requires std::is_same_v<T, Done> : held_(std::in_place_index<0>) {}
  Result(T value) : held_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : held_(std::in_place_index<1>, std::move(failure)) {}

  explicit operator bool() const { return held_.index() == 0; }

  // The value; only of a result that is not a failure.
  T& operator*() { return std::get<0>(held_); }
  const T& operator*() const { return std::get<0>(held_); }
  T* operator->() { return &std::get<0>(held_); }
  const T* operator->() const { return &std::get<0>(held_); }

  // The failure; only of a failed result.
  const Failure& Failed() const { return std::get<1>(held_); }
  // The failure's words; empty when there is none.
  const std::string& Why() const {
    static const std::string none;
    const Failure* failure = std::get_if<1>(&held_);
    return failure != nullptr ? failure->why : none;
  }

 private:
  std::variant<T, Failure> held_;
};

}  // namespace orivane
