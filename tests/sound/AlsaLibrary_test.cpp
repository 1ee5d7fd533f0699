// ALSA's library, loaded at run time: what is said of one that is not there, cannot be loaded or
// lacks a function, and that the sink then leaves every tone to its fallback.
#include "sound/AlsaLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/Speaker.h"
#include "sound/AlsaSink.h"
#include "support/RecordingSink.h"

namespace orivane {
namespace {

const std::string kStubs = ORIVANE_ALSA_STUBS;

struct LibraryCase {
  const char* name;
  std::string path;
  std::string problem;  // a part of what is said; empty: loaded
};

class AlsaLibraryByPath : public testing::TestWithParam<LibraryCase> {};

TEST_P(AlsaLibraryByPath, LoadsWhollyOrSaysWhyNot) {
  const LibraryCase& given = GetParam();
  const AlsaLoad load = LoadAlsaLibrary(given.path.c_str());
  if (given.problem.empty()) {
    EXPECT_TRUE(load.Loaded()) << load.problem;
    EXPECT_NE(load.functions.pcmDrain, nullptr);
    EXPECT_NE(load.functions.pcmOpen, nullptr);
  } else {
    EXPECT_FALSE(load.Loaded());
    EXPECT_NE(load.problem.find(given.problem), std::string::npos) << load.problem;
    EXPECT_EQ(load.functions.pcmOpen, nullptr) << "none of its functions, not some";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlsaLibraryByPath,
    testing::Values(
        LibraryCase{"Absent", kStubs + "/none/libasound.so.2", "No such file or directory"},
        LibraryCase{"Unloadable", kStubs + "/unloadable/libasound.so.2", "libalsa_stub_missing.so"},
        LibraryCase{"LackingAFunction", kStubs + "/lacking/libasound.so.2",
                    kStubs + "/lacking/libasound.so.2 has no snd_pcm_drain"},
        LibraryCase{"Whole", kStubs + "/refusing/libasound.so.2", ""},
        LibraryCase{"TheSystems", kAlsaLibrary, ""}),
    [](const auto& instance) { return std::string(instance.param.name); });

struct SinkCase {
  const char* name;
  const char* stub;
  bool libraryProblem;  // said of the library, not only of the device
};

class AlsaSinkWithoutALibrary : public testing::TestWithParam<SinkCase> {};

// Every tone reaches the fallback whole, as it does when the device is missing; what is wrong with
// the library is kept for the caller to say, and a device that does not open is not the library's
// fault.
TEST_P(AlsaSinkWithoutALibrary, LeavesEveryToneToTheFallback) {
  const std::string library = kStubs + "/" + GetParam().stub + "/libasound.so.2";
  auto fallback = std::make_unique<support::RecordingSink>();
  support::RecordingSink* const heard = fallback.get();
  const auto notes = std::make_shared<SoundNotes>();
  std::vector<Tone> played{{800, 0.01}, {4000, Speaker::kTickSeconds}};
  {
    AlsaSink sink(std::move(fallback),
                  {.library = library.c_str(), .notes = notes, .libraryProblemLead = "lead: "});
    ToneInterrupt interrupt;
    for (const Tone& tone : played) sink.Play(tone, interrupt);
    sink.Quiet();
    EXPECT_EQ(heard->Tones(), played);
  }
  const std::vector<std::string> said = notes->Lines();
  if (GetParam().libraryProblem) {
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].starts_with("lead: ")) << said[0];
  } else {
    EXPECT_TRUE(said.empty()) << said[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AlsaSinkWithoutALibrary,
                         testing::Values(SinkCase{"Absent", "none", true},
                                         SinkCase{"Unloadable", "unloadable", true},
                                         SinkCase{"LackingAFunction", "lacking", true},
                                         SinkCase{"DeviceRefused", "refusing", false}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
