#pragma once
// Content types and the character sets of request bodies. The "charset"
// parameter is taken off the content type and kept apart, so that the media
// type can be compared as a whole ("application/json").

#include <optional>
#include <string>
#include <string_view>

namespace web {

struct TContentTypeParts {
  // The content type without its charset parameter; other parameters stay,
  // each written as "; name=value".
  std::string ContentType;
  // The charset parameter's value, unquoted; empty when there is none.
  std::string Charset;
};

TContentTypeParts SplitContentType(std::string_view value);

// Decodes bytes of the named character set to UTF-8 text: no charset and
// UTF-8 as they are, Windows-1251 through the runtime's code page, any other
// charset the system's iconv knows through iconv. Malformed input becomes
// U+FFFD, never an error. Nothing when the charset is unknown.
std::optional<std::string> DecodeCharset(std::string_view bytes, std::string_view charset);
// Whether DecodeCharset reads that charset, without decoding anything.
bool IsCharsetKnown(std::string_view charset);

// The text as well-formed UTF-8: malformed sequences become U+FFFD.
std::string ValidUtf8(std::string text);

}  // namespace web
