#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orivane {

// Whether the bytes begin as gzip data does.
bool LooksGzipped(std::string_view bytes);

// The bytes gzip data unpacks to, through zlib, loaded when first needed: a run that reads no
// packed font never loads it. More than `limit` bytes unpacked (a file made to unpack without
// end) is refused as soon as it is reached. The problem's words follow the file's name in a
// message; empty when it unpacked.
struct Unpacked {
  std::string bytes;
  std::string problem;
};
Unpacked Gunzip(std::string_view packed, std::size_t limit);

}  // namespace orivane
