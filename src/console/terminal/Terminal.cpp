#include "console/terminal/Terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace orivane {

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
  return true;
}

void Terminal::LeaveRawMode() {
  if (!raw_) return;
  while (::tcsetattr(inputFd_, TCSANOW, &saved_) != 0 && errno == EINTR) {
  }
  raw_ = false;
}

void Terminal::Write(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = ::write(outputFd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd out{outputFd_, POLLOUT, 0};
        ::poll(&out, 1, 100);
        continue;
      }
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

long Terminal::ReadAvailable(char* buffer, unsigned long size) const {
  for (;;) {
    const ssize_t got = ::read(inputFd_, buffer, size);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return 0;
    return -1;
  }
}

WindowSize Terminal::Size() const {
  winsize size{};
  if (::ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    return WindowSize{size.ws_row, size.ws_col};
  }
  return WindowSize{};
}

}  // namespace orivane
