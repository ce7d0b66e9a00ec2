// The password mask of TKavetWebCommon: the values of members whose names
// hold "password", "passwd", "paswd" or "pwd" (in any case) become "***"
// before a text reaches the log. The text is read in the form it has:
//  - well-formed JSON is read as JSON: each member name (its escapes undone)
//    is checked, and a covered member's value, whatever it is, becomes the
//    string "***"; nothing else changes, so the result is JSON again and a
//    second pass finds the same members and changes nothing. A "=" or "&"
//    inside a string is just text;
//  - other text that opens with "{" or "[" is JSON gone wrong (cut off,
//    single quotes, bare names): every quote and every bare word is tried as
//    a member name before ":" or "=", so that a stray quote cannot shift the
//    reading and hide a later member;
//  - any other text is form or query text: name=value pairs split at "&"
//    (names percent-decoded), where a covered name's value, quoted or not,
//    runs to the next "&"; then names before ":" are looked for as above.
// Every pass is linear. Nothing here raises.

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/json/json_parser.h"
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

// How the member passes read a text: in form text a "=" belongs to the form
// pass, and a value ends at "&" as well.
struct TReading {
  bool FormText = false;
};

bool IsSeparator(char c, TReading reading) { return c == ':' || (c == '=' && !reading.FormText); }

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

// Undoes a JSON escape ("\u0077", "\/") at `i`, if there is one: appends
// the character to `decoded` and moves `i` to its last byte. Only escapes
// of ASCII characters matter: the words looked for are ASCII.
bool TakeJsonEscape(std::string_view name, size_t& i, std::string& decoded) {
  if (name[i] != '\\' || i + 1 >= name.size()) return false;
  if (i + 5 < name.size() && name[i + 1] == 'u' && HexValue(name[i + 2]) == 0 &&
      HexValue(name[i + 3]) == 0 && HexValue(name[i + 4]) >= 0 && HexValue(name[i + 5]) >= 0) {
    decoded += static_cast<char>(HexValue(name[i + 4]) * 16 + HexValue(name[i + 5]));
    i += 5;
  } else {
    decoded += name[++i];
  }
  return true;
}

// Undoes a percent escape ("%77") at `i`, as TakeJsonEscape does.
bool TakePercentEscape(std::string_view name, size_t& i, std::string& decoded) {
  if (name[i] != '%' || i + 2 >= name.size() || HexValue(name[i + 1]) < 0 ||
      HexValue(name[i + 2]) < 0) {
    return false;
  }
  decoded += static_cast<char>(HexValue(name[i + 1]) * 16 + HexValue(name[i + 2]));
  i += 2;
  return true;
}

enum class TNameForm { Json, Form, Either };

// The name as a reader of that form decodes it, so that an encoded name is
// recognised too; text of no clear form is read with both kinds of escape.
std::string DecodedName(std::string_view name, TNameForm form) {
  std::string decoded;
  decoded.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (form != TNameForm::Form && TakeJsonEscape(name, i, decoded)) continue;
    if (form != TNameForm::Json && TakePercentEscape(name, i, decoded)) continue;
    decoded += name[i];
  }
  return decoded;
}

