#pragma once

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "support/RecordingSink.h"

namespace orivane::support {

// Thrown when a phase waits for a key and the script has none left: the test fails instead of
// hanging.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the key script ran out while the program waited") {}
};

// A console backend with no terminal: keys come from a script, one per key wait (or straight into
// the queue as type-ahead), and the screen stays in the model for the test to read.
class HeadlessBackend : public ConsoleBackend {
 public:
  // Keys handed over at the coming key waits, one per wait.
  void Type(std::vector<Bytes> keys);
  // The break key pressed at the next key wait (before that wait's key, if any).
  void PressBreakAtNextWait();
  // Keys already waiting in the queue, as if typed earlier.
  void TypeAhead(Keyboard& keyboard, const std::vector<Bytes>& keys);

  void PumpInput(Keyboard& keyboard) override;
  void WaitForInput(Keyboard& keyboard) override;
  void Present(const Screen& screen) override;
  void BeginExternalCommand(const Screen& screen) override;
  void EndExternalCommand(const Screen& screen) override;
  CommandStart HowCommandsStart() const override { return commandStart; }

  // How system commands are to be started.
  CommandStart commandStart;

  int Waits() const { return waits_; }
  int Presents() const { return presents_; }
  int ExternalCommands() const { return externalCommands_; }
  bool ScriptDone() const { return script_.empty(); }

 private:
  struct Step {
    Bytes key;
    bool pressBreak = false;
  };
  std::deque<Step> script_;
  int waits_ = 0;
  int presents_ = 0;
  int externalCommands_ = 0;
};

// A whole console on the headless backend with a recording speaker.
struct HeadlessConsole {
  explicit HeadlessConsole(const CursorState& found = {});

  HeadlessBackend backend;
  RecordingSink* tones;  // owned by the console's speaker
  std::unique_ptr<Console> console;

  const orivane::Screen& Screen() const { return console->GetScreen(); }
  // The bytes of row `row` from `column`, `length` of them.
  Bytes Text(int row, int column, int length) const;
  // All tones sounded so far (waits for the queue first).
  std::vector<Tone> SoundedTones();
  // Waits until the sound queue has room, as it does once another thread has dropped tones from
  // it; false when it has none after 5 s.
  bool RoomComes() const;
};

// Key shorthands.
inline const Bytes kEnter = "\r";
inline const Bytes kEsc = "\x1b";
inline const Bytes kBackspace = "\b";
inline const Bytes kTab = "\t";
inline Bytes ScanKey(int scanCode) { return Bytes{'\0', static_cast<char>(scanCode)}; }
inline const Bytes kF1 = ScanKey(59);

// One one-byte key per byte of `typed`.
inline std::vector<Bytes> Keys(BytesView typed) {
  std::vector<Bytes> keys;
  for (const char byte : typed) keys.emplace_back(1, byte);
  return keys;
}

// Key scripts one after the other.
inline std::vector<Bytes> operator+(std::vector<Bytes> keys, const std::vector<Bytes>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

}  // namespace orivane::support
