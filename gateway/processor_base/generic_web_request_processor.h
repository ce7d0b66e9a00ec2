#pragma once
// The generic bases of most processors. A processor names the input-data
// class each request method must bring (GET, PUT, POST, DELETE) and
// overrides the operations of the methods its route serves; the base
// dispatches on the method, checks the input's class and passes the shared
// checks first, and turns every exception of the checks or the operation
// into an error envelope with a log line, so the handler always receives an
// envelope. Only BeforeProcessRequest may raise to the handler.
//
//   class TGetVersionProcessor
//       : public TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodInputData,
//                                            TWebMethodInputData, TWebMethodInputData> { ... };
//
// TEmployeeProcessorBase adds the check of the employee id for the routes
// under an employee.

#include <string>

#include "gateway/processor_base/web_request_processor_base.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/web/web_module.h"

namespace kavet {

template <class TGet, class TPut, class TPost, class TDel>
class TGenericWebRequestProcessor : public TWebRequestProcessorBase {
  static_assert(std::is_base_of_v<TWebMethodBaseInputData, TGet> &&
                std::is_base_of_v<TWebMethodBaseInputData, TPut> &&
                std::is_base_of_v<TWebMethodBaseInputData, TPost> &&
                std::is_base_of_v<TWebMethodBaseInputData, TDel>);

 public:
  // Written out rather than RTL_CLASS: every instance is named after the
  // generic class.
  using Inherited = TWebRequestProcessorBase;
  static constexpr std::string_view RtlStaticClassName() noexcept {
    return "TGenericWebRequestProcessor";
  }
  const rtl::TClassMeta& ClassType() const override {
    return rtl::ClassMetaOf<TGenericWebRequestProcessor>();
  }

  using TWebRequestProcessorBase::TWebRequestProcessorBase;

  bool ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                      const std::string& EntityType, const std::string& EntityType2) override {
    // Outside the handling below: what it raises reaches the handler.
    BeforeProcessRequest(InputData, MethodType, EntityType, EntityType2);

    bool result = false;
    bool caught = false;
    try {
      switch (MethodType) {
        case web::TMethodType::mtGet:
          result = CheckInputData(InputData, InputClass<TGet>()) &&
                   ProcessGetRequest(InputAs<TGet>(InputData));
          break;
        case web::TMethodType::mtPut:
          result = CheckInputData(InputData, InputClass<TPut>()) &&
                   ProcessPutRequest(InputAs<TPut>(InputData));
          break;
        case web::TMethodType::mtPost:
          result = CheckInputData(InputData, InputClass<TPost>()) &&
                   ProcessPostRequest(InputAs<TPost>(InputData));
          break;
        case web::TMethodType::mtDelete:
          result = CheckInputData(InputData, InputClass<TDel>()) &&
                   ProcessDeleteRequest(InputAs<TDel>(InputData));
          break;
        default:
          throw rtl::EArgumentOutOfRangeException(
              rtl::Format("%s: Unhandled MethodType!", ClassName()));
      }
    } catch (const EInitNotInvokedException& e) {
      caught = true;
      result = false;
      FErrorMessage = e.Message();
      FErrorType = TWebResponseError::wreInitNotInvoked;
      LogMessage(FErrorMessage);
    } catch (const std::exception& e) {
      caught = true;
      result = false;
      FExceptionName = rtl::ExceptionClassName(e);
      FErrorMessage = rtl::Format("*%s in %s, ThreadId=%u: %s", FExceptionName, ClassName(),
                                  web::CurrentThreadId(), e.what());
      if (FErrorType == TWebResponseError::wreNone) {
        FErrorType = TWebResponseError::wreInvalidRequest;
      }
      LogMessage(FErrorMessage);
    }

    // A failed check or operation leaves its own error envelope; anything
    // else is answered with the error noted above.
    if (!result && (caught || !FJsonResultObject || FJsonResultObject->Successfull())) {
      FJsonResultObject = TJsonResultObject::Create(FErrorMessage, FErrorType);
    }
    return result;
  }

