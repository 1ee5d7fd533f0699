/*
 * Unpacks gzip data held in memory with a zlib that is opened at run time. Gunzip gets the three
 * zlib functions from Zlib(), then runs begin, step until the status is no longer Z_OK, and end.
 * Past a successful begin, control passes through the one call of end before a result is chosen.
 */
#include "fonts/Gunzip.h"

#include <zlib.h>

#include "loading/RuntimeLibrary.h"

namespace orivane {

namespace {

struct ZlibFunctions {
  int (*begin)(z_streamp, int, const char*, int) = nullptr;
  int (*step)(z_streamp, int) = nullptr;
  int (*end)(z_streamp) = nullptr;
  std::string problem;
};

// Filled once, on the first call, and a failure is kept as well. The library is static too, as the
// pointers found in it are used after the lambda returns.
const ZlibFunctions& Zlib() {
  static const ZlibFunctions functions = [] {
    ZlibFunctions f;
    static RuntimeLibrary library("libz.so.1");
    library.Find("inflateInit2_", f.begin).Find("inflate", f.step).Find("inflateEnd", f.end);
    f.problem = library.Problem();
    return f;
  }();
  return functions;
}

// zlib's window bits for gzip data only: 15, plus 16.
constexpr int kGzipWindow = 15 + 16;

}  // namespace

bool LooksGzipped(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
         static_cast<unsigned char>(bytes[1]) == 0x8B;
}

Unpacked Gunzip(std::string_view packed, std::size_t limit) {
  const ZlibFunctions& zlib = Zlib();
  if (!zlib.problem.empty())
    return {{}, "is packed with gzip, and zlib cannot be loaded: " + zlib.problem};
  z_stream stream{};
  // inflateInit2 is a macro that adds the version and the structure's size; calling the function
  // behind it means passing both by hand.
  if (zlib.begin(&stream, kGzipWindow, ZLIB_VERSION, static_cast<int>(sizeof stream)) != Z_OK) {
    return {{}, "is packed with gzip, which zlib could not begin to unpack"};
  }
  Unpacked unpacked;
  std::string& out = unpacked.bytes;
  // Pieces of 64 KiB, one past the limit at most, so reaching it is known.
  constexpr std::size_t kPiece = 65536;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  int status = Z_OK;
  while (status == Z_OK) {
    // Output of exactly the limit goes round again, since only more than that proves the data too
    // long.
    if (out.size() > limit) break;
    const std::size_t had = out.size();
    out.resize(had + kPiece);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + had);
    stream.avail_out = static_cast<uInt>(kPiece);
    status = zlib.step(&stream, Z_NO_FLUSH);
    // With 60000 of the 65536 bytes left unused, 5536 are kept.
    out.resize(had + kPiece - stream.avail_out);
    // Nothing more to read and room left over: the data ends before its end.
    if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && stream.avail_out > 0)) {
      status = Z_BUF_ERROR;
    }
  }
  const std::string message = stream.msg != nullptr ? std::string(" (") + stream.msg + ")" : "";
  zlib.end(&stream);
  // Asked before the status, which may still be Z_OK when the loop stops for size and would then
  // be reported as damage.
  if (out.size() > limit) {
    return {
        {},
        "unpacks to more than " + std::to_string(limit >> 20) + " MiB, more than any bitmap font"};
  }
  if (status == Z_STREAM_END) return unpacked;
  if (status == Z_BUF_ERROR) return {{}, "is cut short inside its gzip data"};
  return {{}, "has gzip data that is damaged" + message};
}

}  // namespace orivane
