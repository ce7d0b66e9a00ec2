// Any bytes as a request's input JSON, for any parser and request method:
// a parser either accepts, refuses, or raises its parse error; anything else
// (another exception, a crash, a sanitizer report) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/json/json_parser.h"
#include "web_model/input_data/input_data_exceptions.h"
#include "web_model/parser_factory/web_method_input_data_parser_factory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  // The first byte picks the method, the second the parser; the rest is the
  // input JSON.
  constexpr web::TMethodType kMethods[] = {web::TMethodType::mtGet, web::TMethodType::mtPut,
                                           web::TMethodType::mtPost, web::TMethodType::mtDelete};
  const web::TMethodType method = kMethods[data[0] % 4];
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::optional<json::Value> input = json::TryParse(text);
  if (!input) {
    return 0;
  }
  kavet::TWebMethodInputDataParserFactory& factory = kavet::GetWebMethodInputDataParserFactory();
  const auto& keys = factory.RegisteredClasses();
  std::unique_ptr<kavet::TWebMethodBaseInputDataParser> parser;
  try {
    parser = factory.CreateObject(method, keys[data[1] % keys.size()]);
  } catch (const kavet::EKavetWebMethodException&) {
    return 0;  // a method the class does not serve
  }
  try {
    parser->Parse(&*input, method);
  } catch (const kavet::EWebInputDataParseException&) {
  } catch (...) {
    std::abort();
  }
  return 0;
}
