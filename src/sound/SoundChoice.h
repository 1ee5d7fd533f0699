#pragma once

#include <memory>
#include <string>

#include "console/ToneSink.h"
#include "sound/SoundNotes.h"

namespace orivane {

enum class SoundChoice { kAuto, kAlsa, kBell, kOff };

// ORIVANE_SOUND: auto (the default, and for anything it does not know), alsa, bell or off.
SoundChoice SoundChoiceFrom(const char* value);

// auto: the sound card, the bell when there is none; alsa: the sound card or silence; bell; off:
// nothing, and no wait for the tones' time. What is to be said once the speaker has stopped goes
// to `notes` (when given): a sound card given up in the middle of the run, and with alsa why
// ALSA's library could not serve.
std::unique_ptr<ToneSink> MakeToneSink(SoundChoice choice, int ttyFd, bool linuxConsole,
                                       std::shared_ptr<SoundNotes> notes = nullptr);

}  // namespace orivane
