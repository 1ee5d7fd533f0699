#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "console/Speaker.h"
#include "golden/Scenario.h"
#include "support/HeadlessConsole.h"
#include "support/RecordingSink.h"
#include "terminal/Painter.h"
#include "terminal/TerminalSession.h"

namespace orivane::support {

// The headless backend with the real painter behind it: every frame the run presents is painted
// for one terminal and written down, as are the keys each wait is given, the tones that sounded
// before it, and the terminal being lent to the print command and taken back. What it does with a
// frame is what the real terminal's backend does (TerminalBackend): a frame at every present whose
// screen has changed, and after a command the next one in any case.
//
// Two things a real terminal does are left out on purpose, as they depend on time: the frames
// shown every 16 ms during long output between two waits (their cells come with the next frame
// instead), and which tones overlap what: the speaker is let finish before every frame and every
// wait, so the tones come in one order, that of a user who waits for each beep.
class GoldenBackend : public HeadlessBackend {
 public:
  GoldenBackend(std::vector<ScriptStep> steps, Painter& painter, TerminalSession& session,
                std::vector<std::string>& log);

  // The speaker and the sink its tones go to, once the console that owns them is made.
  void Listen(Speaker& speaker, const RecordingSink& sink);

  void WaitForInput(Keyboard& keyboard) override;
  void Present(const Screen& screen) override;
  void BeginExternalCommand(const Screen& screen) override;
  void EndExternalCommand(const Screen& screen) override;

 private:
  // Lets the speaker finish and writes down the tones it has sounded since the last time.
  void NoteTones();

  std::deque<ScriptStep> steps_;
  Painter& painter_;
  TerminalSession& session_;
  std::vector<std::string>& log_;
  Speaker* speaker_ = nullptr;
  const RecordingSink* sink_ = nullptr;
  std::size_t tonesNoted_ = 0;
  bool painted_ = false;
  std::uint64_t paintedRevision_ = 0;
};

}  // namespace orivane::support
