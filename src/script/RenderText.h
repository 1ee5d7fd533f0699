#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/BannerLines.h"
#include "engine/Font.h"
#include "engine/GlyphLoad.h"
#include "script/ScriptOptions.h"
#include "text/Bytes.h"

namespace orivane {

// The banner of `text` into `sink`, through the renderer the interactive run uses, with glyphs
// from the same font window, character by character until `stop()` says so.
template <BannerSink Sink, class Stop>
void RenderText(const Bytes& text, const ScriptOptions& options, Sink& sink, Stop stop) {
  const FontWindow window = MachineFontWindow(FontTable());
  const char fill = static_cast<char>(options.fill.value_or(0));
  BannerLines lines(options.scale, options.fill
                                       ? std::optional<std::string_view>(std::string_view(&fill, 1))
                                       : std::nullopt);
  GlyphBits glyph;
  for (const char character : text) {
    LoadGlyphBits(&window, static_cast<std::uint8_t>(character), glyph);
    lines.WriteCharacter(sink, glyph, character);
    if (stop()) return;
  }
}

}  // namespace orivane
