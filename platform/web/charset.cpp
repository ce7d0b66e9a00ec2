#include "platform/web/charset.h"

#include <array>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/unicode.h"

namespace web {

namespace {

// Splits at ';' outside double quotes, so that a quoted parameter value may
// hold one.
std::vector<std::string_view> SplitParameters(std::string_view value) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '"') {
      quoted = !quoted;
    } else if (value[i] == '\\' && quoted) {
      ++i;
    } else if (value[i] == ';' && !quoted) {
      parts.push_back(value.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(value.substr(start));
  return parts;
}

std::string Unquote(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
    return std::string(text);
  }
  std::string out;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == '\\' && i + 2 < text.size()) ++i;
    out.push_back(text[i]);
  }
  return out;
}

bool IsWindows1251(std::string_view charset) {
  static constexpr std::array<std::string_view, 4> kNames = {"windows-1251", "cp1251", "cp-1251",
                                                             "x-cp1251"};
  for (auto name : kNames) {
    if (rtl::SameTextAscii(charset, name)) return true;
  }
  return false;
}

}  // namespace

TContentTypeParts SplitContentType(std::string_view value) {
  TContentTypeParts result;
  auto parts = SplitParameters(value);
  result.ContentType = std::string(rtl::Trim(parts.front()));
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string_view parameter = rtl::Trim(parts[i]);
    if (parameter.empty()) continue;
    size_t equals = parameter.find('=');
    std::string_view name = rtl::Trim(parameter.substr(0, equals));
    if (rtl::SameTextAscii(name, "charset")) {
      if (equals != std::string_view::npos) {
        result.Charset = Unquote(rtl::Trim(parameter.substr(equals + 1)));
      }
      continue;
    }
    result.ContentType += "; ";
    result.ContentType += parameter;
  }
  return result;
}

std::string DecodeCharset(std::string_view bytes, std::string_view charset) {
  if (IsWindows1251(rtl::Trim(charset))) {
    return rtl::Cp1251ToUtf8(bytes);
  }
  return ValidUtf8(std::string(bytes));
}

std::string ValidUtf8(std::string text) {
  if (rtl::IsValidUtf8(text)) return text;
  return rtl::Utf16ToUtf8(rtl::Utf8ToUtf16(text));
}

}  // namespace web
