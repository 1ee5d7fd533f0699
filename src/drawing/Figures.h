#pragma once

#include <charconv>
#include <initializer_list>
#include <string>

namespace orivane::drawing {

// A length as PDF and SVG write it: at most four decimals, no trailing zeros, no exponent.
inline void AppendFigure(std::string& out, double value) {
  char text[48];
  if (value > -0.00005 && value < 0.00005) value = 0;
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
  if (error != std::errc()) {
    out += '0';
    return;
  }
  char* last = end;
  while (last > text && last[-1] == '0') --last;
  if (last > text && last[-1] == '.') --last;
  out.append(text, last);
}

// Lengths one after another, a blank between each: a point, a matrix, a view box.
inline void AppendFigures(std::string& out, std::initializer_list<double> values) {
  bool first = true;
  for (const double value : values) {
    if (!first) out += ' ';
    first = false;
    AppendFigure(out, value);
  }
}

inline std::string Figure(double value) {
  std::string out;
  AppendFigure(out, value);
  return out;
}

}  // namespace orivane::drawing
