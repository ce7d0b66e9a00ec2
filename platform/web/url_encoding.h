#pragma once
// Percent-decoding of request targets. The query string is parsed here rather
// than by the HTTP library, whose parameter map sorts the fields by name: the
// system needs them in the order of the query string, repeats included.

#include <string>
#include <string_view>

#include "platform/web/name_value.h"

namespace web {

// Decodes %XX escapes (and '+' as a space when `plus_as_space`); an escape
// that is not two hexadecimal digits stays as written. The decoded bytes are
// read as UTF-8, malformed sequences becoming U+FFFD.
std::string UrlDecode(std::string_view text, bool plus_as_space);

// "b=2&a=1&b=3&flag" -> (b,2), (a,1), (b,3), (flag,""). Empty pieces are
// skipped; a name without '=' has an empty value; only the first '=' splits.
TNameValueList ParseQueryFields(std::string_view query);

}  // namespace web
