/*
 * Plays one tone through a sink writing to a pipe and compares the bytes read back, with and
 * without the Linux console's pitch and length sequences.
 */
#include "sound/BellSink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "console/Speaker.h"

namespace orivane {
namespace {

std::string RingThroughAPipe(const Tone& tone, bool linuxConsole) {
  int fds[2];
  // Non-blocking, so a sink that writes nothing makes the read fail and give an empty string
  // instead of hanging the test.
  EXPECT_EQ(::pipe2(fds, O_NONBLOCK), 0);
  BellSink sink(fds[1], linuxConsole);
  ToneInterrupt interrupt;
  interrupt.Cancel();  // keep the tone's time short: the ring itself goes out first
  sink.Play(tone, interrupt);
  char buffer[64];
  const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
  ::close(fds[0]);
  ::close(fds[1]);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

TEST(BellSink, RingsTheTerminalBellOncePerTone) {
  EXPECT_EQ(RingThroughAPipe(Speaker::kBeep, false), "\a");
}

TEST(BellSink, OnTheLinuxConsoleTheBellTakesTheTonesPitchAndLength) {
  EXPECT_EQ(RingThroughAPipe(Speaker::kBeep, true), "\x1b[10;800]\x1b[11;247]\a");
  // The tone lasts 54.92 ms, so 55 pins rounding to the nearest millisecond, not truncation.
  EXPECT_EQ(RingThroughAPipe(Tone{4000, 65536.0 / 1193182.0}, true), "\x1b[10;4000]\x1b[11;55]\a");
}

}  // namespace
}  // namespace orivane
