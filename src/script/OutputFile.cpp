#include "script/OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "errors/ShellQuote.h"
#include "errors/ProblemReport.h"

namespace orivane {

namespace {

// What a signal that ends the run undoes before it does: the part-file it removes, or the file
// written in place it empties. Only one output is open at a time. The handler may use nothing
// but these and calls that are safe in one.
char partPath[PATH_MAX + 32];
volatile sig_atomic_t emptyFd = -1;

// Those that end the run by default: sent (HUP, INT, QUIT, PIPE, TERM), of limits (ALRM, XCPU),
// and of a fault (ABRT of a failed assertion, SEGV, BUS, FPE, ILL), so that not even a crash
// leaves a part-file.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE, SIGALRM, SIGTERM,
                                  SIGXCPU, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL};
struct sigaction previousActions[std::size(kEndingSignals)];
bool armed = false;

bool IsFault(int signal) {
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
}

extern "C" void UndoAndEnd(int signal, siginfo_t* info, void*) {
  if (partPath[0] != '\0') {
    ::unlink(partPath);
  } else if (emptyFd >= 0) {
    [[maybe_unused]] const int emptied = ::ftruncate(emptyFd, 0);
  }
  // What the signal did before (its default action, or a sanitizer's report) is its again, and
  // it is raised again for that: held back until this returns, it then ends the run as it would
  // have. A fault of the program's own comes again by itself, where it was, when this returns.
  // (SA_RESETHAND would restore the action before the handler's mask holds the signal back, and a
  // second one sent at once, as timeout sends it to the child and then to the group, would end
  // the run before anything is undone.)
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] == signal) ::sigaction(signal, &previousActions[i], nullptr);
  }
  if (!IsFault(signal) || info == nullptr || info->si_code <= 0) ::raise(signal);
}

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

// A signal that was ignored when the run began (nohup's HUP) stays ignored.
void Arm() {
  struct sigaction undo {};
  undo.sa_sigaction = UndoAndEnd;
  // On the sanitizers' own signal stack where they have set one up, so that the handler can run
  // when the stack itself has overflowed.
  undo.sa_flags = SA_SIGINFO | SA_ONSTACK;
  undo.sa_mask = EndingSignals();
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
    if (previousActions[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &undo, nullptr);
  }
  armed = true;
}

// With the ending signals held back, so that none comes between what is undone and the handler
// that would undo it.
template <typename Step>
void WithoutSignals(Step step) {
  const sigset_t set = EndingSignals();
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &set, &before);
  step();
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void Disarm() {
  partPath[0] = '\0';
  emptyFd = -1;
  if (!armed) return;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
  }
  armed = false;
}

