#include "banner/file/BannerLetters.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>

namespace orivane {

namespace {

std::uint64_t HashOf(const BannerLetters::Letter& letter) {
  std::uint64_t hash = std::hash<BytesView>()(letter.cells);
  for (const std::uint32_t end : letter.lineEnds) hash = (hash ^ end) * 1099511628211ull;
  return hash;
}

}  // namespace

BannerLetters BannerLetters::Of(const std::vector<Bytes>& lines) {
  BannerLetters letters;
  for (const Bytes& line : lines) letters.AddLine(line);
  letters.Finish();
  return letters;
}

void BannerLetters::Feed(BytesView bytes) {
  split_.Feed(
      bytes, [this](BytesView piece) { current_.cells.append(piece); }, [this] { EndLine(); });
}

void BannerLetters::FeedBlock(BytesView block) {
  const bool between = BetweenLetters();
  if (between) {
    const auto known = blocks_.find(block.data());
    if (known != blocks_.end() && known->second.size == block.size()) {
      for (std::size_t entry = known->second.from; entry < known->second.to; ++entry) {
        const std::uint32_t letter = sequence_[entry];
        sequence_.push_back(letter);
      }
      return;
    }
  }
  const std::size_t from = sequence_.size();
  Feed(block);
  if (between && BetweenLetters()) {
    blocks_[block.data()] = {block.size(), from, sequence_.size()};
  }
}

void BannerLetters::AddLine(BytesView line) {
  current_.cells.append(line);
  EndLine();
}

void BannerLetters::Finish() {
  split_.Finish([this](BytesView piece) { current_.cells.append(piece); });
  if (current_.cells.size() > lineStart_) EndLine();
  if (!current_.lineEnds.empty()) EndLetter();
  blocks_.clear();
}

// The line read since the last ends: a line of the letter being read, or, empty, the end of that
// letter (or a letter of no lines where none is being read).
void BannerLetters::EndLine() {
  const std::size_t end = current_.cells.size();
  if (end == lineStart_) {
    if (!current_.lineEnds.empty()) {
      EndLetter();
    } else {
      Add({});
    }
    return;
  }
  // A letter's offsets are 32 bits: no banner file comes near 4 GiB (the largest a banner run
  // writes is about 115 MB), and one that did would be out of memory here first.
  if (end > UINT32_MAX) throw std::bad_alloc();
  current_.across = std::max(current_.across, static_cast<std::uint32_t>(end - lineStart_));
  current_.lineEnds.push_back(static_cast<std::uint32_t>(end));
  lineStart_ = end;
}

void BannerLetters::EndLetter() {
  current_.down = static_cast<std::uint32_t>(current_.lineEnds.size());
  Letter letter = std::move(current_);
  current_ = {};
  lineStart_ = 0;
  Add(std::move(letter));
}

void BannerLetters::Add(Letter letter) {
  const std::uint64_t hash = HashOf(letter);
  const auto [begin, end] = index_.equal_range(hash);
  for (auto it = begin; it != end; ++it) {
    if (letters_[it->second] == letter) {
      sequence_.push_back(it->second);
      return;
    }
  }
  const auto number = static_cast<std::uint32_t>(letters_.size());
  // Kept for the run: no room beyond its bytes.
  letter.cells.shrink_to_fit();
  letter.lineEnds.shrink_to_fit();
  letters_.push_back(std::move(letter));
  index_.emplace(hash, number);
  sequence_.push_back(number);
}

}  // namespace orivane
