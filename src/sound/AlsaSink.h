#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "console/ToneSink.h"
#include "sound/AlsaDevice.h"
#include "sound/AlsaLibrary.h"
#include "sound/SoundNotes.h"

namespace orivane {

struct AlsaSinkOptions {
  const char* library = kAlsaLibrary;  // by soname or path
  // Where what went wrong is noted, to be said once the speaker has stopped; none: not noted.
  std::shared_ptr<SoundNotes> notes = {};
  // Said before why the library cannot serve; empty: that is not said.
  std::string libraryProblemLead = {};
  // Said after why a device was given up: what sounds instead.
  std::string instead = "the bell took its place";
};

// Tones on the sound card's "default" device (AlsaDevice), driven on a thread of the sink's own so
// that the speaker never waits on the library beyond a deadline: opening the device, each tone
// (its length and 0.2 s) and the sound's end. When the library is not there, cannot be loaded or
// lacks a function, or the device cannot be opened, fails later or misses a deadline, the device
// is given up for good and the fallback sink takes over. A device that does not come back is left
// where it is; its thread is never waited for.
class AlsaSink : public ToneSink {
 public:
  static constexpr int kSampleRate = AlsaDevice::kSampleRate;
  // How long past a step's own deadline its answer is waited for.
  static constexpr std::chrono::milliseconds kGrace{100};

  using Options = AlsaSinkOptions;
  explicit AlsaSink(std::unique_ptr<ToneSink> fallback, Options options = {});
  ~AlsaSink() override;
  AlsaSink(const AlsaSink&) = delete;
  AlsaSink& operator=(const AlsaSink&) = delete;

  void Play(const Tone& tone, ToneInterrupt& interrupt) override;
  // Lets what is queued in the device sound to the end, then holds it idle.
  void Quiet() override;

 private:
  struct Line;
  using Outcome = AlsaDevice::Outcome;
  enum class Order { kNone, kPlay, kQuiet };

  // Hands the device's thread an order and waits for its answer, at most until the deadline of
  // the step it is at and kGrace.
  Outcome Ask(Order order, const Tone& tone, ToneInterrupt& interrupt);
  // Gives the device up for good, noting why where that is to be said.
  void GiveUp(const Outcome& outcome);
  // Tells the device's thread to close the device and end, and waits a little for it
  // (`onlyIfAnswered`: only where it answered its last order); one that does not come back is
  // left behind.
  void LetDeviceGo(bool onlyIfAnswered);
  static void Serve(const std::shared_ptr<Line>& line, const char* library);

  std::unique_ptr<ToneSink> fallback_;
  Options options_;
  std::shared_ptr<Line> line_;
  std::thread device_;
  bool usable_ = true;
};

}  // namespace orivane
