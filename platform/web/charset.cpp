/*
 * Takes the charset parameter off a content type and turns bytes in a named charset into
 * well-formed UTF-8. A charset name is trimmed and then tried as UTF-8, as Windows-1251 and last
 * as a name for iconv, which sees it only after its characters have been checked. Asking whether a
 * charset is known follows the same order as decoding, so the two must be changed together.
 */
#include "platform/web/charset.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/unicode.h"

namespace web {

namespace {

// Splits at ';' outside double quotes, so that a quoted parameter value may
// hold one.
std::vector<std::string_view> SplitParameters(std::string_view value) {
  // Never empty on return: the text after the last ';' is added even when it is empty, which lets
  // SplitContentType take front() unconditionally.
  std::vector<std::string_view> parts;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '"') {
      quoted = !quoted;
    } else if (value[i] == '\\' && quoted) {
      // Skips the escaped character, so that \" does not end the quoted value.
      ++i;
    } else if (value[i] == ';' && !quoted) {
      parts.push_back(value.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(value.substr(start));
  return parts;
}

// Text without a quote at both ends is returned as it is.
std::string Unquote(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
    return std::string(text);
  }
  std::string out;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    // A backslash right before the closing quote has nothing to escape and is kept as a character.
    if (text[i] == '\\' && i + 2 < text.size()) ++i;
    out.push_back(text[i]);
  }
  return out;
}

// Charset names as registered (letters, digits and a few marks). iconv would
// also read suffixes such as "//TRANSLIT" from a name, which a client does not
// get to choose.
bool IsCharsetName(std::string_view charset) {
  // An empty name would pass this check; both callers deal with it earlier.
  if (charset.size() > 40) return false;
  for (char c : charset) {
    const bool mark = c == '-' || c == '_' || c == '.' || c == ':' || c == '+';
    if (!mark && !(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) {
      return false;
    }
  }
  return true;
}

// Any charset the system's iconv knows; a byte it cannot read becomes U+FFFD.
std::optional<std::string> DecodeWithIconv(std::string_view bytes, const std::string& charset) {
  iconv_t converter = iconv_open("UTF-8", charset.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2 + 16);
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  char buffer[8192];
  while (in_left > 0) {
    char* next = buffer;
    size_t room = sizeof buffer;
    const size_t result = iconv(converter, &in, &in_left, &next, &room);
    out.append(buffer, static_cast<size_t>(next - buffer));
    // E2BIG only means that the buffer is full: its content is already appended, and the next
    // round continues with an empty one.
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD";  // U+FFFD for the byte that could not be read
      ++in;
      --in_left;
      // Puts the converter back in its initial state before it reads on after the skipped byte.
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
  }
  // Flush any shift state the charset keeps (ISO-2022 and the like).
  char* next = buffer;
  size_t room = sizeof buffer;
  iconv(converter, nullptr, nullptr, &next, &room);
  out.append(buffer, static_cast<size_t>(next - buffer));
  iconv_close(converter);
  return ValidUtf8(std::move(out));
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

// Example: application/json; charset="utf-8"; v=1 gives the type "application/json; v=1" and the
// charset utf-8. When charset is repeated, the last one with a '=' wins.
TContentTypeParts SplitContentType(std::string_view value) {
  TContentTypeParts result;
  auto parts = SplitParameters(value);
  result.ContentType = std::string(rtl::Trim(parts.front()));
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string_view parameter = rtl::Trim(parts[i]);
    if (parameter.empty()) continue;
    size_t equals = parameter.find('=');
    // Without a '=', equals is npos and the whole parameter is taken as the name.
    std::string_view name = rtl::Trim(parameter.substr(0, equals));
    if (rtl::SameTextAscii(name, "charset")) {
      if (equals != std::string_view::npos) {
        result.Charset = Unquote(rtl::Trim(parameter.substr(equals + 1)));
      }
      // Reached for a charset without a value too, so it never stays in the content type.
      continue;
    }
    result.ContentType += "; ";
    result.ContentType += parameter;
  }
  return result;
}

bool IsCharsetKnown(std::string_view charset) {
  charset = rtl::Trim(charset);
  if (charset.empty() || rtl::SameTextAscii(charset, "utf-8") ||
      rtl::SameTextAscii(charset, "utf8") || IsWindows1251(charset)) {
    return true;
  }
  if (!IsCharsetName(charset)) return false;
  // Opening a converter is the test itself; it is closed again unused.
  iconv_t converter = iconv_open("UTF-8", std::string(charset).c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(converter);
  return true;
}

// An empty result means that the name failed the character check or that iconv does not know it;
// bad bytes alone do not cause one.
std::optional<std::string> DecodeCharset(std::string_view bytes, std::string_view charset) {
  charset = rtl::Trim(charset);
  if (charset.empty() || rtl::SameTextAscii(charset, "utf-8") ||
      rtl::SameTextAscii(charset, "utf8")) {
    return ValidUtf8(std::string(bytes));
  }
  if (IsWindows1251(charset)) return rtl::Cp1251ToUtf8(bytes);
  if (!IsCharsetName(charset)) return std::nullopt;
  return DecodeWithIconv(bytes, std::string(charset));
}

// Well-formed text is returned unchanged. Otherwise the trip through UTF-16 replaces each
// malformed byte: 61 FF 62 becomes 61 EF BF BD 62.
std::string ValidUtf8(std::string text) {
  if (rtl::IsValidUtf8(text)) return text;
  return rtl::Utf16ToUtf8(rtl::Utf8ToUtf16(text));
}

}  // namespace web
