#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "charset/GlyphText.h"
#include "script/Result.h"

namespace orivane {

// The scripting mode's banner sink: the pieces gather in a buffer that goes out in one write(2)
// each time it is full (through the encoder when there is one), so a banner costs a few large
// writes rather than one per piece. After a failed write it takes nothing more.
class BannerOutput {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  // `fd` stays the caller's; `shown` is what a failure calls it. `encoder` may be null: code page
  // 437 as it is.
  BannerOutput(int fd, std::string shown, std::unique_ptr<GlyphTextConverter> encoder);

  // A piece that does not fit sends the buffer out first. A plain array rather than a string:
  // this is called for every few bytes of the banner, so it does no more than a copy.
  void WriteBanner(std::string_view bytes) {
    if (bytes.size() > kBufferSize - used_) {
      SendHeld();
      if (bytes.size() > kBufferSize) {
        Send(bytes);
        return;
      }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void EndBannerLine() { WriteBanner("\r\n"); }

  // Writes out what is buffered, and with `last` what the encoder still holds. Gives Outcome().
  Result<> Flush(bool last = false);
  // Done while every write so far was whole, else the failure of the one that was not.
  const Result<>& Outcome() const { return outcome_; }
  // The bytes the destination holds.
  std::size_t Written() const { return written_; }

 private:
  void SendHeld();
  void Send(std::string_view bytes);
  void WriteAll(std::string_view bytes);

  int fd_;
  std::string shown_;
  std::unique_ptr<GlyphTextConverter> encoder_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  Result<> outcome_;
  std::size_t written_ = 0;
};

}  // namespace orivane
