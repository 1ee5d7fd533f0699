#include "terminal/TinfoLibrary.h"

#include <dlfcn.h>

namespace orivane {

namespace {

constexpr const char* kTinfoLibrary = "libtinfo.so.6";

template <typename Function>
bool Find(void* library, const char* symbol, Function& function, std::string& problem) {
  void* const address = ::dlsym(library, symbol);
  if (address == nullptr) {
    problem = std::string(kTinfoLibrary) + " has no " + symbol;
    return false;
  }
  function = reinterpret_cast<Function>(address);
  return true;
}

TinfoLoad LoadTinfo() {
  TinfoLoad load;
  ::dlerror();
  void* const library = ::dlopen(kTinfoLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    load.problem = why != nullptr ? why : std::string(kTinfoLibrary) + " could not be loaded";
    return load;
  }
  TinfoFunctions& f = load.functions;
  if (!(Find(library, "setupterm", f.setupTerm, load.problem) &&
        Find(library, "set_curterm", f.setCurTerm, load.problem) &&
        Find(library, "del_curterm", f.delCurTerm, load.problem) &&
        Find(library, "tigetstr", f.tigetStr, load.problem) &&
        Find(library, "tigetflag", f.tigetFlag, load.problem) &&
        Find(library, "tigetnum", f.tigetNum, load.problem))) {
    load.functions = {};
    ::dlclose(library);
  }
  return load;
}

}  // namespace

const TinfoLoad& Tinfo() {
  static const TinfoLoad load = LoadTinfo();
  return load;
}

}  // namespace orivane
