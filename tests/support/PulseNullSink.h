#pragma once

// A private PulseAudio sound server whose only sink is a null sink, and a recorder of what that
// sink plays (its monitor), for end-to-end tests and benchmarks of the sound:
//
//   orivane::support::PulseNullSink server;
//   if (!server.Ready()) GTEST_SKIP() << server.Failure();
//   ASSERT_TRUE(server.StartRecording());
//   PtySession session({.env = server.ClientEnvironment({"ORIVANE_SOUND=alsa"}), ...});
//   ...
//   ASSERT_TRUE(server.WaitForRecordedSeconds(server.RecordedSeconds() + 0.2));
//   auto tones = HeardTones(server.Recorded(), PulseNullSink::kSampleRate);
//
// The server runs as the current user (root too) with its runtime directory, home and socket in a
// temporary directory, loads nothing but the null sink and the native protocol, and never exits
// on its own; it is stopped with the object. Clients reach it through `ClientEnvironment`: the
// server's socket, an ALSA configuration whose default device is the pulse plugin, and the
// server's home as theirs, where the client's cookie goes.
//
// A null sink has no sound card to take back what it has mixed: idle, it mixes two seconds ahead,
// and a new stream waits out that block. The recorder therefore asks for short blocks, and so the
// sink runs as a sound card does under a desktop sound server; `Recorder::kIdleBlocks` keeps the
// default, to see that wait.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/TemporaryDirectory.h"

namespace orivane::support {

class PulseNullSink {
 public:
  static constexpr int kSampleRate = 48000;
  enum class Recorder { kShortBlocks, kIdleBlocks };

  PulseNullSink();
  ~PulseNullSink();
  PulseNullSink(const PulseNullSink&) = delete;
  PulseNullSink& operator=(const PulseNullSink&) = delete;

  // The server is up and takes clients; else why not.
  bool Ready() const { return failure_.empty(); }
  const std::string& Failure() const { return failure_; }

  // `extra` ("NAME=value") with what a client needs to play through the server.
  std::vector<std::string> ClientEnvironment(std::vector<std::string> extra = {}) const;

  // Starts recording the sink's monitor (mono, 16-bit, kSampleRate) and waits until sound
  // arrives; false (with Failure set) when it does not.
  bool StartRecording(Recorder recorder = Recorder::kShortBlocks);
  // Waits until the recording is at least this long; false (with Failure set) after 10 s.
  bool WaitForRecordedSeconds(double seconds);
  double RecordedSeconds() const;
  std::vector<std::int16_t> Recorded() const;

  // Stops the server where it stands (SIGSTOP), as a sound server that hangs: its clients'
  // connections stay open and nothing answers them; true once it has stopped. Thaw lets it go
  // on; the destructor does.
  bool Freeze();
  void Thaw();

 private:
  void Stop(pid_t& pid);

  TemporaryDirectory dir_;
  std::string socket_;
  std::string alsaConfig_;
  std::string recording_;
  pid_t server_ = -1;
  pid_t recorder_ = -1;
  bool frozen_ = false;
  std::string failure_;
};

}  // namespace orivane::support
