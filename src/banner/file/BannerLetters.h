#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "cp437/Cp437Bytes.h"
#include "text/CrLfPieces.h"

namespace orivane {

// A banner file's bytes as a picture takes them: each distinct letter (a run of lines that are
// not empty) once, and the banner as the sequence of its letters. A 32767-character banner of
// 819,000 lines is a few hundred letters and 32767 numbers. Bytes may come in pieces of any size.
class BannerLetters {
 public:
  struct Letter {
    std::uint32_t across = 0;  // the longest line's bytes
    std::uint32_t down = 0;    // 0: an empty line more than the one that ends every letter
    Bytes cells;               // the lines one after the other, top line first
    std::vector<std::uint32_t> lineEnds;  // where in `cells` each line ends
    bool operator==(const Letter&) const = default;
  };

  // The letters of whole lines, each without its line end.
  static BannerLetters Of(const std::vector<Bytes>& lines);

  // A banner file's bytes, split into lines as CrLfPieces splits them.
  void Feed(BytesView bytes);
  // The same for a block of bytes that may come again, which must stay where it is, unchanged,
  // until Finish (a rendered character's, say): a block that began and ended between letters is
  // split once, and where it comes again its letters are added again without reading it anew.
  void FeedBlock(BytesView block);
  // One line, without its line end.
  void AddLine(BytesView line);
  // Once every byte or line has been given.
  void Finish();

  const std::deque<Letter>& Letters() const { return letters_; }
  const std::vector<std::uint32_t>& Sequence() const { return sequence_; }

  bool operator==(const BannerLetters& other) const {
    return letters_ == other.letters_ && sequence_ == other.sequence_;
  }

 private:
  void EndLine();
  void EndLetter();
  void Add(Letter letter);
  bool BetweenLetters() const { return current_.cells.empty() && !split_.Holding(); }

  // Where in the sequence a block's letters were added the first time it was fed.
  struct BlockLetters {
    std::size_t size;
    std::size_t from;
    std::size_t to;
  };

  std::deque<Letter> letters_;
  std::vector<std::uint32_t> sequence_;
  std::unordered_multimap<std::uint64_t, std::uint32_t> index_;  // the letters by their hash
  Letter current_;             // the letter being read, the line being read at its end
  std::size_t lineStart_ = 0;  // where in current_.cells the line being read begins
  CrLfPieces split_;
  std::unordered_map<const char*, BlockLetters> blocks_;  // by where a block's bytes are
};

}  // namespace orivane
