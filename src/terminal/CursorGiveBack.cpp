/*
 * Builds the escape sequences that ask a terminal for its cursor's shape and colour, and those
 * that put both back. Question is sent first, each reply goes to Take until it returns true, and
 * what Take kept then decides what Shape, RunColor and ColorBack return. Nothing here reads or
 * writes the terminal; the strings are the caller's to send.
 */
#include "terminal/CursorGiveBack.h"

#include <utility>

namespace orivane {

namespace {

constexpr std::string_view kAskShape = "\x1bP$q q\x1b\\";  // DECRQSS for DECSCUSR
constexpr std::string_view kAskColor = "\x1b]12;?\x07";
constexpr std::string_view kAskAttributes = "\x1b[c";

bool AllOf(std::string_view text, std::string_view allowed) {
  return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// DECRQSS's answer for DECSCUSR, "1$r" then the number and " q": the number; empty for an
// answer that is not that (0$r: the terminal does not know the request).
std::string ReportedShape(std::string_view body) {
  constexpr std::string_view kValid = "1$r";
  constexpr std::string_view kFinal = " q";
  if (!body.starts_with(kValid) || !body.ends_with(kFinal)) return {};
  // The 2 is the length of kFinal: "1$r2 q" has 6 characters, and 6 - 3 - 2 leaves the single "2".
  const std::string_view number = body.substr(kValid.size(), body.size() - kValid.size() - 2);
  if (number.size() > 2 || !AllOf(number, "0123456789")) return {};
  return std::string(number);
}

// OSC 12's answer, "12;" and the colour as the terminal spells it (rgb:0000/0000/0000, #000).
std::string ReportedColor(std::string_view body) {
  constexpr std::string_view kCursorColor = "12;";
  if (!body.starts_with(kCursorColor)) return {};
  const std::string_view color = body.substr(kCursorColor.size());
  // ColorBack puts this text inside an escape sequence, so the length cap and a list without
  // control characters or semicolons keep a reply from ending that sequence early.
  if (color.size() > 64 ||
      !AllOf(color, "0123456789abcdefABCDEFghijklmnopqrstuvwxyzGHIJKLMNOPQRSTUVWXYZ:/#. ")) {
    return {};
  }
  return std::string(color);
}

}  // namespace

std::string DefaultShapeGiveBack(CursorStyleControl style) {
  switch (style) {
    case CursorStyleControl::kDecscusr:
      return "\x1b[0 q";
    case CursorStyleControl::kLinuxConsole:
      return "\x1b[?0c";
    case CursorStyleControl::kNone:
      break;
  }
  return {};
}

CursorGiveBack::CursorGiveBack(CursorStyleControl style, CursorControls controls)
    : style_(style), controls_(std::move(controls)) {}

std::string CursorGiveBack::Question() const {
  if (style_ == CursorStyleControl::kLinuxConsole) return {};
  std::string question;
  if (style_ == CursorStyleControl::kDecscusr) question += kAskShape;
  if (!controls_.colorSet.empty() && controls_.colorReset.empty()) question += kAskColor;
  // The attributes request goes last, and only behind another question, since its answer is what
  // makes Take return true.
  if (!question.empty()) question += kAskAttributes;
  return question;
}

bool CursorGiveBack::Take(const TerminalReply& reply) {
  switch (reply.kind) {
    case TerminalReply::kDeviceAttributes:
      return true;
    case TerminalReply::kControlString:
      // The first usable answer is kept; one that parses to empty leaves room for a later one.
      if (reportedShape_.empty()) reportedShape_ = ReportedShape(reply.body);
      break;
    case TerminalReply::kOperatingSystem:
      if (reportedColor_.empty()) reportedColor_ = ReportedColor(reply.body);
      break;
  }
  return false;
}

std::string CursorGiveBack::Shape() const {
  if (style_ == CursorStyleControl::kDecscusr) {
    if (!reportedShape_.empty()) return "\x1b[" + reportedShape_ + " q";
    if (!controls_.shapeReset.empty()) return controls_.shapeReset;
  }
  return DefaultShapeGiveBack(style_);
}

std::string CursorGiveBack::RunColor() const {
  // True exactly where ColorBack returns nothing, so no colour is set that could not be undone;
  // the two conditions have to change together.
  if (controls_.colorReset.empty() && reportedColor_.empty()) return {};
  return controls_.colorSet;
}

std::string CursorGiveBack::ColorBack() const {
  if (!controls_.colorReset.empty()) return controls_.colorReset;
  if (reportedColor_.empty()) return {};
  return "\x1b]12;" + reportedColor_ + "\x07";
}

}  // namespace orivane
