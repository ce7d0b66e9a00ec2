#pragma once
// The parsers: each turns the input JSON of one request into the typed input
// data of its route. A parser owns its input-data object from construction
// to destruction. `Parse` returns false when the input is not acceptable
// (the handler answers 400 "Invalid parameters !"), and raises
// EWebInputDataParseException for client input that cannot be read.
//
// The three root parsers here form the chain that every other parser runs
// first: the application id, then the configured database, then the
// employee id of the path.

#include <memory>
#include <string>

#include "platform/json/json_value.h"
#include "platform/rtl/class_ref.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/web/method_type.h"
#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

class TWebMethodBaseInputDataParser {
  RTL_ROOT_CLASS(TWebMethodBaseInputDataParser)
 public:
  // Takes ownership of the input data, which must exist.
  explicit TWebMethodBaseInputDataParser(std::unique_ptr<TWebMethodBaseInputData> InputData);
  virtual ~TWebMethodBaseInputDataParser() = default;
  TWebMethodBaseInputDataParser(const TWebMethodBaseInputDataParser&) = delete;
  TWebMethodBaseInputDataParser& operator=(const TWebMethodBaseInputDataParser&) = delete;

  // "appId" (text) into FAppId; true when it was read. A missing JsonValue
  // raises rtl::EArgumentNilException "%s: JsonValue not assigned!".
  virtual bool Parse(const json::Value* JsonValue, web::TMethodType MethodType);

  TWebMethodBaseInputData& InputData() const noexcept { return *FInputData; }

 protected:
  // The input data when it is a T (or a descendant), else nullptr.
  template <class T>
  T* InputAs() const noexcept {
    return dynamic_cast<T*>(FInputData.get());
  }
  // The input data as a T; a parser given input data of another class
  // raises rtl::EInvalidCast "%s: InputData must be of type %s!".
  template <class T>
  T& Input() const {
    if (T* input = InputAs<T>()) {
      return *input;
    }
    throw rtl::EInvalidCast(rtl::Format("%s: InputData must be of type %s!", ClassName(),
                                        T::StaticClassInfo().ClassName()));
  }
  void CheckJsonValue(const json::Value* JsonValue) const;

 private:
  std::unique_ptr<TWebMethodBaseInputData> FInputData;
};

using TWebMethodBaseInputDataParserClass = rtl::TClassRef<TWebMethodBaseInputDataParser>;

class TWebMethodInputDataParser : public TWebMethodBaseInputDataParser {
  RTL_CLASS(TWebMethodInputDataParser, TWebMethodBaseInputDataParser)
 public:
  using TWebMethodBaseInputDataParser::TWebMethodBaseInputDataParser;
  // After the root: "dbAlias" (integer) into FDbConfigId and, for GET only,
  // "getRelatedEntities" (boolean). True when both "appId" and "dbAlias"
  // were read. Input data without database fields is only checked.
  bool Parse(const json::Value* JsonValue, web::TMethodType MethodType) override;
};

class TWebMethodEmpIdInputDataParser : public TWebMethodInputDataParser {
  RTL_CLASS(TWebMethodEmpIdInputDataParser, TWebMethodInputDataParser)
 public:
  using TWebMethodInputDataParser::TWebMethodInputDataParser;
  // After the database step: "restId" (integer) into FEmpId. A GET with
  // FAllowNoEmpId passes without it, FEmpId then being 0.
  bool Parse(const json::Value* JsonValue, web::TMethodType MethodType) override;

  bool AllowNoEmpId() const noexcept { return FAllowNoEmpId; }

 protected:
  bool FAllowNoEmpId = false;
};

// Whether the application id is the performance-review application's.
bool IsPerformanceReviewApp(const std::string& AppId);

}  // namespace kavet

// Declares a parser that reads its own members after its parent's.
#define KAVET_DECLARE_PARSER(Parser, Parent)                                        \
  class Parser : public Parent {                                                    \
    RTL_CLASS(Parser, Parent)                                                       \
   public:                                                                          \
    using Parent::Parent;                                                           \
    bool Parse(const json::Value* JsonValue, web::TMethodType MethodType) override; \
  }

// Declares a parser that reads nothing beyond its parent.
#define KAVET_DECLARE_PARSER_AS(Parser, Parent) \
  class Parser : public Parent {                \
    RTL_CLASS(Parser, Parent)                   \
   public:                                      \
    using Parent::Parent;                       \
  }
