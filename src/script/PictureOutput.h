#pragma once

#include <string>
#include <vector>

#include "picture/DrawPicture.h"
#include "script/Result.h"
#include "script/ScriptOptions.h"
#include "text/Bytes.h"

namespace orivane {

// The banner's letters, as the banner file holds them: of a text, rendered as the options say,
// or read back from a banner file.
BannerLetters BannerLettersOf(const Bytes& text, const ScriptOptions& options);
Result<BannerLetters> ReadBannerLetters(const std::string& name);

// What the options ask to be drawn of `banner`.
PictureRequest PictureRequestFor(const ScriptOptions& options, BannerLetters banner);

// Draws the picture into the options' output (a file opened as the shell's > opens one, or
// standard output). What cannot be drawn is a usage failure, told before anything is created; a
// regular file begun and not finished is removed, and the failure says so.
Result<> WritePicture(const ScriptOptions& options, const PictureRequest& request);

}  // namespace orivane
