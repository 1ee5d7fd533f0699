#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace orivane {

// What is to be said of the sound once the terminal is given back: noted by the threads that
// drive it, read by the main thread, which never waits for those threads to end.
class SoundNotes {
 public:
  void Note(std::string line);
  std::vector<std::string> Lines() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace orivane
