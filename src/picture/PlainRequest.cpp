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
  c.glyphs = nullptr;
  c.glyphCount = 0;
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
  return plain;
}

}  // namespace orivane