  // False when a shared check failed (its envelope is held); raises for a
  // missing input or one of another class than ExpectedClass.
  virtual bool CheckInputData(TWebMethodBaseInputData* InputData,
                              const TWebMethodBaseInputDataClass& ExpectedClass) {
    CheckInputDataType(InputData, ExpectedClass);
    return ValidateInputData(InputData);
  }

  virtual bool ProcessGetRequest(TGet* /*InputData*/) {
    throw rtl::EArgumentNilException(
        rtl::Format("%s: ProcessGetRequestMethod not assigned!", ClassName()));
  }
  virtual bool ProcessPutRequest(TPut* /*InputData*/) {
    throw rtl::EArgumentNilException(
        rtl::Format("%s: ProcessPutRequestMethod not assigned!", ClassName()));
  }
  virtual bool ProcessPostRequest(TPost* /*InputData*/) {
    throw rtl::EArgumentNilException(
        rtl::Format("%s: ProcessPostRequestMethod not assigned!", ClassName()));
  }
  virtual bool ProcessDeleteRequest(TDel* /*InputData*/) {
    throw rtl::EArgumentNilException(
        rtl::Format("%s: ProcessDeleteRequestMethod not assigned!", ClassName()));
  }

  // Runs before any check, outside the exception handling.
  virtual void BeforeProcessRequest(TWebMethodBaseInputData* /*InputData*/,
                                    web::TMethodType /*MethodType*/,
                                    const std::string& /*EntityType*/,
                                    const std::string& /*EntityType2*/) {}

  void CheckInputDataType(const TWebMethodBaseInputData* InputData,
                          const TWebMethodBaseInputDataClass& ExpectedClass) const {
    if (InputData == nullptr) {
      throw rtl::EArgumentNilException(rtl::Format("%s: InputData not assigned!", ClassName()));
    }
    if (!ExpectedClass.IsInstance(*InputData)) {
      throw rtl::EArgumentException(
          rtl::Format("%s: InputData must be of type %s!", ClassName(), ExpectedClass.ClassName()));
    }
  }

 protected:
  // The input as the method's class; a CheckInputData override that skips
  // the class check still cannot pass an input of another class.
  template <class T>
  T* InputAs(TWebMethodBaseInputData* InputData) const {
    auto* input = dynamic_cast<T*>(InputData);
    if (input == nullptr) CheckInputDataType(InputData, InputClass<T>());
    return input;
  }

  template <class T>
  static const TWebMethodBaseInputDataClass& InputClass() {
    static const TWebMethodBaseInputDataClass ref = TWebMethodBaseInputDataClass::Of<T>();
    return ref;
  }
};

template <class TGet, class TPut = TWebMethodEmpIdInputData, class TPost = TWebMethodEmpIdInputData,
          class TDel = TWebMethodEmpIdInputData>
class TEmployeeProcessorBase : public TGenericWebRequestProcessor<TGet, TPut, TPost, TDel> {
  static_assert(std::is_base_of_v<TWebMethodEmpIdInputData, TGet> &&
                std::is_base_of_v<TWebMethodEmpIdInputData, TPut> &&
                std::is_base_of_v<TWebMethodEmpIdInputData, TPost> &&
                std::is_base_of_v<TWebMethodEmpIdInputData, TDel>);

 public:
  using Inherited = TGenericWebRequestProcessor<TGet, TPut, TPost, TDel>;
  static constexpr std::string_view RtlStaticClassName() noexcept {
    return "TEmployeeProcessorBase";
  }
  const rtl::TClassMeta& ClassType() const override {
    return rtl::ClassMetaOf<TEmployeeProcessorBase>();
  }

  using Inherited::Inherited;

  bool CheckInputData(TWebMethodBaseInputData* InputData,
                      const TWebMethodBaseInputDataClass& ExpectedClass) override {
    return Inherited::CheckInputData(InputData, ExpectedClass) &&
           this->ValidateEmpId(static_cast<TWebMethodEmpIdInputData*>(InputData)->FEmpId);
  }
};

}  // namespace kavet
