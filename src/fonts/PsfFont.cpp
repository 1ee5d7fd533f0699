/*
 * Reads both PSF versions, told apart by their first bytes, into a BitmapFont. Each reader checks
 * the header's sizes against the limits and the file's length before ReadGlyphs copies anything,
 * as the copying makes no checks of its own. Characters are then mapped from the Unicode table
 * behind the glyphs, or by code page 437 when the header says there is none. Any problem found on
 * the way gives up the whole font, even when its glyphs were read already.
 */
#include "fonts/PsfFont.h"

#include <cstdint>
#include <string>

#include "cp437/Cp437.h"
#include "utf8/Utf8.h"

namespace orivane {

namespace {

constexpr unsigned char kPsf1Magic[] = {0x36, 0x04};
constexpr unsigned char kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t kPsf2HeaderBytes = 32;

// Goes through unsigned char so that bytes from 80h up do not turn negative; the caller makes sure
// that `at` is inside.
std::uint32_t Byte(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

// Lowest byte first whatever the machine's own order: 20h 00h 00h 00h is 32.
std::uint32_t Word32(std::string_view bytes, std::size_t at) {
  return Byte(bytes, at) | Byte(bytes, at + 1) << 8 | Byte(bytes, at + 2) << 16 |
         Byte(bytes, at + 3) << 24;
}

bool StartsWith(std::string_view bytes, const unsigned char* magic, std::size_t size) {
  // Byte does not check its index, so a file shorter than the magic must be turned away first.
  if (bytes.size() < size) return false;
  for (std::size_t i = 0; i < size; ++i) {
    if (Byte(bytes, i) != magic[i]) return false;
  }
  return true;
}

// The surrogates D800h to DFFFh are code points but not characters.
bool IsCharacter(char32_t codePoint) {
  return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// The glyphs themselves: `count` of `height` rows, `width` dots across, from `at`.
BitmapFont ReadGlyphs(std::string_view bytes, std::size_t at, std::size_t count, int height,
                      int width) {
  BitmapFont font(height);
  const std::size_t glyphBytes =
      static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>(height);
  font.Reserve(count, count * glyphBytes);
  for (std::size_t glyph = 0; glyph < count; ++glyph, at += glyphBytes) {
    const std::uint32_t index = font.AddGlyph(width);
    // The file packs its rows as BitmapFont does, whole bytes with the leftmost dot highest, so a
    // glyph is copied in one piece.
    bytes.copy(reinterpret_cast<char*>(font.GlyphRows(index)), glyphBytes, at);
  }
  return font;
}

// Without a Unicode table the glyphs are code page 437's, the control range as its symbols and
// as the control characters themselves, as our own font takes them.
void MapAsCp437(BitmapFont& font) {
  // A font of 512 glyphs has only its first 256 mapped this way; one with fewer than 256 maps
  // those it has.
  const std::size_t count = font.Glyphs() < 256 ? font.Glyphs() : 256;
  for (std::size_t byte = 0; byte < count; ++byte) {
    const auto glyph = static_cast<std::uint32_t>(byte);
    font.Map(Cp437ToCodePoint(static_cast<std::uint8_t>(byte)), glyph);
    // Glyph 7Fh is thus mapped twice, once to what Cp437ToCodePoint gives and once to U+007F.
    if (byte < 0x20 || byte == 0x7F) font.Map(static_cast<char32_t>(byte), glyph);
  }
}

std::string TooShort(std::string_view what, std::size_t needed, std::size_t held) {
  return "is cut short: its header says " + std::string(what) + ", " + std::to_string(needed) +
         " bytes, and the file holds " + std::to_string(held);
}

constexpr const char* kTablePastTheEnd = "has a Unicode table that runs past the end of the file";

FontRead ReadPsf1(std::string_view bytes) {
  if (bytes.size() < 4) return {std::nullopt, "is cut short inside its header"};
  const std::uint32_t mode = Byte(bytes, 2);
  const auto height = static_cast<int>(Byte(bytes, 3));
  if (height == 0) return {std::nullopt, "says its glyphs are 0 rows high"};
  if (height > kMaxGlyphRows) {
    return {std::nullopt, "has glyphs " + std::to_string(height) + " rows high, more than the " +
                              std::to_string(kMaxGlyphRows) + " a letter may have"};
  }
  // The lowest mode bit doubles the glyph count; the header has no field for the number itself.
  const std::size_t count = (mode & 0x01) != 0 ? 512 : 256;
  // Glyphs are 8 dots across here, so a row is one byte: 256 glyphs of 16 rows take 4096 bytes,
  // and with the header the file needs at least 4100.
  const std::size_t glyphBytes = count * static_cast<std::size_t>(height);
  if (4 + glyphBytes > bytes.size()) {
    return {std::nullopt,
            TooShort(std::to_string(count) + " glyphs of " + std::to_string(height) + " rows",
                     4 + glyphBytes, bytes.size())};
  }
  FontRead read{ReadGlyphs(bytes, 4, count, height, 8), {}};
  // A reference into `read`, so what is mapped below is in the font returned.
  BitmapFont& font = *read.font;
  // Either of these two bits means that a table follows.
  if ((mode & 0x06) == 0) {
    MapAsCp437(font);
    return read;
  }
  // For each glyph, 16-bit characters up to FFFFh; FFFEh begins sequences of characters drawn
  // together, which a banner of single letters has no use for.
  std::size_t at = 4 + glyphBytes;
  for (std::uint32_t glyph = 0; glyph < count; ++glyph) {
    bool inSequence = false;
    while (true) {
      // Every glyph needs its closing FFFFh, even one that draws no character, so a table ending
      // early is refused.
      if (at + 2 > bytes.size()) return {std::nullopt, kTablePastTheEnd};
      const char32_t value = Byte(bytes, at) | Byte(bytes, at + 1) << 8;
      at += 2;
      if (value == 0xFFFF) break;
      // Stays set until the glyph's FFFFh: 0041h, FFFEh, 0065h, 0301h, FFFFh maps only U+0041.
      if (value == 0xFFFE) inSequence = true;
      if (!inSequence && IsCharacter(value)) font.Map(value, glyph);
    }
  }
  return read;
}

FontRead ReadPsf2(std::string_view bytes) {
  if (bytes.size() < kPsf2HeaderBytes) return {std::nullopt, "is cut short inside its header"};
  // The fields are 32-bit words; the one at byte 4 is not looked at.
  const std::uint32_t headerBytes = Word32(bytes, 8);
  const std::uint32_t flags = Word32(bytes, 12);
  const std::uint32_t count = Word32(bytes, 16);
  const std::uint32_t glyphBytes = Word32(bytes, 20);
  const std::uint32_t height = Word32(bytes, 24);
  const std::uint32_t width = Word32(bytes, 28);
  // The header may be longer than the 32 bytes read here, and the glyphs begin where it says it
  // ends.
  if (headerBytes < kPsf2HeaderBytes || headerBytes > bytes.size()) {
    return {std::nullopt, "says its header is " + std::to_string(headerBytes) +
                              " bytes long, which the file cannot be"};
  }
  // Checked while still unsigned, so that a huge value cannot become a negative int later, and
  // before the product below, which then stays at 8 * 64 = 512 bytes or less.
  if (height == 0 || width == 0 || height > kMaxGlyphRows || width > kMaxGlyphColumns) {
    return {std::nullopt, "has glyphs of " + std::to_string(height) + " rows by " +
                              std::to_string(width) + " dots, not from 1 to " +
                              std::to_string(kMaxGlyphRows) + " each"};
  }
  // Rows are padded to whole bytes: 12 dots take (12 + 7) / 8 = 2, so 24 rows must come to 48.
  // Another size would put every glyph after the first in the wrong place.
  if (glyphBytes != (width + 7) / 8 * height) {
    return {std::nullopt, "says a glyph takes " + std::to_string(glyphBytes) + " bytes, but " +
                              std::to_string(height) + " rows of " + std::to_string(width) +
                              " dots take " + std::to_string((width + 7) / 8 * height)};
  }
  if (count == 0 || count > kMaxGlyphs) {
    return {std::nullopt, "says it has " + std::to_string(count) + " glyphs, not from 1 to " +
                              std::to_string(kMaxGlyphs)};
  }
  // Widened before multiplying; with the limits above the glyphs come to at most 65536 * 512
  // bytes, 32 MiB.
  const std::size_t end = headerBytes + std::size_t{count} * glyphBytes;
  if (end > bytes.size()) {
    return {std::nullopt,
            TooShort(std::to_string(count) + " glyphs of " + std::to_string(glyphBytes) + " bytes",
                     end, bytes.size())};
  }
  FontRead read{
      ReadGlyphs(bytes, headerBytes, count, static_cast<int>(height), static_cast<int>(width)), {}};
  BitmapFont& font = *read.font;
  if ((flags & 0x01) == 0) {
    MapAsCp437(font);
    return read;
  }
  // For each glyph, UTF-8 characters up to the byte FFh; FEh begins sequences.
  std::string_view table = bytes.substr(end);
  for (std::uint32_t glyph = 0; glyph < count; ++glyph) {
    bool inSequence = false;
    while (true) {
      if (table.empty()) return {std::nullopt, kTablePastTheEnd};
      const auto lead = static_cast<unsigned char>(table[0]);
      // FFh and FEh never occur in UTF-8, so they can be told from characters before anything is
      // decoded.
      if (lead == 0xFF) {
        table.remove_prefix(1);
        break;
      }
      if (lead == 0xFE) {
        inSequence = true;
        table.remove_prefix(1);
        continue;
      }
      const Utf8Character character = DecodeUtf8(table);
      // A character cut off by the end of the file counts as a table that is too short, not as bad
      // UTF-8.
      if (character.kind == Utf8Character::kIncomplete) return {std::nullopt, kTablePastTheEnd};
      if (character.kind == Utf8Character::kInvalid) {
        return {std::nullopt,
                "has a Unicode table that is not UTF-8 at glyph " + std::to_string(glyph)};
      }
      table.remove_prefix(character.length);
      // Characters in a sequence are still decoded, as their length is needed to step over them,
      // but are not mapped.
      if (!inSequence) font.Map(character.codePoint, glyph);
    }
  }
  return read;
}

}  // namespace

bool LooksLikePsf(std::string_view bytes) {
  return StartsWith(bytes, kPsf1Magic, sizeof kPsf1Magic) ||
         StartsWith(bytes, kPsf2Magic, sizeof kPsf2Magic);
}

// Checks the magic itself, so it can be called without LooksLikePsf; each reader may then take the
// first bytes as known.
FontRead ReadPsf(std::string_view bytes) {
  if (StartsWith(bytes, kPsf2Magic, sizeof kPsf2Magic)) return ReadPsf2(bytes);
  if (StartsWith(bytes, kPsf1Magic, sizeof kPsf1Magic)) return ReadPsf1(bytes);
  return {std::nullopt, "is not a PSF font"};
}

}  // namespace orivane