bool IsPasswordName(std::string_view name, TNameForm form = TNameForm::Either) {
  const std::string lower = rtl::AsciiLowerCase(DecodedName(name, form));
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

// The value after a member name and its separator (":" or "="): a quoted
// value keeps its quotes ("***"), an object or array goes whole, and any
// other value runs to the next delimiter of JSON (or "&" in form text). A
// form value that runs to the next "&" is the form pass's (MaskFormPairs).
TValueSpan FindValue(std::string_view text, ptrdiff_t value, TReading reading) {
  const auto size = static_cast<ptrdiff_t>(text.size());
  if (value >= size) return {value, value, size, false};  // no value follows: nothing to hide
  if (IsQuote(text[value])) {
    // The search goes on after the closing quote, which must not open a
    // string.
    const ptrdiff_t close = StringEnd(text, value);
    return {value + 1, close, std::min(close + 1, size), true};
  }
  // An object or array goes whole, with what sticks to its end: once it is
  // masked, that would read as the rest of a bare value.
  ptrdiff_t end = text[value] == '{' || text[value] == '[' ? CompositeEnd(text, value) : value;
  while (end < size && !IsJsonSpace(text[end]) && text[end] != ',' && text[end] != '}' &&
         text[end] != ']' && !IsQuote(text[end]) && !(reading.FormText && text[end] == '&')) {
    ++end;
  }
  if (end == value) return {value, value, value, false};
  return {value, end, end, true};
}

// The next member name written in `quote`s at or after `start` that holds a
// password word and is followed by a separator: its opening quote, or -1.
// `value` is set to where its value starts.
ptrdiff_t FindQuotedName(std::string_view text, char quote, ptrdiff_t start, TReading reading,
                         ptrdiff_t& value) {
  const auto size = static_cast<ptrdiff_t>(text.size());
  for (ptrdiff_t pos = start < 0 ? 0 : start; pos < size; ++pos) {
    if (text[pos] != quote) continue;
    const ptrdiff_t close = StringEnd(text, pos);
    if (close >= size) return -1;
    const ptrdiff_t after = SkipSpaces(text, close + 1);
    if (after < size && IsSeparator(text[after], reading) &&
        IsPasswordName(text.substr(pos + 1, close - pos - 1))) {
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
// word and is followed by a separator: where it starts, or -1. `value` is
// set to where its value starts.
ptrdiff_t FindBareName(std::string_view text, ptrdiff_t start, TReading reading, ptrdiff_t& value) {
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
    if (after < size && IsSeparator(text[after], reading) &&
        IsPasswordName(text.substr(begin, pos - begin))) {
      value = SkipSpaces(text, after + 1);
      return begin;
    }
  }
  return -1;
}

// Replaces every value whose name `find` reports; `find(text, from, value)`
// gives the next name's position at or after `from`, or -1.
template <class Find>
std::string MaskValues(std::string_view content, TReading reading, Find find) {
  // The result is built in one pass over the text, so that a large body
  // with many members costs no more than its length.
  std::string result;
  result.reserve(content.size());
  ptrdiff_t kept = 0;  // content before this is in the result
  ptrdiff_t search_from = 0;
  ptrdiff_t value = 0;
  while (find(content, search_from, value) >= 0) {
    const TValueSpan span = FindValue(content, value, reading);
    if (span.Masked) {
      result.append(content.substr(kept, span.Begin - kept)).append(kMask);
      kept = span.End;
    }
    search_from = std::max(span.Resume, value);
  }
  result.append(content.substr(kept));
  return result;
}

// Names in either quote, then bare names, each pass over the whole text.
std::string MaskMembers(std::string_view content, TReading reading) {
  std::string masked(content);
  for (const char quote : {'"', '\''}) {
    masked = MaskValues(masked, reading,
                        [quote, reading](std::string_view text, ptrdiff_t from, ptrdiff_t& value) {
                          return FindQuotedName(text, quote, from, reading, value);
                        });
  }
  return MaskValues(masked, reading,
                    [reading](std::string_view text, ptrdiff_t from, ptrdiff_t& value) {
                      return FindBareName(text, from, reading, value);
                    });
}

// Well-formed JSON: a string followed by ":" is a member name, and nothing
// else is. A covered member's value, whatever it is, becomes the string
// "***"; strings are skipped whole, so what they hold is only text.
std::string MaskJsonMembers(std::string_view text) {
  const auto size = static_cast<ptrdiff_t>(text.size());
  std::string result;
  result.reserve(text.size());
  ptrdiff_t kept = 0;  // text before this is in the result
  ptrdiff_t pos = 0;
  while (pos < size) {
    if (text[pos] != '"') {
      ++pos;
      continue;
    }
    const ptrdiff_t close = StringEnd(text, pos);
    const std::string_view name = text.substr(pos + 1, close - pos - 1);
    const ptrdiff_t colon = SkipSpaces(text, close + 1);
    pos = close + 1;
    if (colon >= size || text[colon] != ':' || !IsPasswordName(name, TNameForm::Json)) continue;
    const ptrdiff_t value = SkipSpaces(text, colon + 1);
    ptrdiff_t end = value;
    if (text[value] == '"') {
      end = StringEnd(text, value) + 1;
    } else if (text[value] == '{' || text[value] == '[') {
      end = CompositeEnd(text, value);
    } else {
      while (end < size && !IsJsonSpace(text[end]) && text[end] != ',' && text[end] != '}' &&
             text[end] != ']') {
        ++end;
      }
    }
    result.append(text.substr(kept, value - kept)).append("\"***\"");
    kept = pos = end;
  }
  result.append(text.substr(kept));
  return result;
}

// Form and query text: name=value pairs split at "&". A covered name's value
// runs to the next "&", whatever it holds (quotes, white space): a form
// reader takes all of it.
std::string MaskFormPairs(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  size_t pos = 0;
  for (;;) {
    const size_t amp = text.find('&', pos);
    const std::string_view pair = text.substr(pos, amp == std::string_view::npos ? amp : amp - pos);
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos && equals + 1 < pair.size() &&
        IsPasswordName(pair.substr(0, equals), TNameForm::Form)) {
      result.append(pair.substr(0, equals + 1)).append(kMask);
    } else {
      result.append(pair);
    }
    if (amp == std::string_view::npos) return result;
    result += '&';
    pos = amp + 1;
  }
}

// Text that opens an object or array but is no well-formed JSON.
bool OpensJson(std::string_view text) {
  const ptrdiff_t first = SkipSpaces(text, 0);
  return first < static_cast<ptrdiff_t>(text.size()) && (text[first] == '{' || text[first] == '[');
}

}  // namespace

ptrdiff_t TKavetWebCommon::GetFieldNamePosition(std::string_view Text, ptrdiff_t StartPos,
                                                ptrdiff_t& FieldNameLength) {
  ptrdiff_t value = 0;
  const ptrdiff_t pos = FindQuotedName(Text, '"', StartPos, TReading{}, value);
  FieldNameLength = pos >= 0 ? value - pos : 0;
  return pos;
}

std::string TKavetWebCommon::MaskFieldContent(std::string_view Text, ptrdiff_t FieldNamePos,
                                              ptrdiff_t FieldNameLength) {
  const ptrdiff_t value = FieldNamePos + FieldNameLength;
  const TValueSpan span = FindValue(Text, value, TReading{});
  if (!span.Masked) return std::string(Text);
  std::string result(Text.substr(0, span.Begin));
  result.append(kMask).append(Text.substr(span.End));
  return result;
}

std::string TKavetWebCommon::RemovePasswordData(std::string_view Content) {
  try {
    if (json::IsWellFormed(Content)) return MaskJsonMembers(Content);
    if (OpensJson(Content)) return MaskMembers(Content, TReading{});
    return MaskMembers(MaskFormPairs(Content), TReading{.FormText = true});
  } catch (...) {
    // Out of memory only; the text must not reach the log unmasked.
    return std::string(kMask);
  }
}

}  // namespace kavet
