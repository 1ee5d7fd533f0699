#include "picture/DrawPicture.h"

#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "loading/ProgramPlace.h"
#include "loading/RuntimeLibrary.h"
#include "picture/PictureModule.h"
#include "picture/PlainRequest.h"

#ifndef ORIVANE_MODULE_DIR
#define ORIVANE_MODULE_DIR "../lib/orivane"
#endif
#ifndef ORIVANE_BUILD_TREE
#define ORIVANE_BUILD_TREE ""
#endif

namespace orivane {

namespace {

struct Loaded {
  const OrivanePictureFunctions* module = nullptr;
  std::string problem;
};

// Beside the program first (the build tree), then where the package installs it. A module that
// is there but does not load (a library of its own missing) is said with the loader's words;
// the first such problem wins over "not found" further on.
Loaded LoadModule() {
  const std::string folder = ProgramFolder();
  const std::string installed = folder + "/" ORIVANE_MODULE_DIR "/" + kPictureModuleFile;
  std::vector<std::string> places{folder + "/" + kPictureModuleFile, installed};
  // A program deeper in the build tree than the module (a test program) finds it at the top.
  const std::string buildTree = ORIVANE_BUILD_TREE;
  if (!buildTree.empty() && folder.rfind(buildTree + "/", 0) == 0) {
    places.insert(places.begin() + 1, buildTree + "/" + kPictureModuleFile);
  }
  std::string problem;
  for (const std::string& place : places) {
    if (::access(place.c_str(), F_OK) != 0) continue;
    RuntimeLibrary library(place.c_str());
    PictureModuleEntry entry = nullptr;
    library.Find(kPictureModuleEntry, entry);
    if (!library.Problem().empty()) {
      if (problem.empty())
        problem = "the drawing module " + place + " does not load: " + library.Problem();
      continue;
    }
    const OrivanePictureFunctions* module = entry();
    if (module == nullptr || module->version != kPictureModuleVersion) {
      if (problem.empty()) problem = "the drawing module " + place + " is of another version";
      continue;
    }
    return {module, {}};
  }
  if (problem.empty()) {
    problem = std::string("pictures need the drawing module ") + kPictureModuleFile +
              ", which is not installed beside the program nor in " + installed;
  }
  return {nullptr, problem};
}

// Loaded once a process: the module stays for the rest of the run.
const Loaded& Module() {
  static const Loaded loaded = LoadModule();
  return loaded;
}

PictureOutcome Outcome(const OrivanePictureOutcome& outcome) {
  PictureOutcome told;
  told.drawn = outcome.drawn != 0;
  told.refused = outcome.refused != 0;
  told.writeError = outcome.writeError;
  told.outOfMemory = outcome.outOfMemory != 0;
  told.problem.assign(outcome.problem, ::strnlen(outcome.problem, sizeof outcome.problem));
  return told;
}

}  // namespace

PictureOutcome DrawPicture(const PictureRequest& request, int fd) {
  const Loaded& loaded = Module();
  if (loaded.module == nullptr) return {false, loaded.problem};
  const PlainRequest plain = Plain(request);
  OrivanePictureOutcome outcome{};
  loaded.module->draw(&plain.request, fd, &outcome);
  return Outcome(outcome);
}

PictureOutcome CheckPicture(const PictureRequest& request) {
  const Loaded& loaded = Module();
  if (loaded.module == nullptr) return {false, loaded.problem};
  const PlainRequest plain = Plain(request);
  OrivanePictureOutcome outcome{};
  loaded.module->check(&plain.request, &outcome);
  return Outcome(outcome);
}

}  // namespace orivane
