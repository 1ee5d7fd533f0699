#include "banner/RenderBanner.h"

#include <algorithm>
#include <string_view>

#include "banner/GlyphSource.h"
#include "run/BlankLine.h"
#include "run/Stages.h"
#include "run/TextColors.h"

namespace orivane {

namespace {

void ShowProgressScreen(Run& run) {
  Console& console = run.console;
  SetTextColors(console, kPlainText);
  BlankLine(console, 7, 1, 79);
  BlankLine(console, 9, 1, 79);
  SetTextColors(console, kPlainText);
  console.MoveCursor(7, 20);
  console.WriteText("Writing characters to ");
  SetTextColors(console, kBrightText);
  console.WriteText(run.settings.fileName);
  console.NewLine();
  // The red blank in column 1; the characters follow it from column 2 as they are rendered.
  SetTextColors(console, kProgressText);
  console.MoveCursor(9, 1);
  console.WriteText(" ");
}

Bytes Repeated(std::string_view pattern, int copies) {
  Bytes repeated;
  repeated.reserve(pattern.size() * static_cast<std::size_t>(copies));
  for (int copy = 0; copy < copies; ++copy) repeated.append(pattern);
  return repeated;
}

}  // namespace

void RenderBanner(Run& run) {
  run.currentStage = stage::kRendering;
  ShowProgressScreen(run);

  const BannerSettings& settings = run.settings;
  const int scale = settings.scale;
  const int copies = 3 * scale;
  // Everything a line is made of is built here, once: the loop below does nothing but the writes,
  // each its own write(2), so the file always holds exactly what was written so far.
  const Bytes margin = Blanks((3 - scale) * 12);
  const Bytes blankCell = Blanks(copies);
  const bool asEntered = IsAsEntered(settings);
  Bytes cellPattern =
      asEntered ? Bytes(static_cast<std::size_t>(copies), ' ') : Repeated(settings.fillKey, copies);

  const Bytes& text = run.bannerText;
  const std::size_t length = text.size();
  BannerFile& file = run.bannerFile;
  for (std::size_t i = 0; i < length; ++i) {
    const char character = text[i];
    run.console.WriteText(std::string_view(&character, 1));
    if (asEntered) std::fill(cellPattern.begin(), cellPattern.end(), character);
    LoadGlyph(run, static_cast<std::uint8_t>(character));

    // Column k of the glyph becomes line k, bottom row first: the letter lies turned a quarter
    // turn clockwise, so the text runs down the page.
    for (int k = 1; k <= 8; ++k) {
      for (int copy = 0; copy < scale; ++copy) {
        file.WriteBanner(margin);
        for (int j = 8; j >= 1; --j) {
          file.WriteBanner(run.glyphBits(k, j) > 0 ? cellPattern : blankCell);
        }
        file.EndBannerLine();
      }
    }
    file.EndBannerLine();
  }
}

}  // namespace orivane
