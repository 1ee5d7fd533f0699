#include "completion/NumberText.h"

#include <cstdlib>
#include <string>

namespace orivane {

Bytes NumberText(int number) {
  const long long value = number;  // so the most negative value has a magnitude too
  const std::string digits = std::to_string(std::llabs(value));
  // Digits are ASCII, the same bytes in code page 437.
  return (value < 0 ? "-" : " ") + Bytes(digits.begin(), digits.end()) + " ";
}

}  // namespace orivane
