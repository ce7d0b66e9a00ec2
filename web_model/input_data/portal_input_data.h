/*
 * Plain holders of request values, with no behaviour beyond their constructors. The classes build
 * on TWebMethodInputData, except the two template ones, which take the smaller
 * TWebMethodBaseInputData. Numbers start at 0, flags at false, texts and vectors empty, so a field
 * the parser leaves alone keeps that default and a processor can't tell it from a 0 that was sent.
 * Classes that hold a unique_ptr can't be copied, and the nested objects are destroyed together
 * with the input data.
 */
#pragma once
// The input data of the portal's other routes: login, templates, e-mail
// messages, selections, lists, absences and calendars, portal events, HR
// requests, leave-request status changes, printouts and document numbering.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/shared/shared_types.h"
#include "platform/rtl/datetime.h"
#include "web_model/input_data/emp_hr_request.h"
#include "web_model/input_data/input_items.h"
#include "web_model/input_data/leave_request_status_entry.h"
#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

// Carries the inherited FDbConfigId next to the credentials, so a login can name its configured
// connection.
class TWebLoginInputData : public TWebMethodInputData {
  DBX_CLASS(TWebLoginInputData, TWebMethodInputData)
 public:
  std::string FUserName;
  std::string FPassword;
  TWebAppType FWebAppType = watPortal;  // set by the login processor
};

// Derives from the base root, so FDbId, FGetRelatedEntities and FDbConfigId don't exist here; code
// that expects a TWebMethodInputData can't take this class.
class TGetTemplatesListInputData : public TWebMethodBaseInputData {
  DBX_CLASS(TGetTemplatesListInputData, TWebMethodBaseInputData)
 public:
  int32_t FDocTypeId = 0;
};

class TGetTemplateFileInputData : public TWebMethodBaseInputData {
  DBX_CLASS(TGetTemplateFileInputData, TWebMethodBaseInputData)
 public:
  int32_t FDocId = 0;
};

class TGetListEmailMessageInputData : public TWebMethodInputData {
  DBX_CLASS(TGetListEmailMessageInputData, TWebMethodInputData)
 public:
  std::string FParameters;
};

class TGetDeleteEmailMessageInputData : public TWebMethodInputData {
  DBX_CLASS(TGetDeleteEmailMessageInputData, TWebMethodInputData)
 public:
  int32_t FId = 0;
};

class TSaveEmailMessageInputData : public TWebMethodInputData {
  DBX_CLASS(TSaveEmailMessageInputData, TWebMethodInputData)
 public:
  std::string FEntityData;  // the message entity as JSON text
  int32_t FId = 0;
  bool FSendImmediately = false;
};

// Adds no field, yet has to stay a class of its own: the parser factory is keyed by class, and
// this key selects TGetListSelectionsInputDataParser.
class TGetSelectionsListInputData : public TWebMethodInputData {
  DBX_CLASS(TGetSelectionsListInputData, TWebMethodInputData)
};

class TGetSelectionInputData : public TWebMethodInputData {
  DBX_CLASS(TGetSelectionInputData, TWebMethodInputData)
 public:
  int32_t FId = 0;
};

class TGetEmployeesInSelectionInputData : public TWebMethodInputData {
  DBX_CLASS(TGetEmployeesInSelectionInputData, TWebMethodInputData)
 public:
  int32_t FSelectionId = 0;
};

class TGetListInputData : public TWebMethodInputData {
  DBX_CLASS(TGetListInputData, TWebMethodInputData)
 public:
  int32_t FListId = 0;
  bool FIncludeDeleted = false;
};

// The factory key for a single list item under GET, DELETE, PUT and POST alike. Under this key an
// object of this class is made for GET and DELETE only; PUT and POST yield a parser over
// TPutListItemInputData, so a reader must choose its cast by the request method, not by the key.
class TGetListItemInputData : public TWebMethodInputData {
  DBX_CLASS(TGetListItemInputData, TWebMethodInputData)
 public:
  int32_t FId = 0;
  bool FIncludeDeleted = false;
};

// Not a key of the parser factory; TListItemParsers makes it under the key TGetListItemInputData.
// It derives from TWebMethodInputData and not from the GET class, so it has no FId or
// FIncludeDeleted of its own.
class TPutListItemInputData : public TWebMethodInputData {
  DBX_CLASS(TPutListItemInputData, TWebMethodInputData)
 public:
  // The item exists from construction on, so a parser has an object to fill instead of a null
  // pointer.
  TPutListItemInputData() : FItem(std::make_unique<TListItem>()) {}
  std::unique_ptr<TListItem> FItem;  // owned
};

// This class, TGetAbsSumsInputData and TGetAddFieldsInputData add no fields and share
// TWebMethodInputDataParser; only their class references keep the three requests apart.
class TGetAbsItemsInputData : public TWebMethodInputData {
  DBX_CLASS(TGetAbsItemsInputData, TWebMethodInputData)
};

