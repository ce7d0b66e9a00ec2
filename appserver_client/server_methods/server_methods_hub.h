#pragma once
// The per-connection hub from which processors take the typed clients of a
// connection. Each client is made once, by the hub's constructor, on the
// connection's server-methods client (and so shares its guard and lost
// flag); the getters hand out the stored clients. The web hub adds the
// portal and performance-review clients and the web-methods client.

#include <memory>

#include "appserver_client/call_layer/server_methods_client_common.h"
#include "appserver_client/proxies/abs_sums_client_intf.h"
#include "appserver_client/proxies/administrator_client_intf.h"
#include "appserver_client/proxies/calculations_client_intf.h"
#include "appserver_client/proxies/calendar_client_intf.h"
#include "appserver_client/proxies/email_common_client_intf.h"
#include "appserver_client/proxies/file_manager_client_intf.h"
#include "appserver_client/proxies/gdpr_common_client_intf.h"
#include "appserver_client/proxies/import_export_client_intf.h"
#include "appserver_client/proxies/lock_manager_client_intf.h"
#include "appserver_client/proxies/noi_nap_client_intf.h"
#include "appserver_client/proxies/others_client_intf.h"
#include "appserver_client/proxies/performance_review_client_intf.h"
#include "appserver_client/proxies/recapitulations_client_intf.h"
#include "appserver_client/proxies/reports_client_intf.h"
#include "appserver_client/proxies/selections_client_intf.h"
#include "appserver_client/proxies/sql_services_client_intf.h"
#include "appserver_client/proxies/tax_years_client_intf.h"
#include "appserver_client/proxies/vedomost_client_intf.h"
#include "appserver_client/proxies/web_portal_client_intf.h"
#include "appserver_client/proxies/work_rec_client_intf.h"
#include "appserver_client/proxies/zo_configs_client_intf.h"
#include "appserver_client/server_methods/kavet_web_methods_intf.h"
// The connection manager makes the web-methods client it hands to the hub.
#include "appserver_client/server_methods/web_methods_client.h"

namespace kavet {

// The clients of every hub, in getter order: the getter's name after "Get",
// the interface, and the function that makes the client.
#define KAVET_HUB_BASE_CLIENTS(X)                                                  \
  X(AbsSumsDataSnap, IAbsSumsDataSnap, NewAbsSumsDataSnap)                         \
  X(EmailCommonDataSnap, IEmailCommonDataSnap, NewEmailCommonDataSnap)             \
  X(RecapitulationsDataSnap, IRecapitulationsDataSnap, NewRecapitulationsDataSnap) \
  X(NoiNapDataSnap, INoiNapDataSnap, NewNoiNapDataSnap)                            \
  X(WorkRecDataSnap, IWorkRecDataSnap, NewWorkRecDataSnap)                         \
  X(SQLServicesDataSnap, ISQLServicesDataSnap, NewSQLServicesDataSnap)             \
  X(ImportExportDataSnap, IImportExportDataSnap, NewImportExportDataSnap)          \
  X(FileManagerDataSnap, IFileManagerDataSnap, NewFileManagerDataSnap)             \
  X(ZOConfigsDataSnap, IZOConfigsDataSnap, NewZOConfigsDataSnap)                   \
  X(TaxYearsDataSnap, ITaxYearsDataSnap, NewTaxYearDataSnap)                       \
  X(VedomostDataSnap, IVedomostDataSnap, NewVedomostDataSnap)                      \
  X(OthersDataSnap, IOthersDataSnap, NewOthersDataSnap)                            \
  X(GDPRCommonDataSnap, IGDPRCommonDataSnap, NewGDPRCommonDataSnap)                \
  X(AdministratorDataSnap, IAdministratorDataSnap, NewAdministratorDataSnap)       \
  X(CalculationsDataSnap, ICalculationsDataSnap, NewCalculationsDataSnap)          \
  X(CalendarDataSnap, ICalendarDataSnap, NewCalendarDataSnap)                      \
  X(SelectionsDataSnap, ISelectionsDataSnap, NewSelectionsDataSnap)                \
  X(LockManagerDataSnap, ILockManagerDataSnap, NewLockManagerDataSnap)             \
  X(ReportsDataSnap, IReportsDataSnap, NewReportsDataSnap)

// The clients the web hub adds on the same server-methods client.
#define KAVET_HUB_WEB_CLIENTS(X)                                 \
  X(WebPortalDataSnap, IWebPortalDataSnap, NewWebPortalDataSnap) \
  X(PerformanceReview, IPerformanceReview, NewPerformanceReviewClient)

class IDataSnapServerMethodsHubBase {
 public:
  virtual ~IDataSnapServerMethodsHubBase() = default;
#define KAVET_HUB_GETTER(Name, Interface, Make) virtual std::shared_ptr<Interface> Get##Name() = 0;
  KAVET_HUB_BASE_CLIENTS(KAVET_HUB_GETTER)
  // The client every typed client of the hub takes its commands through.
  virtual std::shared_ptr<IServerMethodsClientCommon> GetServerMethodsClient() = 0;
};

class IDataSnapServerMethodsHubWeb : public virtual IDataSnapServerMethodsHubBase {
 public:
  KAVET_HUB_WEB_CLIENTS(KAVET_HUB_GETTER)
  virtual std::shared_ptr<IKavetWebMethods> GetKavetWebMethods() = 0;
#undef KAVET_HUB_GETTER
};

class TDataSnapServerMethodsHubBase : public virtual IDataSnapServerMethodsHubBase {
 public:
  // A missing client raises rtl::EArgumentNilException naming
  // "AClientCommonInterface".
  explicit TDataSnapServerMethodsHubBase(
      std::shared_ptr<IServerMethodsClientCommon> AClientCommonInterface);

#define KAVET_HUB_STORED_GETTER(Name, Interface, Make) \
  std::shared_ptr<Interface> Get##Name() override { return F##Name; }
  KAVET_HUB_BASE_CLIENTS(KAVET_HUB_STORED_GETTER)
  std::shared_ptr<IServerMethodsClientCommon> GetServerMethodsClient() override {
    return FClientCommon;
  }

 private:
  std::shared_ptr<IServerMethodsClientCommon> FClientCommon;
#define KAVET_HUB_FIELD(Name, Interface, Make) std::shared_ptr<Interface> F##Name;
  KAVET_HUB_BASE_CLIENTS(KAVET_HUB_FIELD)
};

class TDataSnapServerMethodsHubWeb : public TDataSnapServerMethodsHubBase,
                                     public IDataSnapServerMethodsHubWeb {
 public:
  // The base's clients, then the web clients on the same server-methods
  // client, and the given web-methods client.
  TDataSnapServerMethodsHubWeb(std::shared_ptr<IServerMethodsClientCommon> AClientCommonInterface,
                               std::shared_ptr<IKavetWebMethods> AKavetWebMethods);

  KAVET_HUB_WEB_CLIENTS(KAVET_HUB_STORED_GETTER)
  std::shared_ptr<IKavetWebMethods> GetKavetWebMethods() override { return FKavetWebMethods; }

 private:
  KAVET_HUB_WEB_CLIENTS(KAVET_HUB_FIELD)
  std::shared_ptr<IKavetWebMethods> FKavetWebMethods;
#undef KAVET_HUB_STORED_GETTER
#undef KAVET_HUB_FIELD
};

}  // namespace kavet
