#include <gtest/gtest.h>

#include "web_model/web_common/kavet_web_common.h"

namespace kavet {
namespace {

struct TMaskCase {
  const char* content;
  const char* masked;
};

void ExpectMasks(std::initializer_list<TMaskCase> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(TKavetWebCommon::RemovePasswordData(c.content), c.masked) << c.content;
  }
}

// Well-formed JSON is read as JSON: a covered member's value, whatever it is,
// becomes the string "***", and not a byte else changes.
TEST(RemovePasswordDataTest, JsonIsReadAsJson) {
  ExpectMasks({
      // The login body: only the value goes, the next member stays.
      {R"({"userName":"ivan","paswd":"secret","dbAlias":"db1"})",
       R"({"userName":"ivan","paswd":"***","dbAlias":"db1"})"},
      {R"({"user":"a","newPassword":"x1"})", R"({"user":"a","newPassword":"***"})"},
      // Any case, any name that holds one of the words, both orders.
      {R"({"Password":"a","PWD":"b"})", R"({"Password":"***","PWD":"***"})"},
      {R"({"currentPassword":"old","newPassword":"new"})",
       R"({"currentPassword":"***","newPassword":"***"})"},
      // White space around the colon.
      {R"({ "password" : "x" , "a":1})", R"({ "password" : "***" , "a":1})"},
      {"{\"paswd\"\r\n:\t\"x\"}", "{\"paswd\"\r\n:\t\"***\"}"},
      // Values that are not strings become the string too, so that the
      // result is JSON again.
      {R"({"pin_pwd": 1234, "a":1})", R"({"pin_pwd": "***", "a":1})"},
      {R"({"password":-1.5e3})", R"({"password":"***"})"},
      {R"({"password":null,"b":true})", R"({"password":"***","b":true})"},
      {R"({"passwords":{"a":"}","b":["x"]},"k":1})", R"({"passwords":"***","k":1})"},
      {R"({"pwds":["a","b"],"k":1})", R"({"pwds":"***","k":1})"},
      // Escaped quotes, and "," inside the password, belong to the value.
      {R"({"paswd":"a\",\"b","x":1})", R"({"paswd":"***","x":1})"},
      {R"({"paswd":"a\\","x":"y"})", R"({"paswd":"***","x":"y"})"},
      // Members of nested objects and of arrays, names escaped.
      {R"([{"data":{"password":"p"}},{"pwd":"q"}])",
       R"([{"data":{"password":"***"}},{"pwd":"***"}])"},
      {R"({"парола_pwd":"тайна"})", R"({"парола_pwd":"***"})"},
      {R"({"passwd":"a","user":{"PassWD":"b","x":[{"old_passwd":1}]}})",
       R"({"passwd":"***","user":{"PassWD":"***","x":[{"old_passwd":"***"}]}})"},
      {R"({"pass\u0077d":"c","pa\u0073swd":"d","p\/wd":"e"})",
       R"({"pass\u0077d":"***","pa\u0073swd":"***","p\/wd":"e"})"},
      // "=" and "&" inside strings are text: no form value runs from them.
      {R"({"dbAlias":2,"n":"pwd=x","userName":"ivan.petrov","paswd":"portal-demo-1"})",
       R"({"dbAlias":2,"n":"pwd=x","userName":"ivan.petrov","paswd":"***"})"},
      {R"({"apasswordsworName=a&p{et&pwd=x7d":"s3","notName=a&p{et&ptd=x7d":"s3","notee":"passw'd"})",
       R"({"apasswordsworName=a&p{et&pwd=x7d":"***","notName=a&p{et&ptd=x7d":"s3","notee":"passw'd"})"},
      {R"({"q":"a=1&password=x","k":"'pwd':'y'"})", R"({"q":"a=1&password=x","k":"'pwd':'y'"})"},
      // A percent escape is no escape of JSON.
      {R"({"p%77d":"x"})", R"({"p%77d":"x"})"},
      // Text that only looks like a member.
      {R"({"comment":"my pwd is here","a":1})", R"({"comment":"my pwd is here","a":1})"},
      {R"({"note":"\"password\":\"x\"","a":1})", R"({"note":"\"password\":\"x\"","a":1})"},
      {R"(["password","pwd"])", R"(["password","pwd"])"},
  });
}

// Text that opens like JSON but is none: every member name before ":" (or
// "=") is found, quoted with either quote or bare.
TEST(RemovePasswordDataTest, BrokenJsonIsSearchedForEveryName) {
  ExpectMasks({
      {"{'userName':'ivan','paswd':'s3cr3t'}", "{'userName':'ivan','paswd':'***'}"},
      {"{'paswd' : 'a\\'b', 'x':1}", "{'paswd' : '***', 'x':1}"},
      {"{paswd: 's3cr3t', pwd:12, x:1}", "{paswd: '***', pwd:***, x:1}"},
      {"{\"pas\\u0077d\":\"x\"", "{\"pas\\u0077d\":\"***\""},
      // Mixed quotes do not hide one another's members.
      {"{\"a\":\"it's\", 'pwd':'x'}", "{\"a\":\"it's\", 'pwd':'***'}"},
      {"{'a':'x\"y', \"paswd\":\"z\"}", "{'a':'x\"y', \"paswd\":\"***\"}"},
      // A "=" after a name ends its value as JSON would, not at a "&".
      {R"({"pwd"=abc,"user":"ivan")", R"({"pwd"=***,"user":"ivan")"},
      // A name at the end of the text has nothing to hide.
      {R"({"paswd":)", R"({"paswd":)"},
      {R"({"paswd")", R"({"paswd")"},
      {R"({"paswd": ,"a":1})", R"({"paswd": ,"a":1})"},
  });
}

// Form bodies and query strings: a covered name's value runs to the next
// "&", quoted or not, white space included.
TEST(RemovePasswordDataTest, FormAndQueryValuesRunToTheNextAmpersand) {
  ExpectMasks({
      {"", ""},
      {"plain text without a form", "plain text without a form"},
      {"userId=502&empId=18&currentPassword=old%26pw&newPassword=new+pw",
       "userId=502&empId=18&currentPassword=***&newPassword=***"},
      {"PWD=a,b}c\"d&x=1", "PWD=***&x=1"},
      {"pass%77ord=x&user%5BPassword%5D=y&note=1", "pass%77ord=***&user%5BPassword%5D=***&note=1"},
      {"user[password]=x", "user[password]=***"},
      {"/login?dbAlias=2&pwd=x HTTP/1.1", "/login?dbAlias=2&pwd=***"},
      {"currentPassword=open secret&passwd=two words\r\nthree&x=1",
       "currentPassword=***&passwd=***&x=1"},
      // A quoted value is masked to the "&" too: its quotes do not end it.
      {R"(password="abc"def&x=1)", "password=***&x=1"},
      {"pwd='abc'def&x=1", "pwd=***&x=1"},
      {R"(a=1&paswd="x&y"&b=2)", "a=1&paswd=***&y\"&b=2"},
      // An empty value has nothing to hide; other pairs stay as they are.
      {"pwd=&a=pwd", "pwd=&a=pwd"},
      // Names before ":" in text of no form.
      {"password: hunter2\r\nnext", "password: ***\r\nnext"},
  });
}

TEST(RemovePasswordDataTest, TruncatedTextNeverShowsThePassword) {
  const std::string content =
      R"({"user":"u","paswd" : "s3cr3t\"x","newPassword":987654,"dbAlias":"d"})";
  for (size_t length = 0; length <= content.size(); ++length) {
    const std::string masked = TKavetWebCommon::RemovePasswordData(content.substr(0, length));
    EXPECT_EQ(masked.find("s3c"), std::string::npos) << masked;
    EXPECT_EQ(masked.find("987"), std::string::npos) << masked;
  }
  EXPECT_EQ(TKavetWebCommon::RemovePasswordData(R"({"paswd":"abc)"), R"({"paswd":"***)");
  // A stray quote in malformed text does not hide the members after it.
  EXPECT_EQ(TKavetWebCommon::RemovePasswordData(R"({"passwords":{a":"}","b":[d"x"},"pwd":12})"),
            R"({"passwords":***","b":[d"x"},"pwd":***})");
  EXPECT_EQ(TKavetWebCommon::RemovePasswordData(R"({"a":"x,"paswd":"s"})"),
            R"({"a":"x,"paswd":"***"})");
}

