#include "support/PulseNullSink.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/HeardTones.h"
#include "support/ProcessStat.h"

namespace orivane::support {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kSink = "orivane_null";

// Starts `argv` with `env`, its output added to `log`, in a process group of its own (the test's
// Ctrl+C or terminal signals are not its); -1 when it cannot be started.
pid_t Start(const std::vector<std::string>& argv, const EnvChanges& env, const std::string& log) {
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (out < 0) return -1;
  const pid_t pid =
      StartChild({.argv = argv, .env = env, .out = out, .err = out, .ownProcessGroup = true}).pid;
  ::close(out);
  return pid;
}

bool Running(pid_t pid) { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }

// Polls `condition` every 10 ms while `pid` runs, for at most `timeout`.
template <typename Condition>
bool WaitWhileRunning(pid_t pid, Condition condition, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!condition()) {
    if (!Running(pid) || Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

std::string LastLine(const std::string& path) {
  std::string text = ReadFile(path);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const std::size_t start = text.rfind('\n');
  return start == std::string::npos ? text : text.substr(start + 1);
}

}  // namespace

PulseNullSink::PulseNullSink()
    : socket_(dir_ / "native"),
      alsaConfig_(dir_ / "asound.conf"),
      recording_(dir_ / "monitor.raw") {
  std::filesystem::create_directories(dir_.Path() / "runtime");
  std::filesystem::create_directories(dir_.Path() / "home");
  ::chmod((dir_.Path() / "runtime").c_str(), 0700);
  const std::string server = "server \"unix:" + socket_ + "\"";
  WriteFile(alsaConfig_, "pcm.!default { type pulse " + server + " }\n" +
                             "ctl.!default { type pulse " + server + " }\n");
  const std::string log = dir_ / "server.log";
  const std::vector<std::string> argv = {
      "pulseaudio", "--daemonize=no", "--system=false", "--use-pid-file=false",
      "--exit-idle-time=-1", "--disallow-exit", "--realtime=false", "--high-priority=false",
      // Samples go through the socket: the server's import of a client's shared memory can trip
      // an assertion of its own when the client goes while blocks are in flight.
      "--disable-shm=true", "--log-target=stderr",
      // No startup script: the null sink and the socket are all there is.
      "-n", "-L",
      std::string("module-null-sink sink_name=") + kSink + " rate=48000 channels=1 format=s16le",
      "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket_,
      "--disallow-module-loading"};
  server_ = Start(argv,
                  {"XDG_RUNTIME_DIR=" + (dir_ / "runtime"), "HOME=" + (dir_ / "home"),
                   "XDG_CONFIG_HOME=" + (dir_ / "home")},
                  log);
  if (server_ < 0 || !WaitWhileRunning(
                         server_, [&] { return std::filesystem::exists(socket_); }, 10s)) {
    failure_ = "the PulseAudio server did not start: " + LastLine(log);
  }
}

PulseNullSink::~PulseNullSink() {
  Thaw();
  Stop(recorder_);
  Stop(server_);
}

bool PulseNullSink::Freeze() {
  if (server_ <= 0 || frozen_ || ::kill(server_, SIGSTOP) != 0) return false;
  frozen_ = true;
  return WaitWhileRunning(
      server_,
      [this] {
        const auto stat = ReadProcessStat(server_);
        return stat && stat->Stopped();
      },
      5s);
}

void PulseNullSink::Thaw() {
  if (server_ > 0 && frozen_) ::kill(server_, SIGCONT);
  frozen_ = false;
}

void PulseNullSink::Stop(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  if (!WaitWhileRunning(
          pid, [] { return false; }, 5s) &&
      Running(pid)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  pid = -1;
}

std::vector<std::string> PulseNullSink::ClientEnvironment(std::vector<std::string> extra) const {
  extra.push_back("PULSE_SERVER=unix:" + socket_);
  extra.push_back("ALSA_CONFIG_PATH=" + alsaConfig_);
  // The server's home is the client's too: a PulseAudio client reads its cookie from the home's
  // configuration and writes one there when there is none, which must not be the user's.
  extra.push_back("HOME=" + (dir_ / "home"));
  extra.push_back("XDG_CONFIG_HOME=" + (dir_ / "home"));
  return extra;
}

bool PulseNullSink::StartRecording(Recorder recorder) {
  if (!Ready()) return false;
  std::vector<std::string> argv = {
      "parec", "--server=unix:" + socket_, "--device",     std::string(kSink) + ".monitor",
      "--raw", "--format=s16le",           "--rate=48000", "--channels=1"};
  if (recorder == Recorder::kShortBlocks) argv.push_back("--latency-msec=10");
  argv.push_back(recording_);
  const std::string log = dir_ / "recorder.log";
  recorder_ = Start(argv, {"HOME=" + (dir_ / "home")}, log);
  // Sound (silence) arrives once the sink has mixed out the block it had begun when idle.
  if (recorder_ < 0 || !WaitWhileRunning(
                           recorder_, [&] { return RecordedSeconds() >= 0.05; }, 10s)) {
    failure_ = "the recorder did not start: " + LastLine(log);
    return false;
  }
  return true;
}

double PulseNullSink::RecordedSeconds() const {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(recording_, error);
  return error ? 0.0 : static_cast<double>(bytes) / 2.0 / kSampleRate;
}

bool PulseNullSink::WaitForRecordedSeconds(double seconds) {
  if (WaitWhileRunning(
          recorder_, [&] { return RecordedSeconds() >= seconds; }, 10s))
    return true;
  failure_ = (Running(recorder_) ? "the recording stopped growing at " : "the recorder ended at ") +
             std::to_string(RecordedSeconds()) + " s, short of " + std::to_string(seconds) +
             " s: " + LastLine(dir_ / "recorder.log") + " / " + LastLine(dir_ / "server.log");
  return false;
}

std::vector<std::int16_t> PulseNullSink::Recorded() const {
  return SamplesFromRaw(ReadFile(recording_));
}

}  // namespace orivane::support
