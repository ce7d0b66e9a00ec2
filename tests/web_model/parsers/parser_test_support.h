#pragma once
// Parsing a request's input JSON the way the request handler does: a parser
// from the factory for the route's class and method, then Parse.

#include <memory>
#include <string>
#include <string_view>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_parser.h"
#include "web_model/input_data/input_data_exceptions.h"
#include "web_model/parser_factory/web_method_input_data_parser_factory.h"

namespace kavet::testing {

struct TParsed {
  bool Result = false;
  std::unique_ptr<TWebMethodBaseInputDataParser> Parser;

  template <class T>
  T& Input() const {
    return dynamic_cast<T&>(Parser->InputData());
  }
};

inline TParsed ParseInput(const TWebMethodBaseInputDataClass& key, web::TMethodType method,
                          const json::Value& input) {
  TParsed parsed;
  parsed.Parser = GetWebMethodInputDataParserFactory().CreateObject(method, key);
  parsed.Result = parsed.Parser->Parse(&input, method);
  return parsed;
}

template <class TInput>
TParsed ParseInput(web::TMethodType method, std::string_view json_text) {
  return ParseInput(TWebMethodBaseInputDataClass::Of<TInput>(), method, json::Parse(json_text));
}

// A JSON object text: the members given, then the application id and the
// database as the handler appends them.
inline std::string WithApp(const std::string& members, const std::string& app_id = "A") {
  return "{" + members + (members.empty() ? "" : ",") + R"("appId":")" + app_id +
         R"(","dbAlias":"1"})";
}

// The message of the parse error that parsing raises, or "no error".
template <class TInput>
std::string ParseError(web::TMethodType method, const std::string& json_text) {
  try {
    ParseInput<TInput>(method, json_text);
  } catch (const EWebInputDataParseException& e) {
    return e.Message();
  }
  return "no error";
}

// The object's fields as they travel, {"FName": value, ...}, leaving out
// the fields that cannot travel (sets).
inline json::Value FieldsOf(const dbx::TMarshalObject& object) {
  json::Value fields = json::Value::NewObject();
  for (const auto& bound : object.ClassInfo().AllFields()) {
    dbx::TMarshalContext context;
    try {
      fields.AddPair(bound.Field->Name, bound.Field->Write(bound.Upcast(&object), context));
    } catch (const dbx::EConversionError&) {
    }
  }
  return fields;
}

}  // namespace kavet::testing
