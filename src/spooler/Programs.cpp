#include "spooler/Programs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <optional>
#include <string_view>

extern char** environ;

namespace orivane {

namespace {

using Clock = std::chrono::steady_clock;

// How long a program we pass a signal on to has to end before it is killed.
constexpr std::chrono::milliseconds kGrace{1000};

// The signals that ask us to end, which the running program is to get too.
constexpr std::array<int, 3> kPassedOn{SIGINT, SIGTERM, SIGHUP};

// The signal passed on when raising it again did not end us: no program is started after it.
std::atomic<int> interruptedBy{0};

// The pipe the handlers note each signal in, made once and kept: a handler may still write to it
// after a watch has ended.
std::array<int, 2> notes{-1, -1};

extern "C" void NoteSignal(int signal) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t wrote = ::write(notes[1], &byte, 1);
  errno = saved;
}

bool MakeNotes() {
  static const bool made = [] {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    notes = {ends[0], ends[1]};
    return true;
  }();
  return made;
}

// While a program of ours runs, the signals that ask us to end and SIGCHLD are noted in the pipe,
// so that one poll waits for the program's end, its output, a signal and the time together.
class SignalWatch {
 public:
  SignalWatch() {
    if (!MakeNotes()) {
      error_ = errno;
      return;
    }
    Drain();
    struct sigaction note {};
    note.sa_handler = NoteSignal;
    note.sa_flags = SA_RESTART;
    ::sigemptyset(&note.sa_mask);
    for (std::size_t i = 0; i < kPassedOn.size(); ++i) {
      struct sigaction& previous = previous_[i];
      caught_[i] = ::sigaction(kPassedOn[i], nullptr, &previous) == 0 &&
                   previous.sa_handler != SIG_IGN && ::sigaction(kPassedOn[i], &note, nullptr) == 0;
    }
    note.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    watching_ = ::sigaction(SIGCHLD, &note, &previousChild_) == 0;
    if (!watching_) error_ = errno;
  }
  // A signal noted after the program had ended, not yet acted on, is raised again once the
  // actions are back as they were.
  ~SignalWatch() {
    for (std::size_t i = 0; i < kPassedOn.size(); ++i) {
      if (caught_[i]) ::sigaction(kPassedOn[i], &previous_[i], nullptr);
    }
    if (watching_) ::sigaction(SIGCHLD, &previousChild_, nullptr);
    if (!MakeNotes()) return;
    if (const int signal = Take()) {
      ::raise(signal);
      interruptedBy = signal;
    }
  }
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  bool Watching() const { return watching_; }
  int Error() const { return error_; }
  int Fd() const { return notes[0]; }

  // The first signal noted that asks us to end, 0 when none; the other notes are read and dropped.
  int Take() {
    int found = 0;
    unsigned char bytes[64];
    ssize_t got;
    while ((got = ::read(notes[0], bytes, sizeof bytes)) > 0) {
      for (ssize_t i = 0; i < got; ++i) {
        if (found == 0 && bytes[i] != SIGCHLD) found = bytes[i];
      }
    }
    return found;
  }

  // Raises `signal` again with the action it had before we caught it. Returns only when that
  // action did not end us.
  void Raise(int signal) {
    for (std::size_t i = 0; i < kPassedOn.size(); ++i) {
      if (kPassedOn[i] != signal || !caught_[i]) continue;
      ::sigaction(signal, &previous_[i], nullptr);
      caught_[i] = false;
    }
    ::raise(signal);
    interruptedBy = signal;
  }

 private:
  void Drain() {
    unsigned char bytes[64];
    while (::read(notes[0], bytes, sizeof bytes) > 0) {
    }
  }

