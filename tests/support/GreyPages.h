#pragma once
// Pages rendered by a reader, as grey pixels read from the netpbm files the readers write: P5
// (grey) as pdftoppm, mutool, Ghostscript and pngtopnm write a grey picture, P6 (colour, taken
// as its mean) as pngtopnm writes rsvg-convert's. How much ink a box of pixels holds.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace orivane::support {

struct GreyPage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> ink;  // a byte a pixel: 0 paper, 255 black

  // The mean ink of the pixels [x0, x1) x [y0, y1), clipped to the page, 0 to 1; -1 when the
  // box holds no pixel of the page.
  double InkIn(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    if (x0 >= x1 || y0 >= y1) return -1;
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
      const unsigned char* row = ink.data() + static_cast<std::size_t>(y) * width;
      for (int x = x0; x < x1; ++x) sum += row[x];
    }
    return sum / 255.0 / (static_cast<double>(x1 - x0) * (y1 - y0));
  }
};

// A binary P5 or P6 file of maximum 255; a page of width 0 when it is not one.
inline GreyPage ReadNetpbm(const std::string& bytes) {
  GreyPage page;
  if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return page;
  const int channels = bytes[1] == '6' ? 3 : 1;
  std::size_t at = 2;
  int numbers[3] = {0, 0, 0};
  for (int& number : numbers) {
    while (at < bytes.size() &&
           (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
      if (bytes[at] == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
      } else {
        ++at;
      }
    }
    if (at >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[at]))) return page;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at]))) {
      number = number * 10 + (bytes[at++] - '0');
      if (number > 1000000) return page;
    }
  }
  ++at;  // the one white space after the maximum
  const std::size_t pixels = static_cast<std::size_t>(numbers[0]) * numbers[1];
  if (numbers[2] != 255 || bytes.size() < at || bytes.size() - at != pixels * channels) {
    return page;
  }
  page.width = numbers[0];
  page.height = numbers[1];
  page.ink.resize(pixels);
  for (std::size_t i = 0; i < pixels; ++i) {
    int sum = 0;
    for (int c = 0; c < channels; ++c) {
      sum += static_cast<unsigned char>(bytes[at + i * channels + c]);
    }
    page.ink[i] = static_cast<unsigned char>(255 - (sum + channels / 2) / channels);
  }
  return page;
}

}  // namespace orivane::support
