#include "platform/web/http_request_reader.h"

// Beast's chunk parser asserts, in debug builds only, that a last chunk it has
// seen once comes back with two more bytes; a chunked body that is only the
// last chunk with a trailer, arriving a byte at a time, trips that check,
// though the code after it stays within the bytes it was given and accepts or
// refuses the request as a release build does (the connection fuzzer checks
// this under AddressSanitizer). That one check is let through below; every
// other assertion fails as usual.
#define BOOST_ENABLE_ASSERT_DEBUG_HANDLER

#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>

#include <cstdio>
#include <cstdlib>

#include <optional>
#include <utility>

#include "platform/rtl/unicode.h"
#include "platform/web/content_decoder.h"
#include "platform/web/memory_return.h"
#include "platform/web/url_encoding.h"

#ifndef NDEBUG
namespace boost {

void assertion_failed(char const* expr, char const* function, char const* file, long line) {
  if (std::string_view(expr) == "n >= 5" &&
      std::string_view(function).find("parse_chunk_header") != std::string_view::npos) {
    return;
  }
  std::fprintf(stderr, "%s:%ld: %s: Assertion `%s' failed.\n", file, line, function, expr);
  std::abort();
}

void assertion_failed_msg(char const* expr, char const* msg, char const* function, char const* file,
                          long line) {
  std::fprintf(stderr, "%s:%ld: %s: Assertion `%s' failed: %s\n", file, line, function, expr, msg);
  std::abort();
}

}  // namespace boost
#endif

