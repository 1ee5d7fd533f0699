/*
 * Fills a table of ALSA's functions by looking each one up by name, and hands it back with the
 * problem met, if there was one.
 */
#include "sound/AlsaLibrary.h"

#include "loading/RuntimeLibrary.h"

namespace orivane {

AlsaLoad LoadAlsaLibrary(const char* name) {
  AlsaLoad load;
  AlsaFunctions& f = load.functions;
  RuntimeLibrary library(name);
  library.Find("snd_lib_error_set_handler", f.libErrorSetHandler)
      .Find("snd_config_update_free_global", f.configUpdateFreeGlobal)
      .Find("snd_pcm_open", f.pcmOpen)
      .Find("snd_pcm_set_params", f.pcmSetParams)
      .Find("snd_pcm_get_params", f.pcmGetParams)
      .Find("snd_pcm_close", f.pcmClose)
      .Find("snd_pcm_writei", f.pcmWritei)
      .Find("snd_pcm_recover", f.pcmRecover)
      .Find("snd_pcm_drop", f.pcmDrop)
      .Find("snd_pcm_drain", f.pcmDrain)
      .Find("snd_pcm_prepare", f.pcmPrepare)
      .Find("snd_pcm_wait", f.pcmWait)
      .Find("snd_pcm_state", f.pcmState);
  load.problem = library.Problem();
  // A problem also clears the pointers already found, so a caller never holds a half-filled table.
  if (!load.Loaded()) load.functions = {};
  return load;
}

}  // namespace orivane
