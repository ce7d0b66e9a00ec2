/*
 * Builds the JSON envelope of a response: a "result" word and, in most cases, a "data" value.
 * Every public form goes through the constructor that writes the word, then adds its own data.
 * Text that is already JSON can be held aside and put in only when the envelope is written, which
 * spares parsing it.
 */
#include "web_model/envelope/json_result_object.h"

#include <utility>

#include "platform/json/json_writer.h"

namespace kavet {

namespace {

const char* const kResultWords[2] = {"error", "success"};
constexpr std::string_view kEmbeddedDataPlaceholder = "#EmbeddedData#";
// The placeholder as written, quotes included: what the embedded text replaces.
constexpr std::string_view kQuotedPlaceholder = "\"#EmbeddedData#\"";

}  // namespace

TJsonResultObject::TJsonResultObject(bool Success)
    : FJsonObject(json::Value::NewObject()), FSuccess(Success) {
  FJsonObject.AddPair("result", kResultWords[Success ? 1 : 0]);
}

TJsonResultObject::TJsonResultObject(std::string ResultValue, bool EmbedValue)
    : TJsonResultObject(true) {
  // An empty text is stored as an ordinary string, since GetJsonString takes empty embedded data
  // to mean that there is nothing to replace.
  if (EmbedValue && !ResultValue.empty()) {
    FJsonObject.AddPair("data", kEmbeddedDataPlaceholder);
    FEmbeddedData = std::move(ResultValue);
  } else {
    FJsonObject.AddPair("data", std::move(ResultValue));
  }
}

TJsonResultObject::TJsonResultObject(std::optional<json::Value> ResultObject)
    : TJsonResultObject(true) {
  // Without an object the envelope has no "data" pair at all, only the result.
  if (ResultObject) {
    FJsonObject.AddPair("data", std::move(*ResultObject));
  }
}

TJsonResultObject::TJsonResultObject(std::string ErrorMessage, TWebResponseError ErrorType)
    : TJsonResultObject(false) {
  json::Value data = json::Value::NewObject();
  // The enum's number goes out as it is, so renumbering its values changes what clients receive.
  data.AddPair("code", static_cast<int>(ErrorType));
  data.AddPair("message", std::move(ErrorMessage));
  FJsonObject.AddPair("data", std::move(data));
}

std::unique_ptr<TJsonResultObject> TJsonResultObject::Create(std::string ResultValue,
                                                             bool EmbedValue) {
  return std::make_unique<TJsonResultObject>(std::move(ResultValue), EmbedValue);
}

std::unique_ptr<TJsonResultObject> TJsonResultObject::Create(
    std::optional<json::Value> ResultObject) {
  return std::make_unique<TJsonResultObject>(std::move(ResultObject));
}

std::unique_ptr<TJsonResultObject> TJsonResultObject::Create(std::string ErrorMessage,
                                                             TWebResponseError ErrorType) {
  return std::make_unique<TJsonResultObject>(std::move(ErrorMessage), ErrorType);
}

// The embedded text goes in unescaped and must be valid JSON itself. With [1,2] the quoted
// placeholder after "data" gives way to the array, so the client sees an array and not a string.
std::string TJsonResultObject::GetJsonString() const {
  std::string text;
  json::WriteJSON(FJsonObject, text);
  if (FEmbeddedData.empty()) {
    return text;
  }
  // Only the first occurrence, and the embedded text is not searched again.
  const size_t at = text.find(kQuotedPlaceholder);
  if (at == std::string::npos) {
    return text;
  }
  std::string result;
  // The exact final length: 44 characters of envelope, less 16 for the quoted placeholder, plus 5
  // for [1,2], make 33.
  result.reserve(text.size() - kQuotedPlaceholder.size() + FEmbeddedData.size());
  result.append(text, 0, at);
  result.append(FEmbeddedData);
  result.append(text, at + kQuotedPlaceholder.size());
  return result;
}

}  // namespace kavet
