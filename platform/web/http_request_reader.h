#pragma once
// Reads HTTP/1.x requests out of the bytes a connection receives, one request
// at a time, without doing any I/O itself: the connection feeds it what
// arrived, and it says whether a request is complete, more bytes are needed,
// or the request is refused with a status. Every limit is enforced while the
// bytes arrive, so a hostile request never grows past them: the header's
// bytes and lines, the target's length, and the body's size, also for chunked
// bodies and while a compressed body is inflated. The body's framing follows
// RFC 9112 strictly: a Transfer-Encoding other than a single final "chunked",
// one beside Content-Length, and header lines folded onto the next are
// refused, so no byte after a head can be read as a request of its own.
// The fields of a chunked body's trailer have no effect at all: its lines are
// checked as a head's are (a folded line is refused) and then dropped. A few
// empty lines before a request line are skipped (RFC 9112 2.2).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/web/name_value.h"

namespace web {

// Empty lines (CR LF or a bare LF) skipped before a request line: a client
// may send a CR LF after a POST body. One more is refused with 400.
inline constexpr size_t kMaxEmptyLinesBeforeRequest = 2;

struct THttpLimits {
  // The request line and the header lines together.
  size_t MaxHeaderBytes = 16 * 1024;
  size_t MaxHeaderCount = 100;
  // The request target ("/path?query") as sent.
  size_t MaxTargetLength = 8 * 1024;
  // A chunk's size line with its extensions, without its CR LF. The trailer
  // after the last chunk is held to MaxHeaderBytes.
  size_t MaxChunkLineBytes = 4 * 1024;
  // The body as the module sees it: after chunked framing and any
  // Content-Encoding are undone.
  size_t MaxBodySize = 64 * 1024 * 1024;
};

// One complete request as read off the connection.
struct TParsedRequest {
  std::string Method;
  // In origin form ("/path?query"): an absolute-form target
  // ("http://host/path?query") is given as its path and query.
  std::string Target;
  // The head's header lines; the fields of a chunked body's trailer have no
  // effect (on the headers, the framing or KeepAlive).
  TNameValueList Headers;
  // Decoded from its transfer and content encodings.
  std::string Body;
  // 10 for HTTP/1.0, 11 for HTTP/1.1.
  int Version = 11;
  // Whether the client lets the connection stay open after the answer.
  bool KeepAlive = true;
};

class THttpRequestReader {
 public:
  enum class TState {
    // Waiting for (more of) a request.
    NeedMore,
    // A request is complete: take it with TakeRequest().
    Complete,
    // The request is refused: answer RefusalStatus() and close.
    Refused,
  };

  explicit THttpRequestReader(const THttpLimits& limits);
  ~THttpRequestReader();

  THttpRequestReader(const THttpRequestReader&) = delete;
  THttpRequestReader& operator=(const THttpRequestReader&) = delete;

  // Reads from `data`; returns how many bytes were used. `data` starts with
  // the bytes the last call left unused, followed by those that arrived
  // since. Bytes past the end of a complete request are not used: they
  // belong to the next request (pipelining). Once Complete or Refused, reads
  // nothing until Reset().
  size_t Read(std::string_view data);
  // The most bytes Read leaves unused while it needs more: a head that is
  // not whole, or a chunk's size line and the trailer after the last chunk.
  size_t MaxHeldBytes() const;

  TState State() const { return state_; }
  // Some byte of the current request has arrived (empty lines before it
  // are no part of it).
  bool Started() const { return started_; }
  // The request line and headers have arrived (the body may be under way).
  bool HeaderDone() const;
  // The client waits for "100 Continue" before it sends the body.
  bool ExpectsContinue() const;

  // Only when Complete; leaves the reader waiting for a Reset().
  TParsedRequest TakeRequest();
  int RefusalStatus() const { return refusal_status_; }
  const std::string& RefusalReason() const { return refusal_reason_; }

  // Starts on the next request of the connection. After a request with a
  // large body (served by now, or refused), and when the reader goes, the
  // allocator's free memory is given back to the system (memory_return.h).
  void Reset();

  class TParser;  // the incremental parser underneath

 private:
  enum class THeadScan { Partial, Whole, Folded, BadLineEnd, BadMethod };

  // Skips the empty lines at the start of `data` (refused past the limit);
  // the bytes skipped.
  size_t SkipEmptyLines(std::string_view data);
  THeadScan ScanHead(std::string_view head);
  bool HeadIsWhole(std::string_view data);
  void Refuse(int status, std::string reason);
  void ReturnMemoryAfterLargeBody();

  THttpLimits limits_;
  std::unique_ptr<TParser> parser_;
  TState state_ = TState::NeedMore;
  bool started_ = false;
  size_t empty_lines_ = 0;
  // Where the scan of a head that is not whole yet goes on, and whether it
  // has passed the method.
  size_t head_scan_pos_ = 0;
  bool method_scanned_ = false;
  // The last request's body reached kReturnMemoryAfterBodyBytes.
  bool large_body_ = false;
  int refusal_status_ = 0;
  std::string refusal_reason_;
};

}  // namespace web
