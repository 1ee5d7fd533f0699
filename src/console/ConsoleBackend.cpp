/*
 * Blocks the caller until a child process ends or a tone finishes.
 */
#include "console/ConsoleBackend.h"

#include <sys/wait.h>

#include <cerrno>

namespace orivane {

int ConsoleBackend::WaitForCommand(pid_t child) {
  int status = 0;
  pid_t got;
  // A signal can interrupt the wait, so EINTR alone tries again.
  while ((got = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  return got == child ? status : -1;
}

void ConsoleBackend::ToneFinished() {
  {
    std::lock_guard lock(toneMutex_);
    toneFinished_ = true;
  }
  toneChanged_.notify_all();
}

void ConsoleBackend::WaitForTone() {
  std::unique_lock lock(toneMutex_);
  toneChanged_.wait(lock, [this] { return toneFinished_; });
  // A finish before the wait still counts, but several before it count as one, so callers check
  // the speaker again.
  toneFinished_ = false;
}

}  // namespace orivane
