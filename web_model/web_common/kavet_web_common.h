#pragma once
// Portal helpers: the client application ids (the "appId" header) and their
// kinds, the table of portal user roles, and the mask that hides passwords in
// text that goes to the log.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/helpers/tagged_string_list.h"
#include "core/shared/shared_types.h"

namespace kavet {

// The portal's user roles; the ordinal is the row of WebUserRoleDefs.
enum TWebUserRole : uint8_t {
  wurPortalEmployee,
  wurPortalManager,
  wurView,
  wurGrant,
  wurPlan,
  wurPerfEmployee,
  wurPerfManager,
  wurPerfHRManager,
  wurSeniorManagment,
  wurITAdministrator,
  wurPortalAdministrator,
  wurSignerAbsence,
  wurSignerContracts,
  wurSignerOtherDocuments,
  wurSignerBusinessNote,
  wurSignerScannedDocuments,
  wurPerfControllingManager,
  wurLimitedPerfHRManager,
  wurPortalHRManager,
};

struct TWebUserRoleDef {
  int RoleId;
  std::string_view Name;     // Bulgarian
  std::string_view AltName;  // English
  TWebAppType WebAppType;
};
using TPWebUserRoleDef = const TWebUserRoleDef*;

extern const std::array<TWebUserRoleDef, 19> WebUserRoleDefs;

struct TKavetWebCommon {
  static constexpr const char* ClassName = "TKavetWebCommon";

  // Application ids are compared as exact, case-sensitive text.
  static bool IsValidAppId(std::string_view AppId);
  static bool IsUsingPortalLogin(std::string_view AppId);
  // EKavetWebMethodException for an id that is not one of the three.
  static TWebAppType AppIdToWebAppType(std::string_view AppId);
  // rtl::EArgumentOutOfRangeException for a value outside the enumeration.
  static TAppType WebAppTypeToAppType(TWebAppType WebAppType);

  static int GetRoleId(TWebUserRole Role);
  // wurPortalEmployee for an id that no role has.
  static TWebUserRole GetRoleType(int AId);
  // rtl::EArgumentOutOfRangeException for an unknown role id (both).
  static std::string GetUserRoleName(int RoleId, bool UseAltLang);
  static TWebAppType GetWebAppTypeForRole(int RoleId);
  static std::vector<int> GetRolesByWebAppType(TWebAppType WebAppTypeId);
  static bool UserHasRole(std::span<const int> UserRoles, TWebUserRole Role);
  static void IterateRoles(const std::function<void(TPWebUserRoleDef)>& DelegateProc,
                           TWebAppType WebAppType);
  // The roles of the web application as (name, role id) items; the signer
  // roles are never listed.
  static void FillRoleList(TTaggedStringList& StringList, TWebAppType WebAppType);

  // The text with the value of every member whose name holds "password",
  // "passwd", "paswd" or "pwd" (any case) replaced. Well-formed JSON is read
  // as JSON: each covered member's value, whatever it is, becomes the string
  // "***" and nothing else changes (masking the result again changes
  // nothing). Other text opening with "{" or "[" (cut off, single quotes,
  // bare names) is searched for names before ":" or "="; any other text is
  // form or query text, where a covered name's value runs to the next "&".
  // Never raises.
  static std::string RemovePasswordData(std::string_view Content);
  // The position of the next such member's name (its opening quote) at or
  // after StartPos, or -1; FieldNameLength reaches to where its value starts.
  static ptrdiff_t GetFieldNamePosition(std::string_view Text, ptrdiff_t StartPos,
                                        ptrdiff_t& FieldNameLength);
  // The text with the value after that member's name masked.
  static std::string MaskFieldContent(std::string_view Text, ptrdiff_t FieldNamePos,
                                      ptrdiff_t FieldNameLength);
};

}  // namespace kavet
