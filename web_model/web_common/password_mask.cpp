// The password mask of TKavetWebCommon: the values of members whose names
// hold "password", "passwd", "paswd" or "pwd" (in any case) become "***"
// before a text reaches the log, in every form a client can send them: JSON
// members, members written with single quotes or bare names (text that does
// not parse as JSON), and name=value pairs of form bodies and query strings
// (names percent-encoded or with JSON escapes are read decoded). Each form
// has a pass of its own over the text, one after the other, so that what one
// form's reading skips over is still seen by the others; every pass is
// linear.
//
// In the quoted forms every quote is tried as the start of a member name, so
// that text which is not well-formed cannot shift the reading of strings and
// hide a later member; a value is read with its escapes, so a quote or a ","
// inside a password belongs to the password. A value cut off by the end of
// the text is masked to the end. Text in which a string value merely looks
// like a member is masked too, which the log can afford. Nothing here raises.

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

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool IsSeparator(char c) { return c == ':' || c == '='; }

// A character of a name written without quotes: a form field's name (maybe
// percent-encoded, maybe with brackets) or a bare word before a colon.
bool IsBareNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80 ||
         c == '_' || c == '-' || c == '.' || c == '%' || c == '[' || c == ']' || c == '$';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The name as a reader decodes it: JSON escapes ("\u0077", "\/") and percent
// escapes ("%77") undone, so that an encoded name is recognised too.
std::string DecodedName(std::string_view name) {
  std::string decoded;
  decoded.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '%' && i + 2 < name.size() && HexValue(name[i + 1]) >= 0 &&
        HexValue(name[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(name[i + 1]) * 16 + HexValue(name[i + 2]));
      i += 2;
    } else if (c == '\\' && i + 5 < name.size() && name[i + 1] == 'u' &&
               HexValue(name[i + 2]) == 0 && HexValue(name[i + 3]) == 0 &&
               HexValue(name[i + 4]) >= 0 && HexValue(name[i + 5]) >= 0) {
      decoded += static_cast<char>(HexValue(name[i + 4]) * 16 + HexValue(name[i + 5]));
      i += 5;
    } else if (c == '\\' && i + 1 < name.size()) {
      decoded += name[++i];
    } else {
      decoded += c;
    }
  }
  return decoded;
}

