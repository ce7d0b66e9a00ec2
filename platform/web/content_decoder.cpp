#include "platform/web/content_decoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>

#include "platform/rtl/unicode.h"

namespace web {

struct TContentDecoder::TStream {
  z_stream z{};
  bool open = false;
  ~TStream() {
    if (open) inflateEnd(&z);
  }
};

TContentDecoder::TContentDecoder() : stream_(std::make_unique<TStream>()) {}

TContentDecoder::~TContentDecoder() = default;

std::unique_ptr<TContentDecoder> TContentDecoder::ForCoding(std::string_view coding) {
  static constexpr std::array<std::string_view, 3> kInflated = {"gzip", "x-gzip", "deflate"};
  if (std::none_of(kInflated.begin(), kInflated.end(),
                   [&](std::string_view name) { return rtl::SameTextAscii(coding, name); })) {
    return nullptr;
  }
  std::unique_ptr<TContentDecoder> decoder(new TContentDecoder());
  // 15 window bits + 32: the zlib or the gzip header, whichever comes.
  if (inflateInit2(&decoder->stream_->z, 15 + 32) != Z_OK) return nullptr;
  decoder->stream_->open = true;
  return decoder;
}

TContentDecoder::TResult TContentDecoder::Decode(std::string_view input, std::string& out,
                                                 size_t limit) {
  z_stream& z = stream_->z;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  z.avail_in = static_cast<uInt>(input.size());
  std::array<char, 16 * 1024> chunk;
  // Until the input is taken and what it gives is out: a step that fills
  // the whole chunk may leave more output inside zlib with no input left.
  bool more_out = false;
  while ((z.avail_in > 0 || more_out) && !finished_) {
    z.next_out = reinterpret_cast<Bytef*>(chunk.data());
    z.avail_out = static_cast<uInt>(chunk.size());
    int status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      return TResult::Malformed;
    }
    size_t produced = chunk.size() - z.avail_out;
    if (produced > limit - std::min(limit, out.size())) return TResult::TooLarge;
    out.append(chunk.data(), produced);
    if (status == Z_STREAM_END) finished_ = true;
    if (status == Z_BUF_ERROR && produced == 0) break;
    more_out = z.avail_out == 0;
  }
  // Bytes after the end of the compressed stream are not part of any body.
  if (finished_ && z.avail_in > 0) return TResult::Malformed;
  return TResult::Ok;
}

}  // namespace web
