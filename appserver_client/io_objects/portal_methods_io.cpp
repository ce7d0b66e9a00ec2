/*
 * Describes the portal input and output objects to the marshaller and implements the members that
 * need more than plain assignment. Most classes only list their fields; the status entries need
 * their own reader and writer because their list may borrow its objects. The login answer is
 * copied with its roles, which are sorted into one list per web application. The leave-request
 * options are held as an integer and converted to and from a set on access.
 */
#include "appserver_client/io_objects/portal_methods_io.h"

#include "appserver_client/io_objects/portal_status_types.h"

#include "core/helpers/generics.h"
#include "web_model/web_common/kavet_web_common.h"

namespace kavet {

namespace {

// The entries are written as the objects they point to.
dbx::TFieldInfo StatusEntriesField() {
  using Self = TSetLeaveRequestStatusInputData;
  using TEntries = TSetLeaveRequestStatusEntries;
  // Items holds raw pointers, which say nothing about ownership, so the field gets its own pair of
  // functions: the first writes the array, the second rebuilds it and takes ownership of what it
  // reads.
  return dbx::CustomField<Self, TEntries>(
      "FEntries", &Self::FEntries,
      [](const TEntries& entries, dbx::TMarshalContext& context) {
        json::Array items;
        for (const TSetLeaveRequestStatusEntry* entry : entries.Items) {
          items.push_back(dbx::MarshalObject(entry, context));
        }
        return json::Value(std::move(items));
      },
      [](const json::Value& value, TEntries& entries, dbx::TUnmarshalContext& context) {
        if (!value.IsArray()) {
          context.Fail("FEntries must be an array");
        }
        // Both lists are emptied together, because Items may point at objects held by Owned and
        // would otherwise keep pointers to destroyed entries.
        entries.Items.clear();
        entries.Owned.clear();
        for (const json::Value& item : value.Elements()) {
          std::unique_ptr<TSetLeaveRequestStatusEntry> entry;
          dbx::TJSONCodec<std::unique_ptr<TSetLeaveRequestStatusEntry>>::Read(item, entry, context);
          // The pointer is taken before the move below and stays valid after it, since the move
          // hands over ownership without relocating the object. An entry read as null keeps its
          // place in Items but adds nothing to Owned: entry, null, entry gives three items and two
          // owned objects.
          entries.Items.push_back(entry.get());
          if (entry) {
            entries.Owned.push_back(std::move(entry));
          }
        }
      });
}

}  // namespace

// Each class lists only the fields it declares itself, so TDeleteLeaveRequestInputData, which adds
// none to its base, has an empty list.
DBX_DEFINE_CLASS(TWebUserFlags, kWebPortalMethodsIOUnit, DBX_FIELD(FNoSubstitute),
                 DBX_FIELD(FNoManager))

DBX_DEFINE_CLASS(TPortalLoginInputData, kWebPortalMethodsIOUnit, DBX_FIELD(FDbId),
                 DBX_FIELD(FUserName), DBX_FIELD(FPassword), DBX_FIELD(FAuthMode),
                 DBX_FIELD(FWebAppType))
DBX_DEFINE_CLASS(TWebUserRoles, kWebPortalMethodsIOUnit, DBX_FIELD(FPortalRoles),
                 DBX_FIELD(FPossessionRoles), DBX_FIELD(FPerformanceReviewRoles))
DBX_DEFINE_CLASS(TWebLoginReturnData, kWebPortalMethodsIOUnit, DBX_FIELD(FDisplayName),
                 DBX_FIELD(FEmail), DBX_FIELD(FEmpId), DBX_FIELD(FFlags), DBX_FIELD(FRoles),
                 DBX_FIELD(FErrorCode), DBX_FIELD(FErrorMessage), DBX_FIELD(FCompanyName),
                 DBX_FIELD(FCompanyName2), DBX_FIELD(FDbId), DBX_FIELD(FAltDbId),
                 DBX_FIELD(FPortalUserId), DBX_FIELD(FSubUnitLimit), DBX_FIELD(FDefaultAuthType),
                 DBX_FIELD(FAltDbAlias), DBX_FIELD(FEmployeeName), DBX_FIELD(FEmployeeName2))
DBX_DEFINE_CLASS(TAbsFilters, kWebPortalMethodsIOUnit, DBX_FIELD(FPeriodFilter),
                 DBX_FIELD(FManagerFilter), DBX_FIELD(FStatusFilter), DBX_FIELD(FTypeFilter),
                 DBX_FIELD(FPaidStatusFilter))
DBX_DEFINE_CLASS(TEmployeesLeaveRequestInputData, kWebPortalMethodsIOUnit, DBX_FIELD(FEmpId),
                 DBX_FIELD(FOptions), DBX_FIELD(FMaxLevels), DBX_FIELD(FPageNo),
                 DBX_FIELD(FPageSize), DBX_FIELD(FFilter))
DBX_DEFINE_CLASS(TEmpAbsListOutputData, kWebPortalMethodsIOUnit, DBX_FIELD(FTotalRows),
                 DBX_FIELD(FEmpAbsCollection), DBX_FIELD(FPageNo))
DBX_DEFINE_CLASS(TGetLeaveRequestInputData, kWebPortalMethodsIOUnit, DBX_FIELD(FLeaveRequestId),
                 DBX_FIELD(FDbId))
DBX_DEFINE_CLASS(TDeleteLeaveRequestInputData, kWebPortalMethodsIOUnit)
DBX_DEFINE_CLASS(TSetLeaveRequestStatusInputData, kWebPortalMethodsIOUnit, StatusEntriesField())
DBX_DEFINE_CLASS(TPrintEmpAbsInputData, kPrintEmployeeAbsenseUnit, DBX_FIELD(FAbsId),
                 DBX_FIELD(FTemplateId))

void TWebUserRoles::AddRole(int32_t RoleId) {
  // The role table picks the list, so callers pass only the id. An application type other than
  // these three adds the id nowhere.
  switch (TKavetWebCommon::GetWebAppTypeForRole(RoleId)) {
    case watPortal:
      FPortalRoles.push_back(RoleId);
      break;
    case watPossessions:
      FPossessionRoles.push_back(RoleId);
      break;
    case watPerformance:
      FPerformanceReviewRoles.push_back(RoleId);
      break;
  }
}

// Also used by TWebLoginReturnData::CopyFrom when the source carries no roles.
void TWebUserRoles::Clear() {
  FPortalRoles.clear();
  FPossessionRoles.clear();
  FPerformanceReviewRoles.clear();
}

void TWebUserRoles::CopyFrom(const TWebUserRoles& Source) {
  FPortalRoles = Source.FPortalRoles;
  FPossessionRoles = Source.FPossessionRoles;
  FPerformanceReviewRoles = Source.FPerformanceReviewRoles;
}

void TWebLoginReturnData::CopyFrom(const TServerMethodsIOBase* ASource) {
  // The cast gives null for a null source as well as for one of another type, so both take the
  // branch below.
  const auto* source = dynamic_cast<const TWebLoginReturnData*>(ASource);
  // The name is compared too because a descendant would pass the cast; only this exact class is
  // copied here, and the rest is left to the base method.
  if (source == nullptr || source->ClassName() != "TWebLoginReturnData") {
    TServerMethodOutputDataBase::CopyFrom(ASource);
    return;
  }
  FDisplayName = source->FDisplayName;
  FEmail = source->FEmail;
  FEmpId = source->FEmpId;
  FFlags = source->FFlags;
  // The constructor creates the roles object, but the field is public and can be emptied, so it is
  // created again if needed before being written through.
  if (!FRoles) {
    FRoles = std::make_unique<TWebUserRoles>();
  }
  if (source->FRoles) {
    FRoles->CopyFrom(*source->FRoles);
  } else {
    // Roles from an earlier login must not outlive the copy: a target holding portal roles 3 and 5
    // ends with three empty lists when the source has no roles object.
    FRoles->Clear();
  }
  FErrorCode = source->FErrorCode;
  FErrorMessage = source->FErrorMessage;
  FCompanyName = source->FCompanyName;
  FCompanyName2 = source->FCompanyName2;
  FDbId = source->FDbId;
  FAltDbId = source->FAltDbId;
  FPortalUserId = source->FPortalUserId;
  FSubUnitLimit = source->FSubUnitLimit;
  FDefaultAuthType = source->FDefaultAuthType;
  FAltDbAlias = source->FAltDbAlias;
  FEmployeeName = source->FEmployeeName;
  FEmployeeName2 = source->FEmployeeName2;
}

// Converts the option set to its integer form at once, as FOptions is the member that is
// marshalled, and takes ownership of Filter.
TEmployeesLeaveRequestInputData::TEmployeesLeaveRequestInputData(
    int32_t EmpId, TEmpAbsListOptions Options, int32_t MaxLevels, int32_t PageNo, int32_t PageSize,
    std::unique_ptr<TAbsFilters> Filter)
    : FEmpId(EmpId),
      FOptions(TSetConvertor::FromSet(Options)),
      FMaxLevels(MaxLevels),
      FPageNo(PageNo),
      FPageSize(PageSize),
      FFilter(std::move(Filter)) {}

// Decoded from FOptions on each call with no cached set, so it also reflects a value that was
// unmarshalled or assigned to the field directly.
TEmpAbsListOptions TEmployeesLeaveRequestInputData::Options() const {
  return TSetConvertor::ToSet<TEmpAbsListOptions>(FOptions);
}

// Replaces the whole set; to change one option, read Options, alter the result and pass it back.
void TEmployeesLeaveRequestInputData::SetOptions(const TEmpAbsListOptions& Value) {
  FOptions = TSetConvertor::FromSet(Value);
}

}  // namespace kavet
