#include "platform/web/http_request_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace web::test {
namespace {

// Feeds `bytes` as a network would, in pieces of `piece` bytes, keeping what
// the reader did not use for the next call; returns the reader's state, and
// leaves in `rest` whatever follows the request.
THttpRequestReader::TState Feed(THttpRequestReader& reader, std::string_view bytes, size_t piece,
                                std::string& rest) {
  rest.clear();
  while (!bytes.empty()) {
    rest.append(bytes.substr(0, piece));
    bytes.remove_prefix(std::min(piece, bytes.size()));
    rest.erase(0, reader.Read(rest));
    if (reader.State() != THttpRequestReader::TState::NeedMore) break;
  }
  rest.append(bytes);  // what had not arrived yet belongs to the next request
  return reader.State();
}

std::string Gzip(const std::string& text) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(text.size() + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A compressed body whose last input byte leaves more output inside zlib
// than one step of the decoder takes out (58 bytes that inflate to 17,385
// bytes of a stream cut off before its end, as zlib's own inflate gives
// them) is read alike however its bytes fall: past the body limit it is
// refused with 413, and within it, as an unfinished stream, with 400.
// Before, a body that came whole lost what was left inside zlib, and was
// not seen to pass the limit.
TEST(HttpRequestReader, ACompressedBodyIsInflatedWholeHoweverItsBytesFall) {
  const std::string body(
      "\x78\x9c\xed\xc1\x31\x11\x00\x30\x08\x04\x30\x2f\x2f\x03\x51\x15"
      "\x00\x87\xf7\xda\x60\x48\x32\x79\xa9\x6e\x67\x74\x68\x3a\x20\x37"
      "\x34\x0d\x0a\x0d\x0a\x78\x9c\xed\xc1\x31\x11\x00\x30\x08\x04\x30"
      "\x2f\x2f\x03\x51\x20\x78\x0d\x0a\x0d\x0a",
      58);
  const std::string bytes =
      "PUT /x HTTP/1.1\r\nHost: h\r\nContent-Encoding: deflate\r\nContent-Length: 58\r\n\r\n" +
      body;
  for (size_t limit : {size_t{16 * 1024}, size_t{64 * 1024}}) {
    for (size_t piece : {size_t{1}, size_t{33}, bytes.size()}) {
      SCOPED_TRACE("limit " + std::to_string(limit) + ", pieces of " + std::to_string(piece));
      THttpLimits limits;
      limits.MaxBodySize = limit;
      THttpRequestReader reader(limits);
      std::string rest;
      EXPECT_EQ(Feed(reader, bytes, piece, rest), THttpRequestReader::TState::Refused);
      EXPECT_EQ(reader.RefusalStatus(), limit < 17385 ? 413 : 400);
    }
  }
}

TEST(HttpRequestReader, ARequestReadsTheSameWhateverPiecesItArrivesIn) {
  const std::string gzipped = Gzip("{\"a\":1}");
  struct Case {
    const char* name;
    std::string bytes;
    std::string body;
  } cases[] = {
      {"sized", "PUT /x?q=1 HTTP/1.1\r\nHost: h\r\nContent-Length: 7\r\n\r\n{\"a\":1}",
       "{\"a\":1}"},
      {"chunked with extensions and trailers",
       "POST /x HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n3;ext=1\r\n{\"a\r\n4\r\n"
       "\":1}\r\n"
       "0\r\nX-Trailer: 1\r\nY: 2\r\n\r\n",
       "{\"a\":1}"},
      {"gzip",
       "POST /x HTTP/1.1\r\nHost: h\r\nContent-Encoding: gzip\r\nContent-Length: " +
           std::to_string(gzipped.size()) + "\r\n\r\n" + gzipped,
       "{\"a\":1}"},
      {"only the last chunk, with a trailer",
       "POST /x HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX-Trailer: 1\r\n\r\n",
       ""},
      {"no body", "DELETE /x HTTP/1.1\r\nHost: h\r\n\r\n", ""},
      {"absolute form", "GET http://h:8080/x?q=1 HTTP/1.1\r\nHost: h\r\n\r\n", ""},
  };
  for (const auto& c : cases) {
    for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{7}, size_t{4096}}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      THttpLimits limits;
      THttpRequestReader reader(limits);
      std::string rest;
      // A second request follows at once: it must be left for later.
      ASSERT_EQ(Feed(reader, c.bytes + "GET /next HTTP/1.1\r\nHost: h\r\n\r\n", piece, rest),
                THttpRequestReader::TState::Complete);
      TParsedRequest request = reader.TakeRequest();
      EXPECT_EQ(request.Body, c.body);
      EXPECT_EQ(request.Target.substr(0, 2), "/x");
      EXPECT_TRUE(request.KeepAlive);

      reader.Reset();
      std::string after = rest;
      ASSERT_EQ(Feed(reader, after, piece, rest), THttpRequestReader::TState::Complete);
      EXPECT_EQ(reader.TakeRequest().Target, "/next");
    }
  }
}

