#pragma once
// The built orivane started as a script starts it: arguments, standard input from bytes (or an
// endless line, "y" as yes writes it unless told), standard output and errors read back through
// pipes, or standard output into a given file. Started by the launcher (support/ChildProcess.h),
// with its clean environment; nothing waits longer than 20 s.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace orivane::support {

struct ScriptStart {
  std::vector<std::string> args = {};
  std::optional<std::string> input = {};  // none: standard input is /dev/null
  bool endlessInput = false;              // endlessLine until orivane stops reading
  std::string endlessLine = "y\n";
  EnvChanges env = {};
  std::string outputPath = {};           // not empty: standard output opened for writing here
  bool outputClosed = false;             // standard output a pipe whose reader has gone
  rlim_t fileSizeLimit = RLIM_INFINITY;  // with SIGXFSZ ignored, as the limit then says EFBIG
  std::string workDir = {};
};

struct ScriptEnd {
  int status = -1;  // the exit status, -1 when a signal ended it
  int signal = 0;
  std::string out;
  std::string err;
};

inline ScriptEnd RunScriptProcess(const ScriptStart& start) {
  ScriptEnd end;
  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe";
    return end;
  }
  std::vector<std::string> argv{ORIVANE_BINARY};
  argv.insert(argv.end(), start.args.begin(), start.args.end());
  const bool feedInput = start.input.has_value() || start.endlessInput;
  if (start.outputClosed) ::close(out[0]);
  const int output =
      start.outputPath.empty() ? out[1] : ::open(start.outputPath.c_str(), O_WRONLY | O_CLOEXEC);
  const pid_t pid = output < 0 ? -1
                               : StartChild({.argv = argv,
                                             .env = start.env,
                                             .workDir = start.workDir,
                                             .in = feedInput ? in[0] : ChildStart::kNull,
                                             .out = output,
                                             .err = err[1],
                                             .fileSizeLimit = start.fileSizeLimit})
                                     .pid;
  if (output >= 0 && output != out[1]) ::close(output);
  if (pid < 0) {
    ADD_FAILURE() << "orivane could not be started with its output to "
                  << (start.outputPath.empty() ? "a pipe" : start.outputPath);
    for (const int fd : {in[0], in[1], out[1], err[0], err[1]}) ::close(fd);
    if (!start.outputClosed) ::close(out[0]);
    return end;
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  int writeEnd = in[1];
  if (!feedInput) {
    ::close(writeEnd);
    writeEnd = -1;
  } else {
    ::fcntl(writeEnd, F_SETFL, O_NONBLOCK);
  }
  // Writing to a pipe whose reader has gone must fail here, not end the test program.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);

  const std::string yes = [&start] {
    std::string lines;
    for (int i = 0; i < 4096; ++i) lines += start.endlessLine;
    return lines;
  }();
  std::string pending = start.input.value_or("");
  int outRead = start.outputClosed ? -1 : out[0];
  int errRead = err[0];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (outRead >= 0 || errRead >= 0) {
    if (writeEnd >= 0 && !start.endlessInput && pending.empty()) {
      ::close(writeEnd);
      writeEnd = -1;
    }
    std::vector<pollfd> fds;
    if (writeEnd >= 0) fds.push_back({writeEnd, POLLOUT, 0});
    if (outRead >= 0) fds.push_back({outRead, POLLIN, 0});
    if (errRead >= 0) fds.push_back({errRead, POLLIN, 0});
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || ::poll(fds.data(), fds.size(), static_cast<int>(left.count())) == 0) {
      ADD_FAILURE() << "orivane did not end within 20 s";
      ::kill(pid, SIGKILL);
      break;
    }
    for (const pollfd& fd : fds) {
      if (fd.revents == 0) continue;
      if (fd.fd == writeEnd) {
        const std::string& source = start.endlessInput ? yes : pending;
        const ssize_t wrote = ::write(writeEnd, source.data(), source.size());
        if (wrote < 0 && errno != EAGAIN) {
          ::close(writeEnd);
          writeEnd = -1;
        } else if (wrote > 0 && !start.endlessInput) {
          pending.erase(0, static_cast<std::size_t>(wrote));
        }
        continue;
      }
      char buffer[65536];
      const ssize_t got = ::read(fd.fd, buffer, sizeof buffer);
      if (got <= 0) {
        ::close(fd.fd);
        (fd.fd == outRead ? outRead : errRead) = -1;
      } else {
        (fd.fd == outRead ? end.out : end.err).append(buffer, static_cast<std::size_t>(got));
      }
    }
  }
  if (writeEnd >= 0) ::close(writeEnd);
  if (outRead >= 0) ::close(outRead);
  if (errRead >= 0) ::close(errRead);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::sigaction(SIGPIPE, &previous, nullptr);
  if (WIFEXITED(status)) end.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

}  // namespace orivane::support
