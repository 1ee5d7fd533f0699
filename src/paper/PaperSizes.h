#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace orivane {

// A sheet by its common name, in points (1/72 inch): width across, length down as it is fed.
struct NamedPaper {
  std::string_view name;  // lower case
  double width;
  double length;
};

// The sheets the program knows by name, for pictures and for the spooler's page layout alike.
std::span<const NamedPaper> NamedPapers();

// The sheet a name stands for, matched in any case.
std::optional<NamedPaper> PaperNamed(std::string_view name);

// The units a length is given in, by name (lower case), each in points.
struct LengthUnit {
  std::string_view name;
  double points;
};
inline constexpr LengthUnit kLengthUnits[] = {
    {"mm", 72 / 25.4}, {"cm", 72 / 2.54}, {"in", 72}, {"pt", 1}};

// A length with its unit, "8.5in", "210mm", "21cm" or "612pt", in points; none when it is not one
// or is not above zero.
std::optional<double> LengthInPoints(std::string_view text);

}  // namespace orivane
