#pragma once
// Pages rendered by a reader, as grey pixels read from the netpbm files the readers write: grey
// as pdftoppm, mutool and Ghostscript write a page, and whatever pngtopnm makes of a PNG (bits,
// grey or colour). How much ink a box of pixels holds.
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

  // Whether the pixel is more ink than paper; none outside the page.
  bool Ink(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           ink[static_cast<std::size_t>(y) * width + x] >= 128;
  }
  std::size_t InkedPixels() const {
    return static_cast<std::size_t>(
        std::count_if(ink.begin(), ink.end(), [](unsigned char pixel) { return pixel >= 128; }));
  }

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

// A binary netpbm file: P4 (bits, 1 black) as pngtopnm writes a PNG of one bit a pixel, P5
// (grey) and P6 (colour, taken as its mean) of any maximum; a page of width 0 when it is none.
inline GreyPage ReadNetpbm(const std::string& bytes) {
  GreyPage page;
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '4' || bytes[1] > '6') return page;
  const bool bits = bytes[1] == '4';
  const int channels = bytes[1] == '6' ? 3 : 1;
  std::size_t at = 2;
  int numbers[3] = {0, 0, 1};
  for (int n = 0; n < (bits ? 2 : 3); ++n) {
    int& number = numbers[n];
    number = 0;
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
  ++at;  // the one white space after the header
  const int width = numbers[0];
  const int height = numbers[1];
  const int maximum = numbers[2];
  if (maximum < 1 || maximum > 65535) return page;
  const std::size_t sampleBytes = maximum > 255 ? 2 : 1;
  const std::size_t rowBytes = bits ? (static_cast<std::size_t>(width) + 7) / 8
                                    : static_cast<std::size_t>(width) * channels * sampleBytes;
  if (bytes.size() < at || bytes.size() - at != rowBytes * height) return page;
  page.width = width;
  page.height = height;
  page.ink.resize(static_cast<std::size_t>(width) * height);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = data + rowBytes * static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x) {
      unsigned char ink = 0;
      if (bits) {
        ink = (row[x / 8] >> (7 - x % 8)) & 1u ? 255 : 0;
      } else {
        long sum = 0;
        for (int c = 0; c < channels; ++c) {
          const unsigned char* sample =
              row + (static_cast<std::size_t>(x) * channels + c) * sampleBytes;
          sum += sampleBytes == 2 ? sample[0] * 256 + sample[1] : sample[0];
        }
        ink = static_cast<unsigned char>(255 - (sum * 255 + maximum * channels / 2) /
                                                   (static_cast<long>(maximum) * channels));
      }
      page.ink[static_cast<std::size_t>(y) * width + x] = ink;
    }
  }
  return page;
}

}  // namespace orivane::support
