/*
 * Opens a temporary file without a name, or makes a named one and unlinks it at once where that
 * cannot be done. The failure message picks its directory by the same TMPDIR rule as the attempt.
 */
#include "spooler/PassingFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "errors/ShellQuote.h"
#include "errors/ProblemReport.h"

namespace orivane {

namespace {

const char* TmpdirSetting() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : nullptr;
}

}  // namespace

int PassingFile() {
  const char* dir = TmpdirSetting();
  const std::string directory = dir != nullptr ? dir : "/tmp";
  int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // Only these errors lead to the named file; any other, such as a missing directory, goes
  // straight back with errno intact.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;

  sigset_t ending, before;
  ::sigemptyset(&ending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaddset(&ending, signal);
  ::pthread_sigmask(SIG_BLOCK, &ending, &before);
  std::string pattern = directory + "/orivane-print-XXXXXX";
  fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  const int error = errno;
  // mkostemp has put the real name into the pattern by now. A signal blocked above is delivered
  // only after this unlink.
  if (fd >= 0) ::unlink(pattern.c_str());
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return fd;
}

std::string PassingFileFailure(int error) {
  const char* dir = TmpdirSetting();
  const std::string where =
      dir != nullptr ? ShellQuoted(dir) + " (TMPDIR)" : "/tmp (TMPDIR is not set)";
  return SystemFailure("no temporary file for printing could be made in " + where, error);
}

}  // namespace orivane
