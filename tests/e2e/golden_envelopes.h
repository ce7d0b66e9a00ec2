#pragma once
// The gateway's answer envelopes as the golden tables write them, and an
// answer's body in the form the tables compare.

#include <optional>
#include <regex>
#include <string>

#include "platform/json/json_parser.h"

namespace kavet::e2e {

// {"result":"success","data":<Data>}
inline std::string Success(const std::string& Data) {
  return R"({"result":"success","data":)" + Data + "}";
}

// {"result":"error","data":{"code":<Code>,"message":"<Message>"}}, the
// message as it stands (already escaped where it needs to be).
inline std::string Error(int Code, const std::string& Message) {
  return R"({"result":"error","data":{"code":)" + std::to_string(Code) + R"(,"message":")" +
         Message + R"("}})";
}

// The body as compact JSON with its text unescaped and the thread id of an
// exception's message blanked; "not JSON: " and the body when it is none.
inline std::string Readable(const std::string& Body) {
  std::optional<json::Value> value = json::TryParse(Body);
  if (!value) return "not JSON: " + Body;
  return std::regex_replace(value->ToString(), std::regex("ThreadId=[0-9]+"), "ThreadId=N");
}

}  // namespace kavet::e2e
