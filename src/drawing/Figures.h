#pragma once

#include <charconv>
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

inline std::string Figure(double value) {
  std::string out;
  AppendFigure(out, value);
  return out;
}

}  // namespace orivane::drawing
