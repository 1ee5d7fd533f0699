// libFuzzer on the unpacking of gzip'd fonts: any bytes unpack, or are refused in words, within
// the limit however much they would unpack to; what unpacks is what zlib's own one-call inflate
// makes of the same bytes.
#include <zlib.h>

#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "fonts/Gunzip.h"

namespace orivane {

namespace {

constexpr std::size_t kLimit = 1 << 20;

// zlib in one call into room for one byte past the limit.
std::optional<std::string> Inflated(std::string_view packed) {
  std::string out(kLimit + 1, '\0');
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> CheckFuzzInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view packed(reinterpret_cast<const char*>(data), size);
  const Unpacked unpacked = Gunzip(packed, kLimit);
  if (unpacked.problem.empty() && unpacked.bytes.size() > kLimit) return "past the limit";
  const std::optional<std::string> inflated = Inflated(packed);
  if (unpacked.problem.empty()) {
    if (!inflated || *inflated != unpacked.bytes) return "not what zlib itself unpacks";
  } else if (inflated && inflated->size() <= kLimit) {
    return "refused what zlib unpacks: " + unpacked.problem;
  }
  return std::nullopt;
}

}  // namespace orivane
