#include "script/PictureOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orivane {
namespace {

ScriptOptions Options(std::vector<std::string> args) {
  args.insert(args.begin(), "orivane");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const Result<ScriptOptions> parsed =
      ParseScriptOptions(static_cast<int>(args.size()), argv.data(), TerminalCharset());
  EXPECT_TRUE(parsed) << parsed.Why();
  return parsed ? *parsed : ScriptOptions();
}

// What a reader shows as the document's name: the file's own name, without its folder, where
// there is a file; else the start of the text.
TEST(PictureTitle, IsTheFilesNameOrTheStartOfTheText) {
  const struct {
    std::vector<std::string> args;
    std::string textTitle;
    std::string title;
  } cases[] = {
      {{"-o", "signs/OPEN.pdf", "Open"}, "Open", "OPEN.pdf"},
      {{"-o", "b.svg", "Hi"}, "Hi", "b.svg"},
      {{"--format=pdf", "Hi there"}, "Hi there", "Hi there"},
      {{"--format=png", "--from=old/SIGN.BAN"}, "", "SIGN.BAN"},
      {{"-o", "x.pdf", "--from=SIGN.BAN"}, "", "x.pdf"},
      {{"--format=pdf", "--from=-"}, "", "orivane"},
      {{"--format=pdf", ""}, "", "orivane"},
  };
  for (const auto& c : cases) {
    const PictureRequest request = PictureRequestFor(Options(c.args), {}, c.textTitle);
    EXPECT_EQ(request.title, c.title) << c.args[0] << " " << c.args[1];
  }
}

// The text's first 40 characters, each the glyph the screen shows for its byte: no control
// character reaches a reader's title bar.
TEST(PictureTitle, OfATextIsItsFirstFortyCharactersAsGlyphs) {
  EXPECT_EQ(TitleOfText(Bytes(50, 'x')), std::string(40, 'x'));
  EXPECT_EQ(TitleOfText("a\x01\x1b"
                        "b"),
            "a\u263A\u2190b");
  EXPECT_EQ(TitleOfText("a\r\nb"), "a\u266A\u25D9b");
  EXPECT_EQ(TitleOfText(""), "");
}

}  // namespace
}  // namespace orivane
