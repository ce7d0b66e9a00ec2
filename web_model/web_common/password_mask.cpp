// The password mask of TKavetWebCommon: the values of JSON members whose
// names hold "password", "paswd" or "pwd" (in any case) become "***" before a
// text reaches the log. Every double quote is tried as the start of a member
// name, so that text which is not well-formed cannot shift the reading of
// strings and hide a later member; a value is read with its escapes, so a
// quote or a "," inside a password belongs to the password. Text in which a
// string value merely looks like a member is masked too, which the log can
// afford. Nothing here raises.

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/rtl/unicode.h"
#include "web_model/web_common/kavet_web_common.h"

namespace kavet {

namespace {

constexpr std::string_view kMask = "***";

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

ptrdiff_t SkipSpaces(std::string_view text, ptrdiff_t pos) {
  const auto size = static_cast<ptrdiff_t>(text.size());
  while (pos < size && IsJsonSpace(text[pos])) ++pos;
  return pos;
}

// The index of the quote that closes the string opened at `open`, or the
// text's size when the string runs to the end.
ptrdiff_t StringEnd(std::string_view text, ptrdiff_t open) {
  const auto size = static_cast<ptrdiff_t>(text.size());
  for (ptrdiff_t pos = open + 1; pos < size; ++pos) {
    if (text[pos] == '\\') {
      ++pos;
    } else if (text[pos] == '"') {
      return pos;
    }
  }
  return size;
}

// The index after the object or array opened at `open` (strings inside are
// skipped whole), or the text's size when it is not closed.
ptrdiff_t CompositeEnd(std::string_view text, ptrdiff_t open) {
  const auto size = static_cast<ptrdiff_t>(text.size());
  int depth = 0;
  for (ptrdiff_t pos = open; pos < size; ++pos) {
    const char c = text[pos];
    if (c == '"') {
      pos = StringEnd(text, pos);
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return pos + 1;
    }
  }
  return size;
}

bool IsPasswordName(std::string_view name) {
  const std::string lower = rtl::AsciiLowerCase(name);
  return lower.find("password") != std::string::npos || lower.find("paswd") != std::string::npos ||
         lower.find("pwd") != std::string::npos;
}

// Where the value that starts at `value` is masked, and where the search for
// the next member name goes on.
struct TValueSpan {
  ptrdiff_t Begin = 0;   // first character replaced by the mask
  ptrdiff_t End = 0;     // first character kept after the mask
  ptrdiff_t Resume = 0;  // where the search goes on
  bool Masked = false;
};

TValueSpan FindValue(std::string_view text, ptrdiff_t value) {
  const auto size = static_cast<ptrdiff_t>(text.size());
  if (value >= size) return {value, value, size, false};  // no value follows: nothing to hide
  if (text[value] == '"') {
    // The string form keeps its quotes: "***". The search goes on after the
    // closing quote, which must not open a string.
    const ptrdiff_t close = StringEnd(text, value);
    return {value + 1, close, std::min(close + 1, size), true};
  }
  ptrdiff_t end = value;
  if (text[value] == '{' || text[value] == '[') {
    end = CompositeEnd(text, value);
  } else {
    while (end < size && !IsJsonSpace(text[end]) && text[end] != ',' && text[end] != '}' &&
           text[end] != ']' && text[end] != '"') {
      ++end;
    }
  }
  if (end == value) return {value, value, value, false};
  return {value, end, end, true};
}

}  // namespace

ptrdiff_t TKavetWebCommon::GetFieldNamePosition(std::string_view Text, ptrdiff_t StartPos,
                                                ptrdiff_t& FieldNameLength) {
  const auto size = static_cast<ptrdiff_t>(Text.size());
  FieldNameLength = 0;
  for (ptrdiff_t pos = StartPos < 0 ? 0 : StartPos; pos < size; ++pos) {
    if (Text[pos] != '"') continue;
    const ptrdiff_t close = StringEnd(Text, pos);
    if (close >= size) return -1;
    const ptrdiff_t after = SkipSpaces(Text, close + 1);
    if (after < size && Text[after] == ':' &&
        IsPasswordName(Text.substr(pos + 1, close - pos - 1))) {
      FieldNameLength = SkipSpaces(Text, after + 1) - pos;
      return pos;
    }
    // A quote before `close` is an escaped one: read as an opening quote, its
    // string ends at `close` too and its name is part of this one, so it
    // cannot match either. Going on at `close` keeps the search linear.
    pos = close - 1;
  }
  return -1;
}

std::string TKavetWebCommon::MaskFieldContent(std::string_view Text, ptrdiff_t FieldNamePos,
                                              ptrdiff_t FieldNameLength) {
  const TValueSpan span = FindValue(Text, FieldNamePos + FieldNameLength);
  if (!span.Masked) return std::string(Text);
  std::string result(Text.substr(0, span.Begin));
  result.append(kMask).append(Text.substr(span.End));
  return result;
}

std::string TKavetWebCommon::RemovePasswordData(std::string_view Content) {
  try {
    // The result is built in one pass over the text, so that a large body
    // with many members costs no more than its length.
    std::string result;
    result.reserve(Content.size());
    ptrdiff_t kept = 0;  // Content before this is in the result
    ptrdiff_t search_from = 0;
    ptrdiff_t name_length = 0;
    for (ptrdiff_t pos = GetFieldNamePosition(Content, search_from, name_length); pos >= 0;
         pos = GetFieldNamePosition(Content, search_from, name_length)) {
      const TValueSpan span = FindValue(Content, pos + name_length);
      if (span.Masked) {
        result.append(Content.substr(kept, span.Begin - kept)).append(kMask);
        kept = span.End;
      }
      search_from = span.Resume;
    }
    result.append(Content.substr(kept));
    return result;
  } catch (...) {
    // Out of memory only; the text must not reach the log unmasked.
    return std::string(kMask);
  }
}

}  // namespace kavet
