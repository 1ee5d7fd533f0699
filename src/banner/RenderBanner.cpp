#include "banner/RenderBanner.h"

#include <optional>

#include "banner/GlyphSource.h"
#include "engine/BannerLines.h"
#include "run/BlankLine.h"
#include "run/ScreenLayout.h"
#include "run/Stages.h"
#include "run/TextColors.h"

namespace orivane {

namespace {

void ShowProgressScreen(Run& run) {
  Console& console = run.console;
  SetTextColors(console, kPlainText);
  BlankRow(console, layout::kInstructionRow);
  BlankRow(console, layout::kTextRow);
  SetTextColors(console, kPlainText);
  console.MoveCursor(layout::kInstructionRow, layout::kProgressNoteColumn);
  console.WriteText("Writing characters to ");
  SetTextColors(console, kBrightText);
  console.WriteText(run.settings.fileName);
  console.NewLine();
  // The red blank in the line's first cell; the characters follow it as they are rendered.
  SetTextColors(console, kProgressText);
  console.MoveCursor(layout::kTextRow, layout::kFirstColumn);
  console.WriteText(" ");
}

}  // namespace

void RenderBanner(Run& run) {
  run.currentStage = stage::kRendering;
  ShowProgressScreen(run);

  const BannerSettings& settings = run.settings;
  // The lines are made by the renderer the scripting mode shares; the banner file takes each
  // piece as its own write(2), so the file always holds exactly what was written so far.
  BannerLines lines(settings.scale, IsAsEntered(settings)
                                        ? std::nullopt
                                        : std::optional<BytesView>(settings.fillKey));

  const Bytes& text = run.bannerText;
  const std::size_t length = text.size();
  BannerFile& file = run.bannerFile;
  for (std::size_t i = 0; i < length; ++i) {
    const char character = text[i];
    run.console.WriteText(BytesView(&character, 1));
    LoadGlyph(run, static_cast<std::uint8_t>(character));
    lines.WriteCharacter(file, run.glyphBits, character);
  }
}

}  // namespace orivane
