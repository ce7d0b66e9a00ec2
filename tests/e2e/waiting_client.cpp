/*
 * Sends one GET to a loopback port over a blocking socket, gathers the raw answer, then splits it
 * into status, head and body. The time taken runs from before the socket opens until after it
 * closes, also when the connection fails.
 */
#include "tests/e2e/waiting_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/e2e/live_gateway.h"

namespace kavet::e2e {

TTimedAnswer GetAndWait(int Port, const std::string& Target, std::chrono::seconds Limit) {
  const auto started = std::chrono::steady_clock::now();
  TTimedAnswer timed;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(Port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
    const std::string request = "GET " + Target +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nappId: " + kPortalAppId +
                                "\r\nConnection: close\r\n\r\n";
    // Without MSG_NOSIGNAL, a peer that has already closed would end the test process with
    // SIGPIPE.
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    timeval timeout{static_cast<time_t>(Limit.count()), 0};
    // The limit holds for each recv, so arriving bytes start it anew.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string bytes;
    char buffer[4096];
    // Ends when the peer closes, which "Connection: close" asks for, or on a timeout or error;
    // bytes already received are still parsed.
    for (ssize_t got; (got = recv(fd, buffer, sizeof(buffer), 0)) > 0;) bytes.append(buffer, got);
    // The prefix is nine characters long, so "HTTP/1.1 200 OK" gives 200.
    if (bytes.rfind("HTTP/1.1 ", 0) == 0) timed.Answer.Status = std::stoi(bytes.substr(9, 3));
    const size_t body = bytes.find("\r\n\r\n");
    if (body != std::string::npos) {
      timed.Answer.Head = bytes.substr(0, body);
      timed.Answer.Body = bytes.substr(body + 4);
    }
  }
  close(fd);
  timed.Took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  return timed;
}

}  // namespace kavet::e2e
