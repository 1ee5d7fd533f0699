#include "script/BannerOutput.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "errors/ProblemReport.h"

namespace orivane {

BannerOutput::BannerOutput(int fd, std::string shown, std::unique_ptr<GlyphTextConverter> encoder)
    : fd_(fd), shown_(std::move(shown)), encoder_(std::move(encoder)) {}

void BannerOutput::Prepare(std::string_view bytes, std::string& kept) {
  if (!encoder_) {
    kept.append(bytes);
    return;
  }
  // The converter wants room for the longest text the bytes could become, three times their
  // size; kept for every block that would be three times the memory, each block's allocation
  // growing the heap anew. Converted into one buffer, each block keeps only its own size.
  converted_.clear();
  encoder_->Convert(bytes, converted_);
  kept.append(converted_);
}

Result<> BannerOutput::Flush(bool last) {
  if (last && encoder_ && outcome_) {
    rest_ = encoder_->Finish();
    Put(rest_);
  }
  SendQueued();
  return outcome_;
}

void BannerOutput::SendQueued() {
  iovec* next = pieces_.data();
  iovec* const end = next + queued_;
  queued_ = 0;
  while (outcome_ && next != end) {
    const ssize_t wrote = ::writev(fd_, next, static_cast<int>(end - next));
    if (wrote < 0) {
      if (errno == EINTR) continue;
      outcome_ = Failure{SystemFailure(shown_, errno)};
      return;
    }
    // A short write is retried from where it stopped: the rest then either goes or says why it
    // cannot.
    written_ += static_cast<std::size_t>(wrote);
    for (auto left = static_cast<std::size_t>(wrote); left > 0;) {
      if (left < next->iov_len) {
        next->iov_base = static_cast<char*>(next->iov_base) + left;
        next->iov_len -= left;
        break;
      }
      left -= next->iov_len;
      ++next;
    }
  }
}

}  // namespace orivane
