/*
 * Switches a tty between its starting modes and raw mode, and moves bytes, foreground ownership
 * and window size through two descriptors. The constructor's snapshot of the modes is the base for
 * raw mode, for restoring, and for undoing translations in early input. EnterRawMode counts the
 * bytes already waiting, ReadAvailable converts that many back as they are read, and DiscardInput
 * drops the count with the bytes.
 */
#include "terminal/Terminal.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace orivane {

// Each byte is swapped at most once, so with ICRNL and INLCR both set a stored "\n\r" becomes
// "\r\n" again. Under ICRNL a typed NL can't be told from ENTER and comes out as CR too.
void UndoCookedInput(char* bytes, std::size_t count, const termios& modes) {
  // IGNCR drops a CR before ICRNL could translate it, so no NL then came from one.
  const bool crBecameNl = (modes.c_iflag & ICRNL) != 0 && (modes.c_iflag & IGNCR) == 0;
  const bool nlBecameCr = (modes.c_iflag & INLCR) != 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] == '\n' && crBecameNl) {
      bytes[i] = '\r';
    } else if (bytes[i] == '\r' && nlBecameCr) {
      bytes[i] = '\n';
    }
  }
}

Terminal::Terminal(int inputFd, int outputFd) : inputFd_(inputFd), outputFd_(outputFd) {
  haveSaved_ = ::tcgetattr(inputFd_, &saved_) == 0;
}

Terminal::~Terminal() { LeaveRawMode(); }

bool Terminal::EnterRawMode() {
  if (!haveSaved_) return false;
  termios raw = saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | INLCR | IGNCR | ICRNL | ISTRIP | IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  // NOFLSH: Ctrl+C must not throw away type-ahead or half a frame on its way out.
  raw.c_lflag |= ISIG | NOFLSH;
  raw.c_cflag |= CS8;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  // Reads never wait; waiting is done in poll().
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  // TCSANOW keeps what was typed before the program started: it is the first keys of the run.
  while (::tcsetattr(inputFd_, TCSANOW, &raw) != 0) {
    if (errno != EINTR) return false;
  }
  raw_ = true;
  // Only the first entry counts waiting bytes. The count follows the mode change because in
  // canonical mode Linux reports finished lines only.
  if (!tookRawMode_) {
    tookRawMode_ = true;
    int waiting = 0;
    if (::ioctl(inputFd_, FIONREAD, &waiting) == 0 && waiting > 0) {
      cookedLeft_ = static_cast<std::size_t>(waiting);
    }
  }
  return true;
}

void Terminal::LeaveRawMode() {
  // Makes a second call harmless and keeps a saved_ that was never filled from being applied.
  if (!raw_) return;
  while (::tcsetattr(inputFd_, TCSANOW, &saved_) != 0 && errno == EINTR) {
  }
  raw_ = false;
}

void Terminal::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(outputFd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // Waits up to 100 ms for room, so a full non-blocking output isn't retried in a tight
        // loop.
        pollfd out{outputFd_, POLLOUT, 0};
        ::poll(&out, 1, 100);
        continue;
      }
      if (writeError_ == 0) writeError_ = errno;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

long Terminal::ReadAvailable(char* buffer, unsigned long size) {
  for (;;) {
    const ssize_t got = ::read(inputFd_, buffer, size);
    if (got > 0 && cookedLeft_ > 0) {
      // With 5 cooked bytes left, a read of 3 converts all 3; the next read converts only its
      // first 2.
      const std::size_t cooked = std::min(cookedLeft_, static_cast<std::size_t>(got));
      UndoCookedInput(buffer, cooked, saved_);
      cookedLeft_ -= cooked;
    }
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return 0;
    return -1;
  }
}

void Terminal::DiscardInput() {
  ::tcflush(inputFd_, TCIFLUSH);
  // A leftover count would convert keys typed later in raw mode.
  cookedLeft_ = 0;
}

bool Terminal::HungUp() const {
  pollfd in{inputFd_, POLLIN, 0};
  if (::poll(&in, 1, 0) > 0 && (in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
  termios modes{};
  // Only EIO counts: input that is no tty fails with another errno.
  return ::tcgetattr(inputFd_, &modes) != 0 && errno == EIO;
}

bool Terminal::RunInForeground() const { return ::tcgetpgrp(inputFd_) == ::getpgrp(); }

namespace {

// Sets the terminal's foreground group from whichever group the run is in.
void SetForeground(int fd, pid_t group) {
  sigset_t ttou;
  sigset_t saved;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::pthread_sigmask(SIG_BLOCK, &ttou, &saved);
  // A terminal that has gone away refuses; there is nothing to give or take then.
  while (::tcsetpgrp(fd, group) != 0 && errno == EINTR) {
  }
  ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

}  // namespace

void Terminal::HandForeground(pid_t group) { SetForeground(inputFd_, group); }

void Terminal::TakeForeground() { SetForeground(inputFd_, ::getpgrp()); }

std::optional<termios> Terminal::CurrentModes() const {
  termios modes{};
  if (::tcgetattr(inputFd_, &modes) != 0) return std::nullopt;
  return modes;
}

void Terminal::PutModes(const termios& modes) {
  while (::tcsetattr(inputFd_, TCSANOW, &modes) != 0 && errno == EINTR) {
  }
}

WindowSize Terminal::Size() const {
  winsize size{};
  // A tty may report 0 by 0; the default 25 by 80 then stands in.
  if (::ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    return WindowSize{size.ws_row, size.ws_col};
  }
  return WindowSize{};
}

}  // namespace orivane
