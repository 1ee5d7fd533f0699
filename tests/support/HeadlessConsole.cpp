/*
 * Feeds a console from a queue of scripted steps instead of a terminal. Each wait for input takes
 * one step off the front, which either raises a break or pushes a single key, and a wait on an
 * empty queue throws. Nothing is drawn: screen updates and external commands are only counted,
 * while tones land in a recording sink.
 */
#include "support/HeadlessConsole.h"

#include <chrono>
#include <thread>

namespace orivane::support {

void HeadlessBackend::Type(std::vector<Bytes> keys) {
  for (auto& key : keys) script_.push_back(Step{std::move(key), false});
}

void HeadlessBackend::PressBreakAtNextWait() { script_.push_front(Step{{}, true}); }

void HeadlessBackend::TypeAhead(Keyboard& keyboard, const std::vector<Bytes>& keys) {
  for (const auto& key : keys) keyboard.Push(key);
}

void HeadlessBackend::PumpInput(Keyboard& /*keyboard*/) {}

void HeadlessBackend::WaitForInput(Keyboard& keyboard) {
  ++waits_;
  if (script_.empty()) throw ScriptExhausted();
  Step step = std::move(script_.front());
  script_.pop_front();
  if (step.pressBreak) {
    keyboard.RaiseBreak();
    return;
  }
  keyboard.Push(std::move(step.key));
}

void HeadlessBackend::Present(const Screen& /*screen*/) { ++presents_; }

void HeadlessBackend::BeginExternalCommand(const Screen& /*screen*/) { ++externalCommands_; }

void HeadlessBackend::EndExternalCommand(const Screen& /*screen*/) {}

HeadlessConsole::HeadlessConsole(const CursorState& found) {
  auto sink = std::make_unique<RecordingSink>();
  // The raw pointer is taken before the sink moves into the console, because the unique_ptr is
  // empty afterwards.
  tones = sink.get();
  console = std::make_unique<Console>(backend, std::move(sink), found);
}

Bytes HeadlessConsole::Text(int row, int column, int length) const {
  // Columns count from 1, so column 1 is offset 0. A column more than one past the row's end makes
  // substr throw.
  return Screen().RowBytes(row).substr(static_cast<std::size_t>(column - 1),
                                       static_cast<std::size_t>(length));
}

bool HeadlessConsole::RoomComes() const {
  Speaker& speaker = console->GetSpeaker();
  for (int i = 0; i < 5000 && !speaker.HasRoom(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return speaker.HasRoom();
}

std::vector<Tone> HeadlessConsole::SoundedTones() {
  console->GetSpeaker().Drain();
  return tones->Tones();
}

}  // namespace orivane::support
