/*
 * Turns an answer into the bytes of an HTTP/1.1 message, without sending them. The full writer
 * appends status line, filtered custom headers, content type, connection header, length and body
 * to one string, in that order. The bare and interim answers have no body. No state is kept
 * between calls.
 */
#include "platform/web/http_response_writer.h"

#include <ostream>  // needed by the Beast header below

#include <boost/beast/http/status.hpp>

#include <charconv>
#include <string_view>

#include "platform/rtl/unicode.h"

namespace web {

namespace {

// The server frames the body and decides the connection's fate itself.
bool IsServerHeader(std::string_view name) {
  return rtl::SameTextAscii(name, "Content-Length") ||
         rtl::SameTextAscii(name, "Transfer-Encoding") || rtl::SameTextAscii(name, "Connection");
}

// A header that would break the answer's framing (response splitting) is not
// sent.
bool IsWritable(const TNameValue& header) {
  if (header.Name.empty()) return false;
  for (std::string_view text : {std::string_view(header.Name), std::string_view(header.Value)}) {
    // The count of 3 takes in the literal's terminating NUL, so a NUL in a name or value drops the
    // header, as a CR or LF does.
    if (text.find_first_of("\r\n", 0, 3) != std::string_view::npos) return false;
  }
  return header.Name.find_first_of(": \t") == std::string::npos;
}

void AppendNumber(std::string& out, size_t value) {
  // A 64-bit value has at most 20 digits, and to_chars adds no terminator.
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void AppendStatusLine(std::string& out, int status) {
  // A code outside 100 to 599, such as 0 or 600, goes out as 500.
  if (status < 100 || status > 599) status = 500;
  out += "HTTP/1.1 ";
  AppendNumber(out, static_cast<size_t>(status));
  out += ' ';
  auto reason =
      boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(status));
  // An unknown code gets an empty reason, but the space before it stays, as the status line's
  // syntax requires.
  if (reason != "<unknown-status>") out.append(reason.data(), reason.size());
  out += "\r\n";
}

void AppendHeader(std::string& out, std::string_view name, std::string_view value) {
  out.append(name);
  out += ": ";
  out.append(value);
  out += "\r\n";
}

}  // namespace

std::string WriteHttpResponse(const TWebResponse& response, const TAnswerFraming& framing) {
  std::string out;
  out.reserve(160 + response.Content.size());
  AppendStatusLine(out, response.StatusCode);
  for (const auto& header : response.CustomHeaders) {
    if (!IsServerHeader(header.Name) && IsWritable(header)) {
      AppendHeader(out, header.Name, header.Value);
    }
  }
  if (!response.ContentType.empty() && IsWritable({"Content-Type", response.ContentType})) {
    AppendHeader(out, "Content-Type", response.ContentType);
  }
  // HTTP/1.1 connections persist by default, so only closing is announced; a 1.0 client must be
  // told "keep-alive".
  if (!framing.KeepAlive) {
    AppendHeader(out, "Connection", "close");
  } else if (framing.RequestVersion < 11) {
    AppendHeader(out, "Connection", "keep-alive");
  }
  out += "Content-Length: ";
  AppendNumber(out, response.Content.size());
  out += "\r\n\r\n";
  // An answer to HEAD still states the content's full length but carries no body.
  if (!framing.HeadRequest) out += response.Content;
  return out;
}

std::string WriteBareHttpResponse(int status) {
  std::string out;
  AppendStatusLine(out, status);
  out += "Connection: close\r\nContent-Length: 0\r\n\r\n";
  return out;
}

const std::string& ContinueInterimResponse() {
  static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
  return kContinue;
}

}  // namespace web
