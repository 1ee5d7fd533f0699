#pragma once

#include <string>
#include <vector>

#include "picture/DrawPicture.h"
#include "script/BannerText.h"
#include "script/Result.h"
#include "script/ScriptOptions.h"
#include "text/Bytes.h"

namespace orivane {

// The banner's letters, as the banner file holds them: of a text, rendered as the options say, or
// read back from a banner file. With `glyphs`, a letter of another font built from itself is
// built from a byte the text's other letters do not use, and its glyph goes into `glyphs` for
// that byte; without, or when no byte is left, from the full block, as the banner file has it.
BannerLetters BannerLettersOf(const BannerText& text, const ScriptOptions& options,
                              std::vector<PictureGlyph>* glyphs = nullptr);
// Of our own font's bytes.
BannerLetters BannerLettersOf(const Bytes& text, const ScriptOptions& options);
// The file --from names, or standard input for "-": no larger than the largest banner file the
// interactive run can write, and not the file -o names, which the picture would replace.
Result<BannerLetters> ReadBannerLetters(const ScriptOptions& options);

// What a document made of `text` is called: its first characters, as the screen shows them.
std::string TitleOfText(BytesView text);
std::string TitleOfText(const BannerText& text);

// What the options ask to be drawn of `banner`, called `textTitle` unless it goes to a file.
PictureRequest PictureRequestFor(const ScriptOptions& options, BannerLetters banner,
                                 std::string textTitle);

// A usage failure when the options would write binary to a terminal, as standard output stands.
Result<> CheckNotForTerminal(const ScriptOptions& options);

// Draws the picture into the options' output (see OutputFile). What cannot be drawn is a usage
// failure, told before anything is created; a failure leaves no part of the picture behind, and
// says what is left.
Result<> WritePicture(const ScriptOptions& options, const PictureRequest& request);

}  // namespace orivane
