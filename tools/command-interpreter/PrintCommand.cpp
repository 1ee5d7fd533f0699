#include "PrintCommand.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace orivane::comspec {

int Print(const std::vector<std::string>& files) {
  if (files.empty()) {
    std::fputs("PRINT: no file named\n", stderr);
    return 1;
  }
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
  if (error == ENOENT) {
    std::fputs("PRINT: the print spooler command lp was not found (install cups-client)\n", stderr);
    return 1;
  }
  if (error != 0) {
    std::fprintf(stderr, "PRINT: lp could not be started: %s\n", std::strerror(error));
    return 1;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      std::fprintf(stderr, "PRINT: lost track of lp: %s\n", std::strerror(errno));
      return 1;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
  if (WIFEXITED(status)) {
    std::fprintf(stderr, "PRINT: the print spooler refused the job (lp exit status %d)\n",
                 WEXITSTATUS(status));
  } else {
    std::fprintf(stderr, "PRINT: lp ended abnormally (signal %d)\n",
                 WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
  return 1;
}

}  // namespace orivane::comspec
