#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace orivane {

// Code page 437 text has a string type of its own, so that it never passes for UTF-8 (messages,
// names given on the command line, what a terminal is sent) or UTF-8 for it: the two hold the
// same chars, but a mix does not compile. Only the conversions cross between them (Cp437ToUtf8,
// GlyphTextConverter, Cp437Text). A string literal still makes either, as the program's own
// texts are ASCII, and data() and size() give the chars to write(2) as they are.
struct Cp437Traits : std::char_traits<char> {};

// A code page 437 byte string; it holds any byte value, zero included.
using Bytes = std::basic_string<char, Cp437Traits>;
using BytesView = std::basic_string_view<char, Cp437Traits>;

// The same chars as a plain view, for comparing them byte for byte with bytes that were never
// text (a file read back, a pipe): it changes nothing, so it is no conversion of the encoding,
// and a view of it must not be shown or sent as UTF-8.
inline std::string_view RawBytes(BytesView bytes) { return {bytes.data(), bytes.size()}; }

}  // namespace orivane

// Code page 437 strings key hash tables as plain strings do.
template <>
struct std::hash<orivane::BytesView> {
  std::size_t operator()(orivane::BytesView bytes) const noexcept {
    return std::hash<std::string_view>{}(orivane::RawBytes(bytes));
  }
};
template <>
struct std::hash<orivane::Bytes> {
  std::size_t operator()(const orivane::Bytes& bytes) const noexcept {
    return std::hash<orivane::BytesView>{}(bytes);
  }
};
