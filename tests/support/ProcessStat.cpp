#include "support/ProcessStat.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <string>

namespace orivane::support {

std::optional<ProcessStat> ParseProcessStat(std::string_view line) {
  // The name (field 2) is in parentheses and may hold blanks and parentheses itself: the fields
  // are counted from the last closing one, the state being field 3.
  const std::size_t close = line.rfind(')');
  if (close == std::string_view::npos || close + 2 >= line.size()) return std::nullopt;
  std::string_view rest = line.substr(close + 2);
  ProcessStat stat;
  long ticks = 0;
  for (int field = 3; !rest.empty(); ++field) {
    const std::size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view text = rest.substr(0, end);
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (field == 3) stat.state = text.empty() ? '?' : text[0];
    if (field == 4) stat.parent = static_cast<pid_t>(value);
    if (field == 5) stat.group = static_cast<pid_t>(value);
    if (field == 14 || field == 15) ticks += value;  // utime, stime
    if (field == 20) {
      stat.threads = value;
      break;
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  stat.cpuSeconds = static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  return stat;
}

std::optional<ProcessStat> ReadProcessStat(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  return ParseProcessStat(line);
}

}  // namespace orivane::support
