// Delimited, quoted and list text of TTextConvertor.

#include "core/text/text_convertor.h"

#include "core/text/text_lines.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

std::string ToUtf8(char16_t c) { return rtl::Utf16ToUtf8(std::u16string_view(&c, 1)); }

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty search text matches at every position without moving start forward, so the loop would
  // never end.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  for (size_t pos; (pos = text.find(from, start)) != std::string_view::npos;) {
    out.append(text.substr(start, pos - start)).append(to);
    // The search goes on behind the match in the original text, so inserted text is not scanned
    // again and doubling a quote comes to an end.
    start = pos + from.size();
  }
  out.append(text.substr(start));
  return out;
}

std::string Join(const TStringList& items, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.append(separator);
    out.append(items[i]);
  }
  return out;
}

// The text between the quotes (doubled quotes undoubled) when it is quoted,
// else the text as it stands.
std::string DequotedText(std::string_view text, char16_t quote) {
  const std::u16string wide = rtl::Utf8ToUtf16(text);
  if (wide.empty() || wide.front() != quote) return std::string(text);
  std::u16string inner;
  size_t pos = 1;
  for (; pos < wide.size(); ++pos) {
    if (wide[pos] == quote) {
      // Two quotes in a row stand for one inside the text; a single one closes it and ends the
      // loop.
      if (pos + 1 < wide.size() && wide[pos + 1] == quote) {
        inner += quote;
        ++pos;
        continue;
      }
      break;
    }
    inner += wide[pos];
  }
  const bool rest_after_close = pos + 1 < wide.size();
  // Without a closing quote the text is returned unchanged, as with "abc that only opens. Text
  // after a proper closing quote is dropped, unless nothing stood between the quotes: then the
  // whole text is kept if it does not end in a quote.
  if ((inner.empty() || !rest_after_close) && wide.back() != quote) return std::string(text);
  return rtl::Utf16ToUtf8(inner);
}

bool IsDateLetter(char16_t c) {
  c = rtl::AsciiUpper(c);
  return c == u'Y' || c == u'M' || c == u'D';
}

// The letters of the system's character classification: Latin (with Latin-1
// and the extended blocks), Greek and Cyrillic.
bool IsCharAlpha(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
  if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
  // The two codes left out are the multiplication and division signs.
  if (c >= 0xC0 && c <= 0x2AF) return c != 0xD7 && c != 0xF7;
  if (c >= 0x386 && c <= 0x3FF) return c != 0x387 && c != 0x3F6;
  return (c >= 0x400 && c <= 0x481) || (c >= 0x48A && c <= 0x52F);
}

bool IsCharAlphaNumeric(char16_t c) { return IsCharAlpha(c) || (c >= u'0' && c <= u'9'); }

}  // namespace

int TTextConvertor::GetColCount(std::string_view line, char16_t delimiter) {
  const std::u16string wide = rtl::Utf8ToUtf16(line);
  int count = 1;
  // The last character is not looked at, so a closing delimiter opens no further column: "a;b;"
  // has 2. An empty line counts as 1, and delimiters inside quotes count too.
  for (size_t i = 0; i + 1 < wide.size(); ++i) {
    if (wide[i] == delimiter) ++count;
  }
  return count;
}

std::string TTextConvertor::StringToDelimitedText(std::string_view text, std::string_view separator,
                                                  char16_t delimiter, char16_t quote) {
  const std::string q = ToUtf8(quote);
  // Inner quotes are doubled before the separators are replaced, so the quotes that come with the
  // new delimiters stay single. With separator "," and delimiter ';', a,b becomes "a";"b".
  const std::string quoted = q + ReplaceAll(text, q, q + q) + q;
  return ReplaceAll(quoted, separator, q + ToUtf8(delimiter) + q);
}

std::string TTextConvertor::CommaTextToStringsText(std::string_view text) {
  // The quoted form goes first; replacing plain commas first would leave the quotes around each of
  // them in the text.
  return ReplaceAll(ReplaceAll(text, "\",\"", kLineBreak), ",", kLineBreak);
}

std::string TTextConvertor::TranslateSpecialChars(std::string_view text) {
  if (text.empty()) return {};
  // The ampersand must be first, or the one in "&lt;" would itself be escaped to "&amp;lt;".
  std::string out = ReplaceAll(rtl::Trim(text), "&", "&amp;");
  out = ReplaceAll(out, "<", "&lt;");
  out = ReplaceAll(out, ">", "&gt;");
  out = ReplaceAll(out, "\"", "&quot;");
  // Breaks come last, because the brackets of "<br/>" would otherwise be escaped.
  return ReplaceAll(out, kLineBreak, "<br/>");
}

std::string TTextConvertor::BoolToString(bool value) { return value ? "True" : "False"; }

