// Bulgarian Cyrillic in Latin script (TCharTools::TransliterateText).

#include "core/text/char_tools.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

struct Latin {
  const char16_t* english;  // also French
  const char16_t* german;
};

// By small letter, а (U+0430) to я (U+044F); null where a letter is kept.
constexpr Latin kLetters[32] = {
    {u"a", u"a"},    {u"b", u"b"},       {u"v", u"w"},    {u"g", u"g"},        // а б в г
    {u"d", u"d"},    {u"e", u"e"},       {u"zh", u"sch"}, {u"z", u"s"},        // д е ж з
    {u"i", u"i"},    {u"y", u"j"},       {u"k", u"k"},    {u"l", u"l"},        // и й к л
    {u"m", u"m"},    {u"n", u"n"},       {u"o", u"o"},    {u"p", u"p"},        // м н о п
    {u"r", u"r"},    {u"s", u"s"},       {u"t", u"t"},    {u"u", u"u"},        // р с т у
    {u"f", u"f"},    {u"h", u"ch"},      {u"ts", u"z"},   {u"ch", u"tsch"},    // ф х ц ч
    {u"sh", u"sch"}, {u"sht", u"st"},    {u"a", u"a"},    {nullptr, nullptr},  // ш щ ъ ы
    {u"y", u"j"},    {nullptr, nullptr}, {u"yu", u"ju"},  {u"ya", u"ja"},      // ь э ю я
};

// Whether the character is its own upper case (anything but a small letter).
bool IsOwnUpperCase(char16_t c) {
  const std::string one = rtl::Utf16ToUtf8(std::u16string_view(&c, 1));
  return rtl::UpperCase(one) == one;
}

}  // namespace

std::string TCharTools::TransliterateText(std::string_view text, TTransliterateMode mode, bool Cut,
                                          bool SkipTransliter) {
  if (SkipTransliter || mode == ttmToBg) return std::string(text);
  const std::u16string source = rtl::Utf8ToUtf16(text);
  std::u16string result;
  result.reserve(source.size() * 2);
  for (size_t i = 0; i < source.size(); ++i) {
    const char16_t c = source[i];
    const bool capital = IsCyrillicCapitalLetter(c);
    const char16_t small = capital ? static_cast<char16_t>(c + 0x20) : c;
    if (!IsCyrillicSmallLetter(small) || kLetters[small - u'а'].english == nullptr) {
      result += c;
      continue;
    }
    const bool last = i + 1 == source.size();
    std::u16string_view latin =
        mode == ttmToGer ? kLetters[small - u'а'].german : kLetters[small - u'а'].english;
    // A closing я after и is plain "a" (София gives Sofia).
    if (small == u'я' && i > 0 && (source[i - 1] == u'И' || source[i - 1] == u'и') &&
        (last || !IsCyrillicLetter(source[i + 1]))) {
      latin = u"a";
    }
    if (!capital) {
      result += latin;
      continue;
    }
    // A capital gives ZH when the word goes on in capitals (or ends), else Zh.
    const bool all_capitals = last || IsOwnUpperCase(source[i + 1]);
    for (size_t k = 0; k < latin.size(); ++k) {
      result += k == 0 || all_capitals ? rtl::AsciiUpper(latin[k]) : latin[k];
    }
  }
  if (Cut && result.size() > source.size()) result.resize(source.size());
  return rtl::Utf16ToUtf8(result);
}

}  // namespace kavet
