#pragma once

#include <string>
#include <vector>

#include "picture/DrawPicture.h"
#include "script/BannerText.h"
#include "script/Result.h"
#include "script/ScriptOptions.h"
#include "text/Bytes.h"

namespace orivane {

// The banner's lines of bytes, as the banner file holds them, each without its line end: of a
// text, rendered as the options say, or read back from a banner file. With `glyphs`, a letter of
// another font built from itself is built from a byte the text's other letters do not use, and
// its glyph goes into `glyphs` for that byte; without, or when no byte is left, from the full
// block, as the banner file has it.
std::vector<std::string> BannerLinesOf(const BannerText& text, const ScriptOptions& options,
                                       std::vector<PictureGlyph>* glyphs = nullptr);
Result<std::vector<std::string>> ReadBannerLines(const std::string& name);

// What the options ask to be drawn of `lines`.
PictureRequest PictureRequestFor(const ScriptOptions& options, std::vector<std::string> lines);

// Draws the picture into the options' output (a file opened as the shell's > opens one, or
// standard output). What cannot be drawn is a usage failure, told before anything is created; a
// regular file begun and not finished is removed, and the failure says so.
Result<> WritePicture(const ScriptOptions& options, const PictureRequest& request);

}  // namespace orivane
