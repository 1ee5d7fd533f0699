#pragma once

#include <sys/uio.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "charset/GlyphText.h"
#include "cp437/Cp437Bytes.h"
#include "script/Result.h"

namespace orivane {

// The scripting mode's output: ready pieces of the banner (each character's block, prepared once
// by Prepare) are queued by address and go out together in one writev(2) each time the queue is
// full, so a banner costs a write a thousand blocks and one copy, the kernel's. The pieces must
// stay where they are until the next Flush or the end of this. After a failed write it takes
// nothing more.
class BannerOutput {
 public:
  // Pieces a writev takes: at most IOV_MAX, and few enough that what is queued stays small.
  static constexpr std::size_t kPiecesPerWrite = 1024;

  // `fd` stays the caller's; `shown` is what a failure calls it. `encoder` may be null: code page
  // 437 as it is.
  BannerOutput(int fd, std::string shown, std::unique_ptr<GlyphTextConverter> encoder);

  // Appends to `kept` what `bytes` become in this output: the encoder's text, or the bytes as they
  // are. The bytes must end where a line ends (a block does), so that each is prepared alone.
  void Prepare(BytesView bytes, std::string& kept);

  // Whether what is written is UTF-8 text.
  bool WritesUtf8() const { return encoder_ && encoder_->IsUtf8(); }
  // Queues a piece; a full queue goes out first.
  void Put(std::string_view piece) {
    if (piece.empty()) return;
    if (queued_ == pieces_.size()) SendQueued();
    pieces_[queued_++] = {const_cast<char*>(piece.data()), piece.size()};
  }

  // Writes out what is queued, and with `last` what the encoder still holds. Gives Outcome().
  Result<> Flush(bool last = false);
  // Done while every write so far was whole, else the failure of the one that was not.
  const Result<>& Outcome() const { return outcome_; }
  // The bytes the destination holds.
  std::size_t Written() const { return written_; }

 private:
  void SendQueued();

  int fd_;
  std::string shown_;
  std::unique_ptr<GlyphTextConverter> encoder_;
  std::array<iovec, kPiecesPerWrite> pieces_{};
  std::size_t queued_ = 0;
  bool pipeSized_ = false;  // a pipe is enlarged, where it can be, before the first write
  std::string converted_;   // the encoder's text of the block being prepared
  std::string rest_;        // what the encoder gave at the end
  Result<> outcome_;
  std::size_t written_ = 0;
};

}  // namespace orivane
