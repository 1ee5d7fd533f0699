#pragma once

// Checks shared by the terminal's end-to-end tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/PtySession.h"
#include "support/PtyWaits.h"

namespace orivane::support {

// The terminal as the shell wants it back: line discipline as before the run, cursor shown in
// the terminal's own shape, attributes reset, autowrap on. Probes last: they write on the screen.
inline void ExpectTerminalGivenBack(PtySession& session) {
  EXPECT_TRUE(session.ModesRestored()) << "line discipline as before the run";
  PtyScreen& screen = session.Screen();
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.CursorShape(), PtyCursorShape::kBlock) << "libvterm's own default shape";
  EXPECT_TRUE(screen.CursorBlinks());
  EXPECT_EQ(screen.ProbePen(), (PtyCellColors{-1, -1, false, false})) << "attributes reset";
  EXPECT_TRUE(screen.ProbeAutowrap());
}

// A signal set from a /proc status file (name "SigBlk", "SigCgt", ...): bit n-1 for signal n.
inline unsigned long long SignalSet(const std::filesystem::path& status, std::string_view name) {
  std::ifstream file(status);
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
      return std::stoull(line.substr(name.size() + 1), nullptr, 16);
    }
  }
  ADD_FAILURE() << "no " << name << " in " << status;
  return 0;
}

inline bool InSet(unsigned long long set, int signal) { return (set >> (signal - 1) & 1) != 0; }

}  // namespace orivane::support
