/*
 * Checks the names of the employee identifier kinds and their use in texts. Each kind has a
 * database column name and a display name, and ReplaceIdentifierMacros puts one of them in place
 * of #IDENTIFIER#. A kind outside the enumeration raises an exception in all three functions.
 */
#include "core/shared/identifier_utils.h"

#include <gtest/gtest.h>

namespace kavet {
namespace {

TEST(IdentifierUtils, NamesOfTheKinds) {
  struct Case {
    TEmployeeIdentifier kind;
    const char* db_name;
    const char* name;
  } cases[] = {{eiEGN, "EGNNUMBER", "ЕГН"},
               {eiPersNo, "PERSNO", "Персонален номер"},
               {eiOfficeNo, "OFFICENUMBER", "Служебен номер"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TIdentifierUtils::GetIdentifierDBName(c.kind), c.db_name);
    EXPECT_EQ(TIdentifierUtils::GetIdentifierName(c.kind), c.name);
    EXPECT_EQ(TIdentifierUtils::IsEGN(c.kind), c.kind == eiEGN);
  }
  // One past eiOfficeNo, the last kind in the table above.
  const auto invalid = static_cast<TEmployeeIdentifier>(3);
  try {
    TIdentifierUtils::GetIdentifierName(invalid);
    FAIL() << "no exception";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid identifier type [3]");
  }
  EXPECT_THROW(TIdentifierUtils::GetIdentifierDBName(static_cast<TEmployeeIdentifier>(200)),
               rtl::Exception);
  // The text contains no macro, yet the call still throws: the kind is checked whatever the text
  // holds.
  EXPECT_THROW(TIdentifierUtils::ReplaceIdentifierMacros("x", invalid, true), rtl::Exception);
}

TEST(IdentifierUtils, Macros) {
  // The last argument selects the name: true for the column, false for the display text.
  EXPECT_EQ(TIdentifierUtils::ReplaceIdentifierMacros("#IDENTIFIER#", eiPersNo, true), "PERSNO");
  EXPECT_EQ(TIdentifierUtils::ReplaceIdentifierMacros("#IDENTIFIER#", eiPersNo, false),
            "Персонален номер");
  EXPECT_EQ(TIdentifierUtils::ReplaceIdentifierMacros(
                "select #IDENTIFIER# from E where #IDENTIFIER#=:id", eiEGN, true),
            "select EGNNUMBER from E where EGNNUMBER=:id");
  // The macro is matched by exact case and needs its closing '#'.
  EXPECT_EQ(TIdentifierUtils::ReplaceIdentifierMacros("#identifier# #IDENTIFIER", eiEGN, true),
            "#identifier# #IDENTIFIER");
  EXPECT_EQ(TIdentifierUtils::ReplaceIdentifierMacros("", eiOfficeNo, false), "");
}

TEST(IdentifierUtils, ForeignerCodes) {
  // Covers the whole int8_t range. The counter is an int because an int8_t could never exceed 127
  // and the loop would not end.
  for (int code = -128; code <= 127; ++code) {
    const bool expected = code == 1 || code == 2 || code == 4 || code == 5;
    EXPECT_EQ(TIdentifierUtils::IsForeigner(static_cast<int8_t>(code)), expected) << code;
  }
}

}  // namespace
}  // namespace kavet
