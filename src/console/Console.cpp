#include "console/Console.h"

#include <signal.h>
#include <sys/wait.h>

namespace orivane {

namespace {

struct EndsExternalCommand {
  ConsoleBackend& backend;
  const Screen& screen;
  ~EndsExternalCommand() { backend.EndExternalCommand(screen); }
};

}  // namespace

Console::Console(ConsoleBackend& backend, std::unique_ptr<ToneSink> sink, const CursorState& found)
    : backend_(backend),
      screen_(found),
      speaker_(std::move(sink), [this] { backend_.ToneFinished(); }),
      found_(found) {
  // A Ctrl+G in echoed text never waits for room: a text of them would hold the run.
  screen_.SetBellHandler([this] { speaker_.EchoBeep(); });
}

void Console::AwaitSpeaker(bool (Speaker::*ready)() const) {
  while (!(speaker_.*ready)()) backend_.WaitForTone();
}

void Console::Beep() {
  AwaitSpeaker(&Speaker::HasRoom);
  speaker_.Beep();
}

void Console::PlayTone(int frequency, double durationTicks) {
  if (const auto tone = Speaker::ToneFor(frequency, durationTicks)) {
    AwaitSpeaker(&Speaker::HasRoom);
    speaker_.Play(*tone);
  } else {
    speaker_.Silence();
  }
}

void Console::ClearScreen() {
  screen_.ClearScreen();
  backend_.OutputWritten(screen_);
}

void Console::SetColors(std::optional<int> foreground, std::optional<int> background,
                        std::optional<int> border) {
  screen_.SetColors(foreground, background, border);
}

void Console::MoveCursor(std::optional<int> row, std::optional<int> column) {
  screen_.MoveCursor(row, column);
}

void Console::SetCursorVisible(int visible) { screen_.SetCursorVisible(visible); }

void Console::SetCursorShape(int start, std::optional<int> stop) {
  screen_.SetCursorShape(start, stop);
}

void Console::WriteText(BytesView text) {
  if (keyboard_.TakeBreak()) {
    BeginAbandoning();
    backend_.DiscardInput();
    keyboard_.DiscardKeys();
    EndRun();
  }
  // A short text that would not fit on the rest of the row starts on the next one.
  const auto length = static_cast<int>(text.size());
  if (length <= Screen::kColumns && screen_.CursorColumn() + length - 1 > Screen::kColumns) {
    screen_.NewLine();
  }
  screen_.WriteBytes(text);
  backend_.OutputWritten(screen_);
}

void Console::NewLine() {
  screen_.NewLine();
  backend_.OutputWritten(screen_);
}

Bytes Console::PollKey() {
  backend_.PumpInput(keyboard_);
  return keyboard_.PollKey();
}

Bytes Console::WaitKey() {
  for (;;) {
    Bytes key = PollKey();
    if (!key.empty()) return key;
    backend_.Present(screen_);
    backend_.WaitForInput(keyboard_);
  }
}

void Console::EndRun() {
  BeginEnding();
  // What the ending wrote is on the screen while its tones sound, not only after them.
  backend_.Present(screen_);
  AwaitSpeaker(&Speaker::Idle);
  if (fileCloser_) fileCloser_();
  screen_.RestoreCursorLook(found_.shape, found_.visible);
  backend_.Present(screen_);
  throw EndOfRun{0};
}

void Console::RunExternal(const std::function<pid_t(const CommandStart&)>& start) {
  // What was typed has had its answer; the command should not wait for a backlog of beeps.
  speaker_.DropKeyBeeps();
  backend_.Present(screen_);
  AwaitSpeaker(&Speaker::Idle);
  backend_.BeginExternalCommand(screen_);
  // However the command ends, the terminal is taken back.
  const EndsExternalCommand end{backend_, screen_};
  const pid_t child = start(backend_.HowCommandsStart());
  if (child <= 0) return;
  const int status = backend_.WaitForCommand(child);
  if (status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) keyboard_.RaiseBreak();
}

}  // namespace orivane
