#include "sound/AlsaSink.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "console/LeftBehind.h"

namespace orivane {

namespace {

using Clock = AlsaDevice::Clock;
using Step = AlsaDevice::Step;

std::string WhyGivenUp(Step step) {
  switch (step) {
    case Step::kOpening:
      return "the sound device did not open within 1 s";
    case Step::kWriting:
      return "the sound device did not take a tone within its length and 0.2 s";
    case Step::kDraining:
      return "the sound device did not play out its last tone within 0.2 s of its end";
    case Step::kStopping:
      return "the sound device did not let go of a tone cut short within 0.1 s";
  }
  return {};
}

}  // namespace

// What the sink and the device's thread share; the thread keeps it when it is left behind.
struct AlsaSink::Line {
  std::mutex mutex;
  std::condition_variable changed;
  Order order = Order::kNone;
  Tone tone;
  bool answered = false;
  Outcome outcome;
  Step step = Step::kOpening;  // as the device announced it, with its deadline
  Clock::time_point deadline;
  bool cut = false;         // the speaker has cut the tone short
  bool ending = false;      // the sink is done with the device
  bool ended = false;       // the device is closed and its thread is leaving
  ToneInterrupt interrupt;  // cut with the speaker's
};

AlsaSink::AlsaSink(std::unique_ptr<ToneSink> fallback, Options options)
    : fallback_(std::move(fallback)),
      options_(std::move(options)),
      line_(std::make_shared<Line>()) {}

AlsaSink::~AlsaSink() {
  if (device_.joinable()) LetDeviceGo(false);
}

void AlsaSink::LetDeviceGo(bool onlyIfAnswered) {
  Line& line = *line_;
  bool ended = false;
  {
    std::unique_lock lock(line.mutex);
    line.ending = true;
    line.changed.notify_all();
    if (!onlyIfAnswered || line.answered) {
      ended = line.changed.wait_for(lock, kGrace, [&line] { return line.ended; });
    }
  }
  if (ended) {
    device_.join();
  } else {
    device_.detach();
    NoteThreadLeftBehind();
  }
}

void AlsaSink::Serve(const std::shared_ptr<Line>& line, const char* library) {
  {
    AlsaDevice device(library, [&line](Step step, Clock::time_point deadline) {
      const std::lock_guard lock(line->mutex);
      line->step = step;
      line->deadline = deadline;
      line->changed.notify_all();
    });
    std::unique_lock lock(line->mutex);
    for (;;) {
      line->changed.wait(lock, [&line] { return line->ending || line->order != Order::kNone; });
      if (line->order == Order::kNone) break;
      const Order order = line->order;
      const Tone tone = line->tone;
      lock.unlock();
      Outcome outcome = order == Order::kPlay ? device.Play(tone, line->interrupt) : device.Quiet();
      lock.lock();
      const bool served = outcome.kind == Outcome::kSounded;
      line->outcome = std::move(outcome);
      line->answered = true;
      line->order = Order::kNone;
      line->changed.notify_all();
      // A device given up is closed here, unwatched: it may not come back from that either.
      if (!served) break;
    }
  }
  const std::lock_guard lock(line->mutex);
  line->ended = true;
  line->changed.notify_all();
}

AlsaSink::Outcome AlsaSink::Ask(Order order, const Tone& tone, ToneInterrupt& interrupt) {
  if (!device_.joinable()) {
    device_ = std::thread([line = line_, library = options_.library] { Serve(line, library); });
  }
  Line& line = *line_;
  line.interrupt.Reset();
  std::unique_lock lock(line.mutex);
  line.tone = tone;
  line.answered = false;
  line.cut = false;
  // Until the device announces its first step.
  line.step = Step::kOpening;
  line.deadline = Clock::now() + AlsaDevice::kOpenTime;
  lock.unlock();
  // Before the order is given: a tone cut before it starts must not sound for as long as this
  // thread takes to get here.
  interrupt.Relay([shared = line_] {
    shared->interrupt.Cancel();
    const std::lock_guard cutLock(shared->mutex);
    shared->cut = true;
    shared->changed.notify_all();
  });
  lock.lock();
  line.order = order;
  line.changed.notify_all();
  // A tone cut short leaves the device within a few milliseconds, however long it was to be.
  std::optional<Clock::time_point> cutBy;
  while (!line.answered) {
    if (line.cut && !cutBy) cutBy = Clock::now() + kGrace;
    const Clock::time_point until =
        cutBy ? std::min(*cutBy, line.deadline + kGrace) : line.deadline + kGrace;
    if (Clock::now() >= until) break;
    line.changed.wait_until(lock, until);
  }
  const Step step = cutBy && Clock::now() >= *cutBy ? Step::kStopping : line.step;
  Outcome outcome =
      line.answered ? line.outcome : Outcome{Outcome::kStalled, tone.seconds, step, {}};
  lock.unlock();
  interrupt.Relay({});
  return outcome;
}

void AlsaSink::GiveUp(const Outcome& outcome) {
  usable_ = false;
  if (options_.notes) {
    if (outcome.kind == Outcome::kUnavailable && !outcome.problem.empty() &&
        !options_.libraryProblemLead.empty()) {
      options_.notes->Note(options_.libraryProblemLead + outcome.problem);
    }
    if (outcome.kind == Outcome::kStalled) {
      options_.notes->Note(WhyGivenUp(outcome.step) + ", so " + options_.instead);
    }
  }
  // A thread that answered is given a little time to close the device; one stuck in the library
  // is not waited for at all.
  LetDeviceGo(true);
}

void AlsaSink::Play(const Tone& tone, ToneInterrupt& interrupt) {
  if (!usable_) {
    fallback_->Play(tone, interrupt);
    return;
  }
  const Outcome outcome = Ask(Order::kPlay, tone, interrupt);
  if (outcome.kind == Outcome::kSounded) return;
  GiveUp(outcome);
  // A speaker that is stopping wants no sound from here on.
  if (interrupt.Cancelled()) return;
  // Where the device went in the middle of a tone, the rest keeps its time; a tone it never took
  // sounds whole.
  fallback_->Play(
      outcome.kind == Outcome::kFailed ? Tone{tone.frequency, outcome.secondsLeft} : tone,
      interrupt);
}

void AlsaSink::Quiet() {
  if (!usable_) {
    fallback_->Quiet();
    return;
  }
  if (!device_.joinable()) return;  // nothing has played
  ToneInterrupt never;
  const Outcome outcome = Ask(Order::kQuiet, {}, never);
  if (outcome.kind != Outcome::kSounded) GiveUp(outcome);
}

}  // namespace orivane