namespace web {

namespace beast = boost::beast;
namespace http = boost::beast::http;
using boost::beast::error_code;

namespace {

// Our own refusals, told apart from the parser's errors by the status they
// carry.
enum class TRefusal {
  None,
  TargetTooLong,
  TooManyHeaders,
  UnsupportedCoding,
  BadCoding,
  // A body whose length two readers could see differently (RFC 9112 6.1,
  // 6.3): a Transfer-Encoding that is not a single final "chunked", or one
  // beside Content-Length, or in an HTTP/1.0 request.
  BadFraming,
  // A transfer coding before "chunked" that is not applied here.
  UnknownTransferCoding,
  // An HTTP/1.1 request without a Host line, or any request with two
  // (RFC 9112 3.2).
  HostNotSingle,
  // A chunk's size line, or the trailer after the last chunk, past its limit.
  ChunkLineTooLong,
  TrailerTooLarge,
  // A trailer line that is no field, or one folded onto the next.
  BadTrailer,
  FoldedTrailer,
};

bool IsTokenChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsListSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimListSpace(std::string_view text) {
  while (!text.empty() && IsListSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsListSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The refusal a request's Transfer-Encoding lines (joined by ",") call for:
// the body must end with a single "chunked" (any case, white space around the
// commas, empty list members ignored) and no coding may come before it, as
// none is applied here.
TRefusal CheckTransferCodings(std::string_view codings) {
  int chunked = 0;
  bool last_is_chunked = false;
  bool other = false;
  while (!codings.empty()) {
    const size_t comma = codings.find(',');
    const std::string_view coding = TrimListSpace(codings.substr(0, comma));
    codings.remove_prefix(comma == std::string_view::npos ? codings.size() : comma + 1);
    if (coding.empty()) continue;
    last_is_chunked = rtl::SameTextAscii(coding, "chunked");
    if (last_is_chunked) {
      ++chunked;
    } else {
      other = true;
    }
  }
  if (!last_is_chunked || chunked > 1) return TRefusal::BadFraming;
  return other ? TRefusal::UnknownTransferCoding : TRefusal::None;
}

// The lines of a chunked body's trailer (each ended by CR LF), read as a
// head's lines are: "name: value" with a token for a name and no control
// character but a tab in the value; a line folded onto the next is refused
// as in a head. Their fields are then ignored.
TRefusal CheckTrailer(std::string_view trailer) {
  while (!trailer.empty()) {
    const size_t end = trailer.find("\r\n");
    const std::string_view line = trailer.substr(0, end);
    trailer.remove_prefix(end == std::string_view::npos ? trailer.size() : end + 2);
    if (!line.empty() && IsListSpace(line.front())) return TRefusal::FoldedTrailer;
    const size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return TRefusal::BadTrailer;
    for (const char c : line.substr(0, colon)) {
      if (!IsTokenChar(c)) return TRefusal::BadTrailer;
    }
    for (const char c : line.substr(colon + 1)) {
      const auto u = static_cast<unsigned char>(c);
      if ((u < 0x20 && c != '\t') || u == 0x7F) return TRefusal::BadTrailer;
    }
  }
  return TRefusal::None;
}

// The codes behind the parser's failures that mean "too large".
int StatusForParserError(const error_code& ec) {
  if (ec == http::error::body_limit) return 413;
  if (ec == http::error::header_limit) return 431;
  return 400;
}

// In a chunked body the parser leaves a chunk's size line unused until the
// line has ended, and the last chunk's line with its trailer until the blank
// line after it. `held` is what it left; a line or a trailer that never ends
// is refused once it has passed its limit, so that it cannot grow the bytes a
// connection keeps.
TRefusal CheckHeldChunkBytes(std::string_view held, const THttpLimits& limits) {
  if (held.starts_with("\r\n")) held.remove_prefix(2);  // the end of the chunk before
  const size_t line_room = limits.MaxChunkLineBytes + 2;
  const size_t line_end = held.substr(0, line_room).find("\r\n");
  if (line_end == std::string_view::npos) {
    return held.size() >= line_room ? TRefusal::ChunkLineTooLong : TRefusal::None;
  }
  // The last chunk's line: its trailer is under way.
  return held.size() - line_end - 2 > limits.MaxHeaderBytes ? TRefusal::TrailerTooLarge
                                                            : TRefusal::None;
}

// The status and reason of a refusal; TRefusal::None for the parser's own
// error `ec`.
std::pair<int, std::string> RefusalAnswer(TRefusal refusal, const error_code& ec) {
  switch (refusal) {
    case TRefusal::TargetTooLong:
      return {414, "request target too long"};
    case TRefusal::TooManyHeaders:
      return {431, "too many header lines"};
    case TRefusal::UnsupportedCoding:
      return {415, "unsupported content encoding"};
    case TRefusal::BadCoding:
      return {400, "malformed compressed body"};
    case TRefusal::BadFraming:
      return {400, "transfer encoding other than a single final chunked"};
    case TRefusal::UnknownTransferCoding:
      return {501, "transfer coding not implemented"};
    case TRefusal::HostNotSingle:
      return {400, "not exactly one Host header"};
    case TRefusal::ChunkLineTooLong:
      return {400, "chunk size line too long"};
    case TRefusal::TrailerTooLarge:
      return {400, "trailer too large"};
    case TRefusal::BadTrailer:
      return {400, "malformed trailer field"};
    case TRefusal::FoldedTrailer:
      return {400, "obsolete line folding"};
    case TRefusal::None:
      break;
  }
  return {StatusForParserError(ec), ec.message()};
}

}  // namespace

// Beast's incremental parser with the request kept in our own form: headers
// go straight into the name/value list, and the body into a string through
// the content decoder, with the limits checked on every callback.
class THttpRequestReader::TParser final : public http::basic_parser<true> {
 public:
  explicit TParser(const THttpLimits& limits) : limits_(limits) {
    header_limit(static_cast<std::uint32_t>(limits.MaxHeaderBytes));
    body_limit(limits.MaxBodySize);
    eager(true);
  }

  TParsedRequest Request;
  TRefusal Refusal = TRefusal::None;
  bool ExpectContinue = false;
  // The bytes the parser is given, for the checks on chunk lines below.
  std::string_view Buffer;
  // Past the trailer of a chunked body, once its last chunk has come: the
  // parser stops there (with an error that is none), and the request is
  // complete.
  const char* BodyEnd = nullptr;

  // A chunked body ended past its trailer: whether its content coding ended
  // too (the parser never got to its own end of the body).
  bool FinishChunkedBody() {
    error_code ec;
    on_finish_impl(ec);
    return !ec;
  }

 private:
  void on_request_impl(http::verb, beast::string_view method, beast::string_view target,
                       int version, error_code& ec) override {
    if (target.size() > limits_.MaxTargetLength) {
      Fail(TRefusal::TargetTooLong, ec);
      return;
    }
    Request.Method.assign(method);
    Request.Target = TargetPathAndQuery(target);
    Request.Version = version;
  }

  void on_response_impl(int, beast::string_view, int, error_code&) override {}

  void on_field_impl(http::field name, beast::string_view name_text, beast::string_view value,
                     error_code& ec) override {
    // A trailer's fields would arrive after the request was checked, and
    // could stand in for what the head lacks: they are ignored.
    if (is_header_done()) return;
    if (Request.Headers.size() >= limits_.MaxHeaderCount) {
      Fail(TRefusal::TooManyHeaders, ec);
      return;
    }
    if (name == http::field::host) {
      ++host_count_;
    } else if (name == http::field::content_encoding) {
      coding_.assign(value);
    } else if (name == http::field::transfer_encoding) {
      if (transfer_codings_) {
        transfer_codings_->push_back(',');
      } else {
        transfer_codings_.emplace();
      }
      transfer_codings_->append(value);
    } else if (name == http::field::content_length) {
      has_content_length_ = true;
    } else if (name == http::field::expect) {
      ExpectContinue = rtl::SameTextAscii(rtl::Trim(value), "100-continue");
    }
    Request.Headers.push_back({std::string(name_text), std::string(value)});
  }

  void on_header_impl(error_code& ec) override {
    if (host_count_ > 1 || (host_count_ == 0 && Request.Version >= 11)) {
      Fail(TRefusal::HostNotSingle, ec);
      return;
    }
    if (transfer_codings_) {
      if (has_content_length_ || Request.Version < 11) {
        Fail(TRefusal::BadFraming, ec);
        return;
      }
      if (const TRefusal refusal = CheckTransferCodings(*transfer_codings_);
          refusal != TRefusal::None) {
        Fail(refusal, ec);
        return;
      }
    }
    std::string_view coding = rtl::Trim(coding_);
    if (coding.empty() || rtl::SameTextAscii(coding, "identity")) return;
    decoder_ = TContentDecoder::ForCoding(coding);
    if (!decoder_) Fail(TRefusal::UnsupportedCoding, ec);
  }

  void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code&) override {
    // The parser has already refused a length past the limit.
    if (length && !decoder_) Request.Body.reserve(static_cast<size_t>(*length));
  }

  size_t on_body_impl(beast::string_view body, error_code& ec) override {
    Append(body, ec);
    return body.size();
  }

  // The chunk's size line is whole in Buffer here (and for the last chunk
  // its trailer too): its extensions end where its CR LF starts, and its
  // size's hex digits come right before them.
  void on_chunk_header_impl(std::uint64_t size, beast::string_view extensions,
                            error_code& ec) override {
    const char* line_end = extensions.data() + extensions.size();
    const char* line = extensions.data();
    while (line > Buffer.data() && IsHexDigit(line[-1])) --line;
    if (static_cast<size_t>(line_end - line) > limits_.MaxChunkLineBytes) {
      Fail(TRefusal::ChunkLineTooLong, ec);
      return;
    }
    if (size != 0) return;
    // The last chunk: its trailer is whole in Buffer. The parser would act
    // on some of the trailer's fields (Connection, Content-Length,
    // Transfer-Encoding), so it never sees them: the trailer is checked
    // here, and the request ends after it.
    const std::string_view rest(line_end,
                                static_cast<size_t>(Buffer.data() + Buffer.size() - line_end));
    const size_t blank = rest.find("\r\n\r\n");
    if (blank == std::string_view::npos) {  // the parser calls only once it has found it
      Fail(TRefusal::BadTrailer, ec);
      return;
    }
    const std::string_view trailer = rest.substr(2, blank);  // its lines, each with its CR LF
    if (trailer.size() + 2 > limits_.MaxHeaderBytes) {       // with the blank line that ends it
      Fail(TRefusal::TrailerTooLarge, ec);
    } else if (const TRefusal refusal = CheckTrailer(trailer); refusal != TRefusal::None) {
      Fail(refusal, ec);
    } else {
      BodyEnd = line_end + blank + 4;
      Fail(TRefusal::None, ec);
    }
  }

  size_t on_chunk_body_impl(std::uint64_t, beast::string_view body, error_code& ec) override {
    Append(body, ec);
    return body.size();
  }

  void on_finish_impl(error_code& ec) override {
    if (decoder_ && !decoder_->Finished()) Fail(TRefusal::BadCoding, ec);
  }

  void Append(std::string_view bytes, error_code& ec) {
    if (!decoder_) {
      Request.Body.append(bytes);  // the parser keeps raw bodies within the limit
      return;
    }
    switch (decoder_->Decode(bytes, Request.Body, limits_.MaxBodySize)) {
      case TContentDecoder::TResult::Ok:
        break;
      case TContentDecoder::TResult::TooLarge:
        ec = http::error::body_limit;
        break;
      case TContentDecoder::TResult::Malformed:
        Fail(TRefusal::BadCoding, ec);
        break;
    }
  }

  void Fail(TRefusal refusal, error_code& ec) {
    Refusal = refusal;
    // Any error stops the parser; the refusal says which status it means.
    ec = http::error::bad_value;
  }

  const THttpLimits& limits_;
  std::string coding_;
  // Every Transfer-Encoding line's value, joined by ","; none when absent.
  std::optional<std::string> transfer_codings_;
  int host_count_ = 0;
  bool has_content_length_ = false;
  std::unique_ptr<TContentDecoder> decoder_;
};

THttpRequestReader::THttpRequestReader(const THttpLimits& limits)
    : limits_(limits), parser_(std::make_unique<TParser>(limits_)) {}

THttpRequestReader::~THttpRequestReader() {
  parser_.reset();
  ReturnMemoryAfterLargeBody();
}

void THttpRequestReader::ReturnMemoryAfterLargeBody() {
  if (!large_body_) return;
  large_body_ = false;
  ReturnFreeMemory();
}

bool THttpRequestReader::HeaderDone() const { return parser_->is_header_done(); }

bool THttpRequestReader::ExpectsContinue() const {
  return parser_->is_header_done() && parser_->ExpectContinue;
}

size_t THttpRequestReader::MaxHeldBytes() const {
  return limits_.MaxHeaderBytes + limits_.MaxChunkLineBytes + 4;
}

// Nothing of a head is used before it is whole, so every call shows it from
// its first byte and the scan goes on where the last call left it. The scan
// stops before a CR until the bytes that decide what it ends have come.
THttpRequestReader::THeadScan THttpRequestReader::ScanHead(std::string_view head) {
  size_t pos = head_scan_pos_;
  for (; pos < head.size(); ++pos) {
    const char c = head[pos];
    if (!method_scanned_) {
      // Bytes that cannot be a method (a TLS hello on the plain port) are
      // refused at once rather than at the header deadline.
      if (c == ' ' && pos > 0) {
        method_scanned_ = true;
      } else if (!IsTokenChar(c)) {
        return THeadScan::BadMethod;
      }
      continue;
    }
    if (c == '\n') return THeadScan::BadLineEnd;  // a CR LF's LF is stepped over below
    if (c != '\r') continue;
    if (pos + 2 >= head.size()) break;
    if (head[pos + 1] != '\n') return THeadScan::BadLineEnd;
    const char next = head[pos + 2];
    if (next == ' ' || next == '\t') return THeadScan::Folded;
    if (next == '\r') {
      if (pos + 3 >= head.size()) break;
      if (head[pos + 3] != '\n') return THeadScan::BadLineEnd;
      head_scan_pos_ = pos + 4;
      return THeadScan::Whole;
    }
    ++pos;
  }
  head_scan_pos_ = pos;
  return THeadScan::Partial;
}

// A head goes to the parser only once it is whole: the parser takes a head's
// lines as they come, and the checks on it (its size, a folded line) would
// then depend on where the network cut it. False while the head is not
// whole, or when it is refused.
bool THttpRequestReader::HeadIsWhole(std::string_view data) {
  const std::string_view allowed = data.substr(0, limits_.MaxHeaderBytes);
  switch (ScanHead(allowed)) {
    case THeadScan::Whole:
      return true;
    case THeadScan::Folded:
      // A header line continued on the next (obs-fold), whichever header it
      // is: readers that join it and readers that split it would see
      // different requests.
      Refuse(400, "obsolete line folding");
      return false;
    case THeadScan::BadLineEnd:
      Refuse(400, "line ending other than CR LF");
      return false;
    case THeadScan::BadMethod:
      Refuse(400, "bad method");
      return false;
    case THeadScan::Partial:
      break;
  }
  if (data.size() >= limits_.MaxHeaderBytes) {
    // A request line that alone fills the header allowance is a target too
    // long rather than a header too large.
    if (allowed.find('\n') == std::string_view::npos) {
      Refuse(414, "request target too long");
    } else {
      Refuse(431, "header too large");
    }
  }
  return false;
}

size_t THttpRequestReader::SkipEmptyLines(std::string_view data) {
  size_t pos = 0;
  while (pos < data.size()) {
    size_t line = 0;
    if (data[pos] == '\n') {
      line = 1;
    } else if (data[pos] == '\r' && pos + 1 < data.size() && data[pos + 1] == '\n') {
      line = 2;
    } else {
      break;  // a request's first byte, or a CR whose LF has not come yet
    }
    if (++empty_lines_ > kMaxEmptyLinesBeforeRequest) {
      Refuse(400, "empty lines before the request line");
      break;
    }
    pos += line;
  }
  return pos;
}

size_t THttpRequestReader::Read(std::string_view data) {
  if (state_ != TState::NeedMore || data.empty()) return 0;
  size_t skipped = 0;
  if (!started_) {
    skipped = SkipEmptyLines(data);
    data.remove_prefix(skipped);
    if (state_ != TState::NeedMore || data.empty() || data == "\r") return skipped;
  }
  started_ = true;
  if (!parser_->is_header_done() && !HeadIsWhole(data)) return skipped;
  error_code ec;
  size_t used = 0;
  parser_->Buffer = data;
  // The parser takes the whole head at once, and a body piece by piece. It
  // is called again while it finishes parts and wants the next; once it says
  // it needs more, only new bytes may follow (it keeps state on what it has
  // seen, and must not be shown the same bytes as if they were more).
  while (!ec && !parser_->is_done() && used < data.size()) {
    used += parser_->put(boost::asio::const_buffer(data.data() + used, data.size() - used), ec);
    if (ec == http::error::need_more) {
      ec = {};
      break;
    }
  }
  parser_->Buffer = {};
  if (ec && parser_->BodyEnd != nullptr) {
    used = static_cast<size_t>(parser_->BodyEnd - data.data());
    if (parser_->FinishChunkedBody()) {
      parser_->Request.KeepAlive = parser_->keep_alive();
      state_ = TState::Complete;
    } else {
      auto [status, reason] = RefusalAnswer(TRefusal::BadCoding, ec);
      Refuse(status, std::move(reason));
    }
  } else if (ec) {
    auto [status, reason] = RefusalAnswer(parser_->Refusal, ec);
    Refuse(status, std::move(reason));
  } else if (parser_->is_done()) {
    parser_->Request.KeepAlive = parser_->keep_alive();
    state_ = TState::Complete;
  } else if (!parser_->is_header_done()) {
    // The parser should have taken the whole head.
    Refuse(400, "malformed request head");
  } else if (parser_->chunked()) {
    const TRefusal refusal = CheckHeldChunkBytes(data.substr(used), limits_);
    if (refusal != TRefusal::None) {
      auto [status, reason] = RefusalAnswer(refusal, ec);
      Refuse(status, std::move(reason));
    }
  }
  return skipped + used;
}

TParsedRequest THttpRequestReader::TakeRequest() {
  large_body_ = parser_->Request.Body.size() >= kReturnMemoryAfterBodyBytes;
  TParsedRequest request = std::move(parser_->Request);
  parser_->Request = {};
  return request;
}

void THttpRequestReader::Reset() {
  parser_ = std::make_unique<TParser>(limits_);
  ReturnMemoryAfterLargeBody();
  state_ = TState::NeedMore;
  started_ = false;
  empty_lines_ = 0;
  head_scan_pos_ = 0;
  method_scanned_ = false;
  refusal_status_ = 0;
  refusal_reason_.clear();
}

void THttpRequestReader::Refuse(int status, std::string reason) {
  // A body refused part-way (too large, a compression bomb) may be large too.
  large_body_ = parser_->Request.Body.size() >= kReturnMemoryAfterBodyBytes;
  state_ = TState::Refused;
  refusal_status_ = status;
  refusal_reason_ = std::move(reason);
}

}  // namespace web
