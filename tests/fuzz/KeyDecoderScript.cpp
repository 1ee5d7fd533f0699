#include "KeyDecoderScript.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/KeyDecoder.h"

namespace orivane {

namespace {

using Clock = KeyDecoder::Clock;
using std::chrono::milliseconds;

struct Read {
  milliseconds delay;
  std::string_view bytes;
};

std::vector<Read> Reads(const std::uint8_t* data, std::size_t size) {
  std::vector<Read> reads;
  std::size_t at = 0;
  while (at < size) {
    const milliseconds delay{data[at++]};
    std::size_t length = at < size ? data[at++] : 0;
    length = std::min(length, size - at);
    reads.push_back({delay, std::string_view(reinterpret_cast<const char*>(data) + at, length)});
    at += length;
  }
  return reads;
}

Bytes Scan(int code) { return Bytes{'\0', static_cast<char>(code)}; }

// Forms a terminfo entry might name: some the built-in forms already decode, some odd, and one
// that is the start of another, so the decoder has to wait to tell them apart.
const std::pair<std::string_view, int> kTerminfoForms[] = {
    {"\x1b[11~", 59}, {"\x1bOP", 59}, {"\x1b[[A", 59},  {"\x1b[2J", 71},
    {"\x1b[M", 82},   {"\x1b[9", 60}, {"\x1b[99z", 63}, {"\x1bOw", 79},
};

struct Setup {
  const char* name;
  milliseconds escDelay;
  bool terminfo;
  // The answers to the start's questions are awaited for this long from the start.
  milliseconds awaiting{0};
};

const Setup kSetups[] = {
    {"ESCDELAY 25", milliseconds(25), false},
    {"ESCDELAY 25 with terminfo forms", milliseconds(25), true},
    {"ESCDELAY 0 with terminfo forms", milliseconds(0), true},
    {"ESCDELAY 25, answers awaited for 100 ms", milliseconds(25), true, milliseconds(100)},
    {"ESCDELAY 0, answers awaited throughout", milliseconds(0), false, milliseconds(1000000)},
};

// A steady clock starts at some arbitrary point, not at zero.
const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(1000);

// More than any input needs: one Advance at the deadline has to settle everything.
constexpr int kMostAdvances = 8;

std::string Hex(BytesView bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    if (!text.empty()) text += ' ';
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

// A character, 0 and a scan code, or nothing for a character the console refuses.
bool IsPcKey(const Bytes& key) { return key.size() <= 1 || (key.size() == 2 && key[0] == '\0'); }

// One decoder through one input, with a clock that moves only as the key wait would move it.
class DecoderRun {
 public:
  explicit DecoderRun(const Setup& setup) : setup_(setup), decoder_(setup.escDelay) {
    if (setup.terminfo) {
      for (const auto& [bytes, code] : kTerminfoForms) decoder_.AddSequence(bytes, Scan(code));
    }
    decoder_.AwaitReplies(setup.awaiting.count() > 0);
  }

  // false once a check has failed; Failure() says which.
  bool Deliver(const Read& read) {
    const Clock::time_point arrival = now_ + read.delay;
    // The key wait sleeps until the deadline when that comes before the next byte does.
    if (!PassTime(arrival)) return false;
    now_ = arrival;
    // The wait for the answers ends at its time, or later while a reply is on its way.
    if (now_ >= kStart + setup_.awaiting && !decoder_.InAwaitedReply()) {
      decoder_.AwaitReplies(false);
    }
    if (!read.bytes.empty()) lastRead_ = arrival;
    ++reads_;
    bytesRead_ += read.bytes.size();
    if (!Check(decoder_.Feed(read.bytes, now_), "Feed", false)) return false;
    // The key wait looks for keys resolved by time right after every read, too.
    return CallAdvance("Advance after the read");
  }

  bool Drain() { return PassTime(std::nullopt); }

  std::string Failure() const { return failure_; }

 private:
  bool PassTime(std::optional<Clock::time_point> until) {
    for (int step = 0; step < kMostAdvances; ++step) {
      const auto deadline = decoder_.Deadline();
      if (!deadline || (until && *deadline >= *until)) return true;
      now_ = *deadline;
      if (!CallAdvance("Advance at the deadline")) return false;
    }
    return Fail("bytes still pending after " + std::to_string(kMostAdvances) + " deadlines");
  }

  bool CallAdvance(const char* call) {
    const auto deadline = decoder_.Deadline();
    return Check(decoder_.Advance(now_), call, deadline && now_ >= *deadline);
  }

  bool Check(const std::vector<Bytes>& keys, const char* call, bool wasDue) {
    for (const Bytes& key : keys) {
      if (!IsPcKey(key)) return Fail(std::string(call) + " gave the key " + Hex(key));
    }
    // Every key takes at least one byte read: more keys means bytes were decoded twice.
    keys_ += keys.size();
    if (keys_ > bytesRead_) {
      return Fail(std::string(call) + " brought the key count to " + std::to_string(keys_) +
                  ", from " + std::to_string(bytesRead_) + " bytes read");
    }
    if (decoder_.PendingBytes() > KeyDecoder::kMostPending) {
      return Fail(std::string(call) + " left " + std::to_string(decoder_.PendingBytes()) +
                  " bytes pending");
    }
    const auto deadline = decoder_.Deadline();
    // Settled at its deadline, except for a reply begun behind what was due: that waits longer,
    // from the last byte read.
    const auto replyDue = [&](milliseconds delay) {
      const Clock::time_point due = lastRead_ + std::max(delay, setup_.escDelay);
      return *deadline == due && now_ < due;
    };
    if (deadline && wasDue && !replyDue(KeyDecoder::kReplyDelay) &&
        !replyDue(KeyDecoder::kAwaitedReplySilence)) {
      return Fail(std::string(call) + " left bytes pending, due again at " + Ms(*deadline));
    }
    if (deadline && *deadline <= now_) {
      return Fail(std::string(call) + " asked to be called back at " + Ms(*deadline) +
                  ", not after now");
    }
    return true;
  }

  std::string Ms(Clock::time_point t) const {
    return std::to_string(std::chrono::duration_cast<milliseconds>(t - kStart).count()) + " ms";
  }

  bool Fail(const std::string& what) {
    failure_ = std::string(setup_.name) + ", after read " + std::to_string(reads_) + ", at " +
               Ms(now_) + ": " + what;
    return false;
  }

  const Setup& setup_;
  KeyDecoder decoder_;
  Clock::time_point now_ = kStart;
  Clock::time_point lastRead_ = kStart;
  std::size_t reads_ = 0;
  std::size_t bytesRead_ = 0;
  std::size_t keys_ = 0;
  std::string failure_;
};

}  // namespace

std::optional<std::string> RunDecoderScript(const std::uint8_t* data, std::size_t size) {
  const std::vector<Read> reads = Reads(data, size);
  for (const Setup& setup : kSetups) {
    DecoderRun run(setup);
    const bool held = std::all_of(reads.begin(), reads.end(),
                                  [&run](const Read& read) { return run.Deliver(read); }) &&
                      run.Drain();
    if (!held) return run.Failure();
  }
  return std::nullopt;
}

}  // namespace orivane
