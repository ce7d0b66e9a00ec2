/*
 * Forwards operations on documents, employees, serial numbers and server options to the server,
 * one server method per operation, named by the string in the braces. Each call wraps its
 * arguments in declared order, runs through CallServerMethod on the connection client held by the
 * base class, and returns the answer as a plain value, an owned object or a stream. GetSerial
 * alone checks and converts its answer before returning it. Arguments travel by position, so
 * swapping two of the same type still compiles but changes what the server receives.
 */
#include "appserver_client/proxies/others_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

// Adds no fields of its own: the inherited constructor takes the connection's client, and that is
// the one thing shared with other typed clients made on the same connection.
class TOthersDataSnap final : public TDataSnapClientBase, public IOthersDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  // The one call in this class whose braces carry true after the name; the reports client sets it
  // on all its methods, which its interface describes as run in the background.
  std::unique_ptr<dbx::TMarshalObject> CheckBankAccount(int32_t A1, const std::string& A2,
                                                        const std::string& A3) override {
    return CallServerMethod<TObjectResult<dbx::TMarshalObject>>(
        *FServerMethodsClient, {"CheckBankAccount", true}, proxy::In(A1), proxy::In(A2),
        proxy::In(A3));
  }

  void DelDocument(int32_t A1) override {
    CallServerMethod(*FServerMethodsClient, {"DelDocument"}, proxy::In(A1));
  }

  void DeleteAbsentSumDetails(int32_t A1) override {
    CallServerMethod(*FServerMethodsClient, {"DeleteAbsentSumDetails"}, proxy::In(A1));
  }

  // This call and the next two send the same single id, so the method name string alone decides
  // whether the employee is deleted logically, deleted physically or revived. A wrong string in a
  // copied line would still compile.
  void LogicalDeleteEmployee(int32_t Employee) override {
    CallServerMethod(*FServerMethodsClient, {"LogicalDeleteEmployee"}, proxy::In(Employee));
  }

  void PhysicalDeleteEmployee(int32_t Employee) override {
    CallServerMethod(*FServerMethodsClient, {"PhysicalDeleteEmployee"}, proxy::In(Employee));
  }

  void ReviveDeletedEmployee(int32_t Employee) override {
    CallServerMethod(*FServerMethodsClient, {"ReviveDeletedEmployee"}, proxy::In(Employee));
  }

  // The date goes through InDateTime rather than In, which marks it as a date-time parameter and
  // not as a plain number.
  void DeleteEmployeeAbsentSums(int32_t A1, rtl::TDateTime A2, bool A3) override {
    CallServerMethod(*FServerMethodsClient, {"DeleteEmployeeAbsentSums"}, proxy::In(A1),
                     proxy::InDateTime({A2}), proxy::In(A3));
  }

  // The answer comes back through A3 and not as a return value. The object passed in is freed once
  // sent, so a raw pointer to it kept from before the call must not be used afterwards.
  void GetPmtItmParms(int32_t A1, int32_t A2, std::unique_ptr<dbx::TMarshalObject>& A3) override {
    CallServerMethod(*FServerMethodsClient, {"GetPmtItmParms"}, proxy::In(A1), proxy::In(A2),
                     proxy::VarObjectFreed(A3));
  }

  TMemoryStreamPtr GetElFileDocument(int32_t A1) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetElFileDocument"},
                                           proxy::In(A1));
  }

  // The stream is borrowed and not taken over, so the caller keeps it alive until the call returns
  // and disposes of it afterwards.
  void PutElFileDocument(int32_t A1, int32_t A2, const std::string& A3, std::istream* A4) override {
    CallServerMethod(*FServerMethodsClient, {"PutElFileDocument"}, proxy::In(A1), proxy::In(A2),
                     proxy::In(A3), proxy::InStream(A4));
  }

  int32_t GetUnit(int32_t EmployeeId, bool A2) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"GetUnit"}, proxy::In(EmployeeId),
                                     proxy::In(A2));
  }

  std::unique_ptr<TSerialNumData> GetSerial(int32_t SerialId, int32_t UnitId, bool A3,
                                            int32_t A4) override {
    // The server's answer arrives as a wrapper object owned by this local; it is destroyed on
    // return, after the plain data has been made from it.
    std::unique_ptr<TSerialNumDataObject> answer =
        CallServerMethod<TObjectResult<TSerialNumDataObject>>(
            *FServerMethodsClient, {"GetSerial"}, proxy::In(SerialId), proxy::In(UnitId),
            proxy::In(A3), proxy::In(A4));
    // An answer without an object becomes an exception here, because the conversion below needs an
    // object to work on. Callers therefore need no null test for a missing answer.
    if (!answer) {
      throw EServerMethodIOException("GetSerial: the server sent no serial number");
    }
    return answer->ToSerialNumData();
  }

  std::string GetVersion() override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetVersion"});
  }

  std::string GetDbmsVersion() override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetDbmsVersion"});
  }

  TMemoryStreamPtr GetDocument(int32_t A1) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetDocument"}, proxy::In(A1));
  }

  void PutDocument(int32_t A1, std::istream* A2) override {
    CallServerMethod(*FServerMethodsClient, {"PutDocument"}, proxy::In(A1), proxy::InStream(A2));
  }

  void SetCompDataFlags2(int32_t A1, bool A2) override {
    CallServerMethod(*FServerMethodsClient, {"SetCompDataFlags2"}, proxy::In(A1), proxy::In(A2));
  }

  void SetDocPmtItems(const dbx::TMarshalObject* A1) override {
    CallServerMethod(*FServerMethodsClient, {"SetDocPmtItems"}, proxy::InObject(A1));
  }

  void SetKavetServerOptions(int32_t A1, const std::string& A2) override {
    CallServerMethod(*FServerMethodsClient, {"SetKavetServerOptions"}, proxy::In(A1),
                     proxy::In(A2));
  }

  std::string GetKavetServerOptions(int32_t A1) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetKavetServerOptions"},
                                         proxy::In(A1));
  }

  // All four parameters are int32_t, so the compiler cannot catch two of them in the wrong order;
  // keep this list in step with the declaration.
  void SetSerial(int32_t A1, int32_t A2, int32_t A3, int32_t A4) override {
    CallServerMethod(*FServerMethodsClient, {"SetSerial"}, proxy::In(A1), proxy::In(A2),
                     proxy::In(A3), proxy::In(A4));
  }

  void TransliterateEmployee(int32_t Employee) override {
    CallServerMethod(*FServerMethodsClient, {"TransliterateEmployee"}, proxy::In(Employee));
  }

  int32_t UpdateCurrentDBEmployeesCountStatus(int32_t A1) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"UpdateCurrentDBEmployeesCountStatus"},
                                     proxy::In(A1));
  }

  void UpdateDivisions() override { CallServerMethod(*FServerMethodsClient, {"UpdateDivisions"}); }

  void UpdateEmployeeAbsentSums(int32_t A1, rtl::TDateTime A2) override {
    CallServerMethod(*FServerMethodsClient, {"UpdateEmployeeAbsentSums"}, proxy::In(A1),
                     proxy::InDateTime({A2}));
  }

  void UpdateTownCodesByEKATTE(bool A1, bool A2) override {
    CallServerMethod(*FServerMethodsClient, {"UpdateTownCodesByEKATTE"}, proxy::In(A1),
                     proxy::In(A2));
  }
};

}  // namespace

// The client shares ownership of the connection's client, which must not be null by the time an
// operation is called, since each one dereferences it.
std::shared_ptr<IOthersDataSnap> NewOthersDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TOthersDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
