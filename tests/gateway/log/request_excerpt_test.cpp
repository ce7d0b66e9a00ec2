#include "gateway/log/request_excerpt.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace kavet {
namespace {

TEST(RequestExcerptTest, LongTextIsCutAfterItIsMasked) {
  struct Case {
    const char* name;
    std::string text;
    size_t max_bytes;
    std::string excerpt;
  } cases[] = {
      {"short text stays whole", R"({"a":1} [Time=3 ms, ThreadId=7])", 7,
       R"({"a":1} [Time=3 ms, ThreadId=7])"},
      {"the timing note is kept after the cut", R"({"a":"0123456789"} [Time=3 ms, ThreadId=7])", 8,
       R"({"a":"01...[cut, 18 bytes in all] [Time=3 ms, ThreadId=7])"},
      {"without a timing note", std::string(100, 'x'), 10,
       std::string(10, 'x') + "...[cut, 100 bytes in all]"},
      // The cut falls inside the password: it is masked first, so nothing of
      // it shows, and the length counts the masked text.
      {"a cut inside a password", R"({"paswd":"s3cr3t-long-password","a":"b"})", 13,
       R"({"paswd":"***...[cut, 23 bytes in all])"},
      {"a cut inside a form value", "userId=1&newPassword=s3cr3t&x=1", 24,
       "userId=1&newPassword=***...[cut, 28 bytes in all]"},
      // A character is never cut in half ("ж" is two bytes).
      {"a cut inside a character", "жжж", 3, "ж...[cut, 6 bytes in all]"},
      {"no text at all", "x", 0, "...[cut, 1 bytes in all]"},
      // A form value runs to the next "&", but never into the timing note.
      {"a form value before the timing note", "a=1&pwd=open secret [Time=3 ms, ThreadId=7]", 100,
       "a=1&pwd=*** [Time=3 ms, ThreadId=7]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RequestExcerpt(c.text, c.max_bytes), c.excerpt) << c.name;
  }
}

TEST(RequestExcerptTest, AnUnreadBodyShowsItsTypeAndLengthOnly) {
  EXPECT_EQ(UnreadBodyText("multipart/form-data; boundary=b", 120),
            "[body not logged: multipart/form-data; boundary=b, 120 bytes]");
  EXPECT_EQ(UnreadBodyText("", 0), "[body not logged: no content type, 0 bytes]");
}

TEST(RequestExcerptTest, TheSettingComesFromTheEnvironment) {
  struct Case {
    const char* value;
    size_t bytes;
  } cases[] = {
      {"100", 100},
      {"0", 0},
      {"-5", kDefaultRequestExcerptBytes},
      {"12k", kDefaultRequestExcerptBytes},
      {"", kDefaultRequestExcerptBytes},
  };
  for (const auto& c : cases) {
    setenv(kRequestExcerptVariable, c.value, 1);
    EXPECT_EQ(RequestExcerptBytesSetting(), c.bytes) << c.value;
  }
  unsetenv(kRequestExcerptVariable);
  EXPECT_EQ(RequestExcerptBytesSetting(), kDefaultRequestExcerptBytes);
}

}  // namespace
}  // namespace kavet