  std::array<struct sigaction, kPassedOn.size()> previous_{};
  std::array<bool, kPassedOn.size()> caught_{};
  struct sigaction previousChild_ {};
  bool watching_ = false;
  int error_ = 0;
};

// A program we started; on every path it is waited for, and killed first if it still runs.
class Child {
 public:
  Child(pid_t pid, bool ownGroup) : pid_(pid), ownGroup_(ownGroup) {}
  ~Child() {
    if (!ended_) {
      Signal(SIGKILL);
      Reap();
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // To the program, or to its whole group when it has one of its own; only while it is not
  // reaped, so the number can name no other process.
  void Signal(int signal) const {
    if (!ended_) ::kill(ownGroup_ ? -pid_ : pid_, signal);
  }
  // Whether it has ended, reaped if so. Before a program with a group of its own is reaped, what
  // it left running in that group is killed: while the program is not reaped its number still
  // names the group.
  bool Ended() {
    if (ended_) return true;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
      if (errno != EINTR) Lost();
      return ended_;
    }
    if (info.si_pid != pid_) return false;
    if (ownGroup_) ::kill(-pid_, SIGKILL);
    Reap();
    return true;
  }
  void Reap() {
    while (!ended_) {
      if (::waitpid(pid_, &status_, 0) == pid_) {
        ended_ = true;
      } else if (errno != EINTR) {
        Lost();
      }
    }
  }
  ProgramEnd End() const {
    if (lost_ != 0) return ProgramEnd{ProgramEnd::kNotStarted, lost_};
    if (WIFEXITED(status_)) return ProgramEnd{ProgramEnd::kExited, WEXITSTATUS(status_)};
    return ProgramEnd{ProgramEnd::kSignalled, WIFSIGNALED(status_) ? WTERMSIG(status_) : 0};
  }
  void Kill() {
    Signal(SIGKILL);
    Reap();
  }

 private:
  // Someone else has waited for it (SIGCHLD ignored before we started, say): its end is unknown.
  void Lost() {
    lost_ = errno;
    ended_ = true;
  }

  pid_t pid_;
  bool ownGroup_;
  bool ended_ = false;
  int status_ = 0;
  int lost_ = 0;
};

// The milliseconds to `deadline`, rounded up so a wait never wakes just before it; -1 for none.
int MillisecondsTo(std::optional<Clock::time_point> deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(left.count());
}

// `signal` asked us to end while `child` ran: it gets the signal too and a moment to end.
void PassOn(Child& child, SignalWatch& watch, int signal) {
  child.Signal(signal);
  const Clock::time_point deadline = Clock::now() + kGrace;
  while (!child.Ended()) {
    const int left = MillisecondsTo(deadline);
    if (left == 0) break;
    pollfd note{watch.Fd(), POLLIN, 0};
    ::poll(&note, 1, left);
    watch.Take();
  }
  child.Kill();
}

// What one program's output brought, read as it comes.
struct Output {
  int fd = -1;  // -1 once it has ended, or when there is none
  std::string text;
  std::size_t limit = 0;

  // Reads what is there; false when it is more than the limit.
  bool ReadAvailable() {
    char buffer[16384];
    while (fd >= 0) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > limit) return false;
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else {
        if (got == 0 || errno != EAGAIN) fd = -1;
        break;
      }
    }
    return true;
  }
};

enum class WaitEnd { kEnded, kTooSlow, kTooLong, kInterrupted };

struct Waited {
  WaitEnd end = WaitEnd::kEnded;
  int signal = 0;
};

// Waits for `child` to end, reading `output` meanwhile, until `deadline` if there is one.
Waited WaitFor(Child& child, SignalWatch& watch, Output& output,
               std::optional<Clock::time_point> deadline) {
  while (true) {
    if (child.Ended()) {
      // Everything it wrote is in the pipe by now; what its own children may still write is not
      // waited for.
      if (!output.ReadAvailable()) return {WaitEnd::kTooLong};
      return {WaitEnd::kEnded};
    }
    std::array<pollfd, 2> fds{{{watch.Fd(), POLLIN, 0}, {output.fd, POLLIN, 0}}};
    const int ready = ::poll(fds.data(), output.fd >= 0 ? 2 : 1, MillisecondsTo(deadline));
    if (ready < 0 && errno != EINTR) {
      child.Kill();
      return {WaitEnd::kEnded};
    }
    if (ready == 0) {
      child.Kill();
      return {WaitEnd::kTooSlow};
    }
    if (const int signal = watch.Take()) {
      PassOn(child, watch, signal);
      return {WaitEnd::kInterrupted, signal};
    }
    if (output.fd >= 0 && fds[1].revents != 0 && !output.ReadAvailable()) {
      child.Kill();
      return {WaitEnd::kTooLong};
    }
  }
}

