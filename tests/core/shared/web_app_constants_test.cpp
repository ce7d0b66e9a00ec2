/*
 * Checks the table of application constants: ids at indexes 0 to 4, product names at 5 to 9, and
 * an empty text outside that range. A well-formed id in the environment replaces the built-in one.
 */
#include "core/shared/web_app_constants.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace kavet {
namespace {

TEST(WebAppConstants, BuiltInTable) {
  std::set<std::string> ids;
  for (int i = 0; i <= 4; ++i) {
    const std::string id = GetWebAppConstant(i);
    EXPECT_TRUE(IsAppIdText(id)) << i << ": " << id;
    ids.insert(id);
  }
  // A set drops duplicates, so five entries prove the ids differ.
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_EQ(GetWebAppConstant(5), "Кавет® Основа");
  EXPECT_EQ(GetWebAppConstant(6), "Кавет® Пулт");
  EXPECT_EQ(GetWebAppConstant(7), "Кавет® Уеб");
  EXPECT_EQ(GetWebAppConstant(8), "Кавет® Активи");
  EXPECT_EQ(GetWebAppConstant(9), "Кавет® Пулт");
  EXPECT_EQ(GetWebAppConstant(-1), "");
  EXPECT_EQ(GetWebAppConstant(10), "");
}

TEST(WebAppConstants, GuidTextForm) {
  EXPECT_TRUE(IsAppIdText("00000000-0000-0000-0000-00000000000A"));
  // Rejected are lower case, braces, a last group too short or too long, misplaced dashes and a
  // non-hexadecimal letter.
  for (const char* bad :
       {"", "00000000-0000-0000-0000-00000000000a",  // lower case
        "{00000000-0000-0000-0000-000000000000}", "00000000-0000-0000-0000-0000000000",
        "000000000-000-0000-0000-000000000000", "00000000-0000-0000-0000-00000000000G",
        "00000000-0000-0000-0000-0000000000000"}) {
    EXPECT_FALSE(IsAppIdText(bad)) << bad;
  }
}

TEST(WebAppConstants, EnvironmentReplacesAnId) {
  const std::string built_in = GetWebAppConstant(2);
  const char* replacement = "0123ABCD-0000-1111-2222-333344445555";
  setenv("KAVET_APP_ID_2", replacement, 1);
  EXPECT_EQ(GetWebAppConstant(2), replacement);
  EXPECT_NE(GetWebAppConstant(3), replacement);
  // A value that fails the IsAppIdText form is ignored and the built-in id stays in force. The
  // variable is read again on each call, so no restart is needed.
  for (const char* ignored : {"0123abcd-0000-1111-2222-333344445555", "not a guid", ""}) {
    setenv("KAVET_APP_ID_2", ignored, 1);
    EXPECT_EQ(GetWebAppConstant(2), built_in) << ignored;
  }
  // The environment belongs to the process, so the variable must not remain for other tests.
  unsetenv("KAVET_APP_ID_2");
  EXPECT_EQ(GetWebAppConstant(2), built_in);
}

}  // namespace
}  // namespace kavet
