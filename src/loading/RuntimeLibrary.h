#pragma once

#include <string>

namespace orivane {

// A shared library opened at run time rather than linked, and the functions looked up in it one by
// one: a start that never uses the library never pays for loading it, and a machine without it
// still runs. Once every function is found the library stays loaded for the rest of the process
// (the libraries behind it keep state of their own that outlives any one use); when it cannot be
// opened or lacks a function it is closed, and Problem() says why.
class RuntimeLibrary {
 public:
  // `name` is a soname, found as the dynamic loader finds one (LD_LIBRARY_PATH first), or a path.
  explicit RuntimeLibrary(const char* name);
  ~RuntimeLibrary();
  RuntimeLibrary(const RuntimeLibrary&) = delete;
  RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

  // Sets `function` to the library's `symbol`. After a problem it looks up nothing more.
  template <typename Function>
  RuntimeLibrary& Find(const char* symbol, Function& function) {
    if (void* const address = Address(symbol)) function = reinterpret_cast<Function>(address);
    return *this;
  }

  // Why the library or one of its functions could not be had; empty when all were found.
  const std::string& Problem() const { return problem_; }

 private:
  void* Address(const char* symbol);

  std::string name_;
  void* handle_ = nullptr;
  std::string problem_;
};

}  // namespace orivane
