#include "spooler/Spooler.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace orivane {

namespace {

SpoolOutcome Refused(std::string problem) { return SpoolOutcome{false, std::move(problem)}; }

}  // namespace

SpoolOutcome SendToSpooler(const std::vector<std::string>& files) {
  // lp straight from PATH, no shell: a file name is only ever a file name, and "--" keeps one
  // that starts with a dash from being read as an option.
  std::vector<char*> argv;
  std::string lp = "lp";
  std::string endOfOptions = "--";
  argv.push_back(lp.data());
  argv.push_back(endOfOptions.data());
  std::vector<std::string> names = files;
  for (std::string& name : names) argv.push_back(name.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int error = ::posix_spawnp(&child, "lp", nullptr, nullptr, argv.data(), environ);
  if (error == ENOENT)
    return Refused("the print spooler command lp was not found (install cups-client)");
  if (error != 0) return Refused(std::string("lp could not be started: ") + std::strerror(error));
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return Refused(std::string("lost track of lp: ") + std::strerror(errno));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return SpoolOutcome{true, {}};
  if (WIFEXITED(status)) {
    return Refused("the print spooler refused the job (lp exit status " +
                   std::to_string(WEXITSTATUS(status)) + ")");
  }
  return Refused("lp ended abnormally (signal " +
                 std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0) + ")");
}

}  // namespace orivane
