#include "cp437/Utf8.h"

#include <cstdint>

namespace orivane {

namespace {

// The bytes that lead a multi-byte form, its length, and the bits of the lead that belong to the
// value. C0 and C1 are left out, as they could only start an overlong form of ASCII, and so is
// F5 on, as it would carry a value past U+10FFFF.
struct LeadRange {
  std::uint8_t first, last;
  std::size_t length;
  std::uint8_t valueBits;
};

constexpr LeadRange kLeads[] = {
    {0xC2, 0xDF, 2, 0x1F},
    {0xE0, 0xEF, 3, 0x0F},
    {0xF0, 0xF4, 4, 0x07},
};

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

}  // namespace

Utf8Character DecodeUtf8(std::string_view bytes) {
  if (bytes.empty()) return {};
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  if (lead < 0x80) return {Utf8Character::kValid, 1, lead};
  const LeadRange* range = nullptr;
  for (const LeadRange& candidate : kLeads) {
    if (lead >= candidate.first && lead <= candidate.last) range = &candidate;
  }
  if (range == nullptr) return {Utf8Character::kInvalid, 1, 0};
  char32_t value = lead & range->valueBits;
  for (std::size_t i = 1; i < range->length; ++i) {
    if (i >= bytes.size()) return {};
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (!IsContinuation(b)) return {Utf8Character::kInvalid, i, 0};
    value = (value << 6) | (b & 0x3F);
  }
  return {Utf8Character::kValid, range->length, value};
}

std::string EncodeUtf8(char32_t codePoint) {
  if (codePoint > 0x10FFFF) codePoint = U'\uFFFD';
  std::string out;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return out;
}

}  // namespace orivane
