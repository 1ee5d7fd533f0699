// The scripting mode's --print: the banner goes to lp (a stand-in first on PATH) through the
// spooler code orivane-comspec uses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/ScriptProcess.h"
#include "support/Files.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using testing::ReadFile;
using testing::ScriptEnd;
using testing::TemporaryDirectory;
using testing::WriteFile;

// The banner as the spooler's text: each CR LF an LF; ASCII and # stay as they are.
std::string AsPrintText(std::string banner) {
  for (std::size_t at; (at = banner.find("\r\n")) != std::string::npos;) banner.erase(at, 1);
  return banner;
}

class ScriptPrint : public ::testing::Test {
 protected:
  // lp notes its arguments and the text it was given, then ends with `status`.
  void FakeLp(int status) {
    std::filesystem::create_directories(bin_);
    WriteFile(bin_ / "lp",
              "#!/bin/sh\n"
              "out='" +
                  record_.string() +
                  "'\n"
                  ": > \"$out/args\"\n"
                  "for arg in \"$@\"; do printf '%s\\n' \"$arg\" >> \"$out/args\"; done\n"
                  "for last in \"$@\"; do :; done\n"
                  "cat \"$last\" > \"$out/printed\"\n"
                  "echo 'request id is PRN-1 (1 file(s))'\n"
                  "exit " +
                  std::to_string(status) + "\n",
              0755);
    WriteFile(bin_ / "lpstat", "#!/bin/sh\necho 'no system default destination'\n", 0755);
    WriteFile(bin_ / "lpoptions", "#!/bin/sh\nexit 1\n", 0755);
  }

  ScriptEnd Orivane(std::vector<std::string> args) {
    const char* path = std::getenv("PATH");
    return testing::RunScript({.args = std::move(args),
                               .env = {{"PATH", bin_.string() + ":" + (path ? path : "/usr/bin")},
                                       {"LPDEST", std::nullopt},
                                       {"TMPDIR", dir_.Path().string()}}});
  }

  void SetUp() override { std::filesystem::create_directories(record_); }

  TemporaryDirectory dir_;
  const std::filesystem::path bin_ = dir_.Path() / "bin";
  const std::filesystem::path record_ = dir_.Path() / "record";
};

TEST_F(ScriptPrint, PrintAloneWritesNothingToStandardOutput) {
  FakeLp(0);
  const ScriptEnd end = Orivane({"-p", "-f", "#", "Hi"});
  EXPECT_EQ(end.status, 0) << end.err;
  EXPECT_EQ(end.out.find("\r\n"), std::string::npos) << "no banner on standard output";
  EXPECT_EQ(ReadFile(record_ / "printed"),
            AsPrintText(testing::RunScript({.args = {"-f", "#", "Hi"}}).out));
  const std::string args = ReadFile(record_ / "args");
  EXPECT_TRUE(args.starts_with("-t\n")) << args;
  EXPECT_NE(args.find("\n-o\ndocument-format=text/plain\n"), std::string::npos) << args;
  EXPECT_TRUE(args.ends_with("\n--\n/dev/stdin\n")) << args;
  EXPECT_EQ(args.find("\n-d\n"), std::string::npos) << args;
  // Its passing file is gone again.
  std::size_t left = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    left += entry.path().filename().string().starts_with("orivane-");
  }
  EXPECT_EQ(left, 0u);
}

TEST_F(ScriptPrint, WithAFileAndADestinationTheFileIsWrittenAndPrintedThere) {
  FakeLp(0);
  const std::string file = dir_ / "hi.ban";
  const ScriptEnd end =
      Orivane({"--print", "--destination=PDF", "-o", file, "-f", "\xE2\x96\x88", "Hi"});
  EXPECT_EQ(end.status, 0) << end.err;
  const std::string banner = ReadFile(file);
  EXPECT_NE(banner.find('\xDB'), std::string::npos) << "the file is code page 437";
  std::string printed = AsPrintText(banner);
  for (std::size_t at; (at = printed.find('\xDB')) != std::string::npos;) {
    printed.replace(at, 1, "\xE2\x96\x88");
  }
  EXPECT_EQ(ReadFile(record_ / "printed"), printed);
  const std::string args = ReadFile(record_ / "args");
  EXPECT_TRUE(args.starts_with("-t\n" + file + "\n")) << args;
  EXPECT_NE(args.find("\n-d\nPDF\n"), std::string::npos) << "the printer is lp's -d: " << args;
  EXPECT_TRUE(args.ends_with("\n--\n/dev/stdin\n")) << args;
}

TEST_F(ScriptPrint, DashAsTheOutputPrintsAndWritesToStandardOutput) {
  FakeLp(0);
  const ScriptEnd end = Orivane({"-p", "-o", "-", "Hi"});
  EXPECT_EQ(end.status, 0) << end.err;
  const std::string banner = testing::RunScript({.args = {"Hi"}}).out;
  EXPECT_TRUE(end.out.starts_with(banner)) << "the banner, then lp's answer";
  EXPECT_EQ(ReadFile(record_ / "printed"), AsPrintText(banner));
}

TEST_F(ScriptPrint, TheSpoolersRefusalIsPassedOn) {
  FakeLp(1);
  const ScriptEnd refused = Orivane({"-p", "Hi"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("orivane: the print spooler refused the job (lp exit status 1)"),
            std::string::npos)
      << refused.err;
}

TEST_F(ScriptPrint, NoLpIsAFailure) {
  std::filesystem::create_directories(bin_);
  const ScriptEnd end = testing::RunScript(
      {.args = {"-p", "Hi"}, .env = {{"PATH", bin_.string()}, {"TMPDIR", dir_.Path().string()}}});
  EXPECT_EQ(end.status, 1);
  EXPECT_NE(end.err.find("lp was not found"), std::string::npos) << end.err;
}

}  // namespace
}  // namespace orivane
