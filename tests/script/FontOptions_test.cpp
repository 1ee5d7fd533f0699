/*
 * Builds command lines from word lists, runs them through ParseScriptOptions, and checks the font
 * choice, the font-list switch and the wording of refusals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/ScriptOptions.h"

namespace orivane {
namespace {

Result<ScriptOptions> Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "orivane");
  std::vector<char*> argv;
  // Pointers are taken only after the insert above, which may move the strings; `words` owns the
  // characters throughout the parse.
  for (std::string& word : words) argv.push_back(word.data());
  // The closing null is not counted in argc, as with main's argv.
  argv.push_back(nullptr);
  return ParseScriptOptions(static_cast<int>(words.size()), argv.data(), TerminalCharset());
}

TEST(FontOptions, FontAndListFonts) {
  const Result<ScriptOptions> named = Parse({"--font=Uni2-VGA8", "x"});
  ASSERT_TRUE(named) << named.Why();
  EXPECT_EQ(named->font, "Uni2-VGA8");
  EXPECT_EQ(Parse({"--font", "/tmp/a.psf.gz", "x"})->font, "/tmp/a.psf.gz");
  EXPECT_EQ(Parse({"--fon=unifont", "x"})->font, "unifont") << "shortened, as GNU tools take it";
  // Without the option the font stays unset, unlike the empty name below, which is refused.
  EXPECT_FALSE(Parse({"x"})->font);
  EXPECT_TRUE(Parse({"--list-fonts"})->listFonts);
  EXPECT_TRUE(Parse({"--list-f"})->listFonts);
  const Result<ScriptOptions> empty = Parse({"--font=", "x"});
  EXPECT_EQ(empty.Why(), "the font is empty: give a font's name or file");
  const Result<ScriptOptions> withFrom = Parse({"--from=x.ban", "--font=unifont", "-o", "x.pdf"});
  EXPECT_NE(withFrom.Why().find("give no --font with it"), std::string::npos) << withFrom.Why();
  // Too short to settle on one option, where `--fon` above was enough.
  const Result<ScriptOptions> ambiguous = Parse({"--f=x", "y"});
  EXPECT_NE(ambiguous.Why().find("'--font'"), std::string::npos) << ambiguous.Why();
}

}  // namespace
}  // namespace orivane
