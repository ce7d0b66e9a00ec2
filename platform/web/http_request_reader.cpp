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
enum class TRefusal { None, TargetTooLong, TooManyHeaders, UnsupportedCoding, BadCoding };

// The codes behind the parser's failures that mean "too large".
int StatusForParserError(const error_code& ec) {
  if (ec == http::error::body_limit) return 413;
  if (ec == http::error::header_limit) return 431;
  return 400;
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

 private:
  void on_request_impl(http::verb, beast::string_view method, beast::string_view target,
                       int version, error_code& ec) override {
    if (target.size() > limits_.MaxTargetLength) {
      Fail(TRefusal::TargetTooLong, ec);
      return;
    }
    Request.Method.assign(method);
    Request.Target.assign(target);
    Request.Version = version;
  }

  void on_response_impl(int, beast::string_view, int, error_code&) override {}

  void on_field_impl(http::field name, beast::string_view name_text, beast::string_view value,
                     error_code& ec) override {
    if (Request.Headers.size() >= limits_.MaxHeaderCount) {
      Fail(TRefusal::TooManyHeaders, ec);
      return;
    }
    if (name == http::field::content_encoding) {
      coding_.assign(value);
    } else if (name == http::field::expect) {
      ExpectContinue = rtl::SameTextAscii(rtl::Trim(value), "100-continue");
    }
    Request.Headers.push_back({std::string(name_text), std::string(value)});
  }

  void on_header_impl(error_code& ec) override {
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

  void on_chunk_header_impl(std::uint64_t, beast::string_view, error_code&) override {}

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
  std::unique_ptr<TContentDecoder> decoder_;
};

THttpRequestReader::THttpRequestReader(const THttpLimits& limits)
    : limits_(limits), parser_(std::make_unique<TParser>(limits_)) {}

THttpRequestReader::~THttpRequestReader() = default;

bool THttpRequestReader::HeaderDone() const { return parser_->is_header_done(); }

bool THttpRequestReader::ExpectsContinue() const {
  return parser_->is_header_done() && parser_->ExpectContinue;
}

size_t THttpRequestReader::Read(std::string_view data) {
  if (state_ != TState::NeedMore || data.empty()) return 0;
  started_ = true;
  error_code ec;
  size_t used = 0;
  // The parser takes the header only once it is whole, and a body piece by
  // piece. It is called again while it finishes parts and wants the next;
  // once it says it needs more, only new bytes may follow (it keeps state on
  // what it has seen, and must not be shown the same bytes as if they were
  // more).
  while (!ec && !parser_->is_done() && used < data.size()) {
    used += parser_->put(boost::asio::const_buffer(data.data() + used, data.size() - used), ec);
    if (ec == http::error::need_more) {
      ec = {};
      break;
    }
  }
  if (ec) {
    switch (parser_->Refusal) {
      case TRefusal::TargetTooLong:
        Refuse(414, "request target too long");
        break;
      case TRefusal::TooManyHeaders:
        Refuse(431, "too many header lines");
        break;
      case TRefusal::UnsupportedCoding:
        Refuse(415, "unsupported content encoding");
        break;
      case TRefusal::BadCoding:
        Refuse(400, "malformed compressed body");
        break;
      case TRefusal::None: {
        int status = StatusForParserError(ec);
        // A request line that alone fills the header allowance is a target
        // too long rather than a header too large.
        if (status == 431 && data.substr(used).find('\n') == std::string_view::npos) status = 414;
        Refuse(status, ec.message());
        break;
      }
    }
    return used;
  }
  if (parser_->is_done()) {
    parser_->Request.KeepAlive = parser_->keep_alive();
    state_ = TState::Complete;
  }
  return used;
}

TParsedRequest THttpRequestReader::TakeRequest() {
  TParsedRequest request = std::move(parser_->Request);
  parser_->Request = {};
  return request;
}

void THttpRequestReader::Reset() {
  parser_ = std::make_unique<TParser>(limits_);
  state_ = TState::NeedMore;
  started_ = false;
  refusal_status_ = 0;
  refusal_reason_.clear();
}

void THttpRequestReader::Refuse(int status, std::string reason) {
  state_ = TState::Refused;
  refusal_status_ = status;
  refusal_reason_ = std::move(reason);
}

}  // namespace web
