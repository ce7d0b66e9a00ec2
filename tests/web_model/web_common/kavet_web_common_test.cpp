/*
 * Checks the fixed tables that tie application ids, web application types and user roles together.
 * Ids come from the shared constants rather than literals, so the tests follow those values.
 * Lookups are tried with known and unknown keys, because some fall back to a default while others
 * raise, and callers depend on which. Error texts are compared in full, with the exception's class
 * name in front.
 */
#include "web_model/web_common/kavet_web_common.h"

#include <gtest/gtest.h>

#include "core/shared/web_app_constants.h"
#include "platform/rtl/unicode.h"
#include "tests/core/helpers/test_messages.h"

namespace kavet {
namespace {

using testing_support::MessageOf;

// Reduces a filled list to its role ids in list order, so a comparison checks both content and
// sequence.
std::vector<int64_t> Tags(const TTaggedStringList& list) {
  std::vector<int64_t> tags;
  for (const auto& item : list) tags.push_back(item.Tag);
  return tags;
}

// Being a valid application and using the portal login are separate questions: possessions is
// valid yet has its own answer of false. Constants 0 and 1 exist but are not application ids, so
// not every constant may be accepted.
TEST(KavetWebCommonTest, ApplicationIds) {
  const std::string portal = GetWebAppConstant(2);
  const std::string possessions = GetWebAppConstant(3);
  const std::string performance = GetWebAppConstant(4);

  struct Case {
    std::string id;
    bool valid, portal_login;
  } cases[] = {
      {portal, true, true},
      {possessions, true, false},
      {performance, true, true},
      {rtl::AsciiLowerCase(portal), false, false},  // compared case-sensitively
      {GetWebAppConstant(0), false, false},
      {GetWebAppConstant(1), false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TKavetWebCommon::IsValidAppId(c.id), c.valid) << c.id;
    EXPECT_EQ(TKavetWebCommon::IsUsingPortalLogin(c.id), c.portal_login) << c.id;
  }

  EXPECT_EQ(TKavetWebCommon::AppIdToWebAppType(portal), watPortal);
  EXPECT_EQ(TKavetWebCommon::AppIdToWebAppType(possessions), watPossessions);
  EXPECT_EQ(TKavetWebCommon::AppIdToWebAppType(performance), watPerformance);
  EXPECT_EQ(MessageOf([] { TKavetWebCommon::AppIdToWebAppType("x"); }),
            "EKavetWebMethodException: AppIdToWebAppType: \"x\" is not valid AppId");
}

TEST(KavetWebCommonTest, WebAppTypeToAppType) {
  EXPECT_EQ(TKavetWebCommon::WebAppTypeToAppType(watPortal), atWebDesk);
  EXPECT_EQ(TKavetWebCommon::WebAppTypeToAppType(watPossessions), atWebAssets);
  EXPECT_EQ(TKavetWebCommon::WebAppTypeToAppType(watPerformance), atWebAppraisal);
  // The cast produces a value outside the three handled types, to reach the branch that raises.
  EXPECT_EQ(MessageOf([] { TKavetWebCommon::WebAppTypeToAppType(static_cast<TWebAppType>(3)); }),
            "EArgumentOutOfRangeException: TKavetWebCommon.WebAppTypeToAppType: invalid "
            "WebAppType");
}

// The stale entry shows that filling clears the list first, which also lets one list serve three
// calls. Roles 12 to 16 are left out of the portal's list but are still returned by
// GetRolesByWebAppType. Across the three applications the ids 1 to 19 each occur once.
TEST(KavetWebCommonTest, RoleListsPerWebApplication) {
  TTaggedStringList list{{"stale", 0}};
  TKavetWebCommon::FillRoleList(list, watPortal);
  EXPECT_EQ(Tags(list), (std::vector<int64_t>{1, 2, 11, 19}));  // no signer roles
  EXPECT_EQ(list[2].Text, "Администратор");
  TKavetWebCommon::FillRoleList(list, watPossessions);
  EXPECT_EQ(Tags(list), (std::vector<int64_t>{3, 4, 5}));
  TKavetWebCommon::FillRoleList(list, watPerformance);
  EXPECT_EQ(Tags(list), (std::vector<int64_t>{6, 7, 8, 9, 10, 17, 18}));

  EXPECT_EQ(TKavetWebCommon::GetRolesByWebAppType(watPortal),
            (std::vector<int>{1, 2, 11, 12, 13, 14, 15, 16, 19}));
  int visited = 0;
  TKavetWebCommon::IterateRoles([&visited](TPWebUserRoleDef) { ++visited; }, watPossessions);
  EXPECT_EQ(visited, 3);
}

// Ids 0 and 20 lie just outside the range 1 to 19. GetRoleType answers them with the employee
// role, while the name and application lookups raise, so a result from GetRoleType does not prove
// that the id exists.
TEST(KavetWebCommonTest, RoleLookups) {
  EXPECT_EQ(TKavetWebCommon::GetRoleId(wurPortalHRManager), 19);
  EXPECT_EQ(TKavetWebCommon::GetRoleType(19), wurPortalHRManager);
  EXPECT_EQ(TKavetWebCommon::GetRoleType(12), wurSignerAbsence);
  EXPECT_EQ(TKavetWebCommon::GetRoleType(0), wurPortalEmployee);
  EXPECT_EQ(TKavetWebCommon::GetRoleType(20), wurPortalEmployee);

  EXPECT_EQ(TKavetWebCommon::GetUserRoleName(8, false), "HR мениджър");
  EXPECT_EQ(TKavetWebCommon::GetUserRoleName(15, true), "Buisness notice signer");
  EXPECT_EQ(MessageOf([] { TKavetWebCommon::GetUserRoleName(20, false); }),
            "EArgumentOutOfRangeException: TKavetWebCommon.GetUserRoleName: invalid RoleId \"20\"");
  EXPECT_EQ(TKavetWebCommon::GetWebAppTypeForRole(17), watPerformance);
  EXPECT_EQ(MessageOf([] { TKavetWebCommon::GetWebAppTypeForRole(0); }),
            "EArgumentOutOfRangeException: TKavetWebCommon.GetWebAppTypeForRole: invalid RoleId "
            "\"0\"");

  // Membership is decided by the listed ids: 12 is the absence signer. An empty list grants
  // nothing, not even the employee role that GetRoleType falls back to.
  const std::vector<int> roles{1, 12};
  EXPECT_TRUE(TKavetWebCommon::UserHasRole(roles, wurSignerAbsence));
  EXPECT_FALSE(TKavetWebCommon::UserHasRole(roles, wurPortalManager));
  EXPECT_FALSE(TKavetWebCommon::UserHasRole({}, wurPortalEmployee));
}

}  // namespace
}  // namespace kavet
