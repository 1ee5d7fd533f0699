#pragma once
// A banner's lines as the renderer writes them, each without its CR LF, for tests that draw or
// read back a banner without writing a file.
#include <optional>
#include <vector>

#include "cp437/Cp437Bytes.h"
#include "engine/BannerLines.h"
#include "engine/Font.h"
#include "engine/GlyphLoad.h"

namespace orivane::support {

// Banner lines gathered one after the other.
struct LineSink {
  std::vector<Bytes> lines{Bytes()};
  void WriteBanner(BytesView bytes) { lines.back().append(bytes); }
  void EndBannerLine() { lines.emplace_back(); }
};

// The banner of `text` at `scale`, every dot built from `fill` (none: as entered).
inline std::vector<Bytes> BannerLinesOf(BytesView text, int scale, std::optional<BytesView> fill) {
  const FontWindow window = MachineFontWindow(FontTable());
  BannerLines banner(scale, fill);
  LineSink sink;
  GlyphBits glyph;
  for (const char character : text) {
    LoadGlyphBits(&window, static_cast<std::uint8_t>(character), glyph);
    banner.WriteCharacter(sink, glyph, character);
  }
  sink.lines.pop_back();
  return sink.lines;
}

}  // namespace orivane::support
