/*
 * Both methods take the same mutex, and a reader gets its own copy.
 */
#include "sound/SoundNotes.h"

namespace orivane {

void SoundNotes::Note(std::string line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}

std::vector<std::string> SoundNotes::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

}  // namespace orivane
