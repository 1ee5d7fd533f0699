#include "charset/TerminalCharset.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <utility>

#include "cp437/Cp437.h"
#include "cp437/Cp437Ascii.h"
#include "text/LetterCase.h"

namespace orivane {

namespace {

// One iconv conversion, closed with its owner.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : handle_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (Usable()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's failure is this very value.
  bool Usable() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // All of `in`, or nothing when some of it cannot be converted.
  std::optional<std::string> Convert(std::string_view in) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 8 + 16, '\0');
    char* inPointer = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    if (iconv(handle_, &inPointer, &inLeft, &outPointer, &outLeft) ==
            static_cast<std::size_t>(-1) ||
        iconv(handle_, nullptr, nullptr, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
      return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
  }

  // Whether converting `in` leaves the conversion in a state of its own: bringing it back to the
  // initial state then writes bytes (an ISO 2022 set shifting back to ASCII). False when `in`
  // cannot be converted.
  bool LeavesShiftState(std::string_view in) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char out[64];
    char* inPointer = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPointer = out;
    std::size_t outLeft = sizeof out;
    if (iconv(handle_, &inPointer, &inLeft, &outPointer, &outLeft) ==
        static_cast<std::size_t>(-1)) {
      return false;
    }
    const std::size_t converted = sizeof out - outLeft;
    if (iconv(handle_, nullptr, nullptr, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
      return true;  // it has a state to return from, and more of it than fits here
    }
    return sizeof out - outLeft > converted;
  }

  // The first character of `in`: its code point from a conversion to UTF-32LE.
  Utf8Character First(std::string_view in) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    unsigned char out[4] = {};
    char* inPointer = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPointer = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    const bool failed =
        iconv(handle_, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1);
    const int error = errno;
    const std::size_t consumed = in.size() - inLeft;
    if (outLeft == 0) {
      const char32_t codePoint = out[0] | out[1] << 8 | out[2] << 16 | char32_t{out[3]} << 24;
      return {Utf8Character::kValid, consumed, codePoint};
    }
    if (failed && error == EINVAL) return {};
    // A byte the set has no character for, or one that stands for more than one.
    return {Utf8Character::kInvalid, consumed > 0 ? consumed : 1, 0};
  }

 private:
  iconv_t handle_;
};

// What iconv writes for a character it cannot transliterate.
constexpr std::string_view kUntransliterated = "?";

// Whether `text` is exactly one character of the set that `decode` reads.
bool OneCharacter(Converter& decode, std::string_view text) {
  const Utf8Character first = decode.First(text);
  return first.kind == Utf8Character::kValid && first.length == text.size();
}

// Whether the set shifts state between characters, as the ISO 2022 sets do: a character outside
// ASCII shifts it, and the conversion has to write the shift back. Each typed character is
// decoded on its own, from the initial state, and each glyph sent on its own, so such a set
// cannot be followed. Told by the first code page 437 character the set has outside ASCII.
bool ConverterShiftsState(Converter& exact) {
  for (int byte = 128; byte < 256; ++byte) {
    const std::string utf8 = EncodeUtf8(Cp437ToCodePoint(static_cast<std::uint8_t>(byte)));
    if (exact.Convert(utf8)) return exact.LeavesShiftState(utf8);
  }
  return false;
}

// The set's own form of a character that is typed as `byte` because it looks like its glyph (the
// o with a stroke of Latin-1 for the phi of 237): what was typed is shown as itself, not as a
// stand-in of the glyph it was taken for.
std::optional<std::string> LookAlikeOf(std::uint8_t byte, Converter& exact, Converter& decode) {
  for (const Cp437LookAlike& alike : Cp437LookAlikes()) {
    if (alike.byte != byte) continue;
    if (auto own = exact.Convert(EncodeUtf8(alike.codePoint)); own && OneCharacter(decode, *own)) {
      return own;
    }
  }
  return std::nullopt;
}

}  // namespace

struct TerminalCharset::Tables {
  std::string name;
  std::array<std::string, 256> glyphs;
  Converter decode;              // the set to UTF-32LE
  std::string leaveLineDrawing;  // rmacs, where a glyph is drawn with line drawing

  explicit Tables(std::string setName) : name(std::move(setName)), decode("UTF-32LE", name) {}
};

namespace {

// Spellings of UTF-8 as locales and users write it: UTF-8, utf8, UTF_8.
bool NamesUtf8(std::string_view name) {
  std::string plain = AsciiLower(name);
  std::erase_if(plain, [](char c) { return c == '-' || c == '_'; });
  return plain == "utf8";
}

}  // namespace

std::optional<TerminalCharset> TerminalCharset::Named(const std::string& name,
                                                      const LineDrawing& lineDrawing) {
  // iconv reads an empty name as the locale's set, which is for the caller to look up.
  if (name.empty()) return std::nullopt;
  if (NamesUtf8(name)) return TerminalCharset();
  auto tables = std::make_shared<Tables>(name);
  Converter exact(name, "UTF-8");
  Converter transliterated(name + "//TRANSLIT", "UTF-8");
  if (!tables->decode.Usable() || !exact.Usable() || !transliterated.Usable()) return std::nullopt;

  std::string ascii;
  for (int c = 1; c < 128; ++c) ascii += static_cast<char>(c);
  if (exact.Convert(ascii) != ascii || ConverterShiftsState(exact)) return std::nullopt;

  for (int byte = 0; byte < 256; ++byte) {
    const auto cp437 = static_cast<std::uint8_t>(byte);
    const char32_t codePoint = Cp437ToCodePoint(cp437);
    std::string& glyph = tables->glyphs[cp437];
    if (codePoint < 0x80) {
      glyph = std::string(1, static_cast<char>(codePoint));
      continue;
    }
    const std::string utf8 = EncodeUtf8(codePoint);
    if (auto own = exact.Convert(utf8); own && OneCharacter(tables->decode, *own)) {
      glyph = std::move(*own);
    } else if (auto alike = LookAlikeOf(cp437, exact, tables->decode)) {
      glyph = std::move(*alike);
    } else if (std::string drawn = lineDrawing.Glyph(cp437); !drawn.empty()) {
      glyph = std::move(drawn);
      tables->leaveLineDrawing = lineDrawing.leave;
    } else if (auto near = transliterated.Convert(utf8);
               near && *near != kUntransliterated && OneCharacter(tables->decode, *near)) {
      glyph = std::move(*near);
    } else {
      glyph = std::string(1, Cp437ToAscii(cp437));
    }
  }
  return TerminalCharset(std::move(tables));
}

bool TerminalCharset::ShiftsState(const std::string& name) {
  Converter exact(name, "UTF-8");
  return exact.Usable() && ConverterShiftsState(exact);
}

std::string_view TerminalCharset::Name() const {
  return tables_ ? std::string_view(tables_->name) : std::string_view("UTF-8");
}

std::string_view TerminalCharset::LeaveLineDrawing() const {
  return tables_ ? std::string_view(tables_->leaveLineDrawing) : std::string_view();
}

std::string_view TerminalCharset::Glyph(std::uint8_t byte) const {
  return tables_ ? std::string_view(tables_->glyphs[byte]) : Cp437ToUtf8(byte);
}

Utf8Character TerminalCharset::Decode(std::string_view bytes) const {
  if (!tables_) return DecodeUtf8(bytes);
  if (bytes.empty()) return {};
  return tables_->decode.First(bytes);
}

}  // namespace orivane