bool IsPasswordName(std::string_view name) {
  const std::string lower = rtl::AsciiLowerCase(DecodedName(name));
  for (std::string_view word : {"password", "passwd", "paswd", "pwd"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

// The index of the quote that closes the string opened at `open` (by a
// double or single quote), or the text's size when it runs to the end.
ptrdiff_t StringEnd(std::string_view text, ptrdiff_t open) {
  const auto size = static_cast<ptrdiff_t>(text.size());
  const char quote = text[open];
  for (ptrdiff_t pos = open + 1; pos < size; ++pos) {
    if (text[pos] == '\\') {
      ++pos;
    } else if (text[pos] == quote) {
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
    if (IsQuote(c)) {
      pos = StringEnd(text, pos);
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return pos + 1;
    }
  }
  return size;
}

// Where the value that starts at `value` is masked, and where the search for
// the next member name goes on.
struct TValueSpan {
  ptrdiff_t Begin = 0;   // first character replaced by the mask
  ptrdiff_t End = 0;     // first character kept after the mask
  ptrdiff_t Resume = 0;  // where the search goes on
  bool Masked = false;
};

// The value after a name and its separator. After "=" (a form field) the
// value runs to the next "&", whatever it holds (a form reader takes white
// space into the value too); after ":" a
// quoted value keeps its quotes ("***"), an object or array goes whole, and
// any other value runs to the next delimiter of JSON.
TValueSpan FindValue(std::string_view text, ptrdiff_t value, char separator) {
  const auto size = static_cast<ptrdiff_t>(text.size());
  if (value >= size) return {value, value, size, false};  // no value follows: nothing to hide
  if (IsQuote(text[value])) {
    // The search goes on after the closing quote, which must not open a
    // string.
    const ptrdiff_t close = StringEnd(text, value);
    return {value + 1, close, std::min(close + 1, size), true};
  }
  ptrdiff_t end = value;
  if (separator == '=') {
    while (end < size && text[end] != '&') ++end;
  } else if (text[value] == '{' || text[value] == '[') {
    end = CompositeEnd(text, value);
  } else {
    while (end < size && !IsJsonSpace(text[end]) && text[end] != ',' && text[end] != '}' &&
           text[end] != ']' && !IsQuote(text[end])) {
      ++end;
    }
  }
  if (end == value) return {value, value, value, false};
  return {value, end, end, true};
}

// The next member name written in `quote`s at or after `start` that holds a
// password word and is followed by ":" or "=": its opening quote, or -1.
// `value` is set to where its value starts and `separator` to the separator.
ptrdiff_t FindQuotedName(std::string_view text, char quote, ptrdiff_t start, ptrdiff_t& value,
                         char& separator) {
  const auto size = static_cast<ptrdiff_t>(text.size());
  for (ptrdiff_t pos = start < 0 ? 0 : start; pos < size; ++pos) {
    if (text[pos] != quote) continue;
    const ptrdiff_t close = StringEnd(text, pos);
    if (close >= size) return -1;
    const ptrdiff_t after = SkipSpaces(text, close + 1);
    if (after < size && IsSeparator(text[after]) &&
        IsPasswordName(text.substr(pos + 1, close - pos - 1))) {
      separator = text[after];
      value = SkipSpaces(text, after + 1);
      return pos;
    }
    // A quote before `close` is an escaped one: read as an opening quote, its
    // string ends at `close` too and its name is part of this one, so it
    // cannot match either. Going on at `close` keeps the search linear.
    pos = close - 1;
  }
  return -1;
}

// The next bare name (no quotes) at or after `start` that holds a password
// word and is followed by ":" or "=": where it starts, or -1. `value` is set
// to where its value starts and `separator` to the separator.
ptrdiff_t FindBareName(std::string_view text, ptrdiff_t start, ptrdiff_t& value, char& separator) {
  const auto size = static_cast<ptrdiff_t>(text.size());
  ptrdiff_t pos = start;
  while (pos < size) {
    if (!IsBareNameChar(text[pos])) {
      ++pos;
      continue;
    }
    const ptrdiff_t begin = pos;
    while (pos < size && IsBareNameChar(text[pos])) ++pos;
    const ptrdiff_t after = SkipSpaces(text, pos);
    if (after < size && IsSeparator(text[after]) &&
        IsPasswordName(text.substr(begin, pos - begin))) {
      separator = text[after];
      value = SkipSpaces(text, after + 1);
      return begin;
    }
  }
  return -1;
}

// Replaces every value whose name `find` reports; `find(text, from, value,
// separator)` gives the next name's position at or after `from`, or -1.
template <class Find>
std::string MaskValues(std::string_view content, Find find) {
  // The result is built in one pass over the text, so that a large body
  // with many members costs no more than its length.
  std::string result;
  result.reserve(content.size());
  ptrdiff_t kept = 0;  // content before this is in the result
  ptrdiff_t search_from = 0;
  ptrdiff_t value = 0;
  char separator = ':';
  while (find(content, search_from, value, separator) >= 0) {
    const TValueSpan span = FindValue(content, value, separator);
    if (span.Masked) {
      result.append(content.substr(kept, span.Begin - kept)).append(kMask);
      kept = span.End;
    }
    search_from = std::max(span.Resume, value);
  }
  result.append(content.substr(kept));
  return result;
}

std::string MaskQuotedMembers(std::string_view content, char quote) {
  return MaskValues(
      content, [quote](std::string_view text, ptrdiff_t from, ptrdiff_t& value, char& separator) {
        return FindQuotedName(text, quote, from, value, separator);
      });
}

std::string MaskBareMembers(std::string_view content) {
  return MaskValues(content,
                    [](std::string_view text, ptrdiff_t from, ptrdiff_t& value, char& separator) {
                      return FindBareName(text, from, value, separator);
                    });
}

}  // namespace

ptrdiff_t TKavetWebCommon::GetFieldNamePosition(std::string_view Text, ptrdiff_t StartPos,
                                                ptrdiff_t& FieldNameLength) {
  ptrdiff_t value = 0;
  char separator = ':';
  const ptrdiff_t pos = FindQuotedName(Text, '"', StartPos, value, separator);
  FieldNameLength = pos >= 0 ? value - pos : 0;
  return pos;
}

std::string TKavetWebCommon::MaskFieldContent(std::string_view Text, ptrdiff_t FieldNamePos,
                                              ptrdiff_t FieldNameLength) {
  const ptrdiff_t value = FieldNamePos + FieldNameLength;
  // The separator is the last character before the value that is no space.
  ptrdiff_t separator = std::min(value, static_cast<ptrdiff_t>(Text.size())) - 1;
  while (separator > 0 && IsJsonSpace(Text[separator])) --separator;
  const TValueSpan span =
      FindValue(Text, value, separator >= 0 && Text[separator] == '=' ? '=' : ':');
  if (!span.Masked) return std::string(Text);
  std::string result(Text.substr(0, span.Begin));
  result.append(kMask).append(Text.substr(span.End));
  return result;
}

std::string TKavetWebCommon::RemovePasswordData(std::string_view Content) {
  try {
    return MaskBareMembers(MaskQuotedMembers(MaskQuotedMembers(Content, '"'), '\''));
  } catch (...) {
    // Out of memory only; the text must not reach the log unmasked.
    return std::string(kMask);
  }
}

}  // namespace kavet