// posix_spawn's file actions, given back on every path.
class FileActions {
 public:
  FileActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Our environment with `settings` put over it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const std::string& setting : settings) {
      replaced = replaced || std::string_view(setting).substr(0, setting.find('=')) == name;
    }
    if (!replaced) entries.emplace_back(text);
  }
  entries.insert(entries.end(), settings.begin(), settings.end());
  return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts a program under `watch` as `child`, unless a signal has already asked us to end. What
// kept it from starting, or kExited when it started.
ProgramEnd Spawn(const std::vector<std::string>& args, FileActions& actions, SignalWatch& watch,
                 bool ownGroup, std::optional<Child>& child,
                 const std::vector<std::string>& settings = {}) {
  if (!watch.Watching()) return ProgramEnd{ProgramEnd::kNotStarted, watch.Error()};
  if (const int signal = watch.Take()) watch.Raise(signal);
  if (const int signal = interruptedBy.load()) return ProgramEnd{ProgramEnd::kInterrupted, signal};
  std::vector<std::string> copies = args;
  std::vector<char*> argv = Pointers(copies);
  std::vector<std::string> environment = EnvironmentWith(settings);
  std::vector<char*> envp = Pointers(environment);
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  if (ownGroup) {
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t pid = 0;
  const int error =
      ::posix_spawnp(&pid, argv[0], actions.Get(), &attributes, argv.data(), envp.data());
  ::posix_spawnattr_destroy(&attributes);
  if (error == ENOENT) return ProgramEnd{ProgramEnd::kNotFound, error};
  if (error != 0) return ProgramEnd{ProgramEnd::kNotStarted, error};
  child.emplace(pid, ownGroup);
  return ProgramEnd{ProgramEnd::kExited, 0};
}

}  // namespace

ProgramEnd RunWithInput(const std::vector<std::string>& argv, int input, int errors) {
  SignalWatch watch;
  FileActions actions;
  ::posix_spawn_file_actions_adddup2(actions.Get(), input, 0);
  if (errors >= 0) ::posix_spawn_file_actions_adddup2(actions.Get(), errors, 2);
  // lp stays in our process group: its answer goes to the terminal, where a group of its own
  // would be a background one.
  std::optional<Child> child;
  const ProgramEnd started = Spawn(argv, actions, watch, false, child);
  if (!child) return started;
  Output none;
  const Waited waited = WaitFor(*child, watch, none, std::nullopt);
  if (waited.end == WaitEnd::kInterrupted) {
    watch.Raise(waited.signal);
    return ProgramEnd{ProgramEnd::kInterrupted, waited.signal};
  }
  return child->End();
}

Answer CaptureOutput(const std::vector<std::string>& argv, const std::vector<std::string>& settings,
                     AnswerLimits limits) {
  SignalWatch watch;
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  Output output{pipeEnds[0], {}, limits.bytes};
  ::fcntl(output.fd, F_SETFL, O_NONBLOCK);
  FileActions actions;
  ::posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(actions.Get(), pipeEnds[1], 1);
  ::posix_spawn_file_actions_addopen(actions.Get(), 2, "/dev/null", O_WRONLY, 0);
  const Clock::time_point deadline = Clock::now() + limits.patience;
  std::optional<Child> child;
  const ProgramEnd started = Spawn(argv, actions, watch, true, child, settings);
  ::close(pipeEnds[1]);
  Answer answer;
  if (child) {
    const Waited waited = WaitFor(*child, watch, output, deadline);
    switch (waited.end) {
      case WaitEnd::kEnded: {
        const ProgramEnd ended = child->End();
        if (ended.kind == ProgramEnd::kExited && ended.value == 0) {
          answer = {Answer::kGiven, std::move(output.text)};
        }
        break;
      }
      case WaitEnd::kTooSlow:
        answer.kind = Answer::kTooSlow;
        break;
      case WaitEnd::kTooLong:
        answer.kind = Answer::kTooLong;
        break;
      case WaitEnd::kInterrupted:
        answer.kind = Answer::kInterrupted;
        break;
    }
    if (waited.end == WaitEnd::kInterrupted) {
      ::close(pipeEnds[0]);
      watch.Raise(waited.signal);
      return answer;
    }
  } else if (started.kind == ProgramEnd::kInterrupted) {
    answer.kind = Answer::kInterrupted;
  }
  ::close(pipeEnds[0]);
  return answer;
}

}  // namespace orivane
