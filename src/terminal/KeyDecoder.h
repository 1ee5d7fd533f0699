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
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kDefaultEscDelay{25};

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

 private:
  void Decode(std::vector<Bytes>& keys, bool timedOut);

  std::chrono::milliseconds escDelay_;
  TerminalCharset charset_;
  std::string pending_;
  Clock::time_point lastArrival_{};
  std::vector<std::pair<std::string, Bytes>> extra_;
};

}  // namespace orivane
