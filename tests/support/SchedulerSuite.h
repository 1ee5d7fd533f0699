#pragma once
// A test suite that prints through one scheduler of its own, started once for the whole suite (a
// scheduler takes a second or more to come up) and stopped after its last test. Each test skips,
// saying `why_`, where the scheduler did not start.
#include <gtest/gtest.h>

#include <string>

#include "support/PrivateScheduler.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {

class SchedulerSuite : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TemporaryDirectory;
    scheduler_ = new PrivateScheduler(*dir_);
    why_ = scheduler_->WhyNotStarted();
  }
  static void TearDownTestSuite() {
    delete scheduler_;
    delete dir_;
    scheduler_ = nullptr;
    dir_ = nullptr;
  }

  static inline TemporaryDirectory* dir_ = nullptr;
  static inline PrivateScheduler* scheduler_ = nullptr;
  static inline std::string why_;
};

}  // namespace orivane::support
