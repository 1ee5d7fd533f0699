#pragma once

// The signals that end a program which prints, sent while one of the spooler's programs it
// started hangs: each is to be passed on, the spooler's program gone with it, and the program
// ended by the same signal with nothing left in its temporary directory.

#include <ostream>
#include <string>
#include <vector>

#include "support/TemporaryDirectory.h"

namespace orivane::support {

struct HungSpooler {
  const char* name;
  const char* program;  // the one that hangs: lp, lpstat or lpoptions
  int signal;
  bool deaf;  // it ignores the signal, so it has to be killed
};

inline void PrintTo(const HungSpooler& hung, std::ostream* out) { *out << hung.name; }

extern const std::vector<HungSpooler> kHungSpoolers;

// Runs `argv` in `dir` with stand-ins for lp, lpstat and lpoptions first on PATH, the one the
// case names hanging, and TMPDIR a directory of its own; once it hangs, sends the case's signal
// to the program and checks what is left.
void ExpectSignalPassedOn(const std::vector<std::string>& argv, const HungSpooler& hung,
                          const TemporaryDirectory& dir);

}  // namespace orivane::support
