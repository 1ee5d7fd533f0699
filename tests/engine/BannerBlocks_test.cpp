#include "engine/BannerBlocks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BannerLines.h"
#include "engine/Font.h"
#include "engine/GlyphBits.h"
#include "engine/GlyphLoad.h"

namespace orivane {
namespace {

// What the renderer writes for one character straight into a file.
struct FileBytes {
  Bytes bytes;
  void WriteBanner(BytesView piece) { bytes.append(piece); }
  void EndBannerLine() { bytes += "\r\n"; }
};

Bytes Rendered(const FontWindow& window, int scale, std::optional<BytesView> fill,
               std::uint8_t character) {
  GlyphBits glyph;
  LoadGlyphBits(&window, character, glyph);
  BannerLines lines(scale, fill);
  FileBytes file;
  lines.WriteCharacter(file, glyph, static_cast<char>(character));
  return file.bytes;
}

struct BlockCase {
  const char* name;
  int scale;
  std::optional<BytesView> fill;
};

class BannerBlocksTest : public testing::TestWithParam<BlockCase> {
 protected:
  const FontWindow window_ = MachineFontWindow(FontTable());
};

// Every code's block is the bytes the renderer writes for it, in any order of asking and asked
// again (as entered, the block of one character must not take the pattern of the one before).
TEST_P(BannerBlocksTest, EachBlockIsWhatTheRendererWritesForItsCharacter) {
  const BlockCase& given = GetParam();
  BannerBlocks<Bytes> blocks(window_, given.scale, given.fill);
  for (const int code : {65, 66, 65, 0, 13, 10, 255, 128, 219, 32, 66}) {
    const auto character = static_cast<std::uint8_t>(code);
    EXPECT_EQ(blocks.Block(character), Rendered(window_, given.scale, given.fill, character))
        << "code " << code;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BannerBlocksTest,
                         testing::Values(BlockCase{"Scale1Hash", 1, "#"},
                                         BlockCase{"Scale2AsEntered", 2, std::nullopt},
                                         BlockCase{"Scale3AsEntered", 3, std::nullopt},
                                         BlockCase{"Scale3TwoByteFill", 3, BytesView("\0;", 2)}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A block is built and prepared the first time its character comes, never again, and stays where
// it is while the others are built: the output queues blocks by their address. What an output
// keeps is its own bytes, the banner file's here, marked.
TEST(BannerBlocks, EachCharacterIsPreparedOnceAndItsBlockStaysPut) {
  const FontWindow window = MachineFontWindow(FontTable());
  std::vector<int> prepared;
  BannerBlocks<std::string> blocks(window, 1, "#", [&prepared](BytesView block, std::string& kept) {
    prepared.push_back(static_cast<int>(block.size()));
    kept = "<" + std::string(RawBytes(block)) + ">";
  });
  const std::string_view a = blocks.Block('A');
  for (int code = 0; code < 256; ++code) blocks.Block(static_cast<std::uint8_t>(code));
  EXPECT_EQ(prepared.size(), 256u);
  EXPECT_EQ(blocks.Block('A').data(), a.data());
  EXPECT_EQ(a, "<" + std::string(RawBytes(Rendered(window, 1, "#", 'A'))) + ">");
  EXPECT_EQ(prepared.size(), 256u) << "asked again, nothing is built";
}

}  // namespace
}  // namespace orivane
