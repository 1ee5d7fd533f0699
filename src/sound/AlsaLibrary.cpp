#include "sound/AlsaLibrary.h"

#include <dlfcn.h>

namespace orivane {

namespace {

template <typename Function>
bool Find(void* library, const char* name, const char* symbol, Function& function,
          std::string& problem) {
  void* const address = ::dlsym(library, symbol);
  if (address == nullptr) {
    problem = std::string(name) + " has no " + symbol;
    return false;
  }
  function = reinterpret_cast<Function>(address);
  return true;
}

}  // namespace

AlsaLoad LoadAlsaLibrary(const char* name) {
  AlsaLoad load;
  ::dlerror();
  void* const library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    load.problem = why != nullptr ? why : std::string(name) + " could not be loaded";
    return load;
  }
  AlsaFunctions& f = load.functions;
  const bool all = Find(library, name, "snd_lib_error_set_handler", f.libErrorSetHandler, load.problem) &&
                   Find(library, name, "snd_config_update_free_global", f.configUpdateFreeGlobal,
                        load.problem) &&
                   Find(library, name, "snd_pcm_open", f.pcmOpen, load.problem) &&
                   Find(library, name, "snd_pcm_set_params", f.pcmSetParams, load.problem) &&
                   Find(library, name, "snd_pcm_get_params", f.pcmGetParams, load.problem) &&
                   Find(library, name, "snd_pcm_close", f.pcmClose, load.problem) &&
                   Find(library, name, "snd_pcm_writei", f.pcmWritei, load.problem) &&
                   Find(library, name, "snd_pcm_recover", f.pcmRecover, load.problem) &&
                   Find(library, name, "snd_pcm_drop", f.pcmDrop, load.problem) &&
                   Find(library, name, "snd_pcm_drain", f.pcmDrain, load.problem) &&
                   Find(library, name, "snd_pcm_prepare", f.pcmPrepare, load.problem);
  if (!all) {
    load.functions = {};
    ::dlclose(library);
  }
  return load;
}

}  // namespace orivane
