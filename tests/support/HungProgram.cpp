/*
 * Gives tests a process that hangs and a process they can signal, both watched by polling up to a
 * deadline. The script announces its process number through a file; WaitForHungProgram reads it,
 * and StillRuns and EndsSoon look that number up without reaping it. BackgroundProgram owns its
 * child and reaps it once, in WaitForEnd or else in the destructor.
 */
#include "support/HungProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "support/Files.h"
#include "support/ProcessStat.h"

namespace orivane::support {

namespace {

// Looks every 10 ms, so that what the test waits for is seen soon after it happens.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tried before the clock is read, so it gets one look even with a timeout of
  // zero.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace

void WriteHungProgram(const std::filesystem::path& path, const std::filesystem::path& pidFile,
                      bool deaf) {
  // The number goes into a .new file that mv then renames, so the file a test waits for never
  // exists half written. The exec keeps the shell's process number for sleep, and signals ignored
  // by the trap stay ignored across it.
  WriteFile(path,
            "#!/bin/sh\n" + std::string(deaf ? "trap '' INT TERM HUP\n" : "") + "echo $$ > '" +
                pidFile.string() + ".new'\nmv '" + pidFile.string() + ".new' '" + pidFile.string() +
                "'\nexec sleep 60\n",
            0755);
}

std::optional<pid_t> WaitForHungProgram(const std::filesystem::path& pidFile) {
  if (!WaitUntil([&] { return std::filesystem::exists(pidFile); }, std::chrono::seconds(10))) {
    return std::nullopt;
  }
  pid_t pid = 0;
  std::ifstream(pidFile) >> pid;
  // Zero or a negative number given to kill would reach whole process groups, so only a positive
  // one is passed on.
  if (pid <= 0) return std::nullopt;
  return pid;
}

bool StillRuns(pid_t pid) {
  const std::optional<ProcessStat> stat = ReadProcessStat(pid);
  return stat && !stat->Ended();
}

bool EndsSoon(pid_t pid) {
  return WaitUntil([&] { return !StillRuns(pid); }, std::chrono::seconds(2));
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv, const EnvChanges& env,
                                     const std::filesystem::path& workDir,
                                     const std::filesystem::path& outputFile) {
  const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (output < 0) throw std::runtime_error("cannot write " + outputFile.string());
  // The signals a test sends come with their default actions, whatever the test runner set: the
  // launcher sees to that.
  pid_ =
      StartChild({.argv = argv, .env = env, .workDir = workDir, .out = output, .err = output}).pid;
  ::close(output);
  if (pid_ < 0) throw std::runtime_error("could not start " + argv[0]);
}

BackgroundProgram::~BackgroundProgram() {
  // Once reaped, the number may belong to another process and must not be signalled.
  if (end_) return;
  ::kill(pid_, SIGKILL);
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

std::optional<BackgroundProgram::End> BackgroundProgram::WaitForEnd(
    std::chrono::milliseconds timeout) {
  int status = 0;
  if (end_ || !WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, timeout)) {
    return end_;
  }
  end_.emplace();
  if (WIFEXITED(status)) end_->exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end_->signal = WTERMSIG(status);
  return end_;
}

}  // namespace orivane::support
