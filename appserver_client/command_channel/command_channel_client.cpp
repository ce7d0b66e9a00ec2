/*
 * Sends a command to the server as one blocking HTTP POST, on a connection that lives only for
 * that call. ExecuteCommand resolves the host, connects, writes the request and reads the answer
 * in that order, and RunStep drives each asynchronous Beast step to its end on an io_context local
 * to the call. The id from SetCallbackId goes into both a header and the body, so it has to be set
 * before a command is sent. A step that fails ends the call with an ECommandChannelException
 * naming the host and port.
 */
#include "appserver_client/command_channel/command_channel_client.h"

// <ostream> before Beast: Boost 1.81's string_view streams into an incomplete
// type otherwise.
#include <ostream>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <chrono>

#include "platform/rtl/format.h"

namespace kavet {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

// Set once before async_connect, so it covers the whole list of resolved addresses, not each one.
constexpr auto kConnectTimeout = std::chrono::seconds(5);
constexpr auto kReadTimeout = std::chrono::seconds(30);
// The answer is a word or two; anything near this is not the server.
constexpr std::uint64_t kMaxAnswerBytes = 1024 * 1024;

// Runs one asynchronous step to its end: the stream's expiry bounds it.
template <class Start>
beast::error_code RunStep(net::io_context& context, Start start) {
  beast::error_code result;
  start(result);
  // An io_context that has run out of work stays stopped. Without the restart the next run() would
  // return at once and result would still say "no error".
  context.restart();
  context.run();
  return result;
}

}  // namespace

TCommandChannelClient::TCommandChannelClient(std::string AHostName, int APortNo)
    : FHostName(std::move(AHostName)), FPortNo(APortNo) {}

TCommandChannelClient::~TCommandChannelClient() = default;

void TCommandChannelClient::SetCallbackId(const std::string& Value) {
  FCallbackId = Value;
  FCustomHeaders.emplace_back(kChannelIdHeader, Value);
}

void TCommandChannelClient::ExecuteCommand(TCommandResponse& Response) {
  // Only builds the exception; each caller throws it, so the end of the path stays visible there.
  auto fail = [&](const std::string& reason) {
    return ECommandChannelException(
        rtl::Format("Command channel http://%s:%d: %s", FHostName, FPortNo, reason));
  };
  net::io_context context;
  tcp::resolver resolver(context);
  beast::tcp_stream stream(context);

  beast::error_code error;
  tcp::resolver::results_type endpoints =
      resolver.resolve(FHostName, std::to_string(FPortNo), error);
  if (error) {
    throw fail(error.message());
  }
  stream.expires_after(kConnectTimeout);
  error = RunStep(context, [&](beast::error_code& result) {
    stream.async_connect(endpoints, [&](beast::error_code e, const tcp::endpoint&) { result = e; });
  });
  if (error) {
    throw fail(error.message());
  }

  http::request<http::string_body> request(http::verb::post, "/", 11);
  request.set(http::field::host, rtl::Format("%s:%d", FHostName, FPortNo));
  request.set(http::field::content_type, kContentType);
  for (const auto& [name, value] : FCustomHeaders) {
    // insert keeps repeated names as separate lines, where set would replace the earlier one.
    request.insert(name, value);
  }
  request.body() = rtl::Format("%s:%s", "TerminateProcessing", FCallbackId);
  // Derives Content-Length from the body, so it must follow the body's assignment.
  request.prepare_payload();
  stream.expires_after(kReadTimeout);
  error = RunStep(context, [&](beast::error_code& result) {
    http::async_write(stream, request, [&](beast::error_code e, std::size_t) { result = e; });
  });
  if (error) {
    throw fail(error.message());
  }

  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(kMaxAnswerBytes);
  stream.expires_after(kReadTimeout);
  error = RunStep(context, [&](beast::error_code& result) {
    http::async_read(stream, buffer, parser, [&](beast::error_code e, std::size_t) { result = e; });
  });
  if (error) {
    throw fail(error.message());
  }
  beast::error_code ignored;
  // The whole answer is already in the parser, so an error here changes nothing.
  stream.socket().shutdown(tcp::socket::shutdown_both, ignored);

  const http::response<http::string_body>& answer = parser.get();
  const int status = static_cast<int>(answer.result_int());
  const std::string reason(answer.reason());
  // Any lower status counts as an answer: a 204 returns normally with its code, and the caller
  // decides what it means.
  if (status >= 400) {
    throw fail(rtl::Format("HTTP/1.1 %d %s", status, reason));
  }
  // Filled only after every check, so a call that raises leaves the caller's Response as it was.
  Response.ResponseContent = answer.body();
  Response.ResponseCode = status;
  Response.ResponseText = reason;
}

}  // namespace kavet
