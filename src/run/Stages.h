#pragma once

#include <cstdint>

namespace orivane {

// Where the run has got to, in the order it gets there. The error report shows the number to the
// user as the line the run stopped at, so the numbers are part of what the program says, not
// internal codes: they never change. A stage lasts until the next one is set; a loop that goes
// back to a stage's point sets its number again.
namespace stage {

inline constexpr std::int16_t kStart = 0;            // the error trap armed
inline constexpr std::int16_t kFillQuestion = 50;    // the title screen and the fill question
inline constexpr std::int16_t kFillKey = 90;         // the fill key, its echo, the confirmation
inline constexpr std::int16_t kFillConfirm = 95;     // the confirmation answer
inline constexpr std::int16_t kScaleQuestion = 100;  // the settings line and the scale question
inline constexpr std::int16_t kScaleKey = 110;       // the scale key, up to the file-name wait
inline constexpr std::int16_t kFileNameKey = 150;    // the file-name line editor
inline constexpr std::int16_t kFileName = 160;       // the name taken: the file, the entry screen
inline constexpr std::int16_t kTextKey = 200;        // the typing loop on the entry line
inline constexpr std::int16_t kRendering = 202;      // the banner written, the print question
inline constexpr std::int16_t kPrintAnswer = 470;    // the answer and the print command
inline constexpr std::int16_t kAbort = 500;          // the abort ending
inline constexpr std::int16_t kFinish = 550;         // the finish ending
inline constexpr std::int16_t kCommonExit = 600;     // the common exit

}  // namespace stage

}  // namespace orivane