TEST(RemovePasswordDataTest, CutOffTextOfEveryFormNeverShowsThePassword) {
  for (const std::string& content : {
           std::string("{'user':'u','paswd' : 's3cr3t\\'x','newPwd':987654}"),
           std::string("userId=1&currentPassword=s3cr3t&newPassword=987654&x=1"),
           std::string("{paswd: s3cr3t, pwd: '987654'}"),
       }) {
    for (size_t length = 0; length <= content.size(); ++length) {
      const std::string masked = TKavetWebCommon::RemovePasswordData(content.substr(0, length));
      EXPECT_EQ(masked.find("s3c"), std::string::npos) << masked;
      EXPECT_EQ(masked.find("987"), std::string::npos) << masked;
    }
  }
}

// A request body may be megabytes long: the mask must take one pass over it,
// whatever number of members or escaped quotes it holds (a pass per member
// or per quote would stall the request for hours).
TEST(RemovePasswordDataTest, LargeBodiesAreMaskedInOnePass) {
  const size_t members = 500000;
  std::string body = "{";
  for (size_t i = 0; i < members; ++i) body += R"("pwd":"s",)";
  body += R"("a":1})";
  const std::string masked = TKavetWebCommon::RemovePasswordData(body);
  EXPECT_EQ(masked.size(), body.size() + members * 2);
  EXPECT_EQ(masked.find(R"("s")"), std::string::npos);
  EXPECT_TRUE(masked.ends_with(R"("pwd":"***","a":1})"));

  std::string quotes = R"({"note":")";
  for (size_t i = 0; i < 2000000; ++i) quotes += R"(")";
  quotes += R"(","paswd":"x"})";
  const std::string quotes_masked = TKavetWebCommon::RemovePasswordData(quotes);
  EXPECT_TRUE(quotes_masked.ends_with(R"(","paswd":"***"})"));
  EXPECT_EQ(quotes_masked.size(), quotes.size() + 2);

  std::string form;
  for (size_t i = 0; i < members; ++i) form += "pwd=s&";
  const std::string form_masked = TKavetWebCommon::RemovePasswordData(form);
  EXPECT_EQ(form_masked.size(), form.size() + members * 2);

  std::string single(2000000, '\'');
  single += "'pwd':'x'";
  EXPECT_TRUE(TKavetWebCommon::RemovePasswordData(single).ends_with("'pwd':'***'"));
}

TEST(RemovePasswordDataTest, StepsFindTheNameAndMaskItsValue) {
  const std::string text = R"({"a":"paswd","paswd" : "x"})";
  ptrdiff_t length = -1;
  const ptrdiff_t pos = TKavetWebCommon::GetFieldNamePosition(text, 0, length);
  EXPECT_EQ(pos, 13);
  EXPECT_EQ(text.substr(pos, length), R"("paswd" : )");
  EXPECT_EQ(TKavetWebCommon::MaskFieldContent(text, pos, length),
            R"({"a":"paswd","paswd" : "***"})");
  EXPECT_EQ(TKavetWebCommon::GetFieldNamePosition(text, pos + 1, length), -1);
}

}  // namespace
}  // namespace kavet
