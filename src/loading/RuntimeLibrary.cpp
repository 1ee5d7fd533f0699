/*
 * Opens a library and looks up its symbols, with problem_ as the shared state that stops lookups
 * and decides on closing.
 */
#include "loading/RuntimeLibrary.h"

#include <dlfcn.h>

namespace orivane {

RuntimeLibrary::RuntimeLibrary(const char* name) : name_(name) {
  ::dlerror();
  // RTLD_NOW resolves undefined functions here, so a missing one fails the open, not a later call.
  handle_ = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* const why = ::dlerror();
    problem_ = why != nullptr ? why : name_ + " could not be loaded";
  }
}

RuntimeLibrary::~RuntimeLibrary() {
  if (handle_ != nullptr && !problem_.empty()) ::dlclose(handle_);
}

void* RuntimeLibrary::Address(const char* symbol) {
  if (!problem_.empty()) return nullptr;
  void* const address = ::dlsym(handle_, symbol);
  if (address == nullptr) problem_ = name_ + " has no " + symbol;
  return address;
}

}  // namespace orivane
