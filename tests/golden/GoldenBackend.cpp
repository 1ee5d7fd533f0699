/*
 * Plays a script against a run and appends what happens to one shared log, whose line order is the
 * order of events. Each wait uses up one step from the front of the queue, and presents add the
 * painted frames. Both note pending tones first, so a tone stands before the key or frame that
 * follows it. Tones are logged only once Listen has been called.
 */
#include "golden/GoldenBackend.h"

#include <signal.h>

#include "console/EndOfRun.h"
#include "golden/RecordingText.h"

namespace orivane::support {

GoldenBackend::GoldenBackend(std::vector<ScriptStep> steps, Painter& painter,
                             TerminalSession& session, std::vector<std::string>& log)
    : steps_(steps.begin(), steps.end()), painter_(painter), session_(session), log_(log) {}

void GoldenBackend::Listen(Speaker& speaker, const RecordingSink& sink) {
  speaker_ = &speaker;
  sink_ = &sink;
}

void GoldenBackend::NoteTones() {
  if (speaker_ == nullptr) return;
  speaker_->Drain();
  const std::vector<Tone> tones = sink_->Tones();
  // Resumes where the last call stopped: with 3 tones noted and 5 in the sink, only the fourth and
  // fifth are logged.
  for (; tonesNoted_ < tones.size(); ++tonesNoted_) log_.push_back(ToneLine(tones[tonesNoted_]));
}

void GoldenBackend::WaitForInput(Keyboard& keyboard) {
  NoteTones();
  if (steps_.empty()) {
    log_.push_back("wait: no key left in the script");
    HeadlessBackend::WaitForInput(keyboard);  // throws ScriptExhausted
    return;
  }
  ScriptStep step = std::move(steps_.front());
  steps_.pop_front();
  switch (step.kind) {
    case ScriptStep::Kind::kKeys: {
      std::string line = step.keys.size() == 1 ? "key" : "keys at once";
      for (const Bytes& key : step.keys) line += " " + Quoted(RawBytes(key));
      log_.push_back(std::move(line));
      if (step.keys.size() == 1) {
        Type(std::move(step.keys));
        HeadlessBackend::WaitForInput(keyboard);
      } else {
        // Several keys go to the keyboard at once, and this wait ends without the base class's.
        TypeAhead(keyboard, step.keys);
      }
      return;
    }
    case ScriptStep::Kind::kBreak:
      log_.push_back("break key");
      PressBreakAtNextWait();
      HeadlessBackend::WaitForInput(keyboard);
      return;
    case ScriptStep::Kind::kHangUp:
      // As the terminal's backend ends a run whose terminal has gone away.
      log_.push_back("the terminal hangs up");
      throw EndOfRun{0, SIGHUP};
  }
}

void GoldenBackend::Present(const Screen& screen) {
  HeadlessBackend::Present(screen);
  NoteTones();
  // The flag covers what the revision can't: the first present, and one after a command that left
  // the revision unchanged.
  if (painted_ && paintedRevision_ == screen.Revision()) return;
  const std::string frame = painter_.Frame(screen);
  painted_ = true;
  // Kept even when the frame is empty, so the same revision isn't painted again.
  paintedRevision_ = screen.Revision();
  if (!frame.empty()) AddBytes(log_, "frame", frame);
}

void GoldenBackend::BeginExternalCommand(const Screen& screen) {
  HeadlessBackend::BeginExternalCommand(screen);
  session_.LendOut();
}

void GoldenBackend::EndExternalCommand(const Screen& screen) {
  HeadlessBackend::EndExternalCommand(screen);
  session_.TakeBack();
  painted_ = false;
  painter_.CommandWroteOver(screen.Revision());
}

}  // namespace orivane::support
