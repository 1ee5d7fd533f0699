#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "console/ConsoleBackend.h"
#include "terminal/CommandProcess.h"
#include "terminal/KeyDecoder.h"
#include "terminal/Painter.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalSession.h"

namespace orivane {

// The console backend for a real terminal: keys from the tty through the decoder, frames from the
// painter in one write() each. Key waits sleep in poll() on the tty and the signal self-pipe, so a
// waiting run uses no CPU. Signals are acted on here, on the main thread: a resize or a resume
// repaints in full, Ctrl+Z lends the terminal out (the session undoes what the run changed) and
// stops, SIGTERM and SIGHUP leave the run by throwing EndOfRun with the signal.
class TerminalBackend : public ConsoleBackend {
 public:
  using Clock = std::chrono::steady_clock;
  // Long output shows a frame at most this often.
  static constexpr std::chrono::milliseconds kFrameInterval{16};
  // How long a system command has to end after SIGTERM or SIGHUP was passed on to it.
  static constexpr std::chrono::milliseconds kCommandGrace{1000};
  // How long a terminal that answers no question at all is waited for at start.
  static constexpr std::chrono::milliseconds kAnswerWait{100};

  TerminalBackend(Terminal& terminal, Painter& painter, KeyDecoder& decoder,
                  TerminalSession& session);

  // Called for a typed character code page 437 has no glyph for (the console beeps).
  void SetRefusedKeyHandler(std::function<void()> handler) { refused_ = std::move(handler); }
  // Called for each reply of the terminal read among the keys, whenever it comes.
  void SetReplyHandler(std::function<void(const TerminalReply&)> handler) {
    replied_ = std::move(handler);
  }
  // Writes `question`, whose last part asks for the device attributes, and reads until their
  // answer has come or `limit` has passed, whichever is first, and past `limit` while a reply
  // begun has not ended (the decoder's silence at most); a signal ends the wait too (the run
  // sees to it). Keys typed meanwhile go to `keyboard` as ever, replies to the reply handler.
  void Ask(Keyboard& keyboard, std::string_view question, std::chrono::milliseconds limit);

  void PumpInput(Keyboard& keyboard) override;
  void WaitForInput(Keyboard& keyboard) override;
  void DiscardInput() override;
  void Present(const Screen& screen) override;
  void OutputWritten(const Screen& screen) override;
  // The command runs in a process group of its own, the terminal's foreground group, where the
  // run has that foreground to give; it is taken back when the command ends.
  void BeginExternalCommand(const Screen& screen) override;
  void EndExternalCommand(const Screen& screen) override;
  CommandStart HowCommandsStart() const override { return command_; }
  // SIGTERM and SIGHUP, and the terminal closing, are passed on to the command's group; what has
  // not ended after the grace period is killed. The run then ends as it would for that signal. A
  // Ctrl+Z that stops the command stops the run too, and a Ctrl+\ that ends it ends the run.
  int WaitForCommand(pid_t child) override;
  void ToneFinished() override;
  void WaitForTone() override;

 private:
  // Raw mode and the start sequence again after the terminal was lent out, or used by someone
  // else while the process was stopped: the next frame goes out in full.
  void Retake();
  // The window's size as it is now, for the painter (it may have changed while a command or the
  // shell had the terminal, and the resize signal went to them).
  void ReadWindowSize();
  // The command in a group of its own was stopped: the run stops too, and on resume gives the
  // terminal back to the group and continues it.
  void StopWithCommand(pid_t group);
  // After an ending signal was passed on: waits until the command's group is empty, killing what
  // is left of it at `killAt`.
  void WaitForGroup(const CommandProcess& command, Clock::time_point killAt);
  // True when it did something that needs a new frame.
  bool HandleSignals();
  // Reads what has arrived; `pollSaidReadable` when poll() has just said there is input.
  void ReadInput(Keyboard& keyboard, bool pollSaidReadable);
  // Before the terminal is lent out (a stop, a system command): every byte waiting in it is read
  // and kept for the decoder, so that neither the shell nor the command gets keys typed for the
  // run, and none is lost to the normal mode's line editing.
  void HoldWaitingInput();
  void Deliver(Keyboard& keyboard, std::vector<Bytes> keys);
  // Hands the replies the decoder has read to the reply handler.
  void DeliverReplies();

  Terminal& terminal_;
  Painter& painter_;
  KeyDecoder& decoder_;
  TerminalSession& session_;
  std::function<void()> refused_;
  std::function<void(const TerminalReply&)> replied_;
  std::string heldInput_;  // read before the terminal was lent out, not yet decoded
  CommandStart command_;   // how the system command now running was started
  const Screen* lastScreen_ = nullptr;
  std::uint64_t paintedRevision_ = 0;
  bool painted_ = false;
  Clock::time_point lastFrame_;
  // The device attributes' answer has come since the last question.
  bool attributesCame_ = false;
};

}  // namespace orivane
