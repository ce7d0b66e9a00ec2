/*
 * Cuts an absolute request target down to its path and query, decodes percent escapes, and splits
 * a query into fields. ParseQueryFields splits the raw text first and decodes each name and value
 * afterwards with UrlDecode, so an escaped '&' or '=' stays data: "a=1%262" gives (a, "1&2").
 */
#include "platform/web/url_encoding.h"

#include "platform/rtl/unicode.h"
#include "platform/web/charset.h"

namespace web {

namespace {

// Gives -1 for a character that is no hexadecimal digit; UrlDecode tests for it before it combines
// two digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of "http://" or "https://" (any case) at the target's start, or
// 0.
size_t SchemeLength(std::string_view target) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (target.size() > scheme.size() &&
        rtl::SameTextAscii(target.substr(0, scheme.size()), scheme)) {
      return scheme.size();
    }
  }
  return 0;
}

}  // namespace

std::string TargetPathAndQuery(std::string_view target) {
  const size_t scheme = SchemeLength(target);
  if (scheme == 0) return std::string(target);
  const size_t path = target.find_first_of("/?", scheme);
  if (path == scheme) return std::string(target);  // no host: not an absolute URI
  if (path == std::string_view::npos) return "/";
  if (target[path] == '?') return "/" + std::string(target.substr(path));
  return std::string(target.substr(path));
}

std::string UrlDecode(std::string_view text, bool plus_as_space) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      // Skips both digits, so decoded output is not decoded again: "%2541" gives "%41".
      i += 2;
    } else if (c == '+' && plus_as_space) {
      bytes.push_back(' ');
    } else {
      bytes.push_back(c);
    }
  }
  // Checked only once all bytes are in, since one character may be spread over several escapes.
  return ValidUtf8(std::move(bytes));
}

TNameValueList ParseQueryFields(std::string_view query) {
  TNameValueList fields;
  size_t start = 0;
  // When start equals the size, the last piece is empty and skipped, and the step past it ends the
  // loop.
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    std::string_view piece = query.substr(start, end - start);
    if (!piece.empty()) {
      size_t equals = piece.find('=');
      if (equals == std::string_view::npos) {
        fields.push_back({UrlDecode(piece, true), std::string()});
      } else {
        fields.push_back(
            {UrlDecode(piece.substr(0, equals), true), UrlDecode(piece.substr(equals + 1), true)});
      }
    }
    start = end + 1;
  }
  return fields;
}

}  // namespace web
