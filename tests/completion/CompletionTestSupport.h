#pragma once

// What the tests of the completion phases share: the phases run to their end, with the stand-in
// interpreter and the environment they print through.
#include <optional>

#include "errors/RunError.h"
#include "run/Run.h"
#include "support/FakeInterpreter.h"
#include "support/HeadlessConsole.h"
#include "support/ScopedEnv.h"

namespace orivane::support {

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

}  // namespace orivane::support
