/*
 * Stands in for the real request processors in tests. The factory's map from processor class to
 * script decides what happens: a class with a script gets a processor that runs it, a class with
 * an empty one gets a processor that echoes its call back as JSON, and a class not in the map
 * cannot be created. Scripts act on the processor they are handed, setting its result object and
 * response code. One shared mutex guards the factory's state.
 */
#include "tests/gateway/request_handler/test_processors.h"

#include <mutex>
#include <utility>

#include "core/shared/shared_types.h"
#include "gateway/processor_base/web_request_processor_classes.h"
#include "platform/dbx/json_marshal.h"
#include "platform/rtl/format.h"
#include "web_model/envelope/json_result_object.h"

namespace kavet {

namespace testing_support {

const char* MethodTypeName(web::TMethodType MethodType) {
  switch (MethodType) {
    case web::TMethodType::mtAny:
      return "any";
    case web::TMethodType::mtGet:
      return "GET";
    case web::TMethodType::mtPut:
      return "PUT";
    case web::TMethodType::mtPost:
      return "POST";
    case web::TMethodType::mtDelete:
      return "DELETE";
    case web::TMethodType::mtHead:
      return "HEAD";
    case web::TMethodType::mtPatch:
      return "PATCH";
    // Leaves the switch for the return below, as a value outside the enumerators does; with no
    // default label, a compiler can warn of an enumerator left out.
    case web::TMethodType::mtOther:
      break;
  }
  return "other";
}

TTestProcessor::TTestProcessor(std::string RouteProcessorName, THandleRequestOptions Options,
                               TProcessScript Script)
    : TWebRequestProcessorBase(Options, nullptr, nullptr),
      FRouteProcessorName(std::move(RouteProcessorName)),
      FScript(std::move(Script)) {}

bool TTestProcessor::ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                                    const std::string& EntityType, const std::string& EntityType2) {
  if (FScript) return FScript(*this, InputData, MethodType, EntityType, EntityType2);
  return Echo(InputData, MethodType, EntityType, EntityType2);
}

bool TTestProcessor::Echo(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                          const std::string& EntityType, const std::string& EntityType2) {
  // Options go out as the number their bits form: bits 0 and 2 set read as 5. The response code is
  // left as it was.
  json::Value data = json::Value::NewObject();
  data.AddPair("processor", FRouteProcessorName)
      .AddPair("method", MethodTypeName(MethodType))
      .AddPair("entityType", EntityType)
      .AddPair("entityType2", EntityType2)
      .AddPair("options", static_cast<unsigned>(FOptions.Bits().to_ulong()))
      .AddPair("input", dbx::TJSONMarshal().Marshal(InputData));
  FJsonResultObject = TJsonResultObject::Create(std::move(data));
  return true;
}

// Code, result and envelope are independent: Answer(404, true, false) returns true with code 404
// and the plain envelope. The captures are copies, so the script may outlive this call.
TProcessScript TTestProcessor::Answer(int ResponseCode, bool Result, bool ErrorEnvelope) {
  return [=](TTestProcessor& self, TWebMethodBaseInputData*, web::TMethodType, const std::string&,
             const std::string&) {
    self.FJsonResultObject = ErrorEnvelope ? TJsonResultObject::Create(
                                                 "Грешка при четене", TWebResponseError::wreGetData)
                                           : TJsonResultObject::Create(json::Value("готово"));
    self.FResponseCode = ResponseCode;
    return Result;
  };
}

TProcessScript TTestProcessor::Raise(std::string Message) {
  // The return type is spelled out because a body that only throws would be deduced as void.
  return [Message](TTestProcessor&, TWebMethodBaseInputData*, web::TMethodType, const std::string&,
                   const std::string&) -> bool { throw rtl::EArgumentException(Message); };
}

// Reports success while leaving the result object and response code untouched.
TProcessScript TTestProcessor::NoEnvelope() {
  return [](TTestProcessor&, TWebMethodBaseInputData*, web::TMethodType, const std::string&,
            const std::string&) { return true; };
}

TTestProcessorFactory::TTestProcessorFactory() { Reset(); }

std::unique_ptr<TWebRequestProcessorBase> TTestProcessorFactory::CreateProcessor(
    const TWebRequestProcessorClass& ProcessorClass, THandleRequestOptions Options) {
  if (ProcessorClass.IsNil()) {
    throw EKavetWebMethodException(
        "TWebRequestProcessorFactory: cannot create object of type \"nil\"");
  }
  std::shared_lock lock(FLock);
  // Uses find, since operator[] would insert under a lock that is only shared and turn an unknown
  // class into an echoing one.
  auto found = FScripts.find(ProcessorClass);
  if (found == FScripts.end()) {
    throw EKavetWebMethodException(
        rtl::Format("TWebRequestProcessorFactory: cannot create object of type \"%s\"",
                    ProcessorClass.ClassName()));
  }
  // The script is copied, so a later SetScript, Forget or Reset does not change a processor
  // already made.
  return std::make_unique<TTestProcessor>(ProcessorClass.ClassName(), Options, found->second);
}

void TTestProcessorFactory::SetServerClient(std::shared_ptr<IKavetServerClient> ServerClient) {
  std::unique_lock lock(FLock);
  FServerClient = std::move(ServerClient);
}

void TTestProcessorFactory::SetWebLogManager(std::shared_ptr<IWebLogManager> WebLogManager) {
  std::unique_lock lock(FLock);
  FWebLogManager = std::move(WebLogManager);
}

void TTestProcessorFactory::SetScript(const TWebRequestProcessorClass& ProcessorClass,
                                      TProcessScript Script) {
  std::unique_lock lock(FLock);
  FScripts[ProcessorClass] = std::move(Script);
}

// Erasing differs from setting an empty script: creating the class now throws instead of echoing.
void TTestProcessorFactory::Forget(const TWebRequestProcessorClass& ProcessorClass) {
  std::unique_lock lock(FLock);
  FScripts.erase(ProcessorClass);
}

// Clearing and refilling under one lock keeps CreateProcessor from seeing an empty map. Forgotten
// classes listed in AllProcessorClasses come back; the server client and log manager stay.
void TTestProcessorFactory::Reset() {
  std::unique_lock lock(FLock);
  FScripts.clear();
  for (const auto& processor_class : processor_classes::AllProcessorClasses()) {
    FScripts[processor_class] = nullptr;
  }
}

TTestProcessorFactory& TestProcessorFactory() { return *SharedTestProcessorFactory(); }

const std::shared_ptr<TTestProcessorFactory>& SharedTestProcessorFactory() {
  // Built once, on the first call, even with several threads; scripts set on it last across tests
  // until replaced or reset.
  static const auto factory = std::make_shared<TTestProcessorFactory>();
  return factory;
}

}  // namespace testing_support
}  // namespace kavet
