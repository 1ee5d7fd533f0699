#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "console/ConsoleBackend.h"
#include "console/EndOfRun.h"
#include "console/Keyboard.h"
#include "console/Screen.h"
#include "console/Speaker.h"
// Blanks and ToUpper are console operations to the phases. They sit below the console, with the
// byte strings and the code page they work on, so that the banner engine and the scripting mode
// have them without it.
#include "cp437/Cp437Case.h"
#include "text/Bytes.h"

namespace orivane {

// The console every phase talks to: screen output, keyboard, sound and the end of the run.
class Console {
 public:
  Console(ConsoleBackend& backend, std::unique_ptr<ToneSink> sink, const CursorState& found = {});

  void ClearScreen();
  void SetColors(std::optional<int> foreground, std::optional<int> background,
                 std::optional<int> border);
  void MoveCursor(std::optional<int> row, std::optional<int> column);
  void SetCursorVisible(int visible);
  void SetCursorShape(int start, std::optional<int> stop = std::nullopt);
  void WriteText(BytesView text);
  void NewLine();
  int CursorColumn() const { return screen_.CursorColumn(); }

  Bytes PollKey();
  // The key wait: PollKey until it gives a key. It blocks the process instead of spinning, which
  // looks the same from here.
  Bytes WaitKey();

  // Both wait while the sound queue is full.
  void Beep();
  void PlayTone(int frequency, double durationTicks);
  // The beep for a key a prompt does not take. It never waits: with the queue full it is left out.
  // The beep of a Ctrl+G written to the screen (echoed text) is the same.
  void RefuseKey() { speaker_.RefusalBeep(); }
  // An ending begins: refusal beeps not yet sounding are dropped, so its own tones follow at once.
  // A finish and the error report keep the beeps of echoed text.
  void BeginEnding() { speaker_.DropRefusals(); }
  // The run is abandoned (ESC, the break key): the beeps of keys not yet sounding, refusals and
  // echoed Ctrl+G alike, are dropped, so it ends at once after the ending's own tones.
  void BeginAbandoning() { speaker_.DropKeyBeeps(); }

  // Waits for the tones, closes open files, gives the cursor its start-up look back and leaves
  // the run by throwing EndOfRun to the program entry.
  [[noreturn]] void EndRun();
  // EndRun calls this to close the files the run still holds.
  void SetFileCloser(std::function<void()> closer) { fileCloser_ = std::move(closer); }

  // Runs a system command with the terminal handed over to it (the beeps of keys not yet sounding
  // dropped, then the tone sounding let end): `start` starts its process as the backend says and
  // returns it, or -1 when it could not be started; the console waits for it to end. A command
  // ended by SIGINT took the break key that was typed while it had the terminal: the break is
  // raised for the run too.
  void RunExternal(const std::function<pid_t(const CommandStart&)>& start);

  const Screen& GetScreen() const { return screen_; }
  Keyboard& GetKeyboard() { return keyboard_; }
  Speaker& GetSpeaker() { return speaker_; }

 private:
  // Waits, through the backend, until the speaker is `ready` (has room, or is idle).
  void AwaitSpeaker(bool (Speaker::*ready)() const);

  ConsoleBackend& backend_;
  Screen screen_;
  Keyboard keyboard_;
  Speaker speaker_;
  CursorState found_;
  std::function<void()> fileCloser_;
};

}  // namespace orivane
