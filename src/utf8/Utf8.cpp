#include "utf8/Utf8.h"

#include <cstdint>

namespace orivane {

namespace {

// The bytes that lead a multi-byte form, its length, the bits of the lead that belong to the
// value, and the range the second byte must be in. C0 and C1 are left out, as they could only
// start an overlong form of ASCII, and so is F5 on, as it would carry a value past U+10FFFF. The
// second byte rules out the rest of what is not a character: after E0 anything below A0 is an
// overlong form, after ED anything from A0 a surrogate (D800-DFFF), after F0 anything below 90
// overlong, after F4 anything from 90 past U+10FFFF. So a form is known to be invalid from its
// second byte on, without waiting for the bytes after it.
struct LeadRange {
  std::uint8_t first, last;
  std::size_t length;
  std::uint8_t valueBits;
  std::uint8_t secondLow = 0x80, secondHigh = 0xBF;
};

constexpr LeadRange kLeads[] = {
    {0xC2, 0xDF, 2, 0x1F}, {0xE0, 0xE0, 3, 0x0F, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x0F}, {0xED, 0xED, 3, 0x0F, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x0F}, {0xF0, 0xF0, 4, 0x07, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x07}, {0xF4, 0xF4, 4, 0x07, 0x80, 0x8F},
};

bool Continues(const LeadRange& range, std::size_t index, std::uint8_t b) {
  if (index == 1) return b >= range.secondLow && b <= range.secondHigh;
  return (b & 0xC0) == 0x80;
}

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
    if (!Continues(*range, i, b)) return {Utf8Character::kInvalid, i, 0};
    value = (value << 6) | (b & 0x3F);
  }
  return {Utf8Character::kValid, range->length, value};
}

std::string EncodeUtf8(char32_t codePoint) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    codePoint = U'\uFFFD';
  }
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
