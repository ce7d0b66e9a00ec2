/*
 * Turns calendar and date calls into remote calls on the server. NewCalendarDataSnap builds the
 * one implementation and hands it the connection's server-methods client; from then on a method
 * wraps its arguments in proxy helpers, passes them with the server method's name to
 * CallServerMethod, and returns or fills in what comes back. The helper chosen for an argument
 * fixes its direction and form, so it has to agree with the server's declaration. No date or
 * calendar is cached here, so repeating a call asks the server again.
 */
#include "appserver_client/proxies/calendar_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

// The anonymous namespace hides the class, so other code reaches it through the interface and the
// factory. The base supplies both the constructor and FServerMethodsClient, which the methods
// dereference.
class TCalendarDataSnap final : public TDataSnapClientBase, public ICalendarDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  rtl::TDateTime GetKavetServerDate() override {
    // The template argument selects how the reply is read; the outcome converts to the
    // rtl::TDateTime returned here. The method name is a plain string, so a misspelling compiles
    // and shows up only when the call is made.
    return CallServerMethod<TDateTimeResult>(*FServerMethodsClient, {"GetKavetServerDate"});
  }

  rtl::TDateTime GetKavetSalaryDate() override {
    return CallServerMethod<TDateTimeResult>(*FServerMethodsClient, {"GetKavetSalaryDate"});
  }

  rtl::TDateTime GetAbsTrackDate() override {
    return CallServerMethod<TDateTimeResult>(*FServerMethodsClient, {"GetAbsTrackDate"});
  }

  int32_t GetHonYear() override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"GetHonYear"});
  }

  rtl::TDateTime GetKavetSystemDate() override {
    return CallServerMethod<TDateTimeResult>(*FServerMethodsClient, {"GetKavetSystemDate"});
  }

  // Year comes before Month here, both as int32_t, while GetCalendar below takes Month before
  // Year. Swapped arguments still compile: for March 2024 pass 2024, 3 here and 3, 2024 there.
  void GetExpandedMonthlyEmplCalendar(
      int32_t EmployeeId, int32_t Year, int32_t Month,
      std::unique_ptr<TExpandedDayCalendarArrayWrapper>& Days) override {
    CallServerMethod(*FServerMethodsClient, {"GetExpandedMonthlyEmplCalendar"},
                     proxy::In(EmployeeId), proxy::In(Year), proxy::In(Month),
                     proxy::VarObjectFreed(Days));
  }

  void CopyUnitCalendar(int32_t A1, uint16_t A2, uint16_t A3, int32_t A4, uint16_t A5, uint16_t A6,
                        bool A7) override {
    CallServerMethod(*FServerMethodsClient, {"CopyUnitCalendar"}, proxy::In(A1), proxy::In(A2),
                     proxy::In(A3), proxy::In(A4), proxy::In(A5), proxy::In(A6), proxy::In(A7));
  }

  void InitGlobalCalendar(uint16_t A1, uint16_t A2) override {
    CallServerMethod(*FServerMethodsClient, {"InitGlobalCalendar"}, proxy::In(A1), proxy::In(A2));
  }

  void GetCalendar(int32_t UnitId, uint16_t Month, uint16_t Year, int32_t A4,
                   std::unique_ptr<TDayCalendarArrayWrapper>& Days) override {
    CallServerMethod(*FServerMethodsClient, {"GetCalendar"}, proxy::In(UnitId), proxy::In(Month),
                     proxy::In(Year), proxy::In(A4), proxy::VarObjectFreed(Days));
  }

  void GetDayCalendar(int32_t A1, int32_t A2, uint16_t A3, uint16_t A4, int32_t A5,
                      std::unique_ptr<dbx::TMarshalObject>& A6) override {
    CallServerMethod(*FServerMethodsClient, {"GetDayCalendar"}, proxy::In(A1), proxy::In(A2),
                     proxy::In(A3), proxy::In(A4), proxy::In(A5), proxy::VarObjectFreed(A6));
  }

  void PutCalendar(int32_t A1, uint16_t A2, uint16_t A3, int32_t A4, bool A5,
                   const dbx::TMarshalObject* A6) override {
    CallServerMethod(*FServerMethodsClient, {"PutCalendar"}, proxy::In(A1), proxy::In(A2),
                     proxy::In(A3), proxy::In(A4), proxy::In(A5), proxy::InObject(A6));
  }

  void SetCalendars(int32_t A1, rtl::TDateTime A2, bool A3) override {
    // Dates go through InDateTime rather than In; the braces build its parameter type from the
    // rtl::TDateTime.
    CallServerMethod(*FServerMethodsClient, {"SetCalendars"}, proxy::In(A1),
                     proxy::InDateTime({A2}), proxy::In(A3));
  }

  void SetKavetSystemDate(rtl::TDateTime NewSystemDate) override {
    CallServerMethod(*FServerMethodsClient, {"SetKavetSystemDate"},
                     proxy::InDateTime({NewSystemDate}));
  }
};

}  // namespace

std::shared_ptr<ICalendarDataSnap> NewCalendarDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  // The pointer was taken by value, so moving it on spares a reference count change and leaves the
  // caller's own copy intact.
  return std::make_shared<TCalendarDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
