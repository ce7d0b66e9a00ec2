/*
 * Checks how TWebRequest splits and decodes what a client sent, and how MethodTypeFromName sorts
 * method names. Each test builds its requests straight from strings, with no server or socket, and
 * compares the accessors with expected values, so the tests share no state and can run in any
 * order. The table-driven ones print the input of the failing row. Between them they fix which
 * accessors give text as it was sent and which give it decoded.
 */
#include "platform/web/web_request.h"

#include <gtest/gtest.h>

#include "platform/web/charset.h"

namespace web {
namespace {

TEST(WebRequest, QueryFieldsKeepOrderAndRepeatsAndAreDecoded) {
  TWebRequest request("GET",
                      "/p?b=2&a=1&b=3&flag&&x=a+b%20c&name=%D0%B6%d0%B8&bad=%zz%4&eq=1=2&=v"
                      "&%61ppId=X",
                      {}, {});
  // The empty piece between the two ampersands gives no field, while flag gives one with an empty
  // value and =v one with an empty name. Only the first '=' separates, so eq=1=2 has the value
  // 1=2. A percent sign without two hex digits after it stays as typed, and names are decoded like
  // values: %61ppId is appId.
  const TNameValueList expected = {
      {"b", "2"},     {"a", "1"},       {"b", "3"},    {"flag", ""}, {"x", "a b c"},
      {"name", "жи"}, {"bad", "%zz%4"}, {"eq", "1=2"}, {"", "v"},    {"appId", "X"},
  };
  EXPECT_EQ(request.QueryFields(), expected);
  // The undecoded text, empty piece included.
  EXPECT_EQ(request.Query(),
            "b=2&a=1&b=3&flag&&x=a+b%20c&name=%D0%B6%d0%B8&bad=%zz%4&eq=1=2&=v&%61ppId=X");
  EXPECT_EQ(request.PathInfo(), "/p");
}

TEST(WebRequest, PathInfoIsDecodedAndStopsAtTheQuery) {
  // A plus stays a plus in the path, though in a query field it becomes a space.
  struct Case {
    const char* target;
    const char* path;
    const char* query;
  } cases[] = {
      {"/employees/17/basedata", "/employees/17/basedata", ""},
      {"/a%20b/c+d?x=1", "/a b/c+d", "x=1"},
      {"/only?", "/only", ""},
      {"/%D1%84%C3", "/ф\xEF\xBF\xBD", ""},  // a cut-off UTF-8 sequence becomes U+FFFD
      {"/", "/", ""},
  };
  for (const auto& c : cases) {
    TWebRequest request("GET", c.target, {}, {});
    EXPECT_EQ(request.PathInfo(), c.path) << c.target;
    EXPECT_EQ(request.Query(), c.query) << c.target;
  }
  // A bare '?' gives no fields, not one with an empty name and value.
  EXPECT_TRUE(TWebRequest("GET", "/only?", {}, {}).QueryFields().empty());
}

TEST(WebRequest, HeadersAreFoundWithoutRegardToCase) {
  TWebRequest request(
      "POST", "/login",
      {{"appId", "first"}, {"APPID", "second"}, {"User-Agent", "portal/1.0"}, {"dbAlias", "a\xFF"}},
      "{}", "10.1.2.3");
  // Both spellings are the same header, so the first one sent wins whatever case is asked for.
  EXPECT_EQ(request.GetFieldByName("appid"), "first");
  EXPECT_EQ(request.GetFieldByName("AppId"), "first");
  EXPECT_EQ(request.GetFieldByName("DBALIAS"), "a\xEF\xBF\xBD");
  EXPECT_EQ(request.GetFieldByName("X-Missing"), "");
  EXPECT_EQ(request.UserAgent(), "portal/1.0");
  EXPECT_EQ(request.RemoteAddr(), "10.1.2.3");
  EXPECT_EQ(request.Method(), "POST");
}

TEST(WebRequest, MethodNamesMapToMethodTypes) {
  // The match is case-sensitive: get falls to mtOther, unlike GET.
  struct Case {
    const char* name;
    TMethodType type;
  } cases[] = {
      {"GET", TMethodType::mtGet},       {"PUT", TMethodType::mtPut},
      {"POST", TMethodType::mtPost},     {"DELETE", TMethodType::mtDelete},
      {"HEAD", TMethodType::mtHead},     {"PATCH", TMethodType::mtPatch},
      {"OPTIONS", TMethodType::mtOther}, {"get", TMethodType::mtOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MethodTypeFromName(c.name), c.type) << c.name;
    EXPECT_EQ(TWebRequest(c.name, "/", {}, {}).MethodType(), c.type) << c.name;
  }
}

TEST(ContentType, CharsetParameterIsKeptApart) {
  // The charset loses its quotes and outer blanks but keeps its letter case. What remains is
  // joined again with "; ", so ";version=2" gains a blank, and a semicolon inside quotes does not
  // split.
  struct Case {
    const char* header;
    const char* content_type;
    const char* charset;
  } cases[] = {
      {"application/json", "application/json", ""},
      {"application/json; charset=utf-8", "application/json", "utf-8"},
      {"Application/JSON;Charset=\"windows-1251\"", "Application/JSON", "windows-1251"},
      {"application/json ; charset = UTF-8 ", "application/json", "UTF-8"},
      // Another parameter stays, so the value no longer equals the bare media type.
      {"application/json; charset=utf-8; version=2", "application/json; version=2", "utf-8"},
      {"application/json;version=2", "application/json; version=2", ""},
      {"text/plain; name=\"a;b\"", "text/plain; name=\"a;b\"", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    TWebRequest request("POST", "/", {{"content-type", c.header}}, {});
    EXPECT_EQ(request.ContentType(), c.content_type) << c.header;
    EXPECT_EQ(request.ContentCharset(), c.charset) << c.header;
  }
}

TEST(WebRequest, BodyIsDecodedByItsCharset) {
  struct Case {
    const char* content_type;
    std::string raw;
    std::string text;
  } cases[] = {
      {"application/json; charset=windows-1251", "{\"n\":\"\xC6\xE8\xE2\xEA\xEE\"}",
       "{\"n\":\"Живко\"}"},
      {"application/json; charset=CP1251", "\xE0\xFF", "ая"},
      {"application/json; charset=utf-8", "\xD0\xB6", "ж"},
      {"application/json", "\xD0\xB6", "ж"},
      {"application/json", "a\xFFz", "a\xEF\xBF\xBDz"},  // malformed UTF-8
      {"application/json; charset=x-unknown", "\xD0\xB6", "ж"},
  };
  // An unknown charset is read as UTF-8, just as a missing one is: D0 B6 gives the same letter in
  // both rows.
  for (const auto& c : cases) {
    TWebRequest request("POST", "/", {{"Content-Type", c.content_type}}, c.raw);
    EXPECT_EQ(request.Content(), c.text) << c.content_type;
    // The bytes stay as received even where Content converted or replaced them.
    EXPECT_EQ(request.RawContent(), c.raw) << c.content_type;
  }
}

}  // namespace
}  // namespace web
