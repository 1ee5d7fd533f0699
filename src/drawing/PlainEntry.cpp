// Drawing a request: plain C data in and out, and nothing thrown out of it. Running out of
// memory, anywhere in the drawing, is an outcome that says so.
#include "drawing/PlainEntry.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "drawing/BannerGrid.h"
#include "drawing/DefaultPaper.h"
#include "drawing/PictureLayout.h"
#include "drawing/PictureWriters.h"

namespace orivane::drawing {

namespace {

struct Planned {
  BannerView banner;
  BannerGrid grid;
  PictureLayout layout;
};

BannerView ViewOf(const OrivanePictureRequest& request) {
  return {{request.letters, request.letterCount}, {request.sequence, request.sequenceLength}};
}

Planned Plan(const OrivanePictureRequest& request) {
  Planned planned{ViewOf(request), {}, {}};
  planned.grid = ReadBannerGrid(planned.banner, request.rows, request.scale);
  Sheet sheet{request.pageWidth, request.pageLength};
  if (request.defaultPaper != 0) sheet = DefaultPaper();
  LayoutChoice choice;
  if (request.solid >= 0) choice.solid = request.solid != 0;
  choice.fit = request.fit != 0;
  choice.strip = request.strip != 0;
  // A margin that is no number, or below nothing, is no margin.
  const auto margin = [](double value) { return value > 0 && value < 1e6 ? value : 0.0; };
  choice.marginLeft = margin(request.marginLeft);
  choice.marginRight = margin(request.marginRight);
  choice.marginTop = margin(request.marginTop);
  choice.marginBottom = margin(request.marginBottom);
  const bool oneStrip = request.format != kOrivanePdf;
  planned.layout =
      LayOut(planned.banner, planned.grid, choice, sheet.width, sheet.length, oneStrip);
  return planned;
}

// The words as a view: a literal stays whole in the module, where a std::string made of it would be
// assembled by instructions, its text in pieces.
void Say(OrivanePictureOutcome& outcome, std::string_view problem) {
  std::snprintf(outcome.problem, sizeof outcome.problem, "%.*s", static_cast<int>(problem.size()),
                problem.data());
}

void Drawn(OrivanePictureOutcome& outcome) {
  outcome = {};
  outcome.drawn = 1;
}

void Refuse(OrivanePictureOutcome& outcome, std::string_view problem) {
  outcome = {};
  outcome.refused = 1;
  Say(outcome, problem);
}

std::string Whole(double value) {
  if (!(value < 1e15)) return "too many";
  return std::to_string(static_cast<long long>(value));
}

// What the request holds that cannot be drawn at all, before anything is planned: letters out of
// their own bounds, a sheet of no size, a format not known.
bool WellFormed(const OrivanePictureRequest& request, OrivanePictureOutcome& outcome) {
  if (request.format > kOrivanePng) {
    Refuse(outcome, "no such picture format");
    return false;
  }
  if (request.defaultPaper == 0 && !(request.pageWidth > 0 && request.pageLength > 0 &&
                                     request.pageWidth < 1e9 && request.pageLength < 1e9)) {
    Refuse(outcome, "the sheet has no size");
    return false;
  }
  if ((request.letterCount > 0 && request.letters == nullptr) ||
      (request.sequenceLength > 0 && request.sequence == nullptr)) {
    Refuse(outcome, "the banner's letters are missing");
    return false;
  }
  for (std::size_t i = 0; i < request.letterCount; ++i) {
    const OrivaneLetter& letter = request.letters[i];
    if (letter.down == 0) continue;
    if (letter.cells == nullptr || letter.lineEnds == nullptr) {
      Refuse(outcome, "the banner's letters are missing");
      return false;
    }
    // Each line ends where it began or after, and none is longer than the letter says.
    std::uint32_t begin = 0;
    for (std::size_t row = 0; row < letter.down; ++row) {
      const std::uint32_t end = letter.lineEnds[row];
      if (end < begin || end - begin > letter.across) {
        Refuse(outcome, "the banner's letters are out of shape");
        return false;
      }
      begin = end;
    }
  }
  for (std::size_t i = 0; i < request.sequenceLength; ++i) {
    if (request.sequence[i] >= request.letterCount) {
      Refuse(outcome, "the banner names a letter it does not hold");
      return false;
    }
  }
  if (request.rows < 0 || request.rows > 64 || request.scale < 0 || request.scale > 3) {
    Refuse(outcome, "the letters' size is out of bounds");
    return false;
  }
  if (request.format == kOrivanePng && (request.dpi < 1 || request.dpi > 100000)) {
    Refuse(outcome, "the PNG's resolution is out of bounds");
    return false;
  }
  return true;
}

// What cannot be drawn at all, before anything is written.
bool Possible(const OrivanePictureRequest& request, const Planned& planned,
              OrivanePictureOutcome& outcome) {
  if (request.format != kOrivanePng) return true;
  const PixelSize size = PngSize(planned.layout, request.dpi);
  const auto tooMany = [&](double pixels, const char* way, double most, const char* instead) {
    Refuse(outcome, "the PNG would be " + Whole(pixels) + " pixels " + way + " at " +
                        std::to_string(request.dpi) + " dpi, more than the " + Whole(most) +
                        " a PNG may be: use PDF or SVG, which have no such bound, or " + instead);
    return false;
  };
  // Written as !(size <= most), so that a size that is no number is refused too.
  if (!(size.length <= kLongestPng)) {
    return tooMany(size.length, "long", kLongestPng, "fewer dpi");
  }
  if (!(size.width <= kWidestPng)) {
    return tooMany(size.width, "wide", kWidestPng, "a narrower strip or fewer dpi");
  }
  return true;
}

}  // namespace

void CheckPlain(const OrivanePictureRequest* request, OrivanePictureOutcome* outcome) noexcept {
  try {
    if (!WellFormed(*request, *outcome)) return;
    if (Possible(*request, Plan(*request), *outcome)) Drawn(*outcome);
  } catch (const std::bad_alloc&) {
    *outcome = {};
    outcome->outOfMemory = 1;
    Say(*outcome, "out of memory");
  } catch (...) {
    *outcome = {};
    Say(*outcome, "the picture could not be planned");
  }
}

void DrawPlain(const OrivanePictureRequest* request, int fd,
               OrivanePictureOutcome* outcome) noexcept {
  try {
    if (!WellFormed(*request, *outcome)) return;
    const Planned planned = Plan(*request);
    if (!Possible(*request, planned, *outcome)) return;
    const std::array<ByteGlyph, 256> glyphs =
        ByteGlyphs({request->glyphs, request->glyphs == nullptr ? 0 : request->glyphCount});
    // A document always has a name a reader can show.
    std::string_view title(request->title, request->title == nullptr ? 0 : request->titleLength);
    if (title.empty()) title = "Banner";
    const Drawing drawing{planned.banner, planned.grid, planned.layout, glyphs, title};
    FdSink sink(fd);
    WriteProblem problem;
    switch (request->format) {
      case kOrivanePdf:
        problem = WritePdf(drawing, sink);
        break;
      case kOrivaneSvg:
        problem = WriteSvg(drawing, sink);
        break;
      default:
        problem = WritePng(drawing, request->dpi, sink);
        break;
    }
    sink.Flush();
    *outcome = {};
    if (sink.Error() != 0) {
      outcome->writeError = sink.Error();
      Say(*outcome, std::strerror(sink.Error()));
    } else if (!problem.empty()) {
      Say(*outcome, problem);
    } else {
      outcome->drawn = 1;
    }
  } catch (const std::bad_alloc&) {
    *outcome = {};
    outcome->outOfMemory = 1;
    Say(*outcome, "out of memory");
  } catch (...) {
    *outcome = {};
    Say(*outcome, "the picture could not be drawn");
  }
}

}  // namespace orivane::drawing
