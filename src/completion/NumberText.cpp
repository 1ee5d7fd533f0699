#include "completion/NumberText.h"

#include <cstdlib>
#include <string>

namespace orivane {

Bytes NumberText(int number) {
  const long long value = number;  // so the most negative value has a magnitude too
  return (value < 0 ? "-" : " ") + std::to_string(std::llabs(value)) + " ";
}

}  // namespace orivane
