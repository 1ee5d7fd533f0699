/*
 * Asks the terminal about its cursor, keeps the usable answers, and builds the bytes that change
 * the cursor's colour and later give shape and colour back. The caller sends Question, hands each
 * reply to Take until it returns true, and only then calls ChangeColor, since both the shape and
 * the colour decisions rest on what Take stored. ChangeColor records whether it changed anything,
 * and ColorBack relies on that record. The free functions parse the answers and reckon contrast;
 * nothing here writes to the terminal itself.
 */
#include "terminal/CursorGiveBack.h"

#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

namespace orivane {

namespace {

constexpr std::string_view kAskShape = "\x1bP$q q\x1b\\";  // DECRQSS for DECSCUSR
constexpr std::string_view kAskVersion = "\x1b[>0q";       // XTVERSION
constexpr std::string_view kAskColor = "\x1b]12;?\x07";
constexpr std::string_view kAskAttributes = "\x1b[c";

// Below this contrast against black a cursor is hard to see on the run's black cells (WCAG's
// least for large text and for the parts of a user interface).
constexpr double kLeastContrast = 3.0;

bool AllOf(std::string_view text, std::string_view allowed) {
  return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// DECRQSS's answer for DECSCUSR, "1$r" then the number and " q": the number; empty for an
// answer that is not that (0$r: the terminal does not know the request).
std::string ReportedShape(std::string_view body) {
  constexpr std::string_view kValid = "1$r";
  constexpr std::string_view kFinal = " q";
  if (!body.starts_with(kValid) || !body.ends_with(kFinal)) return {};
  // The prefix and the ending cannot overlap, so the length does not go below zero: "1$r2 q" gives
  // 6 - 3 - 2 = 1 character, "2". An empty number is refused by AllOf below.
  const std::string_view number = body.substr(kValid.size(), body.size() - kValid.size() - 2);
  if (number.size() > 2 || !AllOf(number, "0123456789")) return {};
  return std::string(number);
}

// OSC 12's answer, "12;" and the colour as the terminal spells it (rgb:0000/0000/0000, #000).
std::string ReportedColor(std::string_view body) {
  constexpr std::string_view kCursorColor = "12;";
  if (!body.starts_with(kCursorColor)) return {};
  const std::string_view color = body.substr(kCursorColor.size());
  // The text is later sent back inside an OSC 12 string, so only characters of a colour's spelling
  // pass; a control byte could end that string early.
  if (color.size() > 64 ||
      !AllOf(color, "0123456789abcdefABCDEFghijklmnopqrstuvwxyzGHIJKLMNOPQRSTUVWXYZ:/#. ")) {
    return {};
  }
  return std::string(color);
}

// XTVERSION's answer, ">|" and the terminal's name with its version: "kitty(0.26.5)",
// "XTerm(379)", "tmux 3.3a".
std::optional<KnownTerminal> ReportedTerminal(std::string_view body) {
  constexpr std::string_view kVersion = ">|";
  if (!body.starts_with(kVersion)) return std::nullopt;
  std::string name;
  // The name ends at the first character that is not a letter, so "kitty(0.26.5)" gives "kitty"
  // and "tmux 3.3a" gives "tmux".
  for (const char c : body.substr(kVersion.size())) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (name == "kitty") return KnownTerminal::kKitty;
  if (name == "konsole") return KnownTerminal::kKonsole;
  if (name == "tmux") return KnownTerminal::kTmux;
  return KnownTerminal::kOther;
}

bool Set(const char* variable) { return variable != nullptr && variable[0] != '\0'; }

// One channel of a colour: 1 to 4 hex digits, scaled to 0-1.
std::optional<double> Channel(std::string_view digits) {
  if (digits.empty() || digits.size() > 4 || !AllOf(digits, "0123456789abcdefABCDEF")) {
    return std::nullopt;
  }
  const double value = static_cast<double>(std::stoul(std::string(digits), nullptr, 16));
  // Scaled by the greatest value of its own digit count, so "f", "ff" and "ffff" are all 1.
  return value / (std::pow(16.0, static_cast<double>(digits.size())) - 1.0);
}

std::optional<std::vector<double>> Channels(std::string_view color) {
  std::vector<std::string_view> parts;
  if (color.starts_with("rgb:")) {
    color.remove_prefix(4);
    for (std::size_t slash; (slash = color.find('/')) != std::string_view::npos;) {
      parts.push_back(color.substr(0, slash));
      color.remove_prefix(slash + 1);
    }
    parts.push_back(color);
  } else if (color.starts_with('#') && color.size() > 1 && (color.size() - 1) % 3 == 0) {
    // The digits are shared evenly: "#ffffff" has 6, so 2 for each channel. Widths over 4 are
    // refused by Channel.
    const std::size_t width = (color.size() - 1) / 3;
    for (std::size_t i = 0; i < 3; ++i) parts.push_back(color.substr(1 + i * width, width));
  }
  if (parts.size() != 3) return std::nullopt;
  std::vector<double> channels;
  for (const std::string_view part : parts) {
    const std::optional<double> channel = Channel(part);
    if (!channel) return std::nullopt;
    channels.push_back(*channel);
  }
  return channels;
}

// sRGB to linear light, for the relative luminance.
double Linear(double channel) {
  return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

KnownTerminal TerminalFromEnvironment(const char* kittyWindowId, const char* konsoleVersion,
                                      const char* tmux, const char* screen) {
  // Multiplexers are tested first: with both tmux's and kitty's variables set the answer is tmux,
  // for which a reset is not trusted to restore the configured shape.
  if (Set(tmux)) return KnownTerminal::kTmux;
  if (Set(screen)) return KnownTerminal::kScreen;
  if (Set(konsoleVersion)) return KnownTerminal::kKonsole;
  if (Set(kittyWindowId)) return KnownTerminal::kKitty;
  return KnownTerminal::kUnknown;
}

bool ResetRestoresConfiguredShape(KnownTerminal terminal) {
  return terminal == KnownTerminal::kKitty || terminal == KnownTerminal::kKonsole;
}

std::optional<double> ContrastAgainstBlack(std::string_view color) {
  const std::optional<std::vector<double>> rgb = Channels(color);
  if (!rgb) return std::nullopt;
  const double luminance =
      0.2126 * Linear((*rgb)[0]) + 0.7152 * Linear((*rgb)[1]) + 0.0722 * Linear((*rgb)[2]);
  // Black is 0.05 / 0.05 = 1. Pure blue has luminance 0.0722, a contrast of about 2.4, and counts
  // as hard to see; pure red, at about 5.3, does not.
  return (luminance + 0.05) / 0.05;
}

CursorGiveBack::CursorGiveBack(CursorStyleControl style, CursorControls controls,
                               KnownTerminal fromEnvironment)
    : style_(style), controls_(std::move(controls)), fromEnvironment_(fromEnvironment) {}

std::string CursorGiveBack::Question() const {
  if (style_ == CursorStyleControl::kLinuxConsole) return {};
  std::string question;
  if (style_ == CursorStyleControl::kDecscusr) {
    question += kAskShape;
    question += kAskVersion;
  }
  if (!controls_.colorSet.empty()) question += kAskColor;
  // Asked last, so that its answer follows the others, and only when something else was asked, so
  // that an empty question leaves no reply to wait for.
  if (!question.empty()) question += kAskAttributes;
  return question;
}

bool CursorGiveBack::Take(const TerminalReply& reply) {
  switch (reply.kind) {
    case TerminalReply::kDeviceAttributes:
      return true;
    case TerminalReply::kControlString:
      // Name and shape both come as control strings, so each is tried on both parsers, which tell
      // them apart by their openings. The first usable answer is kept.
      if (!fromVersion_) fromVersion_ = ReportedTerminal(reply.body);
      if (reportedShape_.empty()) reportedShape_ = ReportedShape(reply.body);
      break;
    case TerminalReply::kOperatingSystem:
      if (reportedColor_.empty()) reportedColor_ = ReportedColor(reply.body);
      break;
  }
  return false;
}

// The terminal's own answer outranks the environment, even when it is kOther: a kitty variable
// inherited by an xterm does not make it pass for kitty.
KnownTerminal CursorGiveBack::Terminal() const { return fromVersion_.value_or(fromEnvironment_); }

std::optional<std::string> CursorGiveBack::ShapeBack() const {
  switch (style_) {
    case CursorStyleControl::kLinuxConsole:
      return "\x1b[?0c";
    case CursorStyleControl::kNone:
      // An empty string means there is nothing to send, unlike the nullopt at the end, which tells
      // the caller to leave the shape alone.
      return std::string();
    case CursorStyleControl::kDecscusr:
      break;
  }
  // Tested before the reported shape, which may be one that an earlier program left behind.
  if (ResetRestoresConfiguredShape(Terminal())) return "\x1b[0 q";
  if (!reportedShape_.empty()) return "\x1b[" + reportedShape_ + " q";
  return std::nullopt;
}

std::string CursorGiveBack::ChangeColor() {
  if (controls_.colorSet.empty()) return {};
  if (reportedColor_.empty()) {
    // Its own colour is unknown: changed only where the terminal can reset it.
    colorChanged_ = !controls_.colorReset.empty();
  } else {
    const std::optional<double> contrast = ContrastAgainstBlack(reportedColor_);
    // A reported colour can be sent back as it came, so no reset is needed here. One whose
    // contrast cannot be reckoned is changed too.
    colorChanged_ = !contrast || *contrast < kLeastContrast;
  }
  return colorChanged_ ? controls_.colorSet : std::string();
}

std::string CursorGiveBack::ColorBack() const {
  if (!colorChanged_) return {};
  if (!reportedColor_.empty()) return "\x1b]12;" + reportedColor_ + "\x07";
  // Reached only when no colour was reported, and ChangeColor then made the change only because
  // this reset is not empty.
  return controls_.colorReset;
}

}  // namespace orivane
