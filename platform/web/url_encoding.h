#pragma once
// Request targets: their form, and percent-decoding. The query string is
// parsed here rather than by the HTTP library, whose parameter map sorts the
// fields by name: the system needs them in the order of the query string,
// repeats included.

#include <string>
#include <string_view>

#include "platform/web/name_value.h"

namespace web {

// The path and query of a request target. An absolute-form target
// ("http://host:8080/path?query", the scheme http or https in any case, RFC
// 9112 3.2.2) gives "/path?query" ("/" for an empty path); any other target
// is given as it is.
std::string TargetPathAndQuery(std::string_view target);

// Decodes %XX escapes (and '+' as a space when `plus_as_space`); an escape
// that is not two hexadecimal digits stays as written. The decoded bytes are
// read as UTF-8, malformed sequences becoming U+FFFD.
std::string UrlDecode(std::string_view text, bool plus_as_space);

// "b=2&a=1&b=3&flag" -> (b,2), (a,1), (b,3), (flag,""). Empty pieces are
// skipped; a name without '=' has an empty value; only the first '=' splits.
TNameValueList ParseQueryFields(std::string_view query);

}  // namespace web
