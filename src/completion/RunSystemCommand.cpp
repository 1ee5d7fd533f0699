#include "completion/RunSystemCommand.h"

#include <signal.h>
#include <spawn.h>

#include <cerrno>
#include <string>
#include <vector>

#include "completion/SpawnErrorNumber.h"
#include "errors/ErrorNumbers.h"
#include "errors/RunError.h"

extern char** environ;

namespace orivane {

namespace {

// How the interpreter starts. It gets a clean signal state: whatever the program ignores or
// blocks for its own sake (a file-size limit, the terminal's signals) must not leak into the
// commands it runs. Where the backend says so it starts a process group of its own, as a shell
// starts a job, and that group takes the terminal's foreground before the interpreter runs.
class SpawnSettings {
 public:
  explicit SpawnSettings(const CommandStart& how) {
    ::posix_spawnattr_init(&attributes_);
    ::posix_spawn_file_actions_init(&actions_);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attributes_, &all);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (how.ownGroup) {
      ::posix_spawnattr_setpgroup(&attributes_, 0);
      flags |= POSIX_SPAWN_SETPGROUP;
      // Done in the child with every signal still blocked, so taking the foreground from a
      // group that is not yet the foreground one raises no SIGTTOU.
      if (how.foregroundTerminal >= 0) {
        ::posix_spawn_file_actions_addtcsetpgrp_np(&actions_, how.foregroundTerminal);
      }
    }
    ::posix_spawnattr_setflags(&attributes_, flags);
  }
  ~SpawnSettings() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawnattr_t* Attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* Actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
};

// The run's environment, with COMSPEC naming `program` whatever the run's own said.
class InterpreterEnvironment {
 public:
  explicit InterpreterEnvironment(const std::string& program) : comspec_("COMSPEC=" + program) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (std::string_view(*entry).starts_with("COMSPEC=")) continue;
      entries_.push_back(*entry);
    }
    entries_.push_back(comspec_.data());
    entries_.push_back(nullptr);
  }
  char* const* Entries() { return entries_.data(); }

 private:
  std::string comspec_;
  std::vector<char*> entries_;
};

// Starts the interpreter. Returns 0 with `child` set, or the errno the start failed with.
int Spawn(const std::string& program, const Bytes& commandLine, const CommandStart& how,
          pid_t& child) {
  std::string switchText = "/C";
  Bytes line = commandLine;
  char* argv[] = {const_cast<char*>(program.c_str()), switchText.data(), line.data(), nullptr};
  const SpawnSettings settings(how);
  // posix_spawn, not posix_spawnp, and never a shell: the interpreter is named by its path, and the
  // command line reaches it as one argument, untouched.
  InterpreterEnvironment environment(program);
  return ::posix_spawn(&child, program.c_str(), settings.Actions(), settings.Attributes(), argv,
                       environment.Entries());
}

}  // namespace

void RunSystemCommand(Console& console, const std::optional<std::string>& interpreter,
                      BytesView commandLine) {
  if (!interpreter || interpreter->empty()) throw RunError(errors::kBadArgument);
  const std::string& program = *interpreter;
  const Bytes line(commandLine);
  int error = 0;
  console.RunExternal([&](const CommandStart& how) -> pid_t {
    pid_t child = -1;
    error = Spawn(program, line, how, child);
    return error == 0 ? child : -1;
  });
  if (error != 0) throw RunError(SpawnErrorNumber(error, program));
}

}  // namespace orivane
