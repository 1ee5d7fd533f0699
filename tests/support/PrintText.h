#pragma once

// What the spooler is handed for an ASCII banner file: each CR LF an LF, and the blank columns
// every line that is not empty begins with left out (a line of blanks alone keeps one).

#include <algorithm>
#include <string>

namespace orivane::support {

inline std::string AsPrintText(std::string banner) {
  for (std::size_t at; (at = banner.find("\r\n")) != std::string::npos;) banner.erase(at, 1);
  std::size_t margin = std::string::npos;
  for (std::size_t start = 0; start < banner.size();) {
    const std::size_t end = std::min(banner.find('\n', start), banner.size());
    if (end > start) {
      const std::size_t blanks = std::min(banner.find_first_not_of(' ', start), end) - start;
      margin = std::min({margin, blanks, end - start - 1});
    }
    start = end + 1;
  }
  if (margin == std::string::npos || margin == 0) return banner;
  std::string text;
  for (std::size_t start = 0; start < banner.size();) {
    const std::size_t end = std::min(banner.find('\n', start), banner.size());
    if (end > start) text += banner.substr(start + margin, end - start - margin);
    if (end < banner.size()) text += '\n';
    start = end + 1;
  }
  return text;
}

}  // namespace orivane::support
