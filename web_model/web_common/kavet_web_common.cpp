/*
 * Answers questions about application ids and user roles from two fixed sources: the
 * application-id constants and the role table below. Ids are matched as text and mapped to a web
 * application type, which then selects rows of the table. Roles come in two forms, the enumeration
 * value (a row index) and the RoleId kept in user data, and the methods convert between them
 * through the table. Nothing here changes shared state.
 */
#include "web_model/web_common/kavet_web_common.h"

#include <algorithm>

#include "core/shared/web_app_constants.h"
#include "platform/rtl/format.h"

namespace kavet {

// Rows must stay in the order of TWebUserRole, because the enumeration value is used as the index:
// wurSignerAbsence is 11, and row 11 has RoleId 12. Names repeat between applications (ids 1 and 6
// share both), so a name alone does not identify a role.
const std::array<TWebUserRoleDef, 19> WebUserRoleDefs = {{
    {1, "Служител", "Employee", watPortal},
    {2, "Ръководител", "Manager", watPortal},
    {3, "Преглед на имущество", "View possession", watPossessions},
    {4, "Раздаване на имущество", "Grant possession", watPossessions},
    {5, "Планиране на имущество", "Plan possession", watPossessions},
    {6, "Служител", "Employee", watPerformance},
    {7, "Ръководител", "Manager", watPerformance},
    {8, "HR мениджър", "HR Manager", watPerformance},
    {9, "Висше ръководство", "Senior Management", watPerformance},
    {10, "IT администратор", "Administrator", watPerformance},
    {11, "Администратор", "Administrator", watPortal},
    {12, "Подписващ заповеди за отпуск", "Absence Signer", watPortal},
    {13, "Подписващ трудови документи", "Contracts signer", watPortal},
    {14, "Подписващ други документи", "Other documents signer", watPortal},
    {15, "Подписващ служебни бележки", "Buisness notice signer", watPortal},
    {16, "Подписващ сканирани документи", "Scanned document signer", watPortal},
    {17, "Контролиращ ръководител", "Controlling manager", watPerformance},
    {18, "HR мениджър с ограничени функции", "HR Manager with limited HR role", watPerformance},
    {19, "HR мениджър", "HR Manager", watPortal},
}};

namespace {

// Entries 2 to 4 of the application-id table.
std::string PortalAppId() { return GetWebAppConstant(2); }
std::string PossessionsAppId() { return GetWebAppConstant(3); }
std::string PerformanceAppId() { return GetWebAppConstant(4); }

// Tests a range of ids, 12 to 16, so it holds only while the signer roles have consecutive ids. A
// signer role numbered 20 would not be recognised.
bool IsSignerRole(const TWebUserRoleDef& role) {
  return role.RoleId >= WebUserRoleDefs[wurSignerAbsence].RoleId &&
         role.RoleId <= WebUserRoleDefs[wurSignerScannedDocuments].RoleId;
}

// Returns a pointer into the table itself, not to a copy; GetRoleType relies on this to work out
// the row.
TPWebUserRoleDef FindRole(int role_id) {
  auto it = std::find_if(WebUserRoleDefs.begin(), WebUserRoleDefs.end(),
                         [role_id](const TWebUserRoleDef& role) { return role.RoleId == role_id; });
  return it == WebUserRoleDefs.end() ? nullptr : &*it;
}

// The operation is the public method's name, used only in the exception text.
const TWebUserRoleDef& RequireRole(int role_id, const char* operation) {
  if (auto role = FindRole(role_id)) return *role;
  throw rtl::EArgumentOutOfRangeException(
      rtl::Format("%s.%s: invalid RoleId \"%d\"", TKavetWebCommon::ClassName, operation, role_id));
}

}  // namespace

bool TKavetWebCommon::IsValidAppId(std::string_view AppId) {
  return AppId == PossessionsAppId() || AppId == PortalAppId() || AppId == PerformanceAppId();
}

// False covers both the possessions application and an unknown id; IsValidAppId tells them apart.
bool TKavetWebCommon::IsUsingPortalLogin(std::string_view AppId) {
  return AppId == PortalAppId() || AppId == PerformanceAppId();
}

TWebAppType TKavetWebCommon::AppIdToWebAppType(std::string_view AppId) {
  if (AppId == PossessionsAppId()) return watPossessions;
  if (AppId == PerformanceAppId()) return watPerformance;
  if (AppId == PortalAppId()) return watPortal;
  throw EKavetWebMethodException(
      rtl::Format("AppIdToWebAppType: \"%s\" is not valid AppId", std::string(AppId)));
}

TAppType TKavetWebCommon::WebAppTypeToAppType(TWebAppType WebAppType) {
  switch (WebAppType) {
    case watPortal:
      return atWebDesk;
    case watPossessions:
      return atWebAssets;
    case watPerformance:
      return atWebAppraisal;
  }
  // Reached only by a value cast from outside the enumeration, since each named type returns
  // above.
  throw rtl::EArgumentOutOfRangeException(
      rtl::Format("%s.WebAppTypeToAppType: invalid WebAppType", ClassName));
}

int TKavetWebCommon::GetRoleId(TWebUserRole Role) {
  // The enumeration's uint8_t can hold values up to 255, so the index is checked before the table
  // is read.
  if (static_cast<size_t>(Role) >= WebUserRoleDefs.size()) {
    throw rtl::EArgumentOutOfRangeException(
        rtl::Format("%s.GetRoleId: invalid Role \"%d\"", ClassName, static_cast<int>(Role)));
  }
  return WebUserRoleDefs[Role].RoleId;
}

TWebUserRole TKavetWebCommon::GetRoleType(int AId) {
  auto role = FindRole(AId);
  // The distance from the table's start is the row and so the enumeration value: id 17 is in row
  // 16, wurPerfControllingManager. The fallback means that an unknown id cannot be told from id 1.
  return role ? static_cast<TWebUserRole>(role - WebUserRoleDefs.data()) : wurPortalEmployee;
}

std::string TKavetWebCommon::GetUserRoleName(int RoleId, bool UseAltLang) {
  const auto& role = RequireRole(RoleId, "GetUserRoleName");
  return std::string(UseAltLang ? role.AltName : role.Name);
}

TWebAppType TKavetWebCommon::GetWebAppTypeForRole(int RoleId) {
  return RequireRole(RoleId, "GetWebAppTypeForRole").WebAppType;
}

std::vector<int> TKavetWebCommon::GetRolesByWebAppType(TWebAppType WebAppTypeId) {
  std::vector<int> role_ids;
  // Signer roles are included here, unlike in FillRoleList: watPortal gives 1, 2, 11 to 16 and 19.
  IterateRoles([&role_ids](TPWebUserRoleDef role) { role_ids.push_back(role->RoleId); },
               WebAppTypeId);
  return role_ids;
}

// UserRoles holds role ids, not enumeration values: for wurView (2) the id 3 is searched. A value
// outside the enumeration gives false, where GetRoleId raises.
bool TKavetWebCommon::UserHasRole(std::span<const int> UserRoles, TWebUserRole Role) {
  if (static_cast<size_t>(Role) >= WebUserRoleDefs.size()) return false;
  return std::find(UserRoles.begin(), UserRoles.end(), WebUserRoleDefs[Role].RoleId) !=
         UserRoles.end();
}

void TKavetWebCommon::IterateRoles(const std::function<void(TPWebUserRoleDef)>& DelegateProc,
                                   TWebAppType WebAppType) {
  // Calling an empty std::function would throw, so no callback means no work.
  if (!DelegateProc) return;
  for (const auto& role : WebUserRoleDefs) {
    if (role.WebAppType == WebAppType) DelegateProc(&role);
  }
}

void TKavetWebCommon::FillRoleList(TTaggedStringList& StringList, TWebAppType WebAppType) {
  // Earlier items are dropped even when no role matches.
  StringList.clear();
  for (const auto& role : WebUserRoleDefs) {
    if (role.WebAppType != WebAppType) continue;
    // For watPortal this leaves ids 1, 2, 11 and 19.
    if (WebAppType == watPortal && IsSignerRole(role)) continue;
    StringList.push_back({std::string(role.Name), role.RoleId});
  }
}

}  // namespace kavet
