#pragma once
// The parser factory: from a route's input-data class and the request
// method to a parser that owns a new, empty input-data object of the right
// class. One factory serves the whole process; its table never changes
// after construction, so CreateObject runs on many request threads at once.

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/shared/shared_types.h"
#include "platform/web/method_type.h"
#include "web_model/input_data/web_method_input_data.h"
#include "web_model/parsers/web_method_input_data_parser.h"

namespace kavet {

class TWebMethodInputDataParserFactory {
 public:
  // Makes the parser (with its new input data) for a request method; raises
  // for a method the key does not serve.
  using TObjectCreator = std::unique_ptr<TWebMethodBaseInputDataParser> (*)(web::TMethodType);

  TWebMethodInputDataParserFactory();
  TWebMethodInputDataParserFactory(const TWebMethodInputDataParserFactory&) = delete;
  TWebMethodInputDataParserFactory& operator=(const TWebMethodInputDataParserFactory&) = delete;

  // A new parser owning new input data, owned by the caller. The class must
  // itself be a key (an ancestor or descendant of a key is not found);
  // otherwise, and for nil, EKavetWebMethodException is raised.
  std::unique_ptr<TWebMethodBaseInputDataParser> CreateObject(
      web::TMethodType MethodType, const TWebMethodBaseInputDataClass& ObjectClass) const;

  // The keys in the order they were registered.
  const std::vector<TWebMethodBaseInputDataClass>& RegisteredClasses() const noexcept {
    return FRegistrationOrder;
  }

 private:
  void InitObjectCreators();

  std::unordered_map<TWebMethodBaseInputDataClass, TObjectCreator> FObjectCreators;
  std::vector<TWebMethodBaseInputDataClass> FRegistrationOrder;
};

// The process-wide factory, made on first use (safe when the first uses
// come from several threads at once).
TWebMethodInputDataParserFactory& GetWebMethodInputDataParserFactory();

}  // namespace kavet
