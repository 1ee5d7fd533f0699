#include "completion/RunSystemCommand.h"

#include <signal.h>
#include <spawn.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "completion/SpawnErrorNumber.h"
#include "errors/ErrorNumbers.h"
#include "errors/RunError.h"

extern char** environ;

namespace orivane {

namespace {

// The interpreter gets a clean signal state: whatever the program ignores or blocks for its own
// sake (a file-size limit, the terminal's signals) must not leak into the commands it runs.
class CleanSignals {
 public:
  CleanSignals() {
    ::posix_spawnattr_init(&attributes_);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attributes_, &all);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~CleanSignals() { ::posix_spawnattr_destroy(&attributes_); }
  CleanSignals(const CleanSignals&) = delete;
  CleanSignals& operator=(const CleanSignals&) = delete;

  const posix_spawnattr_t* Get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// Starts the interpreter. Returns 0 with `child` set, or the errno the start failed with.
int Spawn(const std::string& program, const std::string& commandLine, pid_t& child) {
  std::string switchText = "/C";
  std::string line = commandLine;
  char* argv[] = {const_cast<char*>(program.c_str()), switchText.data(), line.data(), nullptr};
  CleanSignals attributes;
  // posix_spawn, not posix_spawnp, and never a shell: COMSPEC names the program itself, and the
  // command line reaches it as one argument, untouched.
  return ::posix_spawn(&child, program.c_str(), nullptr, attributes.Get(), argv, environ);
}

}  // namespace

void RunSystemCommand(Console& console, std::string_view commandLine) {
  const char* comspec = std::getenv("COMSPEC");
  if (comspec == nullptr || *comspec == '\0') throw RunError(errors::kBadArgument);
  const std::string program(comspec);
  const std::string line(commandLine);
  int error = 0;
  console.RunExternal([&]() -> pid_t {
    pid_t child = -1;
    error = Spawn(program, line, child);
    return error == 0 ? child : -1;
  });
  if (error != 0) throw RunError(SpawnErrorNumber(error, program));
}

}  // namespace orivane
