/*
 * Draws a picture request into memory and judges the result by its outcome record and by the form
 * of its bytes. DrawIntoMemory runs the drawing against an in-memory descriptor and reads back
 * what was written. CheckDrawn takes that pair, settles failures and refusals first, and looks at
 * the bytes only of a picture reported as drawn. A PDF has its cross-reference table followed
 * entry by entry, while an SVG or PNG is checked at its two ends.
 */
#include "PictureOutput.h"

#include <sys/mman.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <string_view>

#include "drawing/PlainEntry.h"
#include "picture/PlainRequest.h"

namespace orivane::fuzz {

namespace {

// Drawing leaves the descriptor's offset behind what it wrote, so this rewinds before reading. A
// failed seek gives an empty string, and a read error ends the loop as the end of the file does.
std::string ReadAll(int fd) {
  std::string bytes;
  if (::lseek(fd, 0, SEEK_SET) != 0) return bytes;
  char buffer[65536];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

// Leading zeros are fine, so "0000000017 00000 n" reads as 17. A sign, a blank or an overflowing
// number gives nothing.
std::optional<std::size_t> NumberAt(std::string_view text, std::size_t at) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() + at) return std::nullopt;
  return value;
}

std::optional<std::string> CheckPdf(std::string_view pdf) {
  if (!pdf.starts_with("%PDF-1.")) return "a PDF that does not begin as one";
  if (!pdf.ends_with("%%EOF\n")) return "a PDF that does not end as one";
  const std::size_t start = pdf.rfind("startxref\n");
  if (start == std::string_view::npos) return "a PDF without startxref";
  const std::optional<std::size_t> xref = NumberAt(pdf, start + 10);
  if (!xref || *xref >= pdf.size() || pdf.substr(*xref, 5) != "xref\n") {
    return "startxref does not point at the cross-reference table";
  }
  std::size_t at = *xref + 5;
  if (pdf.substr(at, 2) != "0 ") return "a cross-reference table not from object 0";
  const std::optional<std::size_t> count = NumberAt(pdf, at + 2);
  if (!count || *count == 0) return "a cross-reference table of no objects";
  // With no newline left, npos + 1 wraps to 0, and the file's header then fails the comparison
  // below.
  at = pdf.find('\n', at) + 1;
  if (pdf.substr(at, 20) != "0000000000 65535 f \n") return "object 0 is not free";
  at += 20;
  // Entries are exactly 20 bytes, so the table is walked by stride. With a count of 3, objects 1
  // and 2 are checked and the trailer must start 60 bytes after object 0's entry.
  for (std::size_t object = 1; object < *count; ++object, at += 20) {
    if (at + 20 > pdf.size()) return "a cross-reference table cut short";
    const std::optional<std::size_t> offset = NumberAt(pdf, at);
    const std::string head = std::to_string(object) + " 0 obj\n";
    if (!offset || pdf.substr(*offset, head.size()) != head) {
      return "object " + std::to_string(object) + " is not where the table says";
    }
  }
  if (pdf.substr(at, 8) != "trailer\n") return "no trailer after the table";
  if (pdf.find("/Title <FEFF", at) == std::string_view::npos &&
      pdf.find("/Title <FEFF") == std::string_view::npos) {
    return "a PDF without a title";
  }
  return std::nullopt;
}

}  // namespace

DrawnPicture DrawIntoMemory(const PictureRequest& request) {
  DrawnPicture drawn;
  const int fd = ::memfd_create("picture", MFD_CLOEXEC);
  if (fd < 0) {
    std::snprintf(drawn.outcome.problem, sizeof drawn.outcome.problem, "no memfd");
    return drawn;
  }
  // Kept in a local because DrawPlain is given a pointer into it.
  const PlainRequest plain = Plain(request);
  drawing::DrawPlain(&plain.request, fd, &drawn.outcome);
  drawn.bytes = ReadAll(fd);
  ::close(fd);
  return drawn;
}

std::optional<std::string> CheckDrawn(const DrawnPicture& drawn, PictureFormat format) {
  const OrivanePictureOutcome& outcome = drawn.outcome;
  // The length is bounded by the array, in case the words fill it without a NUL.
  const std::string_view problem(outcome.problem,
                                 ::strnlen(outcome.problem, sizeof outcome.problem));
  if (outcome.writeError != 0) return "a write failed: " + std::string(problem);
  if (outcome.outOfMemory != 0) return std::nullopt;  // the fuzzer's own bound on memory
  if (outcome.drawn == 0) {
    if (outcome.refused == 0) return "not drawn and not refused: " + std::string(problem);
    if (problem.empty()) return "a refusal without words";
    if (!drawn.bytes.empty()) return "a refused picture wrote something";
    return std::nullopt;
  }
  if (!problem.empty()) return "drawn, with a problem";
  const std::string_view bytes = drawn.bytes;
  switch (format) {
    case PictureFormat::kPdf:
      return CheckPdf(bytes);
    case PictureFormat::kSvg:
      if (!bytes.starts_with("<?xml") || !bytes.ends_with("</svg>\n")) return "a broken SVG";
      return std::nullopt;
    case PictureFormat::kPng:
      // A PNG's last chunk ends with its four-byte type and four-byte CRC, so IEND starts 8 bytes
      // before the end.
      if (!bytes.starts_with("\x89PNG\r\n\x1A\n") || bytes.size() < 12 ||
          bytes.substr(bytes.size() - 8, 4) != "IEND") {
        return "a broken PNG";
      }
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace orivane::fuzz
