#pragma once

#include <alsa/asoundlib.h>

#include <string>

namespace orivane {

// The functions of libasound the sound card's sink uses, looked up in the library at run time.
// The program is not linked with it: a start that plays nothing (the scripting mode, --version,
// a run with ORIVANE_SOUND=bell or off) never loads it, and a machine without it still runs.
struct AlsaFunctions {
  decltype(&snd_lib_error_set_handler) libErrorSetHandler = nullptr;
  decltype(&snd_config_update_free_global) configUpdateFreeGlobal = nullptr;
  decltype(&snd_pcm_open) pcmOpen = nullptr;
  decltype(&snd_pcm_set_params) pcmSetParams = nullptr;
  decltype(&snd_pcm_get_params) pcmGetParams = nullptr;
  decltype(&snd_pcm_close) pcmClose = nullptr;
  decltype(&snd_pcm_writei) pcmWritei = nullptr;
  decltype(&snd_pcm_recover) pcmRecover = nullptr;
  decltype(&snd_pcm_drop) pcmDrop = nullptr;
  decltype(&snd_pcm_drain) pcmDrain = nullptr;
  decltype(&snd_pcm_prepare) pcmPrepare = nullptr;
  decltype(&snd_pcm_wait) pcmWait = nullptr;
  decltype(&snd_pcm_state) pcmState = nullptr;
};

// The library's soname, as the loader finds it (LD_LIBRARY_PATH, then the system's directories).
inline constexpr const char* kAlsaLibrary = "libasound.so.2";

struct AlsaLoad {
  AlsaFunctions functions;  // all set, or none when `problem` says why
  std::string problem;
  bool Loaded() const { return problem.empty(); }
};

// Loads `name` (a soname or a path) and looks up every function. The library stays loaded for the
// rest of the process: ALSA keeps state of its own (its configuration, its plugins) that outlives
// any one device.
AlsaLoad LoadAlsaLibrary(const char* name = kAlsaLibrary);

}  // namespace orivane
