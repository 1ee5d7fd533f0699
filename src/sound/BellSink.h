#pragma once

#include <string>

#include "console/ToneSink.h"

namespace orivane {

// The terminal's bell, one ring per tone, the tone's length kept as silence. On the Linux console
// the bell takes the tone's pitch and length.
class BellSink : public ToneSink {
 public:
  BellSink(int ttyFd, bool linuxConsole) : ttyFd_(ttyFd), linuxConsole_(linuxConsole) {}

  void Play(const Tone& tone, ToneInterrupt& interrupt) override;

  // The bytes that ring the bell for a tone.
  static std::string RingFor(const Tone& tone, bool linuxConsole);
  // Gives the Linux console its own bell pitch and length back.
  static const char* kLinuxBellReset;

 private:
  int ttyFd_;
  bool linuxConsole_;
};

}  // namespace orivane
