#pragma once
// The response envelope: {"result":"success"|"error","data":...}. A success
// envelope carries a value built here, a text, or raw JSON text received from
// the application server that goes out unparsed; an error envelope carries
// {"code":n,"message":"..."}.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/json/json_value.h"
#include "web_model/envelope/web_response_error.h"

namespace kavet {

class TJsonResultObject {
 public:
  // Text form: the text as the JSON string "data", or with EmbedValue spliced
  // in as raw JSON (neither checked nor escaped). An empty text always gives
  // "data":"".
  TJsonResultObject(std::string ResultValue, bool EmbedValue);
  // Value form: the envelope owns the value; with no value (std::nullopt)
  // there is no "data" member. json::Value() is a JSON null, "data":null.
  explicit TJsonResultObject(std::optional<json::Value> ResultObject);
  // Forces callers to say which of the two they mean.
  explicit TJsonResultObject(std::nullptr_t) = delete;
  // Error form.
  TJsonResultObject(std::string ErrorMessage, TWebResponseError ErrorType);

  static std::unique_ptr<TJsonResultObject> Create(std::string ResultValue, bool EmbedValue);
  static std::unique_ptr<TJsonResultObject> Create(std::optional<json::Value> ResultObject);
  static std::unique_ptr<TJsonResultObject> Create(std::nullptr_t) = delete;
  static std::unique_ptr<TJsonResultObject> Create(std::string ErrorMessage,
                                                   TWebResponseError ErrorType);

  // The envelope's text; writing does not change the envelope.
  std::string GetJsonString() const;
  bool Successfull() const noexcept { return FSuccess; }

 private:
  explicit TJsonResultObject(bool Success);

  json::Value FJsonObject;
  std::string FEmbeddedData;
  bool FSuccess;
};

}  // namespace kavet
