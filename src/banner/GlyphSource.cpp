/*
 * Keeps the selected font window in the run, where byte and glyph reads both find it.
 */
#include "banner/GlyphSource.h"

#include "engine/GlyphLoad.h"

namespace orivane {

void SelectFont(Run& run) { run.fontWindow.emplace(MachineFontWindow(*run.fontTable)); }

std::uint8_t FontByte(const Run& run, std::uint16_t offset) {
  return run.fontWindow ? run.fontWindow->FontByte(offset) : 0;
}

void LoadGlyph(Run& run, std::uint8_t code) {
  // Before SelectFont the loader gets a null window.
  LoadGlyphBits(run.fontWindow ? &*run.fontWindow : nullptr, code, run.glyphBits);
}

}  // namespace orivane
