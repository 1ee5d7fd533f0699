/*
 * Flattens a picture request into the C structure the drawing module reads. Letters, sequence and
 * title go over as pointers into the request, which must stay unchanged while the result is in
 * use; only the glyphs are repacked, into bits the result owns. The tables are filled before their
 * addresses are stored, since a growing vector moves its elements.
 */
#include "picture/PlainRequest.h"

namespace orivane {

PlainRequest Plain(const PictureRequest& request) {
  PlainRequest plain;
  plain.letters.reserve(request.banner.Letters().size());
  for (const BannerLetters::Letter& letter : request.banner.Letters()) {
    plain.letters.push_back({letter.across, letter.down,
                             reinterpret_cast<const std::uint8_t*>(letter.cells.data()),
                             letter.lineEnds.data()});
  }
  OrivanePictureRequest& c = plain.request;
  switch (request.format) {
    case PictureFormat::kPdf:
      c.format = kOrivanePdf;
      break;
    case PictureFormat::kSvg:
      c.format = kOrivaneSvg;
      break;
    case PictureFormat::kPng:
      c.format = kOrivanePng;
      break;
  }
  // A glyph of its own is packed as the module takes one: rows of bits, the leftmost dot the bit
  // of value 128; every other byte has none, and so our font's.
  if (!request.glyphs.empty()) {
    // One entry for each value a byte can have, so glyph.byte is always a valid index.
    plain.glyphs.assign(256, OrivaneGlyph{0, 0, nullptr});
    plain.glyphBits.reserve(request.glyphs.size());
    for (const PictureGlyph& glyph : request.glyphs) {
      const auto width = static_cast<std::uint32_t>(glyph.width);
      const auto height = static_cast<std::uint32_t>(glyph.height);
      // Each row starts on a fresh byte: 10 dots take 2 bytes, and the dot at x = 9 is in byte 1
      // as 0x80 >> 1 = 0x40.
      const std::uint32_t rowBytes = (width + 7) / 8;
      // A glyph skipped here leaves its byte's entry as it was; of two usable glyphs for one byte,
      // the later wins.
      if (width == 0 || height == 0 || glyph.dots.size() != std::size_t{width} * height) continue;
      std::vector<std::uint8_t>& bits = plain.glyphBits.emplace_back(rowBytes * height, 0);
      for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
          if (glyph.dots[y * width + x] != 0) {
            bits[y * rowBytes + x / 8] =
                static_cast<std::uint8_t>(bits[y * rowBytes + x / 8] | (0x80u >> (x % 8)));
          }
        }
      }
      plain.glyphs[glyph.byte] = {width, height, bits.data()};
    }
  }
  c.glyphs = plain.glyphs.empty() ? nullptr : plain.glyphs.data();
  c.glyphCount = static_cast<std::uint32_t>(plain.glyphs.size());
  c.rows = request.rows == 8 ? 0 : request.rows;
  c.scale = request.scale;
  c.letters = plain.letters.data();
  c.letterCount = plain.letters.size();
  c.sequence = request.banner.Sequence().data();
  c.sequenceLength = request.banner.Sequence().size();
  c.pageWidth = request.pageWidth;
  c.pageLength = request.pageLength;
  c.marginLeft = request.marginLeft;
  c.marginRight = request.marginRight;
  c.marginTop = request.marginTop;
  c.marginBottom = request.marginBottom;
  c.strip = request.strip;
  c.solid = request.solid ? (*request.solid ? 1 : 0) : -1;
  c.fit = request.fit;
  c.dpi = request.dpi;
  c.defaultPaper = request.defaultPaper;
  c.title = request.title.data();
  c.titleLength = request.title.size();
  // The structure points into this object's own vectors. A move keeps their buffers and so the
  // pointers, but a copy would still point into the object it was made from.
  return plain;
}

}  // namespace orivane
