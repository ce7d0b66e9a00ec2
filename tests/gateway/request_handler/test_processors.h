#pragma once
// Processors for tests, behind the processor-factory interface: every
// processor class of the route table is known to the test factory and, by
// default, answers with an echo of what reached it; a test gives a class its
// own behaviour (a status code, an error envelope, an exception, no envelope)
// with a script. Test programs hand the web module the one test factory of
// the process, so a script set by a test reaches the routes.

#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "gateway/processor_base/web_request_processor_factory_intf.h"

namespace kavet::testing_support {

class TTestProcessor;

// Runs in place of the echo; returns ProcessRequest's result.
using TProcessScript = std::function<bool(
    TTestProcessor& Self, TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
    const std::string& EntityType, const std::string& EntityType2)>;

class TTestProcessor : public TWebRequestProcessorBase {
  RTL_CLASS(TTestProcessor, TWebRequestProcessorBase)

 public:
  TTestProcessor(std::string RouteProcessorName, THandleRequestOptions Options,
                 TProcessScript Script);

  bool ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                      const std::string& EntityType, const std::string& EntityType2) override;

  // A success envelope with what arrived: {"processor":<the route's processor
  // class>,"method":"GET","entityType":..,"entityType2":..,"options":<bits>,
  // "input":<the input data marshalled>}.
  bool Echo(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
            const std::string& EntityType, const std::string& EntityType2);

  // Scripts that answer in the common ways.
  static TProcessScript Answer(int ResponseCode, bool Result, bool ErrorEnvelope);
  static TProcessScript Raise(std::string Message);
  static TProcessScript NoEnvelope();

 private:
  std::string FRouteProcessorName;
  TProcessScript FScript;
};

class TTestProcessorFactory : public IWebRequestProcessorFactory {
 public:
  // Every processor class of the route table answers with the echo.
  TTestProcessorFactory();

  std::unique_ptr<TWebRequestProcessorBase> CreateProcessor(
      const TWebRequestProcessorClass& ProcessorClass, THandleRequestOptions Options) override;
  void SetServerClient(std::shared_ptr<IKavetServerClient> ServerClient) override;
  void SetWebLogManager(std::shared_ptr<IWebLogManager> WebLogManager) override;

  // The class's behaviour from now on (an empty script: the echo).
  void SetScript(const TWebRequestProcessorClass& ProcessorClass, TProcessScript Script);
  // The class becomes unknown to the factory.
  void Forget(const TWebRequestProcessorClass& ProcessorClass);
  // Every class known again, with the echo.
  void Reset();

 private:
  std::shared_mutex FLock;
  std::unordered_map<TWebRequestProcessorClass, TProcessScript> FScripts;
  std::shared_ptr<IKavetServerClient> FServerClient;
  std::shared_ptr<IWebLogManager> FWebLogManager;
};

// The test program's one test factory, made on first use.
TTestProcessorFactory& TestProcessorFactory();
// The same factory, as the web module takes it.
const std::shared_ptr<TTestProcessorFactory>& SharedTestProcessorFactory();

// Restores the echo for every class when the test ends.
class TScriptScope {
 public:
  TScriptScope() = default;
  ~TScriptScope() { TestProcessorFactory().Reset(); }
  TScriptScope(const TScriptScope&) = delete;
  TScriptScope& operator=(const TScriptScope&) = delete;
};

// "GET", "PUT", ... for the echo.
const char* MethodTypeName(web::TMethodType MethodType);

}  // namespace kavet::testing_support
