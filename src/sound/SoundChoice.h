#pragma once

#include <memory>
#include <string>

#include "console/ToneSink.h"

namespace orivane {

enum class SoundChoice { kAuto, kAlsa, kBell, kOff };

// ORIVANE_SOUND: auto (the default, and for anything it does not know), alsa, bell or off.
SoundChoice SoundChoiceFrom(const char* value);

// auto: the sound card, the bell when there is none; alsa: the sound card or silence; bell; off:
// nothing, and no wait for the tones' time. With alsa, `libraryProblem` (when given) is set, on the
// speaker's thread, to why ALSA's library could not serve: to be said once the speaker has stopped.
std::unique_ptr<ToneSink> MakeToneSink(SoundChoice choice, int ttyFd, bool linuxConsole,
                                       std::string* libraryProblem = nullptr);

}  // namespace orivane
