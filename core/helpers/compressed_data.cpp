/*
 * Turns Base64 text into UTF-8 text in three steps: decode, inflate, convert from code page 1251.
 * InflateZlib does the middle one in rounds, topping up the input when zlib has used it and adding
 * 64 KiB of output space each time, until the stream reports its end.
 */
#include "core/helpers/compressed_data.h"

#include <zlib.h>

#include <algorithm>

#include "core/helpers/base64.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

std::vector<uint8_t> InflateZlib(std::span<const uint8_t> data, size_t max_size) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    throw rtl::EZLibError("Unable to start decompression");
  }
  // Declared after inflateInit has succeeded, so zlib's state is released on return and on every
  // throw below.
  struct TStreamEnd {
    z_stream* Stream;
    ~TStreamEnd() { inflateEnd(Stream); }
  } stream_end{&stream};

  std::vector<uint8_t> output;
  constexpr size_t kChunk = 64 * 1024;
  size_t offset = 0;
  int result = Z_OK;
  do {
    if (stream.avail_in == 0 && offset < data.size()) {
      // avail_in is narrower than size_t, so larger input is handed over in slices.
      const size_t take = std::min<size_t>(data.size() - offset, UINT32_MAX);
      stream.next_in = const_cast<Bytef*>(data.data() + offset);
      stream.avail_in = static_cast<uInt>(take);
      offset += take;
    }
    const size_t produced = output.size();
    output.resize(produced + kChunk);
    // Set anew each round, since the resize may have moved the buffer.
    stream.next_out = output.data() + produced;
    stream.avail_out = static_cast<uInt>(kChunk);
    result = inflate(&stream, Z_NO_FLUSH);
    output.resize(produced + (kChunk - stream.avail_out));
    // The output passes the limit by at most one chunk of 65536 bytes before this stops it.
    if (output.size() > max_size) {
      throw rtl::EZLibError(rtl::Format("Decompressed data exceeds the limit of %u bytes",
                                        static_cast<unsigned long long>(max_size)));
    }
    // Fresh output space is given every round, so a buffer error means the
    // input ended before the stream did.
    if (result == Z_BUF_ERROR) {
      throw rtl::EZLibError("Compressed data is truncated");
    }
    // This also catches Z_NEED_DICT, a positive code that a test for negative results would miss.
    if (result != Z_OK && result != Z_STREAM_END) {
      throw rtl::EZLibError(
          rtl::Format("Invalid compressed data: %s", stream.msg ? stream.msg : zError(result)));
    }
  } while (result != Z_STREAM_END);
  return output;
}

std::string CompressedBase64ToText(std::string_view text, size_t max_size) {
  const auto compressed = DecodeBase64(text);
  // Without this, InflateZlib would report empty input as truncated.
  if (compressed.empty()) return {};
  const auto bytes = InflateZlib(compressed, max_size);
  return rtl::Cp1251ToUtf8(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace kavet
