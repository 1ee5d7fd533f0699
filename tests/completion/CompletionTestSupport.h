#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/Run.h"
#include "console/RunError.h"
#include "support/HeadlessConsole.h"

namespace orivane::testing {

// A fresh directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orivane-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The working directory for as long as it lives; the banner file goes there.
class ScopedWorkingDir {
 public:
  explicit ScopedWorkingDir(const std::filesystem::path& dir)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedWorkingDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  ScopedWorkingDir(const ScopedWorkingDir&) = delete;
  ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

 private:
  std::filesystem::path previous_;
};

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

inline void WriteFile(const std::string& path, const std::string& content, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  ::chmod(path.c_str(), mode);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A stand-in for the system command interpreter. It writes down its arguments one per line, the
// directory it runs in, and the banner file as it finds it, and prints nothing.
class FakeInterpreter {
 public:
  explicit FakeInterpreter(const TempDir& dir)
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
                  "for f in *.BAN; do [ -f \"$f\" ] && cat \"$f\" > \"$out/banner\"; done\n"
                  "exit 3\n",
              0755);
  }

  const std::string& Program() const { return program_; }
  bool Ran() const { return std::filesystem::exists(record_ + "/args"); }
  std::string Arguments() const { return ReadFile(record_ + "/args"); }
  std::string WorkingDir() const { return ReadFile(record_ + "/cwd"); }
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
