/*
 * Makes a uniquely named directory under the system's temporary path and removes it on
 * destruction, after going back to the earlier current directory.
 */
#include "support/TemporaryDirectory.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace orivane::support {

TemporaryDirectory::TemporaryDirectory(Mode mode) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orivane-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
  path_ = pattern;
  if (mode == kMoveIn) {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
}

TemporaryDirectory::~TemporaryDirectory() {
  // A destructor must not throw, so failures here are dropped.
  std::error_code ignored;
  if (previous_) std::filesystem::current_path(*previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace orivane::support
