/*
 * Sounds a tone by writing the terminal's bell bytes to a descriptor, then keeps the caller for
 * the tone's length in the interrupt's wait.
 */
#include "sound/BellSink.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace orivane {

const char* BellSink::kLinuxBellReset = "\x1b[10]\x1b[11]";

std::string BellSink::RingFor(const Tone& tone, bool linuxConsole) {
  if (!linuxConsole) return "\a";
  const long hertz = std::lround(tone.frequency);
  // At least 1 ms is asked for, as a tone of 0.0004 s would round to 0.
  const long ms = std::max(1L, std::lround(tone.seconds * 1000.0));
  return "\x1b[10;" + std::to_string(hertz) + "]\x1b[11;" + std::to_string(ms) + "]\a";
}

void BellSink::Play(const Tone& tone, ToneInterrupt& interrupt) {
  const std::string ring = RingFor(tone, linuxConsole_);
  // One write, so the bell never lands inside a frame.
  [[maybe_unused]] ssize_t ignored = ::write(ttyFd_, ring.data(), ring.size());
  interrupt.WaitFor(std::chrono::duration<double>(tone.seconds));
}

}  // namespace orivane
