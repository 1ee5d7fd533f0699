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
  split_.Feed(bytes, [this](BytesView line) { AddLine(line); });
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
  if (!line.empty()) {
    lines_.emplace_back(line);
    widest_ = std::max(widest_, line.size());
    return;
  }
  if (!lines_.empty()) {
    EndLetter();
  } else {
    Add({});
  }
}

void BannerLetters::Finish() {
  split_.Finish([this](BytesView line) { AddLine(line); });
  if (!lines_.empty()) EndLetter();
  lines_.shrink_to_fit();
  blocks_.clear();
}

void BannerLetters::EndLetter() {
  Letter letter;
  letter.across = static_cast<std::uint32_t>(widest_);
  letter.down = static_cast<std::uint32_t>(lines_.size());
  std::size_t size = 0;
  for (const Bytes& line : lines_) size += line.size();
  // A letter's offsets are 32 bits: no banner file comes near 4 GiB (the largest a banner run
  // writes is about 115 MB), and one that did would be out of memory here first.
  if (size > UINT32_MAX) throw std::bad_alloc();
  letter.cells.reserve(size);
  letter.lineEnds.reserve(lines_.size());
  for (const Bytes& line : lines_) {
    letter.cells += line;
    letter.lineEnds.push_back(static_cast<std::uint32_t>(letter.cells.size()));
  }
  lines_.clear();
  widest_ = 0;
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
  letters_.push_back(std::move(letter));
  index_.emplace(hash, number);
  sequence_.push_back(number);
}

}  // namespace orivane
