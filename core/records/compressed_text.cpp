/*
 * Inflates a whole zlib stream in memory, 16384 bytes at a time. The throws inside the loop and
 * the normal end each call inflateEnd first to free zlib's state; a throw added to the loop must
 * do the same.
 */
#include "core/records/compressed_text.h"

#include <zlib.h>

#include <cstdint>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

std::string InflateText(std::string_view compressed, size_t limit) {
  if (compressed.empty()) return std::string();
  // avail_in below is a 32-bit count, and a larger size would be cut short by the cast.
  if (compressed.size() > UINT32_MAX) throw rtl::EZLibError("compressed data too large");
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw rtl::EZLibError("insufficient memory");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  char buffer[16384];
  int status = Z_OK;
  // Ends only at the stream's own end mark; input after it is ignored.
  while (status != Z_STREAM_END) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) {
      // Out of input before the end of the stream reads as a buffer error.
      const char* reason =
          status == Z_BUF_ERROR ? "unexpected end of compressed data" : zError(status);
      inflateEnd(&stream);
      throw rtl::EZLibError(reason);
    }
    // avail_out is the room left unused, so the difference is what this round produced. As the
    // limit is checked after each round, out exceeds it by at most one buffer before the throw.
    out.append(buffer, sizeof buffer - stream.avail_out);
    if (out.size() > limit) {
      inflateEnd(&stream);
      throw rtl::EZLibError(
          rtl::Format("inflated data exceeds %u bytes", static_cast<unsigned>(limit)));
    }
  }
  inflateEnd(&stream);
  return out;
}

}  // namespace kavet
