/*
 * Checks how Bulgarian text is written in Latin letters for each target language. The replacement
 * of a letter depends on the mode and also on its neighbours: я after и at a word's end, and the
 * case of what follows a capital. The last test covers the calls that leave text alone or shorten
 * it.
 */
#include <gtest/gtest.h>

#include "core/text/char_tools.h"

namespace kavet {
namespace {

// English and French share one table here; German differs, for instance in щ, which is "sht" in
// English and "st" in German.
TEST(Transliteration, LettersByMode) {
  struct Case {
    const char* text;
    TTransliterateMode mode;
    const char* expected;
  } cases[] = {
      {"абвгдежзийклмнопрстуфхцчшщъьюя", ttmToEng, "abvgdezhziyklmnoprstufhtschshshtayyuya"},
      {"абвгдежзийклмнопрстуфхцчшщъьюя", ttmToFr, "abvgdezhziyklmnoprstufhtschshshtayyuya"},
      {"абвгдежзийклмнопрстуфхцчшщъьюя", ttmToGer, "abwgdeschsijklmnoprstufchztschschstajjuja"},
      {"София", ttmToEng, "Sofia"},
      {"София", ttmToGer, "Sofia"},
      {"Щастие", ttmToEng, "Shtastie"},
      {"Щастие", ttmToGer, "Stastie"},
      // Letters outside Bulgarian, Latin text, digits and signs stay.
      {"ыэёЁ Test-42, №7", ttmToEng, "ыэёЁ Test-42, №7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TCharTools::TransliterateText(c.text, c.mode), c.expected) << c.text;
  }
}

// After и, я becomes "a" when no letter follows, so a hyphen or blank ends the word too; elsewhere
// it is "ya", as in "Mariyana".
TEST(Transliteration, YaClosingAWordAfterI) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Мария", "Maria"}, {"ИЯ", "IA"},
      {"Ия", "Ia"},       {"ия-1", "ia-1"},
      {"ия x", "ia x"},   {"Марияна", "Mariyana"},  // я inside a word
      {"Яна", "Yana"},    {"Юлия Ия", "Yulia Ia"},
      {"ая", "aya"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TCharTools::TransliterateText(c.text, ttmToEng), c.expected) << c.text;
  }
  EXPECT_EQ(TCharTools::TransliterateText("Мария", ttmToGer), "Maria");
}

// The later letters of a replacement are small only if a small letter follows: "Жаба" gives "Zh",
// while "Ж" alone or before a digit gives "ZH". Ё counts as a capital here although it is not
// replaced itself.
TEST(Transliteration, CapitalsOfMultiLetterReplacements) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"ЖАБА", "ZHABA"},      {"Жаба", "Zhaba"}, {"Ж", "ZH"},
      {"Ж 1", "ZH 1"},        {"Ж1", "ZH1"},     {"Жa", "Zha"},
      {"ЩАСТИЕ", "SHTASTIE"}, {"ЯНА", "YANA"},   {"ЮЛИЯ", "YULIA"},
      {"ЦЕНА", "TSENA"},      {"Цена", "Tsena"}, {"ЧЁ", "CHЁ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TCharTools::TransliterateText(c.text, ttmToEng), c.expected) << c.text;
  }
  EXPECT_EQ(TCharTools::TransliterateText("ЧАША", ttmToGer), "TSCHASCHA");
  EXPECT_EQ(TCharTools::TransliterateText("Чаша", ttmToGer), "Tschascha");
}

TEST(Transliteration, UnchangedCutAndSkipped) {
  for (const char* text : {"София", "Жаба 12", ""}) {
    EXPECT_EQ(TCharTools::TransliterateText(text, ttmToBg), text);
    EXPECT_EQ(TCharTools::TransliterateText(text, ttmToEng, false, true), text);
  }
  // The third argument cuts the result to the source's length in characters: "Zhaba" has 5, "Жаба"
  // 4, so "Zhab" remains.
  EXPECT_EQ(TCharTools::TransliterateText("Жаба", ttmToEng, true), "Zhab");
  EXPECT_EQ(TCharTools::TransliterateText("Щастие", ttmToEng, true), "Shtast");
  EXPECT_EQ(TCharTools::TransliterateText("Sofia", ttmToEng, true), "Sofia");
}

}  // namespace
}  // namespace kavet
