// Every input-data class that travels to the application server, with its
// wire id (unit and class name) and its marshalled field names in order,
// written out as the exchange with the server documents them. The server
// reads these names, so a renamed, reordered or lost field shows here.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/dbx/json_marshal.h"
#include "platform/dbx/marshal_object.h"
#include "web_model/input_data/crud_input_data.h"
#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/employee_list_input_data.h"
#include "web_model/input_data/input_items.h"
#include "web_model/input_data/kavet_web_info_input_data.h"
#include "web_model/input_data/performance_input_data.h"
#include "web_model/input_data/portal_input_data.h"
#include "web_model/input_data/web_method_input_data.h"

namespace kavet {
namespace {

using TInfoOf = const dbx::TClassInfo& (*)();

// Holds the address of a class's StaticClassInfo without calling it, so building the table asks
// for no class information; the call comes later, through the row. Since T is a real type, a row
// for a removed or renamed class stops compiling instead of going unnoticed.
template <class T>
constexpr TInfoOf Info = &T::StaticClassInfo;

// One hand-written expectation for a class. The texts are deliberately separate from the class
// declarations: deriving them from the class information would make the comparison agree with
// itself. Rows are filled by position, so the order of these members must match the order of the
// values in the table.
struct TWireRow {
  TInfoOf ClassInfo;
  // The unit, a dot and the class name. The unit can contain dots itself, as in
  // "ElementExist.InputData.TElementExistInputData", so the class name is the part after the last
  // dot.
  const char* WireId;
  // A bare class name without its unit, unlike WireId. It serves twice: it is compared with the
  // name of the real parent class, and it leads to the parent's row when the inherited fields are
  // gathered. A named parent therefore needs a row of its own, though that row may stand anywhere
  // in the table.
  const char* Parent;  // "" for a class that travels on its own root
  // The class's own fields; its ancestors' fields travel before them.
  std::vector<const char*> OwnFields;
};

// clang-format off
const std::vector<TWireRow>& WireRows() {
  // Built once, on the first call, and constant afterwards, so pointers to its rows stay valid
  // between calls. An empty field list means that the class adds nothing, not that it travels
  // empty: TGetSubUnitsInputData still carries the 13 fields of its ancestors. Names are compared
  // letter for letter, so "FentityData" and "FEntityData" are different fields. A new class that
  // travels needs a row here, as the test visits only the classes listed.
  static const std::vector<TWireRow> rows = {
      {Info<TWebMethodBaseInputData>, "KavetWebIO.TWebMethodBaseInputData", "", {"FAppId"}},
      {Info<TWebMethodInputData>, "KavetWebIO.TWebMethodInputData", "TWebMethodBaseInputData", {"FDbId", "FGetRelatedEntities", "FDbConfigId"}},
      {Info<TWebMethodEmpIdInputData>, "KavetWebIO.TWebMethodEmpIdInputData", "TWebMethodInputData", {"FEmpId"}},
      {Info<TGetTemplatesListInputData>, "KavetWebIO.TGetTemplatesListInputData", "TWebMethodBaseInputData", {"FDocTypeId"}},
      {Info<TGetTemplateFileInputData>, "KavetWebIO.TGetTemplateFileInputData", "TWebMethodBaseInputData", {"FDocId"}},
      {Info<TCRUDMethodBaseInputData>, "KavetWebIO.TCRUDMethodBaseInputData", "TWebMethodInputData", {"FEntityType", "FEntityType2"}},
      {Info<TCRUDMethodGetListInputData>, "KavetWebIO.TCRUDMethodGetListInputData", "TCRUDMethodBaseInputData", {"FFilterData"}},
      {Info<TCRUDMethodSubItemGetListInputData>, "KavetWebIO.TCRUDMethodSubItemGetListInputData", "TCRUDMethodGetListInputData", {"FId", "FOwnForms"}},
      {Info<TCRUDMethodEmpCampFormIdGetListInputData>, "KavetWebIO.TCRUDMethodEmpCampFormIdGetListInputData", "TCRUDMethodGetListInputData", {"FId", "FGetCampaignFormId"}},
      {Info<TCRUDMethodGetDelInputData>, "KavetWebIO.TCRUDMethodGetDelInputData", "TCRUDMethodBaseInputData", {"FId"}},
      {Info<TCRUDMethodReferencesInputData>, "KavetWebIO.TCRUDMethodReferencesInputData", "TCRUDMethodGetDelInputData", {}},
      {Info<TCRUDMethodSubItemGetDelInputData>, "KavetWebIO.TCRUDMethodSubItemGetDelInputData", "TCRUDMethodGetDelInputData", {"FSubItemId"}},
      {Info<TCRUDMethodPutPostInputData>, "KavetWebIO.TCRUDMethodPutPostInputData", "TCRUDMethodBaseInputData", {"FId", "FentityData"}},
      {Info<TCRUDMethodSubItemPutPostInputData>, "KavetWebIO.TCRUDMethodSubItemPutPostInputData", "TCRUDMethodPutPostInputData", {"FSubItemId"}},
      {Info<TChangePasswordInputData>, "WebRequestInputDataClasses.TChangePasswordInputData", "TWebMethodEmpIdInputData", {"FCurrentPassword", "FNewPassword", "FPwdMode", "FUserId"}},
      {Info<TDelEmployeeAddFieldsInputData>, "WebRequestInputDataClasses.TDelEmployeeAddFieldsInputData", "TWebMethodEmpIdInputData", {"FAddFieldId"}},
      {Info<TEDocsToSignInputData>, "EDocsToSignInputDataClasses.TEDocsToSignInputData", "TWebMethodEmpIdInputData", {"FFromDate", "FToDate", "FSignedDocsFilter", "FDocTypes", "FHasScanningRole", "FSigningPriority"}},
      {Info<TEddosierDocumentGetDeleteInputData>, "EddosierDocumentInputDataClasses.TEddosierDocumentGetDeleteInputData", "TWebMethodEmpIdInputData", {"FEddosierDocumentId", "FIncludeDocument"}},
      {Info<TEddosierDocumentPutInputData>, "EddosierDocumentInputDataClasses.TEddosierDocumentPutInputData", "TEddosierDocumentGetDeleteInputData", {"FEddosierDocument"}},
      {Info<TEddosierDocumentGetListInputData>, "EddosierDocumentInputDataClasses.TEddosierDocumentGetListInputData", "TWebMethodEmpIdInputData", {"FDocTypes", "FFromDate", "FToDate", "FIncludeDocument"}},
      {Info<TEddosierLogPostInputData>, "EddosierLogInputDataClasses.TEddosierLogPostInputData", "TWebMethodEmpIdInputData", {"FEddosierLog"}},
      {Info<TGetEddosierLogInputData>, "EddosierLogInputDataClasses.TGetEddosierLogInputData", "TWebMethodEmpIdInputData", {"FFromDate", "FToDate", "FEventType", "FDocumentType", "FByDocument"}},
      {Info<TEmployeeDocumentGetDeleteInputData>, "EmployeeDocumentInputDataClasses.TEmployeeDocumentGetDeleteInputData", "TWebMethodEmpIdInputData", {"FEmployeeDocumentId", "FIncludeDocument"}},
      {Info<TEmployeeDocumentGetListInputData>, "EmployeeDocumentInputDataClasses.TEmployeeDocumentGetListInputData", "TWebMethodEmpIdInputData", {"FDocTypes", "FFromDate", "FToDate", "FIncludeDocument"}},
      {Info<TEmployeeDocumentPutInputData>, "EmployeeDocumentInputDataClasses.TEmployeeDocumentPutInputData", "TEmployeeDocumentGetListInputData", {"FEmployeeDocument"}},
      {Info<TGetEddosierDocumentByRequestInputData>, "GetEddosierDocumentByRequestInputData.TGetEddosierDocumentByRequestInputData", "TWebMethodEmpIdInputData", {"FRequestId", "FFileName"}},
      {Info<TGetEmployeeAbsStatusInputData>, "WebRequestInputDataClasses.TGetEmployeeAbsStatusInputData", "TWebMethodEmpIdInputData", {}},
      {Info<TGetEmployeeAddFieldsInputData>, "WebRequestInputDataClasses.TGetEmployeeAddFieldsInputData", "TWebMethodEmpIdInputData", {"FAddFiedsArray"}},
      {Info<TGetEmployeeCalendarInputData>, "WebRequestInputDataClasses.TGetEmployeeCalendarInputData", "TWebMethodEmpIdInputData", {"FYear", "FMonth"}},
      {Info<TGetEmployeeCurrentAbsStatusInputData>, "WebRequestInputDataClasses.TGetEmployeeCurrentAbsStatusInputData", "TWebMethodEmpIdInputData", {"FSumIds", "FAbsId"}},
      {Info<TGetEmployeeManagersInputData>, "WebRequestInputDataClasses.TGetEmployeeManagersInputData", "TWebMethodEmpIdInputData", {"FIncludeAllManagers", "FNoManager", "FIsManager", "FManagerOptions", "FManagerType"}},
      {Info<TGetEmployeeSubstitutesInputData>, "WebRequestInputDataClasses.TGetEmployeeSubstitutesInputData", "TWebMethodEmpIdInputData", {"FUnitId", "FSubstOptions", "FManagerOptions"}},
      {Info<TGetEmployeesAndManagersInputData>, "EmployeesAndManagersInputData.TGetEmployeesAndManagersInputData", "TWebMethodEmpIdInputData", {"FUnitId", "FIncludeSubUnits", "FLangId", "FManagerType"}},
      {Info<TGetEmployeesInputData>, "KavetWebIO.TGetEmployeesInputData", "TWebMethodEmpIdInputData", {"FQuitDateAfter", "FAppDateBefore", "FLangId", "FFilter", "FManagerOptions"}},
      {Info<TGetEmployeesInUnitInputData>, "KavetWebIO.TGetEmployeesInUnitInputData", "TGetEmployeesInputData", {"FUnitId", "FSubUnitsLevel", "FIncludeSubUnits"}},
      {Info<TGetSubUnitsInputData>, "WebRequestInputDataClasses.TGetSubUnitsInputData", "TGetEmployeesInUnitInputData", {}},
      {Info<TGetUnitManagersInputData>, "KavetWebIO.TGetUnitManagersInputData", "TGetEmployeesInputData", {"FUnitId", "FManagerType"}},
      {Info<TGetForm76InputData>, "EmployeeForm76InputData.TGetForm76InputData", "TWebMethodEmpIdInputData", {"FAtMonth"}},
      {Info<TGetManagedUnitsInputData>, "WebRequestInputDataClasses.TGetManagedUnitsInputData", "TWebMethodEmpIdInputData", {"FManagerType"}},
      {Info<TGetPerformanceHomeScreenInputData>, "GetPerformanceHomeScreenInputDataClasses.TGetPerformanceHomeScreenInputData", "TWebMethodEmpIdInputData", {"FIsManager"}},
      {Info<TGetUserHasEDossierInputData>, "GetUserHasEDossierInputData.TGetUserHasEDossierInputData", "TWebMethodEmpIdInputData", {"FUserId"}},
      {Info<TIsAbsentInputData>, "WebRequestInputDataClasses.TIsAbsentInputData", "TWebMethodEmpIdInputData", {"FAtDate"}},
      {Info<TLeaveRequestGetDeleteInputData>, "WebRequestInputDataClasses.TLeaveRequestGetDeleteInputData", "TWebMethodEmpIdInputData", {"FLeaveRequestId"}},
      {Info<TLeaveRequestPutInputData>, "WebRequestInputDataClasses.TLeaveRequestPutInputData", "TLeaveRequestGetDeleteInputData", {"FLeaveRequest"}},
      {Info<TLeaveRequestInputData>, "KavetWebIO.TLeaveRequestInputData", "TWebMethodEmpIdInputData", {"FEmpAbsListOptions", "FMaxLevels", "FPageNo", "FPageSize", "FPeriodFilter", "FManagerFilter", "FStatusFilter", "FTypeFilter", "FPaidStatusFilter"}},
      {Info<TLeaveRequestValidateInputData>, "WebRequestInputDataClasses.TLeaveRequestValidateInputData", "TWebMethodEmpIdInputData", {"FAbsDosVerNo", "FAbsIdx", "FFromDate", "FToDate", "FValidateOptions", "FSubstEmpId"}},
      {Info<TPostEmployeeAddFieldsInputData>, "WebRequestInputDataClasses.TPostEmployeeAddFieldsInputData", "TWebMethodEmpIdInputData", {"FEmpId", "FAddFieldData", "FEmpAddField"}},
      {Info<TPostPerformanceReviewLogInputData>, "PerformanceReviewLogInputData.TPostPerformanceReviewLogInputData", "TWebMethodEmpIdInputData", {"FPerformanceReviewLog"}},
      {Info<TPutEmployeeAddFieldsInputData>, "WebRequestInputDataClasses.TPutEmployeeAddFieldsInputData", "TWebMethodEmpIdInputData", {"FId2", "FAddFieldData", "FEmpAddField"}},
      {Info<TCalculateFormScoreInputData>, "KavetWebIO.TCalculateFormScoreInputData", "TWebMethodInputData", {"FEmpCampaignFormId"}},
      {Info<TCalculateFormScoreCategoryInputData>, "KavetWebIO.TCalculateFormScoreCategoryInputData", "TCalculateFormScoreInputData", {"FCategoryId"}},
      {Info<TCategoryAnswersInputData>, "KavetWebIO.TCategoryAnswersInputData", "TWebMethodInputData", {"FEmpCampaignFormId", "FEmpCampaignCategoriesEntity", "FEmpFormAnswersEntity"}},
      {Info<TEDossierCloudSigningPutInputData>, "EddosierDocumentInputDataClasses.TEDossierCloudSigningPutInputData", "TWebMethodInputData", {"FCloudSigningRec"}},
      {Info<TEddosierMultiSignDocumentPutInputData>, "EddosierDocumentInputDataClasses.TEddosierMultiSignDocumentPutInputData", "TWebMethodInputData", {"FDocuments"}},
      {Info<TElementExistInputData>, "ElementExist.InputData.TElementExistInputData", "TWebMethodInputData", {"FElementType", "FElementName", "FElementId"}},
      {Info<TElementWebInputData>, "KavetWeb.InputData.CheckCampaignElement.TElementWebInputData", "TWebMethodInputData", {"FUsedElementInCampaign", "FId"}},
      {Info<TGetAbsItemsInputData>, "KavetWebIO.TGetAbsItemsInputData", "TWebMethodInputData", {}},
      {Info<TGetAbsSumsInputData>, "KavetWebIO.TGetAbsSumsInputData", "TWebMethodInputData", {}},
      {Info<TGetAbsencesInputData>, "WebRequestInputDataClasses.TGetAbsencesInputData", "TWebMethodInputData", {"FFromDate", "FToDate", "FEmpIdx", "FUnitIdx", "FUnitsFilter", "FIsManager", "FSubUnitLimit", "FIncludeStatuses"}},
      {Info<TGetAddFieldItemsInputData>, "KavetWebIO.TGetAddFieldItemsInputData", "TWebMethodInputData", {"FId"}},
      {Info<TGetAddFieldsInputData>, "KavetWebIO.TGetAddFieldsInputData", "TWebMethodInputData", {}},
      {Info<TGetDelEmpHRRequestInputData>, "InputData.EmpHRRequests.TGetDelEmpHRRequestInputData", "TWebMethodInputData", {"FId"}},
      {Info<TGetDeleteEmailMessageInputData>, "KavetWebIO.TGetDeleteEmailMessageInputData", "TWebMethodInputData", {"FId"}},
      {Info<TGetEmpHRRequestsInputData>, "InputData.EmpHRRequests.TGetEmpHRRequestsInputData", "TWebMethodInputData", {"FEmpId", "FHREmpId"}},
      {Info<TGetEmployeesInSelectionInputData>, "WebRequestInputDataClasses.TGetEmployeesInSelectionInputData", "TWebMethodInputData", {"FSelectionId"}},
      {Info<TGetEventManagerInputData>, "WebRequestInputDataClasses.TGetEventManagerInputData", "TWebMethodInputData", {"FAbsenceId", "FAltManager"}},
      {Info<TGetGlobalCalendarInputData>, "WebRequestInputDataClasses.TGetGlobalCalendarInputData", "TWebMethodInputData", {"FYear", "FMonth"}},
      {Info<TGetIsGDPRCategoryEnabledInputData>, "KavetWebIO.TGetIsGDPRCategoryEnabledInputData", "TWebMethodInputData", {"FGDPRCategory"}},
      {Info<TGetListEmailMessageInputData>, "KavetWebIO.TGetListEmailMessageInputData", "TWebMethodInputData", {"FParameters"}},
      {Info<TGetListInputData>, "ListInputData.TGetListInputData", "TWebMethodInputData", {"FListId", "FIncludeDeleted"}},
      {Info<TGetListItemInputData>, "ListInputData.TGetListItemInputData", "TWebMethodInputData", {"FId", "FIncludeDeleted"}},
      {Info<TGetSelectionInputData>, "KavetWebIO.TGetSelectionInputData", "TWebMethodInputData", {"FId"}},
      {Info<TGetSelectionsListInputData>, "KavetWebIO.TGetSelectionsListInputData", "TWebMethodInputData", {}},
      {Info<TGetUsersByRolesInputData>, "GetUsersByRolesInputDataClasses.TGetUsersByRolesInputData", "TWebMethodInputData", {"FRoles"}},
      {Info<TLeaveRequestStatusInputData>, "KavetWebIO.TLeaveRequestStatusInputData", "TWebMethodInputData", {"FEntries"}},
      {Info<TKavetWebInfoInputData>, "KavetWebInfoInputData.TKavetWebInfoInputData", "TWebMethodInputData", {"FPortalUrl", "FPerformanceReviewUrl", "FDBAliases"}},
      {Info<TPostFormsStatusUpdateInputData>, "PostFormsStatusUpdateInputDataClasses.TPostFormsStatusUpdateInputData", "TWebMethodInputData", {"FCampaignFormId"}},
      {Info<TPostPrintEmpAbsInputData>, "KavetWeb.InputData.PrintEmployeeAbsense.TPostPrintEmpAbsInputData", "TWebMethodInputData", {"FAbsId", "FTemplateId"}},
      {Info<TPostSerialInputData>, "KavetWebIO.TPostSerialInputData", "TWebMethodInputData", {"FSerialId", "FUnitId"}},
      {Info<TPrintPresentForm76InputData>, "PrintPresentForm76InputData.TPrintPresentForm76InputData", "TWebMethodInputData", {"FEmpIds", "FTemplateId", "FManagerName", "FAtMonth", "FCompanyName"}},
      {Info<TPutListItemInputData>, "ListInputData.TPutListItemInputData", "TWebMethodInputData", {"FItem"}},
      {Info<TPutPostEmpHRRequestInputData>, "InputData.EmpHRRequests.TPutPostEmpHRRequestInputData", "TWebMethodInputData", {"FEmpHRRequest"}},
      {Info<TSaveEmailMessageInputData>, "KavetWebIO.TSaveEmailMessageInputData", "TWebMethodInputData", {"FEntityData", "FId", "FSendImmediately"}},
      {Info<TSavePortalEventInputData>, "WebRequestInputDataClasses.TSavePortalEventInputData", "TWebMethodInputData", {"FAbsenceId", "FEmployeeId", "FMessageId", "FManagerId", "FReplEmpId", "FMsgKind"}},
      {Info<TWebLoginInputData>, "KavetWebIO.TWebLoginInputData", "TWebMethodInputData", {"FUserName", "FPassword", "FWebAppType"}},
      {Info<TEmpAddField>, "WebRequestInputDataClasses.TEmpAddField", "", {"FId", "FEmpId", "FAddFieldIdx", "FStrValue"}},
      {Info<TListItem>, "ListItem.TListItem", "", {"FId", "FListId", "FName", "FName2", "FValue", "FIntParam", "FExtId"}},
  };
  return rows;
}
// clang-format on

// Classes with an option set among their fields: the marshaller refuses set
// fields, so these cannot travel until their sets go on the wire as integers.
// Known and open; a class that starts to travel must leave this list.
const std::set<std::string> kSetFieldClassesNotYetTravelling = {
    "TGetEmployeeManagersInputData",
    "TGetEmployeeSubstitutesInputData",
    "TLeaveRequestInputData",
    "TLeaveRequestValidateInputData",
};

// Finds a row by bare class name, searching from the top and returning the first match. The unit
// is ignored, so class names must be unique across units for the result to be the intended row.
const TWireRow* FindRow(const std::string& class_name) {
  for (const TWireRow& row : WireRows()) {
    const std::string wire_id = row.WireId;
    // The added dot makes the match begin where the class name begins. Without it, a class whose
    // longer name merely ends in the wanted one could be returned. For "TListItem" the text sought
    // is ".TListItem", which "ListItem.TListItem" ends with.
    if (wire_id.ends_with("." + class_name)) return &row;
  }
  // The caller must handle null, which here means that the table has no row for the class.
  return nullptr;
}

// Every field name in travel order: the ancestors' first.
std::vector<std::string> ExpectedFields(const TWireRow& row) {
  // Builds the list from the root down by calling itself for the parent first. For
  // TCRUDMethodSubItemGetDelInputData it gives FAppId, then FDbId, FGetRelatedEntities and
  // FDbConfigId, then FEntityType and FEntityType2, then FId and last FSubItemId: eight names from
  // five rows.
  std::vector<std::string> fields;
  // An empty parent ends the recursion. The parents named in the table must not form a loop, or
  // the recursion would never reach such a row.
  if (*row.Parent != '\0') {
    const TWireRow* parent = FindRow(row.Parent);
    // A gap in the table is reported as a test failure rather than followed as a null pointer.
    // ADD_FAILURE is used because the ASSERT macros return without a value, which a function
    // returning a vector cannot do. The empty list handed back also lacks the row's own fields.
    if (parent == nullptr) {
      ADD_FAILURE() << "no row for the parent " << row.Parent;
      return fields;
    }
    fields = ExpectedFields(*parent);
  }
  // Own fields are appended without merging equal names. TPostEmployeeAddFieldsInputData declares
  // FEmpId although its parent TWebMethodEmpIdInputData has one too, so the name is expected twice
  // in a row, once for each class.
  fields.insert(fields.end(), row.OwnFields.begin(), row.OwnFields.end());
  return fields;
}

// Each row is checked in two stages: first what the class information declares, then what the
// marshaller writes for a new object. The stages share one expected list, so a failure in only one
// of them tells whether the declaration or the marshalling differs.
TEST(InputDataWireTableTest, EveryClassTravelsUnderItsWireIdWithItsFieldsInOrder) {
  for (const TWireRow& row : WireRows()) {
    // Adds the wire id to failures reported during this pass of the loop, including those raised
    // inside ExpectedFields. Without it, a failed comparison would not say which class it
    // concerns.
    SCOPED_TRACE(row.WireId);
    // Kept as a reference because the registry check compares addresses: the lookup must return
    // this very object, not merely one with an equal name.
    const dbx::TClassInfo& info = row.ClassInfo();
    EXPECT_EQ(info.WireId(), row.WireId);
    // Reading a marshalled object finds its class by the wire id.
    EXPECT_EQ(dbx::TClassRegistry::Find(row.WireId), &info);
    // The next check follows this pointer, so a null must stop here, which ends the whole test and
    // leaves later rows unchecked. Root rows are not exempt: their class must still have TObject
    // as its parent.
    ASSERT_NE(info.Parent(), nullptr);
    // The empty parent of a root row is turned into "TObject", the name its class information
    // reports. "TObject" itself has no row, which is why the table cannot simply name it:
    // ExpectedFields would look for it and fail.
    EXPECT_EQ(info.Parent()->ClassName(), *row.Parent != '\0' ? row.Parent : "TObject");

    const std::vector<std::string> expected = ExpectedFields(row);
    // Takes the names from the class information, inherited fields included. No object is needed,
    // so this also covers classes that cannot be created and those whose set fields the marshaller
    // refuses.
    std::vector<std::string> declared;
    for (const auto& bound : info.AllFields()) declared.push_back(bound.Field->Name);
    EXPECT_EQ(declared, expected);

    // What actually goes on the wire for a new object of the class.
    if (!info.CanCreate()) continue;
    // A class that cannot be created has had its declaration checked by now and needs nothing
    // more. The others are made with their initial values, so the checks below concern names and
    // order, not the values that a filled object would send.
    const std::unique_ptr<dbx::TMarshalObject> object = info.CreateInstance();
    // Declared before the try block because the checks after it read the result.
    json::Value marshalled;
    // Looked up by class name alone, as the list holds names without units.
    const bool known_set_fields = kSetFieldClassesNotYetTravelling.contains(info.ClassName());
    try {
      marshalled = dbx::TJSONMarshal().Marshal(object.get());
    } catch (const std::exception& e) {
      // An exception is the expected outcome for a listed class and a failure for any other, with
      // the exception's text as the message. ADD_FAILURE does not end the test, so the loop goes
      // on to the next row and one refused class does not hide the results of the rest.
      if (!known_set_fields) ADD_FAILURE() << e.what();
      continue;
    }
    // Reached only when marshalling succeeded. A listed class that gets this far fails the test,
    // which keeps the list from going stale once the class can travel.
    EXPECT_FALSE(known_set_fields) << "travels now: remove it from the set-field list";
    // The marshalled object carries its wire id under "type" and its fields as the members of
    // "fields".
    EXPECT_EQ(marshalled.At("type").AsString(), row.WireId);
    // Members are gathered in the order in which they stand in the JSON object, so a swap of two
    // fields is noticed even though their names are unchanged.
    std::vector<std::string> travelled;
    for (const auto& member : marshalled.At("fields").GetMembers())
      travelled.push_back(member.name);
    // The full list is required even though the object is new: a field without a value must still
    // appear by name. Leaving out empty fields would shorten this list and fail here, while the
    // earlier check of the declared names would still pass.
    EXPECT_EQ(travelled, expected);
  }
}

}  // namespace
}  // namespace kavet
