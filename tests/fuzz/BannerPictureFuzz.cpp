// A banner file, as any program or hand may write one, read as a picture reads it and drawn in
// each format. An input is two bytes of choices, then the file's bytes: the first byte's bits 0-1
// the format (PDF, SVG, PNG, a PDF strip), bits 2-3 solid (as the fill says, no, yes), bit 4
// --fit; the second byte the sheet (a named paper, in the table's order) and, for a PNG, its
// resolution. The file is fed in two pieces split where the second byte says, as a read may
// split it. Every picture is drawn or refused with words, and what is drawn is whole.
#include <algorithm>
#include <string_view>

#include "FuzzCheck.h"
#include "PictureOutput.h"
#include "cp437/Cp437Bytes.h"
#include "paper/PaperSizes.h"

namespace orivane {

std::optional<std::string> CheckFuzzInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return std::nullopt;
  const std::uint8_t choices = data[0];
  const std::uint8_t sheet = data[1];
  const std::string_view file(reinterpret_cast<const char*>(data + 2), size - 2);

  PictureRequest request;
  const int format = choices & 3;
  request.format = format == 1   ? PictureFormat::kSvg
                   : format == 2 ? PictureFormat::kPng
                                 : PictureFormat::kPdf;
  request.strip = format == 3;
  const int solid = (choices >> 2) & 3;
  if (solid == 1) request.solid = false;
  if (solid >= 2) request.solid = true;
  request.fit = (choices >> 4) & 1;
  const auto papers = NamedPapers();
  const NamedPaper& paper = papers[sheet % papers.size()];
  request.pageWidth = paper.width;
  request.pageLength = paper.length;
  // Few pixels an inch: the checks are of the file's form, not its detail.
  request.dpi = 1 + sheet % 12;
  request.title = std::string(file.substr(0, 40));

  const std::size_t split = std::min<std::size_t>(file.size(), sheet * 7u);
  const BytesView banner(file.data(), file.size());
  request.banner.Feed(banner.substr(0, split));
  request.banner.Feed(banner.substr(split));
  request.banner.Finish();
  return fuzz::CheckDrawn(fuzz::DrawIntoMemory(request), request.format);
}

}  // namespace orivane
