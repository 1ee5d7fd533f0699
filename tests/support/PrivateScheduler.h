#pragma once

// A CUPS scheduler of a test's own, with every file of its own in one directory, for the tests
// that print through a real scheduler. One queue copies what it is given to a file, so the text
// the spooler was handed can be read back; two make PDF through the scheduler's own filters (of
// text, or of a PDF passed on), as a PDF printer does, on A4 and on Letter; and one has no driver
// at all, a raw queue: the scheduler runs nothing for it that would write its file, so what it
// was given is read back from the scheduler's spool, where every document stays once printed.
// Beside them, the printers people have: CUPS-PDF's own driver, CUPS's generic PostScript
// printer and generic text-only printer (its text filter writes the device's file), a label
// printer of 81 by 252 points, an A5 printer that cannot print within 40 points of its foot, and
// a class whose one member is that A5 printer. A queue whose driver this machine lacks is left
// out (HasQueue).

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/ProgramRunner.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {

// It listens on a socket in its directory and on a port of localhost: lpoptions reads a queue's
// driver options from the address the queue gives for itself, which is never the socket.
class PrivateScheduler {
 public:
  static constexpr const char* kProgram = "/usr/sbin/cupsd";
  static constexpr const char* kQueues[] = {"text", "pdfA4", "pdfLetter", "raw", "label", "a5"};
  static constexpr const char* kDriverQueues[] = {"cupspdf", "postscript", "textonly"};
  static constexpr const char* kClass = "klass";

  // Writes its configuration, its queues and their drivers into `dir`.
  explicit PrivateScheduler(const TemporaryDirectory& dir);
  ~PrivateScheduler() { Stop(); }
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  std::string Socket() const { return dir_ / "cups.sock"; }
  std::string Server() const { return "localhost:" + std::to_string(port_); }
  // The file a queue prints into.
  std::string Device(const std::string& queue) const { return dir_ / ("device-" + queue); }
  // The document of the job printed last, as the scheduler keeps it once printed.
  std::string LastDocument() const;
  // Whether the queue is there: a driver queue only where this machine has its driver.
  bool HasQueue(const std::string& queue) const;
  // Runs one of CUPS's own programs (lpadmin, lpoptions, cupsdisable, ...) against it as the
  // client `queue` names; true when it succeeded.
  bool Run(const std::vector<std::string>& argv, const std::string& queue = "pdfA4") const;
  // Its error log.
  std::string Log() const;
  // What it wrote as it started, then its error log: why it did not come up.
  std::string StartLog() const;

  // What a client of this scheduler runs with: its address, the queue as the default, and a
  // home of its own, so no lpoptions of this machine's user comes in (and, as with every child
  // of a test, no LPDEST or PRINTER of the developer's).
  // With `named` false the queue is not named, and the client finds its default as lp does.
  EnvChanges Client(const std::string& queue, bool named = true) const;

  // Starts it in the foreground of its own process; false when it will not come up here.
  bool Start();
  // Starts it, or says why it cannot run here (no cupsd, or what it wrote as it gave up), for a
  // test to skip with; empty when it runs.
  std::string WhyNotStarted();
  // Stops it where it is (SIGSTOP), and lets it go on (SIGCONT): a scheduler that takes a job's
  // bytes no faster than the test says.
  void Pause() const;
  void Resume() const;
  // Waits for the queue to have finished every job; false when it has not in time.
  bool WaitUntilIdle(const std::string& queue) const;
  void Stop();

 private:
  const TemporaryDirectory& dir_;
  int port_;
  pid_t pid_ = -1;
};

}  // namespace orivane::support
