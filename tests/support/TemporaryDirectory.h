#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orivane::support {

// A fresh empty directory for one test, removed with everything in it at the end. The banner
// file is created in the current directory, so a test that writes one enters its own directory
// for the life of the object and gets the previous one back afterwards.
class TemporaryDirectory {
 public:
  enum Mode { kStayPut, kMoveIn };

  explicit TemporaryDirectory(Mode mode = kStayPut);
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of `name` inside the directory, as text.
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  std::optional<std::filesystem::path> previous_;  // set while entered
};

}  // namespace orivane::support
