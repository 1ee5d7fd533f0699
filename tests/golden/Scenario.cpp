#include "golden/Scenario.h"

#include "support/HeadlessConsole.h"

namespace orivane::support {

std::vector<ScriptStep> Typed(std::string_view bytes) {
  std::vector<ScriptStep> steps;
  for (const char byte : bytes)
    steps.push_back(ScriptStep{ScriptStep::Kind::kKeys, {Bytes(1, byte)}});
  return steps;
}

std::vector<ScriptStep> Key(Bytes key) {
  return {ScriptStep{ScriptStep::Kind::kKeys, {std::move(key)}}};
}

std::vector<ScriptStep> Pasted(BytesView bytes) {
  return {ScriptStep{ScriptStep::Kind::kKeys, Keys(bytes)}};
}

std::vector<ScriptStep> Break() { return {ScriptStep{ScriptStep::Kind::kBreak, {}}}; }

std::vector<ScriptStep> HangUp() { return {ScriptStep{ScriptStep::Kind::kHangUp, {}}}; }

std::vector<ScriptStep> operator+(std::vector<ScriptStep> steps,
                                  const std::vector<ScriptStep>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

namespace {

const Bytes kUpArrow = ScanKey(72);
const Bytes kLeftArrow = ScanKey(75);
const Bytes kAltY = ScanKey(21);

// Long enough to run past column 80 of the entry line, which starts at column 2.
constexpr std::string_view kLongText =
    "A banner text long enough to run off the end of the entry line and on to the next";

}  // namespace

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = {
      // The three scales, each to the finish; at scale 3 ESC answers the print question: no.
      {"finish_at_scale_1", Typed("#y1a\rX\rN")},
      {"finish_at_scale_2", Typed("*y2banner\rHi\rn")},
      {"finish_at_scale_3_esc_at_print_question", Typed("@Y3big\rOK\r\x1b")},
      // ENTER at the fill prompt: every letter of its own character.
      {"fill_as_entered", Typed("\r1enter\rAbc\rN")},
      // Two-byte keys as the fill: F1 (0 59) and the up arrow (0 72).
      {"fill_is_f1", Key(kF1) + Typed("y1f1\rZ\rN")},
      {"fill_is_up_arrow", Key(kUpArrow) + Typed("Y2up\rI\rN")},
      // A fill answered no, ESC (a no) and Alt+Y (a no) before a yes: each starts over.
      {"fill_confirmation_refused", Typed("#n%\x1b+") + Key(kAltY) + Typed("&y1again\rA\rN")},
      // ESC at each of the four prompts.
      {"esc_at_fill_prompt", Typed("\x1b")},
      {"esc_at_scale_prompt", Typed("#y\x1b")},
      {"esc_at_file_name_prompt", Typed("#y2ab\x1b")},
      {"esc_at_text_entry", Typed("\r3sign\rHi\x1b")},
      // Refused keys beep: scale keys that are no scale, then at the print question any key but
      // Y is a no.
      {"scale_keys_refused", Typed("#y04a") + Key(kF1) + Typed("\r 2q\rQ\rn")},
      // The name: ENTER on an empty name, BACKSPACE on an empty one, erasing, a lower-case name.
      {"file_name_edited", Typed("#y1\r\babc\b\bxy\rE\rN")},
      {"file_name_too_long", Typed("#y1abcdefghij\rL\rN")},
      {"file_name_bad_characters", Typed("#y1-. /;@[\x82") + Key(kF1) + Typed("ok:9\r?\rN")},
      // Control bytes in the text act as they are echoed, and again as they are rendered: SOH,
      // TAB, BEL (a beep each time), and the cursor bytes 31 (down) and 30 (up).
      {"text_with_control_bytes", Typed("#y1c\rA\x01\t\x07"
                                        "B\x1f\x1e\rN")},
      // Vertical tab homes the cursor over the title bar; form feed clears the screen.
      {"text_homes_and_clears", Typed("\r1k\rX\x0bY\x0cZ\rN")},
      {"text_with_high_bytes", Typed("#y1h\r\x80\x82\xdb\xe1\xff\rN")},
      // BACKSPACE on an empty text beeps; otherwise it erases the cell before the cursor.
      {"text_edited", Typed("#y1b\r\bab\b\bcd\be\rN")},
      {"text_wraps_past_column_80", Typed(".y1long\r") + Typed(kLongText) + Typed("\rN")},
      // Line feeds in the text take the cursor down and scroll the screen, the title bar too.
      {"text_line_feeds_scroll", Typed("#y1s\rA") + Typed(std::string(16, '\n')) + Typed("B\rN")},
      // Keys without a character go into the text as their two bytes.
      {"text_with_two_byte_keys", Typed("#y1t\r") + Key(kLeftArrow) + Key(kF1) + Typed("\rN")},
      // A paste arrives at one wait: the text, its ENTER and the print answer are taken at once.
      {"text_and_answer_pasted", Typed("#y1p\r") + Pasted("Hello\rn")},
      // Printing: through an interpreter that writes down how it was started; with COMSPEC
      // unset, empty, or naming a program that is not there, an error report.
      {"print_through_interpreter", Typed("#y1a\rX\ry"), Interpreter::kScript},
      {"print_without_comspec", Typed("#y1a\rX\rY"), Interpreter::kUnset},
      {"print_with_empty_comspec", Typed("#y1a\rX\rY"), Interpreter::kEmpty},
      {"print_with_missing_interpreter", Typed("#y1a\rX\rY"), Interpreter::kMissing},
      // A directory stands where the banner file would go: an error report.
      {"banner_file_is_a_directory", Typed("#y1a\r"), Interpreter::kUnset,
       Before::kDirectoryNamedABan},
      // The break key at a wait ends the run at the next screen write, without a message.
      {"break_at_scale_prompt", Typed("#y") + Break() + Typed("1")},
      {"break_at_text_entry", Typed("\r1b\rA") + Break() + Typed("B")},
      // The terminal going away, and a script with no key left for a wait.
      {"terminal_hangs_up_at_text_entry", Typed("\r2h\rHel") + HangUp()},
      {"key_script_runs_out", Typed("#y1")},
  };
  return scenarios;
}

}  // namespace orivane::support
