// Reading a banner file back, as printing and pictures of --from do: the margin counted and cut,
// and the file split into its distinct letters, over the bytes of a 2000-character banner at
// scale 3 (3.5 MB), fed in the 64 KiB pieces the readers read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "banner/file/BannerLetters.h"
#include "banner/file/LeftMargin.h"
#include "cp437/Cp437Bytes.h"
#include "engine/BannerBlocks.h"
#include "engine/Font.h"
#include "engine/GlyphLoad.h"

namespace {

using namespace orivane;

const Bytes& BannerBytes() {
  static const Bytes bytes = [] {
    const FontWindow window = MachineFontWindow(FontTable());
    BannerBlocks<Bytes> blocks(window, 3, BytesView("#"));
    Bytes all;
    for (int i = 0; i < 2000; ++i) all.append(blocks.Block(static_cast<std::uint8_t>(32 + i % 95)));
    return all;
  }();
  return bytes;
}

template <class Take>
void InPieces(const Bytes& bytes, Take&& take) {
  constexpr std::size_t kPiece = 65536;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    take(BytesView(bytes).substr(at, kPiece));
  }
}

void BM_CountMargin(benchmark::State& state) {
  const Bytes& bytes = BannerBytes();
  for (auto _ : state) {
    LeftMarginCount count;
    InPieces(bytes, [&](BytesView piece) { count.Feed(piece); });
    benchmark::DoNotOptimize(count.Columns());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_CountMargin);

void BM_CutMargin(benchmark::State& state) {
  const Bytes& bytes = BannerBytes();
  for (auto _ : state) {
    LeftMarginCut cut(24);
    std::size_t kept = 0;
    InPieces(bytes, [&](BytesView piece) { kept += cut.Cut(piece).size(); });
    benchmark::DoNotOptimize(kept);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_CutMargin);

void BM_SplitIntoLetters(benchmark::State& state) {
  const Bytes& bytes = BannerBytes();
  for (auto _ : state) {
    BannerLetters letters;
    InPieces(bytes, [&](BytesView piece) { letters.Feed(piece); });
    letters.Finish();
    benchmark::DoNotOptimize(letters.Sequence().size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_SplitIntoLetters);

}  // namespace
