#pragma once
// The typed client of the server's dates and of the global, unit and employee calendars
// (wire class "TKavetServerMethods"). Each operation is one server method of the same name;
// parameters travel by position in the order declared. Input objects and streams stay with the
// caller; object and stream results belong to the caller; a var object is
// freed once sent and receives the server's object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class ICalendarDataSnap {
 public:
  virtual ~ICalendarDataSnap() = default;

  virtual rtl::TDateTime GetKavetServerDate() = 0;
  virtual rtl::TDateTime GetKavetSalaryDate() = 0;
  virtual rtl::TDateTime GetAbsTrackDate() = 0;
  virtual int32_t GetHonYear() = 0;
  virtual rtl::TDateTime GetKavetSystemDate() = 0;
  virtual void GetExpandedMonthlyEmplCalendar(
      int32_t EmployeeId, int32_t Year, int32_t Month,
      std::unique_ptr<TExpandedDayCalendarArrayWrapper>& Days) = 0;
  virtual void CopyUnitCalendar(int32_t A1, uint16_t A2, uint16_t A3, int32_t A4, uint16_t A5,
                                uint16_t A6, bool A7) = 0;
  virtual void InitGlobalCalendar(uint16_t A1, uint16_t A2) = 0;
  virtual void GetCalendar(int32_t UnitId, uint16_t Month, uint16_t Year, int32_t A4,
                           std::unique_ptr<TDayCalendarArrayWrapper>& Days) = 0;
  virtual void GetDayCalendar(int32_t A1, int32_t A2, uint16_t A3, uint16_t A4, int32_t A5,
                              std::unique_ptr<dbx::TMarshalObject>& A6) = 0;
  virtual void PutCalendar(int32_t A1, uint16_t A2, uint16_t A3, int32_t A4, bool A5,
                           const dbx::TMarshalObject* A6) = 0;
  virtual void SetCalendars(int32_t A1, rtl::TDateTime A2, bool A3) = 0;
  virtual void SetKavetSystemDate(rtl::TDateTime NewSystemDate) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<ICalendarDataSnap> NewCalendarDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
