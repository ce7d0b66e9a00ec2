#include "platform/web/http_request_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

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
       "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3;ext=1\r\n{\"a\r\n4\r\n\":1}\r\n"
       "0\r\nX-Trailer: 1\r\nY: 2\r\n\r\n",
       "{\"a\":1}"},
      {"gzip",
       "POST /x HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: " +
           std::to_string(gzipped.size()) + "\r\n\r\n" + gzipped,
       "{\"a\":1}"},
      {"only the last chunk, with a trailer",
       "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX-Trailer: 1\r\n\r\n", ""},
      {"no body", "DELETE /x HTTP/1.1\r\n\r\n", ""},
  };
  for (const auto& c : cases) {
    for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{7}, size_t{4096}}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      THttpLimits limits;
      THttpRequestReader reader(limits);
      std::string rest;
      // A second request follows at once: it must be left for later.
      ASSERT_EQ(Feed(reader, c.bytes + "GET /next HTTP/1.1\r\n\r\n", piece, rest),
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
      {"GET / HTTP/1.1\r\n\r\n", true, 11},
      {"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", false, 11},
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
                   std::string("POST /x HTTP/1.1\r\nTransfer-Encoding:") + coding +
                       "\r\n\r\n2\r\nok\r\n0\r\n\r\nGET /next HTTP/1.1\r\n\r\n",
                   4096, rest),
              THttpRequestReader::TState::Complete)
        << coding;
    EXPECT_EQ(reader.TakeRequest().Body, "ok");
    EXPECT_EQ(rest, "GET /next HTTP/1.1\r\n\r\n");
  }
}

}  // namespace
}  // namespace web::test
