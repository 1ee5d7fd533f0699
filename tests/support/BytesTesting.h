#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

#include "cp437/Cp437Bytes.h"
#include "support/Files.h"

namespace orivane {

namespace support {

// Bytes the program wrote, read back from a file or a pipe, as the code page 437 text they hold.
inline Bytes BytesOf(std::string_view raw) { return {raw.data(), raw.size()}; }

// A banner file's every byte; empty when it cannot be read.
inline Bytes ReadBannerFile(const std::filesystem::path& path) { return BytesOf(ReadFile(path)); }

}  // namespace support

// "..."_bytes: code page 437 bytes with every byte of the literal, zeros included.
inline Bytes operator""_bytes(const char* text, std::size_t size) { return {text, size}; }

// How a failed expectation shows code page 437 bytes: quoted, printable ASCII as itself and every
// other byte as \xNN, so that a difference in a control byte or a glyph above 127 is seen.
// Found by GoogleTest through the strings' own namespace; every test file has it through the
// tests' precompiled header.
inline void PrintTo(BytesView bytes, std::ostream* out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  *out << '"';
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
      *out << '\\' << c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      *out << c;
    } else {
      *out << "\\x" << kDigits[byte >> 4] << kDigits[byte & 15];
    }
  }
  *out << '"';
}

inline void PrintTo(const Bytes& bytes, std::ostream* out) { PrintTo(BytesView(bytes), out); }

}  // namespace orivane