bool TTextConvertor::StringToBool(std::string_view text) {
  const std::string upper = rtl::UpperCase(text);
  // Letter case does not matter; every other text, the empty one included, is false.
  return upper == "1" || upper == "TRUE" || upper == "T" || upper == "YES" || upper == "Y";
}

std::string TTextConvertor::StringsToDelimitedText(const TStringList& lines, char16_t delimiter,
                                                   char16_t quote) {
  const std::string q = ToUtf8(quote);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += ToUtf8(delimiter);
    // Each line goes in as it stands, without doubling quotes inside it; an empty list gives "".
    out.append(q).append(lines[i]).append(q);
  }
  return out;
}

void TTextConvertor::DelimitedTextToStrings(std::string_view text, TStringList& lines,
                                            char16_t delimiter, char16_t quote) {
  const std::string q = ToUtf8(quote);
  // Each quote-delimiter-quote sequence becomes a line break, which leaves one outer pair of
  // quotes: "a";"b" turns into two lines within a single pair, and DequotedText then removes it. A
  // line break inside an item therefore splits it as well.
  const std::string broken = ReplaceAll(text, q + ToUtf8(delimiter) + q, kLineBreak);
  lines = SplitLines(DequotedText(broken, quote));
}

std::string TTextConvertor::RemoveSpaces(std::string_view text) {
  return ReplaceAll(text, " ", "");
}

std::string TTextConvertor::ApostropheAdd(std::string_view text) {
  return ReplaceAll(text, "'", "''");
}

std::string TTextConvertor::GetFieldValueList(const TStringList& fields,
                                              std::string_view separator) {
  TStringList pairs;
  // A field ID gives "ID=:ID".
  for (const std::string& field : fields) pairs.push_back(rtl::Format("%s=:%s", field, field));
  return Join(pairs, separator);
}

std::string TTextConvertor::GetFieldValueList(const TStringList& fields, const TStringList& values,
                                              std::string_view separator) {
  // Checked before any value is read by the field's index; surplus values are allowed and ignored.
  if (values.size() < fields.size()) {
    throw rtl::EArgumentOutOfRangeException(
        rtl::Format("TTextConvertor.GetFieldValueList: %d fields but only %d values", fields.size(),
                    values.size()));
  }
  TStringList pairs;
  for (size_t i = 0; i < fields.size(); ++i) {
    pairs.push_back(rtl::Format("%s=%s", fields[i], values[i]));
  }
  return Join(pairs, separator);
}

std::string TTextConvertor::GetValueList(const TStringList& values, std::string_view separator) {
  return Join(values, separator);
}

std::string TTextConvertor::TranslateFormatText(std::string_view text) {
  if (text.empty()) return {};
  // Doubling makes each percent sign literal when the text serves as a format: "100%" becomes
  // "100%%".
  return ReplaceAll(rtl::Trim(text), "%", "%%");
}

TKavetCharset TTextConvertor::GetCharacterEncoding(std::string_view name) {
  if (rtl::SameTextAscii(name, "Unicode")) return kcUnicode;
  if (rtl::SameTextAscii(name, "OEM")) return kcOem;
  if (rtl::SameTextAscii(name, "UTF-8")) return kcUtf8;
  if (rtl::SameTextAscii(name, "UTF-8-NoBOM")) return kcUtf8NoBOM;
  // Any unknown name, the empty one included, counts as ANSI.
  return kcAnsi;
}

bool TTextConvertor::ContainsCharType(std::string_view text, TCharType type) {
  for (char16_t c : rtl::Utf8ToUtf16(text)) {
    const bool alpha = IsCharAlpha(c);
    const bool alphanumeric = IsCharAlphaNumeric(c);
    // Digits are what is alphanumeric but not a letter, which here means '0' to '9'.
    if ((type == chrAlpha && alpha) || (type == chrDigit && alphanumeric && !alpha) ||
        (type == chrNonAlphanumeric && !alphanumeric)) {
      return true;
    }
  }
  return false;
}

char16_t TTextConvertor::GetDateSeparator(std::string_view short_date_format) {
  const std::u16string format = rtl::Utf8ToUtf16(rtl::Trim(short_date_format));
  // A format that is too short or does not start with a day, month or year letter gives the
  // default '.'.
  if (format.size() < 2 || !IsDateLetter(format[0])) return u'.';
  size_t pos = 1;
  while (pos < format.size() && format[pos] == format[0]) ++pos;
  // The end test comes first so that format[pos] stays within the text. "yyyy-MM-dd" stops at '-',
  // while "ddMM" meets another date letter and falls back to '.'.
  if (pos == format.size() || IsDateLetter(format[pos])) return u'.';
  return format[pos];
}

}  // namespace kavet
