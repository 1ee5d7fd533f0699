#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "console/ToneSink.h"

namespace orivane::support {

// Records every tone instead of sounding it, and takes no time, so tests never sleep for sound.
// Hold() makes the sink block on each tone until Release(), to see the queue fill up; a tone cut
// short (as the speaker does when it stops) ends the block too, so a test that fails while holding
// does not hang in the speaker's destructor.
class RecordingSink : public ToneSink {
 public:
  void Play(const Tone& tone, ToneInterrupt& interrupt) override;
  std::vector<Tone> Tones() const;
  void Hold();
  void Release(int tones);
  // Waits until the sink is playing (blocked on) a tone; false when it is not after `timeout`.
  bool WaitUntilBlocked(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Tone> tones_;
  bool holding_ = false;
  int released_ = 0;
  bool blocked_ = false;
};

}  // namespace orivane::support
