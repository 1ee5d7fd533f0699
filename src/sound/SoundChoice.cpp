/*
 * Turns the setting's text into a choice and the choice into the sink that plays the tones, with a
 * fallback inside it where the sound card is tried first.
 */
#include "sound/SoundChoice.h"

#include <string_view>

#include "sound/AlsaSink.h"
#include "sound/BellSink.h"

namespace orivane {

SoundChoice SoundChoiceFrom(const char* value) {
  // A string_view must not be built from null. The comparisons below are exact, so "Bell" gives
  // kAuto.
  const std::string_view text = value != nullptr ? value : "";
  if (text == "alsa") return SoundChoice::kAlsa;
  if (text == "bell") return SoundChoice::kBell;
  if (text == "off") return SoundChoice::kOff;
  return SoundChoice::kAuto;
}

std::unique_ptr<ToneSink> MakeToneSink(SoundChoice choice, int ttyFd, bool linuxConsole,
                                       std::shared_ptr<SoundNotes> notes) {
  switch (choice) {
    case SoundChoice::kAlsa:
      return std::make_unique<AlsaSink>(
          std::make_unique<SilentSink>(),
          AlsaSink::Options{.notes = std::move(notes),
                            .libraryProblemLead = "ORIVANE_SOUND=alsa, but there is no sound: ",
                            .instead = "the rest of the run was silent"});
    case SoundChoice::kBell:
      return std::make_unique<BellSink>(ttyFd, linuxConsole);
    case SoundChoice::kOff:
      return std::make_unique<MutedSink>();
    case SoundChoice::kAuto:
      break;
  }
  // No libraryProblemLead is given, so a library that cannot be loaded leads to the bell without a
  // note; a stalled device is still noted.
  return std::make_unique<AlsaSink>(std::make_unique<BellSink>(ttyFd, linuxConsole),
                                    AlsaSink::Options{.notes = std::move(notes)});
}

}  // namespace orivane
