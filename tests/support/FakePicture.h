#pragma once

// A stand-in for the banner's drawing, for the tests of what the spooler does with a picture
// whatever the drawing module of this build can do: a one-page PDF of the sheet it is asked for,
// with one word on it that pdftotext reads back, and a note of each request.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "picture/DrawPicture.h"
#include "spooler/Spooler.h"

namespace orivane::support {

// A PDF of one `width` x `length` point page that shows `word` (letters only) in Helvetica.
inline std::string OnePagePdf(double width, double length, const std::string& word) {
  char box[64];
  std::snprintf(box, sizeof box, "%.2f %.2f", width, length);
  const std::string content = "BT /F1 24 Tf 72 72 Td (" + word + ") Tj ET\n";
  const std::vector<std::string> objects{
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::string(box) +
          "] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// Whether this build draws pictures (the drawing module is there and loads); why not in `why`.
// Tests of what the real drawing prints skip, with that reason, where it does not.
inline bool DrawingWorks(std::string& why) {
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  PictureRequest request;
  request.banner = BannerLetters::Of({" #", "# #", ""});
  const PictureOutcome outcome = DrawPicture(request, sink);
  ::close(sink);
  why = outcome.problem;
  return outcome.drawn;
}

class FakePicture {
 public:
  static constexpr const char* kWord = "FAKEPICTURE";

  // With `drawn` false it draws nothing and says why, as a missing module would.
  explicit FakePicture(bool drawn = true) : drawn_(drawn) {}

  PictureDrawer Drawer() {
    return [this](const PictureRequest& request, int fd) {
      requests.push_back(request);
      if (!drawn_) return PictureOutcome{false, "the drawing module is missing"};
      const std::string pdf = OnePagePdf(request.pageWidth, request.pageLength, kWord);
      const bool wrote = ::write(fd, pdf.data(), pdf.size()) == static_cast<ssize_t>(pdf.size());
      return PictureOutcome{wrote, wrote ? "" : "a short write"};
    };
  }

  std::vector<PictureRequest> requests;

 private:
  bool drawn_;
};

}  // namespace orivane::support
