#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <string>

#include "script/Result.h"

namespace orivane {

// Where the scripting mode writes its banner: standard output ("-") or the file -o names.
//
// A regular file is written under a name of its own beside it (beside the file a link leads to)
// and renamed into place once whole, with the old file's mode and, where that is allowed, owner:
// until then the old file stays as it was, and a failure, or a signal that ends the run (INT,
// TERM, HUP, PIPE), leaves no part of the new one. Where a file cannot be replaced so (a
// directory one may not write, a file with other links, which a rename would part from it) it is
// emptied and written in place, as the shell's > writes one, and emptied again on a failure.
// Anything else (standard output, a pipe, a terminal, a device, /dev/stdout) is written to as it
// comes. While one is open a file grown past the size limit is a failed write (EFBIG), not the
// end of the run by SIGXFSZ.
class OutputFile {
 public:
  // Opens where the banner goes ("-": standard output). A failure names the file.
  static Result<OutputFile> Open(const std::string& name);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  ~OutputFile();  // what was not finished is abandoned

  int Fd() const { return fd_; }
  // The name as a message shows it.
  const std::string& Shown() const { return shown_; }
  bool IsTerminal() const;

  // After the last write: the file in its place, closed.
  Result<> Finish();
  // After a failed write (or instead of any): the part written taken away where it can be. The
  // words, in parentheses, say what is left where a file was named; empty for anything else.
  std::string Abandon();

 private:
  enum class Way { kStream, kReplace, kInPlace };

  OutputFile(std::string name, std::string shown);
  void Close();

  std::string name_;   // where the finished file goes: the link's end, for a link
  std::string shown_;  // as -o gave it, quoted
  std::string part_;   // kReplace: the file being written
  Way way_ = Way::kStream;
  int fd_ = -1;
  bool ownFd_ = false;
  bool existed_ = false;
  bool done_ = false;
  struct sigaction sizeSignal_ {};  // what SIGXFSZ did before
  bool sizeSignalSet_ = false;
};

}  // namespace orivane