class TGetAbsSumsInputData : public TWebMethodInputData {
  DBX_CLASS(TGetAbsSumsInputData, TWebMethodInputData)
};

class TGetAbsencesInputData : public TWebMethodInputData {
  DBX_CLASS(TGetAbsencesInputData, TWebMethodInputData)
 public:
  rtl::TDateTime FFromDate = 0;
  rtl::TDateTime FToDate = 0;
  int32_t FEmpIdx = 0;
  int32_t FUnitIdx = 0;
  int32_t FUnitsFilter = 0;
  bool FIsManager = false;
  int32_t FSubUnitLimit = 0;
  int32_t FIncludeStatuses = 0;
};

class TGetAddFieldsInputData : public TWebMethodInputData {
  DBX_CLASS(TGetAddFieldsInputData, TWebMethodInputData)
};

class TGetAddFieldItemsInputData : public TWebMethodInputData {
  DBX_CLASS(TGetAddFieldItemsInputData, TWebMethodInputData)
 public:
  int32_t FId = 0;  // the additional field
};

class TGetGlobalCalendarInputData : public TWebMethodInputData {
  DBX_CLASS(TGetGlobalCalendarInputData, TWebMethodInputData)
 public:
  int32_t FYear = 0;
  int32_t FMonth = 0;
};

class TGetEventManagerInputData : public TWebMethodInputData {
  DBX_CLASS(TGetEventManagerInputData, TWebMethodInputData)
 public:
  int32_t FAbsenceId = 0;
  bool FAltManager = false;
};

class TSavePortalEventInputData : public TWebMethodInputData {
  DBX_CLASS(TSavePortalEventInputData, TWebMethodInputData)
 public:
  int32_t FAbsenceId = 0;
  int32_t FEmployeeId = 0;
  std::string FMessageId;
  int32_t FManagerId = 0;
  int32_t FReplEmpId = 0;
  int32_t FMsgKind = 0;
};

class TGetIsGDPRCategoryEnabledInputData : public TWebMethodInputData {
  DBX_CLASS(TGetIsGDPRCategoryEnabledInputData, TWebMethodInputData)
 public:
  int32_t FGDPRCategory = 0;
};

class TGetUsersByRolesInputData : public TWebMethodInputData {
  DBX_CLASS(TGetUsersByRolesInputData, TWebMethodInputData)
 public:
  std::vector<int32_t> FRoles;
};

class TGetEmpHRRequestsInputData : public TWebMethodInputData {
  DBX_CLASS(TGetEmpHRRequestsInputData, TWebMethodInputData)
 public:
  int32_t FEmpId = 0;
  int32_t FHREmpId = 0;
};

class TGetDelEmpHRRequestInputData : public TWebMethodInputData {
  DBX_CLASS(TGetDelEmpHRRequestInputData, TWebMethodInputData)
 public:
  int32_t FId = 0;
};

class TPutPostEmpHRRequestInputData : public TWebMethodInputData {
  DBX_CLASS(TPutPostEmpHRRequestInputData, TWebMethodInputData)
 public:
  // As in TPutListItemInputData, the nested object is made at once, so FEmpHRRequest is not null
  // when parsing starts.
  TPutPostEmpHRRequestInputData() : FEmpHRRequest(std::make_unique<TEmpHRRequest>()) {}
  std::unique_ptr<TEmpHRRequest> FEmpHRRequest;  // owned
};

class TLeaveRequestStatusInputData : public TWebMethodInputData {
  DBX_CLASS(TLeaveRequestStatusInputData, TWebMethodInputData)
 public:
  // Starts empty, unlike the single nested objects above: the code that fills the list has to
  // create each entry.
  std::vector<std::unique_ptr<TSetLeaveRequestStatusEntry>> FEntries;  // owns its items
};

class TPostPrintEmpAbsInputData : public TWebMethodInputData {
  DBX_CLASS(TPostPrintEmpAbsInputData, TWebMethodInputData)
 public:
  int32_t FAbsId = 0;
  int32_t FTemplateId = 0;
};

class TPrintPresentForm76InputData : public TWebMethodInputData {
  DBX_CLASS(TPrintPresentForm76InputData, TWebMethodInputData)
 public:
  std::vector<int32_t> FEmpIds;
  int32_t FTemplateId = 0;
  std::string FManagerName;
  rtl::TDateTime FAtMonth = 0;
  std::string FCompanyName;
};

// Document numbering.
class TPostSerialInputData : public TWebMethodInputData {
  DBX_CLASS(TPostSerialInputData, TWebMethodInputData)
 public:
  int32_t FSerialId = 0;
  int32_t FUnitId = 0;
};

}  // namespace kavet
