#include "golden/Recording.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/CompanionInterpreter.h"
#include "app/MainSequence.h"
#include "charset/TerminalCharset.h"
#include "console/Console.h"
#include "console/EndOfRun.h"
#include "golden/GoldenBackend.h"
#include "golden/RecordingText.h"
#include "support/Files.h"
#include "support/HeadlessConsole.h"
#include "support/RecordingSink.h"
#include "support/ScopedEnv.h"
#include "support/TemporaryDirectory.h"
#include "terminal/CursorGiveBack.h"
#include "terminal/Painter.h"
#include "terminal/TerminalSession.h"

namespace orivane::support {

namespace {

// Writes down, in a file of its own beside it, the arguments it was started with, whether its
// environment names it as COMSPEC, and the banner files as it finds them; prints nothing, and
// fails, which the run does not look at.
std::string InterpreterScript(const std::string& record) {
  return "#!/bin/sh\n"
         "{\n"
         "  for arg in \"$@\"; do printf 'argument: %s\\n' \"$arg\"; done\n"
         "  if [ \"$COMSPEC\" = \"$0\" ]; then echo 'COMSPEC in its environment: itself'\n"
         "  elif [ -z \"${COMSPEC+set}\" ]; then echo 'COMSPEC in its environment: not set'\n"
         "  else echo 'COMSPEC in its environment: something else'; fi\n"
         "  for f in *.BAN; do\n"
         "    [ -f \"$f\" ] && printf '%s when the command ran: %s bytes\\n' \"$f\" \"$(wc -c < "
         "\"$f\")\"\n"
         "  done\n"
         "} > '" +
         record + "'\nexit 3\n";
}

const char* Describe(Interpreter interpreter) {
  switch (interpreter) {
    case Interpreter::kUnset:
      return "not set";
    case Interpreter::kEmpty:
      return "set to nothing";
    case Interpreter::kMissing:
      return "a program that is not there";
    case Interpreter::kScript:
      return "a script that writes down how it was started";
  }
  return "";
}

// The value COMSPEC has for the run; nothing for no COMSPEC at all.
std::optional<std::string> ComspecFor(Interpreter interpreter,
                                      const TemporaryDirectory& commandDir) {
  switch (interpreter) {
    case Interpreter::kUnset:
      return std::nullopt;
    case Interpreter::kEmpty:
      return "";
    case Interpreter::kMissing:
      return "/nonexistent/orivane-golden/interpreter";
    case Interpreter::kScript: {
      const std::string program = commandDir / "interpreter";
      WriteFile(program, InterpreterScript(commandDir / "record"), 0755);
      return program;
    }
  }
  return std::nullopt;
}

}  // namespace

Recording Record(const Scenario& scenario) {
  TemporaryDirectory runDir{TemporaryDirectory::kMoveIn};
  // Outside the run's directory, so that the files the run leaves are its own.
  TemporaryDirectory commandDir;
  if (scenario.before == Before::kDirectoryNamedABan) {
    std::filesystem::create_directory(runDir / "A.BAN");
  }
  const ScopedEnv comspec("COMSPEC", ComspecFor(scenario.interpreter, commandDir));

  Recording recording;
  std::vector<std::string> lines = {
      "orivane golden recording: " + scenario.name,
      "terminal: xterm-256color (16 colours and more, no 24-bit colour, erases in the colour in "
      "force, cursor shapes by DECSCUSR), UTF-8, 80x25; reports its cursor's shape (a blinking "
      "block) and its device attributes, not its cursor's colour",
      std::string("COMSPEC: ") + Describe(scenario.interpreter),
      std::string("before the run: ") + (scenario.before == Before::kDirectoryNamedABan
                                             ? "a directory named A.BAN"
                                             : "an empty directory"),
      "",
      "run:",
  };

  Painter painter(kProfileTraits, kFoundCursor.shape, TerminalCharset{});
  painter.SetWindowSize(kProfileRows, kProfileColumns);
  // The terminal answers the host's questions about its cursor as kProfileReplies.
  CursorGiveBack cursor(kProfileTraits.cursorStyle, ProfileCursorControls());
  for (const TerminalReply& reply : kProfileReplies) cursor.Take(reply);
  painter.SetShapeGiveBack(cursor.ShapeBack());
  TerminalSession session;
  GoldenBackend backend(scenario.steps, painter, session, lines);
  auto sink = std::make_unique<RecordingSink>();
  const RecordingSink& tones = *sink;
  Console console(backend, std::move(sink), kFoundCursor);
  backend.Listen(console.GetSpeaker(), tones);

  // As the terminal's host does it: the start sequence, undone by the give-back whenever the
  // terminal is lent out (with the cursor where the run left it) or the run is over (with the
  // cursor on a line of its own); then the question about the cursor and the cursor's colour,
  // given back before the rest.
  const std::string runColor = cursor.ChangeColor();
  recording.start = Painter::StartSequence() + cursor.Question() + runColor;
  AddBytes(lines, "start", recording.start);
  session.Changed(
      [&] {
        recording.giveBack += session.Ending() ? painter.GiveBack(console.GetScreen())
                                               : painter.Restore(console.GetScreen());
        AddBytes(lines, "give back", recording.giveBack);
      },
      [&] {
        recording.giveBack.clear();
        AddBytes(lines, "take back", Painter::StartSequence() + runColor);
      });
  session.Changed([&] { recording.giveBack = cursor.ColorBack(); }, [] {});

  std::string ending;
  try {
    ending = "ending: exit status " +
             std::to_string(RunBannerMaker(console, CommandInterpreterFromEnvironment()));
  } catch (const EndOfRun& end) {
    ending = "ending: signal " + std::to_string(end.signal);
  } catch (const ScriptExhausted&) {
    ending = "ending: the key script ran out";
  }
  session.End();
  lines.push_back(ending);

  lines.emplace_back();
  AddScreen(lines, console.GetScreen());
  lines.emplace_back();
  lines.push_back("files:");
  AddDirectory(lines, runDir.Path());
  if (scenario.interpreter == Interpreter::kScript) {
    lines.emplace_back();
    lines.push_back("the command, as it wrote itself down:");
    const std::string record = ReadFile(commandDir / "record");
    if (record.empty()) lines.push_back("  (it did not run)");
    for (std::size_t start = 0; start < record.size();) {
      const std::size_t end = std::min(record.find('\n', start), record.size());
      lines.push_back("  " + Quoted(record.substr(start, end - start)));
      start = end + 1;
    }
  }

  for (const std::string& line : lines) recording.text += line + "\n";
  return recording;
}

}  // namespace orivane::support
