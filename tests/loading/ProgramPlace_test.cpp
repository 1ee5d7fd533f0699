#include "loading/ProgramPlace.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orivane {
namespace {

// This test program is built into the build tree's tests folder: that is where it is installed,
// by its full path, whatever directory the test runs in.
TEST(ProgramPlace, IsTheRunningProgramsOwnFileAndFolder) {
  const std::filesystem::path tests = std::filesystem::canonical(ORIVANE_BUILD_DIR "/tests");
  const std::filesystem::path program = ProgramFile();
  EXPECT_TRUE(program.is_absolute()) << program;
  EXPECT_EQ(program.filename(), "orivane_loading_tests");
  EXPECT_EQ(program.parent_path(), tests);
  EXPECT_EQ(ProgramFolder(), tests.string());
}

}  // namespace
}  // namespace orivane