TEST(HttpRequestReader, KeepAliveFollowsTheVersionAndTheConnectionHeader) {
  struct Case {
    const char* head;
    bool keep_alive;
    int version;
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: h\r\n\r\n", true, 11},
      {"GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n", false, 11},
      {"GET / HTTP/1.0\r\n\r\n", false, 10},
      {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true, 10},
  };
  for (const auto& c : cases) {
    THttpRequestReader reader(THttpLimits{});
    std::string rest;
    ASSERT_EQ(Feed(reader, c.head, 4096, rest), THttpRequestReader::TState::Complete) << c.head;
    TParsedRequest request = reader.TakeRequest();
    EXPECT_EQ(request.KeepAlive, c.keep_alive) << c.head;
    EXPECT_EQ(request.Version, c.version) << c.head;
  }
}

// Framing two readers could see differently is refused, whatever pieces it
// arrives in, and the bytes after the head never become a request.
TEST(HttpRequestReader, AmbiguousFramingIsRefused) {
  struct Case {
    const char* head;
    int status;
  } cases[] = {
      {"Transfer-Encoding: identity\r\n", 400},
      {"Transfer-Encoding: xchunked\r\n", 400},
      {"Transfer-Encoding: chunked, identity\r\n", 400},
      {"Transfer-Encoding: chunked, chunked\r\n", 400},
      {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", 400},
      {"Transfer-Encoding: CHUNKED ,x\r\n", 400},
      {"Transfer-Encoding: chunked;x=1\r\n", 400},
      {"Transfer-Encoding: gzip\r\n", 400},
      {"Transfer-Encoding: \r\n", 400},
      {"Transfer-Encoding: identity\r\nContent-Length: 3\r\n", 400},
      {"Content-Length: 3\r\nTransfer-Encoding: identity\r\n", 400},
      {"Content-Length: 3\r\nTransfer-Encoding: chunked\r\n", 400},
      {"Transfer-Encoding: chunked\r\nContent-Length: 3\r\n", 400},
      {"Transfer-Encoding: gzip, chunked\r\n", 501},
      {"Transfer-Encoding: deflate\r\nTransfer-Encoding: chunked\r\n", 501},
      {"Transfer-Encoding: foo, chunked\r\n", 501},
      // A line folded onto the next, in any header.
      {"X-A: 1\r\n 2\r\n", 400},
      {"Content-Type: application/json;\r\n\tcharset=utf-8\r\n", 400},
      {"Transfer-Encoding:\r\n chunked\r\n", 400},
      {"Content-Length:\r\n 3\r\n", 400},
  };
  const std::string smuggled = "DELETE /hidden HTTP/1.1\r\nHost: h\r\n\r\n";
  for (const auto& c : cases) {
    for (size_t piece : {size_t{1}, size_t{3}, size_t{4096}}) {
      SCOPED_TRACE(std::string(c.head) + ", pieces of " + std::to_string(piece));
      THttpRequestReader reader(THttpLimits{});
      std::string rest;
      EXPECT_EQ(
          Feed(reader, std::string("POST /x HTTP/1.1\r\nHost: h\r\n") + c.head + "\r\n" + smuggled,
               piece, rest),
          THttpRequestReader::TState::Refused);
      EXPECT_EQ(reader.RefusalStatus(), c.status);
    }
  }
  // A request line followed by a line that starts with white space.
  THttpRequestReader reader(THttpLimits{});
  std::string rest;
  EXPECT_EQ(Feed(reader, "GET /x HTTP/1.1\r\n Host: h\r\n\r\n", 4096, rest),
            THttpRequestReader::TState::Refused);
  // HTTP/1.0 knows no transfer codings: its framing is faulty.
  THttpRequestReader old(THttpLimits{});
  EXPECT_EQ(
      Feed(old, "POST /x HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 4096, rest),
      THttpRequestReader::TState::Refused);
}

TEST(HttpRequestReader, ChunkedIsReadInAnyCaseAndWithWhiteSpace) {
  for (const char* coding : {"chunked", "CHUNKED", "Chunked ", " ,chunked", "\tchunked\t"}) {
    THttpRequestReader reader(THttpLimits{});
    std::string rest;
    ASSERT_EQ(Feed(reader,
                   std::string("POST /x HTTP/1.1\r\nHost: h\r\nTransfer-Encoding:") + coding +
                       "\r\n\r\n2\r\nok\r\n0\r\n\r\nGET /next HTTP/1.1\r\n\r\n",
                   4096, rest),
              THttpRequestReader::TState::Complete)
        << coding;
    EXPECT_EQ(reader.TakeRequest().Body, "ok");
    EXPECT_EQ(rest, "GET /next HTTP/1.1\r\n\r\n");
  }
}

// What a reader makes of `bytes` sent in two pieces split at `split`: the
// state, and the status or the target of the request.
std::string OutcomeOfTwoPieces(std::string_view bytes, size_t split) {
  THttpRequestReader reader(THttpLimits{});
  std::string held(bytes.substr(0, split));
  held.erase(0, reader.Read(held));
  if (reader.State() == THttpRequestReader::TState::NeedMore) {
    held.append(bytes.substr(split));
    reader.Read(held);
  }
  switch (reader.State()) {
    case THttpRequestReader::TState::Complete:
      return "complete " + reader.TakeRequest().Target;
    case THttpRequestReader::TState::Refused:
      return "refused " + std::to_string(reader.RefusalStatus());
    case THttpRequestReader::TState::NeedMore:
      break;
  }
  return "need more";
}

// A head is judged on its bytes, never on where the network cut them: a
// folded line is refused, and a plain head read, at every split point.
TEST(HttpRequestReader, AHeadReadsTheSameAtEverySplitPoint) {
  struct Case {
    std::string bytes;
    std::string outcome;
  } cases[] = {
      {"GET /x HTTP/1.1\r\nHost: h\r\nTransfer-Encoding:\r\n chunked\r\nappId: 1\r\n\r\n"
       "0\r\n\r\nGET /y HTTP/1.1\r\nHost: h\r\n\r\n",
       "refused 400"},
      {"GET /x HTTP/1.1\r\nHost: h\r\nX-A: 1\r\n\t2\r\n\r\n", "refused 400"},
      {"GET /x HTTP/1.1\r\nHost: h\r\nX-A: 1\r\n\r\n", "complete /x"},
      {"GET /x HTTP/1.1\nHost: h\n\n", "refused 400"},
      {"GET /x HTTP/1.1\r\nHost: h\rX: 1\r\n\r\n", "refused 400"},
  };
  for (const auto& c : cases) {
    for (size_t split = 0; split <= c.bytes.size(); ++split) {
      EXPECT_EQ(OutcomeOfTwoPieces(c.bytes, split), c.outcome) << c.bytes << " split at " << split;
    }
  }
}

// RFC 9112 3.2: exactly one Host in HTTP/1.1, at most one in HTTP/1.0.
TEST(HttpRequestReader, HostMustBeThereOnce) {
  struct Case {
    const char* head;
    bool complete;
  } cases[] = {
      {"GET /x HTTP/1.1\r\nHost: h\r\n\r\n", true},
      {"GET /x HTTP/1.1\r\nhost:\r\n\r\n", true},
      {"GET /x HTTP/1.1\r\n\r\n", false},
      {"GET /x HTTP/1.1\r\nHost: h\r\nHost: h\r\n\r\n", false},
      {"GET /x HTTP/1.1\r\nHost: a\r\nX: 1\r\nHOST: b\r\n\r\n", false},
      {"GET /x HTTP/1.0\r\n\r\n", true},
      {"GET /x HTTP/1.0\r\nHost: a\r\nHost: b\r\n\r\n", false},
  };
  for (const auto& c : cases) {
    THttpRequestReader reader(THttpLimits{});
    std::string rest;
    const auto state = Feed(reader, c.head, 4096, rest);
    if (c.complete) {
      EXPECT_EQ(state, THttpRequestReader::TState::Complete) << c.head;
    } else {
      EXPECT_EQ(state, THttpRequestReader::TState::Refused) << c.head;
      EXPECT_EQ(reader.RefusalStatus(), 400) << c.head;
    }
  }
}

// An absolute-form target (RFC 9112 3.2.2) is served as its path and query.
TEST(HttpRequestReader, AnAbsoluteFormTargetGivesItsPathAndQuery) {
  struct Case {
    const char* target;
    const char* read_as;
  } cases[] = {
      {"http://h/salarydate?dbAlias=2", "/salarydate?dbAlias=2"},
      {"HTTPS://h:8443/a/b", "/a/b"},
      {"http://user@h?x=1", "/?x=1"},
      {"http://h", "/"},
      // Not an absolute http(s) URI: as sent, for the module to refuse.
      {"http:///x", "http:///x"},
      {"ftp://h/x", "ftp://h/x"},
      {"/x?u=http://h/", "/x?u=http://h/"},
  };
  for (const auto& c : cases) {
    THttpRequestReader reader(THttpLimits{});
    std::string rest;
    ASSERT_EQ(
        Feed(reader, std::string("GET ") + c.target + " HTTP/1.1\r\nHost: h\r\n\r\n", 4096, rest),
        THttpRequestReader::TState::Complete)
        << c.target;
    EXPECT_EQ(reader.TakeRequest().Target, c.read_as);
  }
}

// The fields of a trailer never join the request's headers: they could
// stand in for what the head lacks after the head was checked.
TEST(HttpRequestReader, TrailerFieldsAreIgnored) {
  THttpRequestReader reader(THttpLimits{});
  std::string rest;
  ASSERT_EQ(Feed(reader,
                 "POST /x HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "2\r\nok\r\n0\r\nappId: 7\r\nContent-Type: text/xml\r\nHost: other\r\n\r\n",
                 3, rest),
            THttpRequestReader::TState::Complete);
  const TParsedRequest request = reader.TakeRequest();
  EXPECT_EQ(request.Body, "ok");
  ASSERT_EQ(request.Headers.size(), 2u);
  EXPECT_EQ(request.Headers[0].Name, "Host");
  EXPECT_EQ(request.Headers[1].Name, "Transfer-Encoding");
}

// Nor does any trailer field act: Connection, Content-Length and
// Transfer-Encoding in a trailer change neither the framing nor whether the
// connection stays open, and the next request is read where the trailer
// ends. A trailer line folded onto the next, or one that is no field, is
// refused as in a head.
TEST(HttpRequestReader, TrailerFieldsHaveNoEffect) {
  const std::string head =
      "POST /x HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n";
  const std::string next = "GET /next HTTP/1.1\r\nHost: h\r\n\r\n";
  struct Case {
    const char* trailer;
    int status;  // 0: read whole
  } cases[] = {
      {"Connection: close\r\n", 0},
      {"Content-Length: 3\r\n", 0},
      {"Transfer-Encoding: gzip\r\n", 0},
      {"Transfer-Encoding: chunked\r\nContent-Length: 0\r\nConnection: close, upgrade\r\n", 0},
      {"Connection: close\r\n folded: on\r\n", 400},
      {"X-Folded: a\r\n\tb\r\n", 400},
      {"no colon\r\n", 400},
      {": no name\r\n", 400},
      {"Bad Name: x\r\n", 400},
      {"X: a\nConnection: close\r\n", 400},
      {"X: a\rb\r\n", 400},
  };
  for (const auto& c : cases) {
    for (size_t piece : {size_t{1}, size_t{5}, size_t{4096}}) {
      SCOPED_TRACE(std::string(c.trailer) + ", pieces of " + std::to_string(piece));
      THttpRequestReader reader(THttpLimits{});
      std::string rest;
      const auto state = Feed(reader, head + "0\r\n" + c.trailer + "\r\n" + next, piece, rest);
      if (c.status != 0) {
        ASSERT_EQ(state, THttpRequestReader::TState::Refused);
        EXPECT_EQ(reader.RefusalStatus(), c.status);
        continue;
      }
      ASSERT_EQ(state, THttpRequestReader::TState::Complete);
      const TParsedRequest request = reader.TakeRequest();
      EXPECT_EQ(request.Body, "ok");
      EXPECT_TRUE(request.KeepAlive);
      EXPECT_EQ(request.Headers.size(), 2u);
      // Nothing of the trailer is left for the next request, and it is read.
      reader.Reset();
      const std::string after = rest;
      EXPECT_EQ(after, next);
      EXPECT_EQ(Feed(reader, after, piece, rest), THttpRequestReader::TState::Complete);
      EXPECT_EQ(reader.TakeRequest().Target, "/next");
    }
  }
}

// RFC 9112 2.2: a client may send an empty line (a CR LF after a POST body)
// before a request line; one or two (CR LF or a bare LF) are skipped, more
// are refused, as is any other byte that cannot start a method.
TEST(HttpRequestReader, AFewEmptyLinesBeforeARequestLineAreSkipped) {
  const std::string request = "GET /x HTTP/1.1\r\nHost: h\r\n\r\n";
  struct Case {
    std::string before;
    bool read;
  } cases[] = {
      {"\r\n", true},
      {"\n", true},
      {"\r\n\r\n", true},
      {"\n\r\n", true},
      {"\r\n\r\n\r\n", false},
      {"\n\n\n", false},
      {std::string(20, '\n'), false},
      {"\r\r\n", false},
      {"\r\n \r\n", false},
      {"\r\n\x16", false},
  };
  for (const auto& c : cases) {
    for (size_t piece : {size_t{1}, size_t{2}, size_t{4096}}) {
      SCOPED_TRACE(testing::PrintToString(c.before) + ", pieces of " + std::to_string(piece));
      THttpRequestReader reader(THttpLimits{});
      std::string rest;
      const auto state = Feed(reader, c.before + request, piece, rest);
      if (!c.read) {
        ASSERT_EQ(state, THttpRequestReader::TState::Refused);
        EXPECT_EQ(reader.RefusalStatus(), 400);
        continue;
      }
      ASSERT_EQ(state, THttpRequestReader::TState::Complete);
      EXPECT_EQ(reader.TakeRequest().Target, "/x");
      EXPECT_TRUE(rest.empty());
    }
  }
  // Empty lines alone do not start a request: the connection stays idle.
  THttpRequestReader reader(THttpLimits{});
  EXPECT_EQ(reader.Read("\r\n"), 2u);
  EXPECT_EQ(reader.Read("\r"), 0u);
  EXPECT_FALSE(reader.Started());
  EXPECT_EQ(reader.State(), THttpRequestReader::TState::NeedMore);
}

// Each limit on what a reader holds is kept whatever the pieces: a head, a
// chunk's size line and a last chunk's trailer up to their limits are read,
// one byte more is refused, and one that never ends is refused once it is
// past its limit, never holding more than MaxHeldBytes meanwhile.
TEST(HttpRequestReader, HeldBytesStayWithinTheirLimits) {
  THttpLimits limits;
  limits.MaxHeaderBytes = 256;
  limits.MaxChunkLineBytes = 64;
  const std::string chunked = "POST /x HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n";
  auto head_of = [](size_t bytes) {
    std::string head = "GET /x HTTP/1.1\r\nHost: h\r\nX: ";
    head += std::string(bytes - head.size() - 4, 'a') + "\r\n\r\n";
    return head;
  };
  auto chunk_line = [](size_t bytes) { return "1;" + std::string(bytes - 2, 'e'); };
  auto trailer_of = [](size_t bytes) { return "X: " + std::string(bytes - 7, 't') + "\r\n\r\n"; };
  struct Case {
    const char* name;
    std::string bytes;
    int status;  // 0: read whole
  } cases[] = {
      {"a head at its limit", head_of(256), 0},
      {"a head past it", head_of(257), 431},
      {"a chunk line at its limit", chunked + chunk_line(64) + "\r\nx\r\n0\r\n\r\n", 0},
      {"a chunk line past it", chunked + chunk_line(65) + "\r\nx\r\n0\r\n\r\n", 400},
      {"a last chunk's line past it", chunked + "0;" + std::string(63, 'e') + "\r\n\r\n", 400},
      {"zeros before the size count too", chunked + std::string(64, '0') + "1\r\nx\r\n0\r\n\r\n",
       400},
      {"a trailer at its limit", chunked + "0\r\n" + trailer_of(256), 0},
      {"a trailer past it", chunked + "0\r\n" + trailer_of(257), 400},
      {"a chunk line that never ends", chunked + "1;" + std::string(5000, 'e'), 400},
      {"a trailer that never ends", chunked + "0\r\nX-T: " + std::string(5000, 't'), 400},
      {"a head that never ends", "GET /x HTTP/1.1\r\nX: " + std::string(5000, 'h'), 431},
      {"a request line that never ends", "GET /" + std::string(5000, 'p'), 414},
  };
  for (const auto& c : cases) {
    for (size_t piece : {size_t{1}, size_t{7}, size_t{100}, size_t{8192}}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      THttpRequestReader reader(limits);
      std::string_view bytes = c.bytes;
      std::string held;
      while (!bytes.empty() && reader.State() == THttpRequestReader::TState::NeedMore) {
        held.append(bytes.substr(0, piece));
        bytes.remove_prefix(std::min(piece, bytes.size()));
        held.erase(0, reader.Read(held));
        if (reader.State() == THttpRequestReader::TState::NeedMore) {
          ASSERT_LE(held.size(), reader.MaxHeldBytes());
        }
      }
      if (c.status == 0) {
        EXPECT_EQ(reader.State(), THttpRequestReader::TState::Complete);
      } else {
        ASSERT_EQ(reader.State(), THttpRequestReader::TState::Refused);
        EXPECT_EQ(reader.RefusalStatus(), c.status);
      }
    }
  }
}

// Bytes that cannot start a request (a TLS hello on the plain port) are
// refused at once, not at the header deadline.
TEST(HttpRequestReader, GarbageIsRefusedBeforeTheHeadEnds) {
  for (std::string_view start :
       {std::string_view("\x16\x03\x01\x02\x00", 5), std::string_view("\r\n\r\n\r\nGET"),
        std::string_view(" GET"), std::string_view("\r\n\x16\x03")}) {
    THttpRequestReader reader(THttpLimits{});
    reader.Read(start);
    EXPECT_EQ(reader.State(), THttpRequestReader::TState::Refused);
    EXPECT_EQ(reader.RefusalStatus(), 400);
  }
}

}  // namespace
}  // namespace web::test
