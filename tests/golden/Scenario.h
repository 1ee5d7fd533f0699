#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "text/Bytes.h"

namespace orivane::support {

// What the terminal gives the run at one key wait.
struct ScriptStep {
  enum class Kind {
    kKeys,    // the keys, all at once: one key, or a paste that the run takes without waiting
    kBreak,   // Ctrl+C: the break key, which raises the flag and delivers no key
    kHangUp,  // the terminal goes away
  };
  Kind kind = Kind::kKeys;
  std::vector<Bytes> keys;
};

// How the print command's interpreter is named in the environment.
enum class Interpreter {
  kUnset,    // no COMSPEC at all
  kEmpty,    // COMSPEC set to nothing
  kMissing,  // COMSPEC names a program that is not there
  kScript,   // COMSPEC names a small script that writes down how it was started
};

// Something in the run's directory before the run starts.
enum class Before {
  kNothing,
  kDirectoryNamedABan,  // a directory A.BAN, which the banner file cannot be
};

struct Scenario {
  std::string name;  // also the recording's file name, without .txt
  std::vector<ScriptStep> steps;
  Interpreter interpreter = Interpreter::kUnset;
  Before before = Before::kNothing;
};

// A scenario is named by its name in test output.
inline void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// One step per byte: each byte a one-byte key at its own wait.
std::vector<ScriptStep> Typed(std::string_view bytes);
// One key (a two-byte PC key, say) at one wait.
std::vector<ScriptStep> Key(Bytes key);
// Every byte a key, all of them arriving at one wait.
std::vector<ScriptStep> Pasted(BytesView bytes);
std::vector<ScriptStep> Break();
std::vector<ScriptStep> HangUp();
std::vector<ScriptStep> operator+(std::vector<ScriptStep> steps,
                                  const std::vector<ScriptStep>& more);

// Every scenario the recordings hold, one row each.
const std::vector<Scenario>& Scenarios();

}  // namespace orivane::support
