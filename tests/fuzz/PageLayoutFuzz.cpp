// libFuzzer on the page layout: an input is a text's shape and a sheet, the options a destination
// has set and its driver's listing (PageLayoutCase.cpp). A broken promise is a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzCase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto failure = orivane::RunFuzzCase(data, size)) {
    std::fprintf(stderr, "page layout: %s\n", failure->c_str());
    __builtin_trap();
  }
  return 0;
}
