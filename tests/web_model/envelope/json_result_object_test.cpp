/*
 * Pins down the exact text that TJsonResultObject::GetJsonString writes, since its readers depend
 * on more than the parsed meaning. Input arrives in three forms: a text with an embed flag, a
 * message with an error code, or an optional JSON value. The first and last give a "success"
 * result, the message an "error" one. Each form is checked with "#EmbeddedData#" as its content,
 * which must come out as ordinary content.
 */
#include "web_model/envelope/json_result_object.h"

#include <gtest/gtest.h>

#include <string>

namespace kavet {
namespace {

TEST(TJsonResultObjectTest, TextForm) {
  const struct {
    const char* text;
    // True writes the text raw, so its quotes, slashes and UTF-8 letters stay as they are. False
    // writes it as a JSON string, turning done/ok into "done\/ok". An empty text gives "" either
    // way, because a raw empty text would leave nothing after "data":.
    bool embed;
    const char* expected;
  } cases[] = {
      {"[]", true, R"({"result":"success","data":[]})"},
      {"[]", false, R"({"result":"success","data":"[]"})"},
      {"", true, R"({"result":"success","data":""})"},
      {"", false, R"({"result":"success","data":""})"},
      {R"({"id":1,"name":"Иван"})", true, R"({"result":"success","data":{"id":1,"name":"Иван"}})"},
      {"done/ok", false, R"({"result":"success","data":"done\/ok"})"},
      // The embedded text goes out once, as it is: neither searched again
      // nor checked.
      {R"({"x":"#EmbeddedData#"})", true, R"({"result":"success","data":{"x":"#EmbeddedData#"}})"},
      {"#EmbeddedData#", true, R"({"result":"success","data":#EmbeddedData#})"},
      {"not json", true, R"({"result":"success","data":not json})"},
      {"#EmbeddedData#", false, R"({"result":"success","data":"#EmbeddedData#"})"},
  };
  for (const auto& c : cases) {
    const TJsonResultObject envelope(c.text, c.embed);
    EXPECT_TRUE(envelope.Successfull());
    EXPECT_EQ(envelope.GetJsonString(), c.expected) << c.text << " " << c.embed;
    // Writing must not use up or change the stored text, so a second call has to give the same
    // result.
    EXPECT_EQ(envelope.GetJsonString(), c.expected) << "a second write differs";
  }
}

TEST(TJsonResultObjectTest, ErrorFormEscapesTheMessage) {
  const struct {
    const char* message;
    TWebResponseError type;
    const char* expected;
  } cases[] = {
      {"Bad Request!", TWebResponseError::wreInvalidRequest,
       R"({"result":"error","data":{"code":1,"message":"Bad Request!"}})"},
      {"path a/b", TWebResponseError::wreGetFile,
       R"({"result":"error","data":{"code":8,"message":"path a\/b"}})"},
      {"line1\nline2\t\"q\"\\", TWebResponseError::wreNone,
       R"({"result":"error","data":{"code":0,"message":"line1\nline2\t\"q\"\\"}})"},
      {"Тест", TWebResponseError::wreWebLogin,
       R"({"result":"error","data":{"code":7,"message":"\u0422\u0435\u0441\u0442"}})"},
      {"\U0001F600", TWebResponseError::wreNoSigningRights,
       R"({"result":"error","data":{"code":13,"message":"\uD83D\uDE00"}})"},
      {"", TWebResponseError::wreInvalidInpuData,
       R"({"result":"error","data":{"code":14,"message":""}})"},
      // A message is never taken for the placeholder.
      {"#EmbeddedData#", TWebResponseError::wreGetData,
       R"({"result":"error","data":{"code":5,"message":"#EmbeddedData#"}})"},
  };
  for (const auto& c : cases) {
    const auto envelope = TJsonResultObject::Create(c.message, c.type);
    EXPECT_FALSE(envelope->Successfull());
    EXPECT_EQ(envelope->GetJsonString(), c.expected) << c.message;
  }
}

TEST(TJsonResultObjectTest, ValueForm) {
  // No value leaves "data" out altogether, while a JSON null is a value and is written as null.
  EXPECT_EQ(TJsonResultObject(std::nullopt).GetJsonString(), R"({"result":"success"})");
  EXPECT_EQ(TJsonResultObject(json::Value()).GetJsonString(),
            R"({"result":"success","data":null})");

  json::Value data = json::Value::NewArray();
  data.Add(json::Value::NewObject().AddPair("name", "Мария").AddPair("id", 42)).Add(0.5);
  const auto envelope = TJsonResultObject::Create(std::move(data));
  EXPECT_TRUE(envelope->Successfull());
  EXPECT_EQ(
      envelope->GetJsonString(),
      R"({"result":"success","data":[{"name":"\u041C\u0430\u0440\u0438\u044F","id":42},0.5]})");
  // A string value that happens to be the placeholder stays a string.
  EXPECT_EQ(TJsonResultObject(json::Value("#EmbeddedData#")).GetJsonString(),
            R"({"result":"success","data":"#EmbeddedData#"})");
}

}  // namespace
}  // namespace kavet
