#pragma once

#include <filesystem>
#include <string>

#include "support/Files.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {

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

}  // namespace orivane::support
