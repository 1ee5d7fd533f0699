#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace orivane {

struct WindowSize {
  int rows = 25;
  int columns = 80;
};

// Bytes that reached the tty before raw mode went through the line discipline of the modes
// found at start (`modes`): puts back what it turned into something else and can be told apart,
// the CR that ICRNL made a NL (ENTER) and the NL that INLCR made a CR.
void UndoCookedInput(char* bytes, std::size_t count, const termios& modes);

// The tty itself: its modes, its size and the raw bytes in and out. The modes found at start are
// kept and given back by LeaveRawMode and by the destructor.
class Terminal {
 public:
  Terminal(int inputFd, int outputFd);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Bytes as they are typed, no echo, no line editing, no flow control. Ctrl+C and Ctrl+Z still
  // raise their signals; Ctrl+\ is a plain key instead of a core dump.
  bool EnterRawMode();
  void LeaveRawMode();
  const termios& SavedModes() const { return saved_; }

  // Writes everything, retrying after interruptions. A terminal that has gone away is not an
  // error of the run; the first failure is kept for a word at the end.
  void Write(std::string_view bytes);
  // The errno of the first write that failed, 0 when none has.
  int WriteError() const { return writeError_; }
  // Reads what is there without waiting: the byte count, 0 for nothing, -1 once the terminal has
  // hung up. What was typed before raw mode comes back as it was typed, where that can be told.
  long ReadAvailable(char* buffer, unsigned long size);
  // Throws away what has been typed and not read.
  void DiscardInput();
  // Whether the terminal has gone away (hung up, or the other side of a pseudo-terminal closed):
  // poll says so, or the line discipline refuses its modes with EIO.
  bool HungUp() const;

  // The process group the terminal's input and its signal keys go to. The run's own group is that
  // group when the terminal is its controlling one and the run is in the foreground of it.
  bool RunInForeground() const;
  // Hands the foreground to `group` (a command's), and takes it back for the run. The run is in
  // the background meanwhile, so both are done with SIGTTOU blocked, as a shell does for its jobs.
  void HandForeground(pid_t group);
  void TakeForeground();
  // The modes in force now (a command's, say), and put back as they were.
  std::optional<termios> CurrentModes() const;
  void PutModes(const termios& modes);

  WindowSize Size() const;
  int InputFd() const { return inputFd_; }
  int OutputFd() const { return outputFd_; }

 private:
  int inputFd_;
  int outputFd_;
  termios saved_{};
  bool haveSaved_ = false;
  bool raw_ = false;
  bool tookRawMode_ = false;
  int writeError_ = 0;
  std::size_t cookedLeft_ = 0;  // bytes still to read that arrived before raw mode
};

}  // namespace orivane
