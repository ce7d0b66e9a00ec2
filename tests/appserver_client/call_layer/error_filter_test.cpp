// The user message kept from a server's error text.

#include <gtest/gtest.h>

#include "appserver_client/call_layer/error_filter.h"

namespace kavet {
namespace {

struct TFilterCase {
  const char* Name;
  std::string Message;
  std::string Expected;
};

// The block runs from the first marker to the last, so three markers leave the middle one in the
// result. VALIDATE is preferred even when an UPLOAD block comes earlier, and a lone VALIDATE
// marker keeps a complete UPLOAD pair from being used. A marker without a partner or an empty
// block returns the text unchanged.
TEST(ErrorFilterTest, KeepsTheMarkedBlockOnly) {
  const std::vector<TFilterCase> cases = {
      {"no marker", "Access violation at address 0", "Access violation at address 0"},
      {"validate block", "Error: ###VALIDATE###Невалидна дата!###VALIDATE### in TLeave.Save",
       "Невалидна дата!"},
      {"upload block", "x###UPLOAD###Файлът е твърде голям###UPLOAD###y", "Файлът е твърде голям"},
      {"marker once", "Error ###VALIDATE###only one marker", "Error ###VALIDATE###only one marker"},
      {"validate wins over upload", "###UPLOAD###u###UPLOAD### ###VALIDATE###v###VALIDATE###", "v"},
      {"validate once, upload pair", "###VALIDATE### lonely ###UPLOAD###upload block###UPLOAD###",
       "###VALIDATE### lonely ###UPLOAD###upload block###UPLOAD###"},
      {"block spans lines", "head\r\n###VALIDATE###line 1\r\nline 2\n###VALIDATE###tail",
       "line 1\r\nline 2\n"},
      {"three markers", "a###VALIDATE###b###VALIDATE###c###VALIDATE###d", "b###VALIDATE###c"},
      {"not trimmed", "###VALIDATE###  spaced  ###VALIDATE###", "  spaced  "},
      {"empty block", "###VALIDATE######VALIDATE###", "###VALIDATE######VALIDATE###"},
      {"empty text", "", ""},
  };
  for (const TFilterCase& c : cases) {
    EXPECT_EQ(ExtractErrorMessage(c.Message), c.Expected) << c.Name;
  }
}

TEST(ErrorFilterTest, MarkerIsLiteralText) {
  // A marker with pattern characters must not act as a pattern.
  EXPECT_EQ(ExtractErrorBlock("a.+b(x).+b", ".+b"), "(x)");
  // Read as a pattern, ".+b" would match all of "aXXb"; as literal text it does not occur, so the
  // input comes back whole. In the line above, it occurs twice and encloses "(x)".
  EXPECT_EQ(ExtractErrorBlock("aXXb", ".+b"), "aXXb");
}

}  // namespace
}  // namespace kavet
