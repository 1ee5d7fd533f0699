#include "script/BannerOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "errors/ProblemReport.h"

namespace orivane {

namespace {

// A pipe takes 64 KiB before its writer waits for the reader, so a banner of megabytes goes
// through in many turns of writer and reader. A pipe made as large as what is queued (up to what
// the system lets anyone make one) takes it in far fewer. Anything but a pipe refuses, as does a
// pipe its user may not enlarge further, and stays as it is.
void EnlargePipe(int fd, const iovec* pieces, std::size_t count) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < count; ++i) bytes += pieces[i].iov_len;
  constexpr std::size_t kLargest = 1 << 20;  // /proc/sys/fs/pipe-max-size unless raised
  const int size = ::fcntl(fd, F_GETPIPE_SZ);
  if (size > 0 && bytes > static_cast<std::size_t>(size)) {
    ::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(std::min(bytes, kLargest)));
  }
}

}  // namespace

BannerOutput::BannerOutput(int fd, std::string shown, std::unique_ptr<GlyphTextConverter> encoder)
    : fd_(fd), shown_(std::move(shown)), encoder_(std::move(encoder)) {}

void BannerOutput::Prepare(BytesView bytes, std::string& kept) {
  if (!encoder_) {
    // A banner file's bytes go out as they are.
    kept.append(bytes.data(), bytes.size());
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
  if (!pipeSized_) {
    pipeSized_ = true;
    EnlargePipe(fd_, next, queued_);
  }
  queued_ = 0;
  while (outcome_ && next != end) {
    const ssize_t wrote = ::writev(fd_, next, static_cast<int>(end - next));
    if (wrote < 0) {
      if (errno == EINTR) continue;
      outcome_ = Failure{SystemFailure(shown_, errno)};
      return;
    }
    // Nothing taken of pieces that are never empty: a device that keeps doing so would have the
    // loop spin, so it is a failure of the device's.
    if (wrote == 0) {
      outcome_ = Failure{SystemFailure(shown_, EIO)};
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
