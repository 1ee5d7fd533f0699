#include "loading/RuntimeLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace orivane {
namespace {

using GetPid = pid_t (*)();

struct LookupCase {
  const char* name;
  const char* library;
  const char* first;  // looked up before getpid
  std::string problem;
};

class RuntimeLibraryLookup : public testing::TestWithParam<LookupCase> {};

// A function is had only from a library that opened and has every function asked for before it;
// the first thing missing is what is said.
TEST_P(RuntimeLibraryLookup, GivesTheFunctionsOrSaysWhatIsMissing) {
  const LookupCase& given = GetParam();
  GetPid first = nullptr;
  GetPid getPid = nullptr;
  RuntimeLibrary library(given.library);
  library.Find(given.first, first).Find("getpid", getPid);
  if (given.problem.empty()) {
    EXPECT_EQ(library.Problem(), "");
    ASSERT_NE(getPid, nullptr);
    EXPECT_EQ(getPid(), ::getpid());
  } else {
    EXPECT_NE(library.Problem().find(given.problem), std::string::npos) << library.Problem();
    EXPECT_EQ(getPid, nullptr) << "nothing after the problem is looked up";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RuntimeLibraryLookup,
                         testing::Values(LookupCase{"Whole", "libc.so.6", "getppid", ""},
                                         LookupCase{"Absent", "libnosuch-orivane.so.1", "getppid",
                                                    "libnosuch-orivane.so.1"},
                                         LookupCase{"LackingAFunction", "libc.so.6",
                                                    "orivane_no_such_function",
                                                    "libc.so.6 has no orivane_no_such_function"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
