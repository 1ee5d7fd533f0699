// The paper a picture is asked on (--paper=TEXT: a sheet's name, strip, strip:WIDTH), read as
// the command line reads it and, when it is taken, a small banner drawn on it as a PDF. An input
// is the text after --paper=. A paper that is taken gives a sheet of a size (a named sheet's own,
// or a strip of the width given), on which the banner is drawn whole, the first page as wide as
// the sheet; one that is refused is a usage error in words.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "PictureOutput.h"
#include "paper/PaperSizes.h"
#include "script/PictureOutput.h"
#include "script/ScriptOptions.h"
#include "text/Bytes.h"

namespace orivane {

namespace {

constexpr std::size_t kLongestPaper = 256;

Result<ScriptOptions> Parse(std::string paper) {
  std::vector<std::string> args{"orivane", "--paper=" + paper, "-o", "b.pdf", "Hi"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return ParseScriptOptions(static_cast<int>(args.size()), argv.data(), TerminalCharset());
}

}  // namespace

std::optional<std::string> CheckFuzzInput(const std::uint8_t* data, std::size_t size) {
  std::string paper(reinterpret_cast<const char*>(data), std::min(size, kLongestPaper));
  // A NUL ends an argument: what follows it never reaches the program.
  paper = paper.substr(0, paper.find('\0'));
  if (const std::optional<double> length = LengthInPoints(paper)) {
    if (!std::isfinite(*length) || *length <= 0) return "a length that is not above zero";
  }
  const Result<ScriptOptions> options = Parse(paper);
  if (!options) {
    if (options.Failed().why.empty()) return "a refusal without words";
    return std::nullopt;
  }
  if (!options->paper) return "a paper taken and not kept";
  const PaperChoice& chosen = *options->paper;
  if (!chosen.strip && !(chosen.width > 0 && chosen.length > 0)) return "a sheet of no size";
  if (chosen.strip && chosen.width != 0 && !(chosen.width >= 72 && chosen.width <= 72000)) {
    return "a strip out of its bounds";
  }
  const Bytes text = "Hi";
  PictureRequest request = PictureRequestFor(*options, BannerLettersOf(text, *options), "Hi");
  // The default paper is the system's: the module asks libpaper, which the check leaves alone.
  if (request.defaultPaper) return std::nullopt;
  const fuzz::DrawnPicture drawn = fuzz::DrawIntoMemory(request);
  if (auto wrong = fuzz::CheckDrawn(drawn, PictureFormat::kPdf)) return wrong;
  if (drawn.outcome.drawn == 0) return "a paper taken, and the banner not drawn on it";
  const std::size_t box = drawn.bytes.find("/MediaBox [0 0 ");
  if (box == std::string::npos) return "a page without its size";
  const double width = std::strtod(drawn.bytes.c_str() + box + 15, nullptr);
  if (std::fabs(width - chosen.width) > 0.01) return "a first page not as wide as the sheet";
  return std::nullopt;
}

}  // namespace orivane
