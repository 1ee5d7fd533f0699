#include "spooler/Programs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

extern char** environ;

namespace orivane {

namespace {

// posix_spawn's file actions, given back on every path.
class FileActions {
 public:
  FileActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Our environment with `settings` put over it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const std::string& setting : settings) {
      replaced = replaced || std::string_view(setting).substr(0, setting.find('=')) == name;
    }
    if (!replaced) entries.emplace_back(text);
  }
  entries.insert(entries.end(), settings.begin(), settings.end());
  return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

ProgramEnd Spawn(const std::vector<std::string>& args, FileActions& actions, pid_t& child,
                 const std::vector<std::string>& settings = {}) {
  std::vector<std::string> copies = args;
  std::vector<char*> argv = Pointers(copies);
  std::vector<std::string> environment = EnvironmentWith(settings);
  std::vector<char*> envp = Pointers(environment);
  const int error =
      ::posix_spawnp(&child, argv[0], actions.Get(), nullptr, argv.data(), envp.data());
  if (error == ENOENT) return ProgramEnd{ProgramEnd::kNotFound, error};
  if (error != 0) return ProgramEnd{ProgramEnd::kNotStarted, error};
  return ProgramEnd{ProgramEnd::kExited, 0};
}

ProgramEnd Wait(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return ProgramEnd{ProgramEnd::kNotStarted, errno};
  }
  if (WIFEXITED(status)) return ProgramEnd{ProgramEnd::kExited, WEXITSTATUS(status)};
  return ProgramEnd{ProgramEnd::kSignalled, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

}  // namespace

ProgramEnd RunWithInput(const std::vector<std::string>& argv, int input) {
  FileActions actions;
  ::posix_spawn_file_actions_adddup2(actions.Get(), input, 0);
  pid_t child = 0;
  const ProgramEnd started = Spawn(argv, actions, child);
  if (started.kind != ProgramEnd::kExited) return started;
  return Wait(child);
}

std::optional<std::string> CaptureOutput(const std::vector<std::string>& argv,
                                         const std::vector<std::string>& settings) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  FileActions actions;
  ::posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(actions.Get(), pipeEnds[1], 1);
  ::posix_spawn_file_actions_addopen(actions.Get(), 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const ProgramEnd started = Spawn(argv, actions, child, settings);
  ::close(pipeEnds[1]);
  if (started.kind != ProgramEnd::kExited) {
    ::close(pipeEnds[0]);
    return std::nullopt;
  }
  std::string output;
  char buffer[4096];
  while (true) {
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (got > 0) {
      output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeEnds[0]);
  const ProgramEnd ended = Wait(child);
  if (ended.kind != ProgramEnd::kExited || ended.value != 0) return std::nullopt;
  return output;
}

}  // namespace orivane
