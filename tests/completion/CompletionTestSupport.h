#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "errors/RunError.h"
#include "run/Run.h"
#include "support/Files.h"
#include "support/HeadlessConsole.h"
#include "support/TemporaryDirectory.h"

namespace orivane::testing {

// Sets (or, with nullopt, removes) one environment variable, and puts it back at the end.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) previous_ = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(previous_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> previous_;
};

// A stand-in for the system command interpreter. It writes down its arguments one per line, the
// directory it runs in, and the banner file as it finds it, and prints nothing.
class FakeInterpreter {
 public:
  explicit FakeInterpreter(const TemporaryDirectory& dir)
      : program_(dir / "command.sh"), record_(dir / "record") {
    std::filesystem::create_directory(record_);
    WriteFile(program_,
              "#!/bin/sh\n"
              "out='" +
                  record_ +
                  "'\n"
                  ": > \"$out/args\"\n"
                  "for arg in \"$@\"; do printf '%s\\n' \"$arg\" >> \"$out/args\"; done\n"
                  "pwd > \"$out/cwd\"\n"
                  "printf '%s' \"${COMSPEC-(none)}\" > \"$out/comspec\"\n"
                  "for f in *.BAN; do [ -f \"$f\" ] && cat \"$f\" > \"$out/banner\"; done\n"
                  "exit 3\n",
              0755);
  }

  const std::string& Program() const { return program_; }
  bool Ran() const { return std::filesystem::exists(record_ + "/args"); }
  std::string Arguments() const { return ReadFile(record_ + "/args"); }
  std::string WorkingDir() const { return ReadFile(record_ + "/cwd"); }
  // COMSPEC in the interpreter's environment, "(none)" when it had none.
  std::string Comspec() const { return ReadFile(record_ + "/comspec"); }
  std::string Banner() const { return ReadFile(record_ + "/banner"); }

 private:
  std::string program_;
  std::string record_;
};

// How a phase that never returns ended: through EndRun, or with a run-time error that the main
// sequence's trap would catch.
struct Ending {
  std::optional<int> exitStatus;  // set when the run ended through EndRun
  std::optional<int> error;
};

template <typename Phase>
Ending RunToEnd(Phase&& phase) {
  Ending ending;
  try {
    phase();
  } catch (const EndOfRun& end) {
    ending.exitStatus = end.status;
  } catch (const RunError& error) {
    ending.error = error.Number();
  }
  return ending;
}

}  // namespace orivane::testing
