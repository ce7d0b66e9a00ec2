#include "platform/web/url_encoding.h"

#include "platform/web/charset.h"

namespace web {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string UrlDecode(std::string_view text, bool plus_as_space) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else if (c == '+' && plus_as_space) {
      bytes.push_back(' ');
    } else {
      bytes.push_back(c);
    }
  }
  return ValidUtf8(std::move(bytes));
}

TNameValueList ParseQueryFields(std::string_view query) {
  TNameValueList fields;
  size_t start = 0;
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
