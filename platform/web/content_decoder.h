#pragma once
// Undoes a request body's Content-Encoding as the body arrives, and stops at
// the size limit: a small compressed body can stand for gigabytes, so the
// output is counted while it is made, never after.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace web {

class TContentDecoder {
 public:
  enum class TResult { Ok, TooLarge, Malformed };

  // For "gzip", "x-gzip" and "deflate" (zlib or gzip framing, as clients
  // send either for "deflate"); nullptr for any other coding.
  static std::unique_ptr<TContentDecoder> ForCoding(std::string_view coding);

  ~TContentDecoder();
  TContentDecoder(const TContentDecoder&) = delete;
  TContentDecoder& operator=(const TContentDecoder&) = delete;

  // Appends the decoded form of `input` to `out`, never letting `out` pass
  // `limit` bytes.
  TResult Decode(std::string_view input, std::string& out, size_t limit);
  // After the last input: whether the compressed stream ended properly.
  bool Finished() const { return finished_; }

 private:
  TContentDecoder();
  struct TStream;
  std::unique_ptr<TStream> stream_;
  bool finished_ = false;
};

}  // namespace web
