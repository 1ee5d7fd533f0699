/*
 * Looks up sheets in a fixed table by name, and turns a number with a unit behind it into points.
 * Names and units go through the same comparison, which ignores the case of ASCII letters;
 * whatever does not match gives no value.
 */
#include "paper/PaperSizes.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "text/LetterCase.h"

namespace orivane {

namespace {

constexpr std::array<NamedPaper, 13> kPapers{{
    {"letter", 612, 792},
    {"legal", 612, 1008},
    {"executive", 522, 756},
    {"tabloid", 792, 1224},
    {"ledger", 1224, 792},
    {"a3", 842, 1191},
    {"a4", 595, 842},
    {"a5", 420, 595},
    {"a6", 297, 420},
    {"b4", 729, 1032},
    {"b5", 516, 729},
    {"11x17", 792, 1224},
    // The shipping label of thermal label printers, 4 by 6 inches.
    {"4x6", 288, 432},
}};

bool SameInAnyCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::span<const NamedPaper> NamedPapers() { return kPapers; }

std::optional<NamedPaper> PaperNamed(std::string_view name) {
  for (const NamedPaper& paper : kPapers) {
    if (SameInAnyCase(paper.name, name)) return paper;
  }
  return std::nullopt;
}

std::optional<double> LengthInPoints(std::string_view text) {
  for (const auto& [unit, points] : kLengthUnits) {
    // The text must be longer than the unit, so a bare "in" is no length and the subtraction below
    // cannot wrap.
    if (text.size() <= unit.size() ||
        !SameInAnyCase(text.substr(text.size() - unit.size()), unit)) {
      continue;
    }
    const std::string_view number = text.substr(0, text.size() - unit.size());
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must fill everything before the unit: "8.5 in" is refused for its space.
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    // from_chars also reads "inf" and "nan", and a NaN would pass the test against zero.
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    // "8.5in" gives 8.5 x 72 = 612.
    return value * points;
  }
  return std::nullopt;
}

}  // namespace orivane
