#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charset/TerminalCharset.h"
#include "text/Bytes.h"

namespace orivane {

// What a terminal sends back when asked about itself, read from among the keys: a control string
// (DCS, as the reply to DECRQSS), an operating system command (OSC, as the reply to OSC 12 ; ?)
// or the primary device attributes (CSI ? ... c). `body` is what stands between the opening and
// the terminator: "1$r2 q", "12;rgb:0000/0000/0000", "?64;1".
struct TerminalReply {
  enum Kind { kControlString, kOperatingSystem, kDeviceAttributes } kind;
  std::string body;

  bool operator==(const TerminalReply&) const = default;
};

// Turns the bytes a terminal sends into PC keys: one byte for a key with a character (code page
// 437), 0 and the scan code for the others. It knows the escape sequences of xterm, VTE, kitty,
// rxvt, the Linux console and PuTTY; more can be added (from terminfo). A pure object: bytes and
// the time they arrived go in, keys come out, so every timing case can be tested without waiting.
//
// A lone ESC is a key only once `escDelay` has passed with nothing after it, since it also starts
// every sequence. Sequences split across reads are put together again; a sequence it does not
// know is swallowed whole. An empty key in the output stands for a typed character that code page
// 437 cannot show: the console refuses it like any unusable key. Characters are read in the
// terminal's character set (UTF-8 unless told otherwise).
//
// Replies of the terminal come on the same stream and are no keys: control strings, operating
// system commands and device attributes are taken whole and kept for TakeReplies. Since they can
// only come from the terminal, a reply begun (more than ESC P or ESC ]) is waited for longer than
// a key, kReplyDelay from its last byte, so that a reply split by a slow line is still put
// together. A control byte other than the terminators breaks a string off (the user's key);
// a string longer than kLongestReply is not kept, and is swallowed up to its end.
//
// While the answers to the start's questions are awaited (AwaitReplies), a reply is the
// terminal's from its first bytes (ESC P, ESC ], ESC [ ? or ESC [ >) to its end: read up to its
// terminator, kLongestReply bytes or kAwaitedReplySilence without a byte, whatever stands in it,
// and thrown away whole where it is broken. A key typed into the middle of it goes with it; the
// run has not shown anything yet. A reply begun then stays the terminal's after the wait.
//
// No form grows without bound: a control or escape sequence that runs past kLongestSequence
// bytes is swallowed to its end, so the bytes pending never exceed kMostPending.
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kDefaultEscDelay{25};
  static constexpr std::chrono::milliseconds kReplyDelay{500};
  static constexpr std::size_t kLongestReply = 256;
  static constexpr std::chrono::milliseconds kAwaitedReplySilence{2000};
  // The longest CSI or SS3 sequence kept whole; a device attributes' answer is well within it.
  static constexpr std::size_t kLongestSequence = 128;
  // What can be pending after a read: a reply or sequence cut short at its longest, its
  // terminator's first byte and the ESC of one more.
  static constexpr std::size_t kMostPending = kLongestReply + 4;
  // Replies not taken beyond these are dropped: no one asked for them.
  static constexpr std::size_t kMostReplies = 16;

  // What is being swallowed: a string too long to keep, a sequence too long to keep, or either
  // of them begun while the answers were awaited, which only its own end or silence ends.
  enum class Skipping { kNothing, kString, kSequence, kAwaitedString, kAwaitedSequence };

  explicit KeyDecoder(std::chrono::milliseconds escDelay = kDefaultEscDelay,
                      TerminalCharset charset = {})
      : escDelay_(escDelay), charset_(std::move(charset)) {}

  // A further form of a key, as a terminfo entry names it. The built-in forms win where they
  // already give a key.
  void AddSequence(std::string_view bytes, Bytes key);

  // Bytes read at `now`; returns the keys they complete. Anything left pending from before that
  // has timed out by `now` is resolved first.
  std::vector<Bytes> Feed(std::string_view bytes, Clock::time_point now);
  // Keys completed by time alone (a lone ESC after the delay).
  std::vector<Bytes> Advance(Clock::time_point now);
  // When Advance should be called next; nothing while no bytes are pending.
  std::optional<Clock::time_point> Deadline() const;
  // The replies read since the last call, oldest first.
  std::vector<TerminalReply> TakeReplies();
  // Set while the answers to the start's questions are awaited.
  void AwaitReplies(bool awaiting) { awaiting_ = awaiting; }
  // A reply begun while the answers were awaited has not ended: more of it is on its way.
  bool InAwaitedReply() const;
  // Bytes read and not yet decoded.
  std::size_t PendingBytes() const { return pending_.size(); }

 private:
  void Decode(std::vector<Bytes>& keys, Clock::time_point now);
  // Whether the front of the pending bytes is a reply begun while the answers were awaited.
  bool AwaitedFront(std::string_view front) const;
  // How long pending bytes that begin with `front` wait for more: a key's delay, or a reply's.
  std::chrono::milliseconds DelayFor(std::string_view front) const;
  // Within what is swallowed: takes what belongs to it from `rest`; the bytes taken.
  std::size_t Skip(std::string_view rest, bool timedOut);

  std::chrono::milliseconds escDelay_;
  TerminalCharset charset_;
  std::string pending_;
  Clock::time_point lastArrival_{};
  std::vector<std::pair<std::string, Bytes>> extra_;
  std::vector<TerminalReply> replies_;
  Skipping skipping_ = Skipping::kNothing;
  bool awaiting_ = false;
  // The front of the pending bytes was begun while the answers were awaited.
  bool frontAwaited_ = false;
};

}  // namespace orivane
