#include <cstring>
#include <string>

#include "drawing/BannerGrid.h"
#include "drawing/DefaultPaper.h"
#include "drawing/PictureLayout.h"
#include "drawing/PictureWriters.h"
#include "picture/PictureModule.h"

namespace orivane::drawing {

namespace {

struct Planned {
  BannerGrid grid;
  PictureLayout layout;
};

Planned Plan(const PictureRequest& request) {
  Planned planned{ReadBannerGrid(request.lines, request.rows, request.scale), {}};
  Sheet sheet{request.pageWidth, request.pageLength};
  if (request.defaultPaper) sheet = DefaultPaper();
  const bool oneStrip = request.format != PictureFormat::kPdf;
  planned.layout = LayOut(planned.grid, request, sheet.width, sheet.length, oneStrip);
  return planned;
}

std::string Figure(double value) { return std::to_string(static_cast<long long>(value)); }

// What cannot be drawn at all, before anything is written.
PictureOutcome Refusal(const PictureRequest& request, const Planned& planned) {
  if (!(request.pageWidth > 0 && request.pageLength > 0) && !request.defaultPaper) {
    return {false, "the sheet has no size", true, 0};
  }
  if (request.format != PictureFormat::kPng) return {true, {}, false, 0};
  const PixelSize size = PngSize(planned.layout, request.dpi);
  const auto tooMany = [&request](double pixels, const char* way, double most,
                                  const char* instead) {
    return PictureOutcome{false,
                          "the PNG would be " + Figure(pixels) + " pixels " + way + " at " +
                              std::to_string(request.dpi) + " dpi, more than the " + Figure(most) +
                              " a PNG may be: use PDF or SVG, which have no such bound, or " +
                              instead,
                          true, 0};
  };
  if (size.length > kLongestPng) return tooMany(size.length, "long", kLongestPng, "fewer dpi");
  if (size.width > kWidestPng) {
    return tooMany(size.width, "wide", kWidestPng, "a narrower strip or fewer dpi");
  }
  return {true, {}, false, 0};
}

PictureOutcome Check(const PictureRequest& request) { return Refusal(request, Plan(request)); }

PictureOutcome Draw(const PictureRequest& request, int fd) {
  const Planned planned = Plan(request);
  if (PictureOutcome refused = Refusal(request, planned); !refused.drawn) return refused;
  FdSink sink;
  sink.fd = fd;
  WriteProblem problem;
  switch (request.format) {
    case PictureFormat::kPdf:
      problem = WritePdf(request.lines, planned.grid, planned.layout, sink);
      break;
    case PictureFormat::kSvg:
      problem = WriteSvg(request.lines, planned.grid, planned.layout, sink);
      break;
    case PictureFormat::kPng:
      problem = WritePng(request.lines, planned.grid, planned.layout, request.dpi, sink);
      break;
  }
  sink.Flush();
  if (sink.error != 0) return {false, std::strerror(sink.error), false, sink.error};
  if (!problem.empty()) return {false, problem, false, 0};
  return {true, {}, false, 0};
}

constexpr PictureModule kModule{kPictureModuleVersion, Draw, Check};

}  // namespace

}  // namespace orivane::drawing

extern "C" __attribute__((visibility("default"))) const orivane::PictureModule*
OrivanePictureModule() {
  return &orivane::drawing::kModule;
}