int OpenRetried(const char* name, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(name, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Opened as the shell's > opens a file: created (0666 less the umask) or emptied, links followed.
int OpenAsRedirection(const std::string& name) {
  return OpenRetried(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
}

// The file `status` describes is one of the run's own standard output or error: written to as
// it stands, where the caller's shell opened it (and perhaps appends to it).
bool IsStandardOutput(const struct stat& status) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat standard {};
    if (::fstat(fd, &standard) == 0 && standard.st_dev == status.st_dev &&
        standard.st_ino == status.st_ino) {
      return true;
    }
  }
  return false;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A new file of a name no other has in `folder`, made as the shell's > would make it there (0666
// less the umask, the folder's default ACL): the descriptor and its name, or -1.
int CreateBeside(const std::string& folder, std::string& made) {
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 64; ++attempt) {
    unsigned char random[8];
    if (::getrandom(random, sizeof random, 0) != sizeof random) return -1;
    std::string name = folder + "/.orivane-";
    for (const unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
    if (name.size() >= sizeof partPath) {
      errno = ENAMETOOLONG;
      return -1;
    }
    const int fd = OpenRetried(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      made = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The new file, made with the handlers that remove it set up as one step, the ending signals
// held back meanwhile: no signal finds it made and not yet theirs to undo.
int CreatePart(const std::string& folder, std::string& made) {
  int fd = -1;
  WithoutSignals([&] {
    fd = CreateBeside(folder, made);
    if (fd < 0) return;
    std::strcpy(partPath, made.c_str());
    Arm();
  });
  return fd;
}

// A rename can replace the file only where the one who runs this may remove it (in a folder with
// the sticky bit, /tmp, only the file's owner or the folder's may), and only within one file
// system: a file mounted over a name (a container's /etc/hosts) stays where it is.
bool MayReplace(const std::string& path, const struct stat& file, const std::string& folder) {
  struct statx mount {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS, &mount) == 0 &&
      (mount.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
      (mount.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0) {
    return false;
  }
  struct stat where {};
  if (::stat(folder.c_str(), &where) != 0 || where.st_dev != file.st_dev) return false;
  if ((where.st_mode & S_ISVTX) == 0) return true;
  const uid_t self = ::geteuid();
  return self == 0 || self == file.st_uid || self == where.st_uid;
}

}  // namespace

OutputFile::OutputFile(std::string name, std::string shown)
    : name_(std::move(name)), shown_(std::move(shown)) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sizeSignalSet_ = ::sigaction(SIGXFSZ, &ignore, &sizeSignal_) == 0;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : name_(std::move(other.name_)),
      shown_(std::move(other.shown_)),
      part_(std::move(other.part_)),
      way_(other.way_),
      fd_(std::exchange(other.fd_, -1)),
      ownFd_(std::exchange(other.ownFd_, false)),
      existed_(other.existed_),
      done_(std::exchange(other.done_, true)),
      sizeSignal_(other.sizeSignal_),
      sizeSignalSet_(std::exchange(other.sizeSignalSet_, false)) {}

OutputFile::~OutputFile() {
  if (!done_) Abandon();
  Close();
}

Result<OutputFile> OutputFile::Open(const std::string& name) {
  if (name == "-") {
    OutputFile output(name, "standard output");
    output.fd_ = STDOUT_FILENO;
    return output;
  }
  OutputFile output(name, ShellQuoted(name));
  struct stat status {};
  const bool found = ::stat(name.c_str(), &status) == 0;
  const int statError = errno;

  if (found && S_ISREG(status.st_mode) && !IsStandardOutput(status)) {
    // Opened first, as > would open it, so that a file one may not write is refused as > refuses
    // it rather than replaced; never waiting, in case it is no longer a regular file.
    const int fd = OpenRetried(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Failure{SystemFailure(output.shown_, errno)};
    output.fd_ = fd;
    output.ownFd_ = true;
    output.existed_ = true;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      // No longer the regular file it was a moment ago: written as it comes, as any other.
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return output;
    }
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr), &std::free);
    const std::string folder = real ? FolderOf(real.get()) : std::string();
    std::string part;
    const int partFd = real && status.st_nlink == 1 && MayReplace(real.get(), status, folder)
                           ? CreatePart(folder, part)
                           : -1;
    if (partFd < 0) {
      // In place: emptied now, as > empties it, and again if the banner is not finished.
      if (::ftruncate(fd, 0) != 0) return Failure{SystemFailure(output.shown_, errno)};
      output.way_ = Way::kInPlace;
      emptyFd = fd;
      Arm();
      return output;
    }
    ::close(fd);
    // The owner first: a change of owner clears the set-user-ID bits the mode then sets again.
    if (::fchown(partFd, status.st_uid, status.st_gid) != 0) {
      [[maybe_unused]] const int group = ::fchown(partFd, static_cast<uid_t>(-1), status.st_gid);
    }
    ::fchmod(partFd, status.st_mode & 07777);
    output.fd_ = partFd;
    output.way_ = Way::kReplace;
    output.name_ = real.get();
    output.part_ = std::move(part);
    return output;
  }

  if (!found && statError == ENOENT) {
    struct stat link {};
    const bool dangling = ::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    std::string part;
    const int partFd = dangling ? -1 : CreatePart(FolderOf(name), part);
    if (partFd >= 0) {
      output.fd_ = partFd;
      output.ownFd_ = true;
      output.way_ = Way::kReplace;
      output.part_ = std::move(part);
      return output;
    }
    // Created where it is named, if that can be done at all; the failure is the one > would
    // have.
    const int fd = OpenAsRedirection(name);
    if (fd < 0) return Failure{SystemFailure(output.shown_, errno)};
    output.fd_ = fd;
    output.ownFd_ = true;
    output.way_ = Way::kInPlace;
    emptyFd = fd;
    Arm();
    return output;
  }

  // Standard output under another name, a pipe, a terminal, a device: written as it comes.
  const int fd = OpenAsRedirection(name);
  if (fd < 0) return Failure{SystemFailure(output.shown_, errno)};
  output.fd_ = fd;
  output.ownFd_ = true;
  return output;
}

bool OutputFile::IsTerminal() const { return ::isatty(fd_) == 1; }

Result<> OutputFile::Finish() {
  done_ = true;
  int error = 0;
  // A file written in place is whole now: nothing is left for a signal to undo.
  if (way_ != Way::kReplace) WithoutSignals(Disarm);
  // On the disk before the rename, so that a crash never leaves the name with an empty file.
  if (way_ == Way::kReplace && ::fsync(fd_) != 0 && errno != EINVAL) error = errno;
  if (ownFd_) {
    const int closed = ::close(fd_);
    if (closed != 0 && errno != EINTR && error == 0) error = errno;
    ownFd_ = false;
  }
  fd_ = -1;
  if (error == 0 && way_ == Way::kReplace) {
    WithoutSignals([&] {
      if (::rename(part_.c_str(), name_.c_str()) != 0) {
        error = errno;
      } else {
        part_.clear();
        Disarm();
      }
    });
  }
  if (error != 0) return Failure{SystemFailure(shown_, error) + Abandon()};
  Close();
  return {};
}

std::string OutputFile::Abandon() {
  done_ = true;
  std::string left;
  if (way_ == Way::kReplace && !part_.empty()) {
    if (ownFd_) ::close(fd_);
    ownFd_ = false;
    WithoutSignals([&] {
      ::unlink(part_.c_str());
      Disarm();
    });
    part_.clear();
    left = existed_ ? " (" + shown_ + " is left as it was)" : " (" + shown_ + " is not created)";
  } else if (way_ == Way::kInPlace) {
    const bool emptied = ownFd_ ? ::ftruncate(fd_, 0) == 0 : ::truncate(name_.c_str(), 0) == 0;
    WithoutSignals(Disarm);
    left = emptied ? " (the unfinished " + shown_ + " is emptied)"
                   : " (the unfinished " + shown_ + " could not be emptied)";
  }
  Close();
  return left;
}

void OutputFile::Close() {
  if (ownFd_) ::close(fd_);
  ownFd_ = false;
  fd_ = -1;
  if (sizeSignalSet_) ::sigaction(SIGXFSZ, &sizeSignal_, nullptr);
  sizeSignalSet_ = false;
}

}  // namespace orivane
