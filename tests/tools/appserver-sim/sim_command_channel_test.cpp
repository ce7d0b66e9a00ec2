// The simulator's command channel spoken to byte by byte over a socket: what
// it answers, what it records, and a connection kept alive between requests.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "tools/appserver-sim/sim_command_channel.h"

namespace appserver_sim {
namespace {

// Sends the bytes and returns everything the server wrote until it closed.
std::string Exchange(int Port, const std::string& Bytes) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(Port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    // Not a status line, so a caller's comparison fails with a text that says why.
    return "(no connection)";
  }
  // Each read waits at most 5 seconds. A server that keeps the connection open therefore delays a
  // test instead of hanging it, and requests should end with "Connection: close" to avoid that
  // wait.
  timeval limit{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  ::send(fd, Bytes.data(), Bytes.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  ssize_t n;
  // Zero means the server closed, a negative value an error or the time limit; both end the loop
  // with whatever has arrived.
  while ((n = ::recv(fd, buffer, sizeof(buffer), 0)) > 0) {
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return answer;
}

// Without a line break find returns npos and the whole text comes back, so "(no connection)"
// passes through unchanged.
std::string StatusLine(const std::string& Answer) { return Answer.substr(0, Answer.find("\r\n")); }

TEST(SimCommandChannelTest, AnswersAndRecordsCommandsOnly) {
  // The callback decides which ids are known: CB1 is answered with 200, CB2 with 404.
  TSimCommandChannel channel("127.0.0.1", 0, [](const std::string& Id) { return Id == "CB1"; });
  struct TCase {
    const char* Request;
    const char* Status;
    int Recorded;  // the status recorded, 0 when not recorded
  };
  // The lengths must match the bodies: "TerminateProcessing:" is 20 characters and "CB1" 3, hence
  // 23.
  const TCase cases[] = {
      {"POST / HTTP/1.1\r\nHost: h\r\nKavetChannelId: CB1\r\nConnection: close\r\n"
       "Content-Length: 23\r\n\r\nTerminateProcessing:CB1",
       "HTTP/1.1 200 OK", 200},
      {"POST / HTTP/1.1\r\nHost: h\r\nConnection: close\r\nContent-Length: 23\r\n\r\n"
       "TerminateProcessing:CB2",
       "HTTP/1.1 404 Not Found", 404},
      {"POST / HTTP/1.1\r\nHost: h\r\nConnection: close\r\nContent-Length: 5\r\n\r\nhello",
       "HTTP/1.1 400 Bad Request", 400},
      {"GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n", "HTTP/1.1 404 Not Found", 0},
      {"POST /other HTTP/1.1\r\nHost: h\r\nConnection: close\r\nContent-Length: 0\r\n\r\n",
       "HTTP/1.1 404 Not Found", 0},
      {"not http at all\r\n\r\n", "HTTP/1.1 400 Bad Request", 0},
  };
  // Grows only for rows that expect a record. A POST to / is recorded even when refused with 404
  // or 400; the other rows must leave the list as it was.
  std::size_t recorded = 0;
  for (const TCase& c : cases) {
    EXPECT_EQ(StatusLine(Exchange(channel.Port(), c.Request)), c.Status) << c.Request;
    auto requests = channel.Requests();
    if (c.Recorded != 0) {
      ASSERT_EQ(requests.size(), ++recorded) << c.Request;
      EXPECT_EQ(requests.back().Status, c.Recorded) << c.Request;
    } else {
      EXPECT_EQ(requests.size(), recorded) << c.Request;
    }
  }
  auto requests = channel.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].ChannelIdHeader, "CB1");
  EXPECT_EQ(requests[0].Body, "TerminateProcessing:CB1");
  // The second request sent no KavetChannelId header, which is recorded as an empty string.
  EXPECT_EQ(requests[1].ChannelIdHeader, "");
}

TEST(SimCommandChannelTest, KeepsTheConnectionForTheNextRequest) {
  TSimCommandChannel channel("127.0.0.1", 0, [](const std::string&) { return true; });
  // With no Connection header, HTTP/1.1 keeps the connection open after the answer.
  const std::string command =
      "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 22\r\n\r\nTerminateProcessing:CB";
  // Both requests go out in one send, so the server must end the first body after its 22 bytes and
  // take the rest as the next request.
  std::string answer =
      Exchange(channel.Port(), command +
                                   "POST / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n"
                                   "Content-Length: 22\r\n\r\nTerminateProcessing:CB");
  EXPECT_EQ(answer.find("HTTP/1.1 200 OK"), 0u) << answer;
  // Searching from index 1 skips the first status line, so a match has to be the second answer.
  EXPECT_NE(answer.find("HTTP/1.1 200 OK", 1), std::string::npos) << answer;
  EXPECT_EQ(channel.Requests().size(), 2u);
}

// Many large posts: the channel keeps the last ones only, as many as it was
// given, whole; with 0 it keeps none.
TEST(SimCommandChannelTest, KeepsTheLastRequestsOnly) {
  // The number makes each body different, so a mixed-up or shortened one cannot equal the expected
  // text.
  auto body_of = [](int Number) {
    return "TerminateProcessing:CB" + std::to_string(Number) + "-" + std::string(60 * 1024, 'x');
  };
  auto post = [&](int Port, int Number) {
    const std::string body = body_of(Number);
    return StatusLine(Exchange(Port,
                               "POST / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n"
                               "Content-Length: " +
                                   std::to_string(body.size()) + "\r\n\r\n" + body));
  };
  // The callback knows no id, so every post gets 404 and is still recorded; the last argument is
  // how many to keep.
  TSimCommandChannel channel(
      "127.0.0.1", 0, [](const std::string&) { return false; }, 3);
  TSimCommandChannel none(
      "127.0.0.1", 0, [](const std::string&) { return false; }, 0);
  for (int i = 1; i <= 200; ++i) {
    ASSERT_EQ(post(channel.Port(), i), "HTTP/1.1 404 Not Found") << i;
    // Checked after each post, so the list may not outgrow its limit even for a while between
    // posts.
    ASSERT_LE(channel.Requests().size(), 3u) << i;
  }
  const auto requests = channel.Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // Compared inside EXPECT_TRUE to keep bodies of over 60 KB out of the failure message, which
    // shows 30 characters. Of 200 posts the last three are 198, 199 and 200, so index 0 is 198.
    EXPECT_TRUE(requests[i].Body == body_of(198 + i))
        << i << ": " << requests[i].Body.substr(0, 30);
    EXPECT_EQ(requests[i].Status, 404) << i;
  }
  // Keeping nothing must not change the answer.
  EXPECT_EQ(post(none.Port(), 1), "HTTP/1.1 404 Not Found");
  EXPECT_TRUE(none.Requests().empty());
}

}  // namespace
}  // namespace appserver_sim
