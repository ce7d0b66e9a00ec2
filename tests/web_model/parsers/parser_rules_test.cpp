// The rules of single parsers beyond reading members: conversions, sets,
// enumerations, method-dependent ids and the performance-review application.
#include <gtest/gtest.h>

#include <string>

#include "core/shared/web_app_constants.h"
#include "tests/web_model/parsers/parser_test_support.h"
#include "web_model/input_data/crud_input_data.h"
#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/employee_list_input_data.h"
#include "web_model/input_data/input_data_exceptions.h"
#include "web_model/input_data/performance_input_data.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {
namespace {

using testing::ParseError;
using testing::ParseInput;
using testing::WithApp;
using web::TMethodType;

// The performance-review application's id.
const std::string& PerformanceApp() {
  // The id is looked up on the first call and kept in a function-local static, so the returned
  // reference stays valid for the rest of the run and the lookup does not depend on static
  // initialization order across translation units.
  static const std::string id = GetWebAppConstant(4);
  return id;
}

// Backslashes are halved twice: first by JSON decoding, then by the login parser, which turns each
// pair into one. Four in the JSON text decode to two and are stored as one; eight decode to four
// and are stored as two, so the collapse is a single pass and not repeated until no pair is left.
// A lone backslash after decoding is kept, and six decode to three, of which one pair collapses
// and the odd one stays, giving two.
TEST(ParserRulesTest, LoginUndoublesBackslashesOfTheUserName) {
  struct TCase {
    const char* sent;  // as JSON text
    const char* stored;
  } const cases[] = {
      {R"(dom\\\\user)", R"(dom\user)"},
      {R"(dom\\user)", R"(dom\user)"},
      {R"(a\\\\\\\\b)", R"(a\\b)"},
      {R"(\\\\\\)", R"(\\)"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    // The sent text is spliced between the quotes without further escaping, so the table controls
    // exactly which backslashes the JSON reader sees.
    const auto parsed = ParseInput<TWebLoginInputData>(
        TMethodType::mtPost, WithApp(std::string(R"("paswd":"p","userName":")") + c.sent + "\""));
    // A failed ASSERT leaves the whole test, so the input is not read after an unsuccessful parse,
    // but the remaining rows are then not run either.
    ASSERT_TRUE(parsed.Result);
    EXPECT_EQ(parsed.Input<TWebLoginInputData>().FUserName, c.stored);
  }
}

TEST(ParserRulesTest, LeaveRequestListOptionsAndPaging) {
  const auto parsed = ParseInput<TLeaveRequestInputData>(
      TMethodType::mtGet, WithApp(R"("restId":"3","options":"3","maxLevel":"2")"));
  ASSERT_TRUE(parsed.Result);
  const auto& input = parsed.Input<TLeaveRequestInputData>();
  // The number is a bit mask over the ordinals of the set's elements: 3 = 1 + 2, bits 0 and 1,
  // which gives these two options.
  EXPECT_EQ(input.FEmpAbsListOptions, (TEmpAbsListOptions{eaoForManager, eaoScheduledLeaves}));
  EXPECT_EQ(input.FMaxLevels, 2);
  // The paging and filter members were left out of this request; leaving them out does not fail
  // the parse, and they read as 0.
  EXPECT_EQ(input.FPageNo + input.FPageSize + input.FPeriodFilter + input.FManagerFilter +
                input.FStatusFilter + input.FTypeFilter + input.FPaidStatusFilter,
            0);

  const auto paged = ParseInput<TLeaveRequestInputData>(
      TMethodType::mtGet, WithApp(R"("restId":"3","options":"0","maxLevel":"1","pageNo":"2",)"
                                  R"("pageSize":"20","statusFilter":"4")"));
  ASSERT_TRUE(paged.Result);
  EXPECT_EQ(paged.Input<TLeaveRequestInputData>().FPageSize, 20);
  EXPECT_EQ(paged.Input<TLeaveRequestInputData>().FStatusFilter, 4);

  // The upper limit 31 is 2^5 - 1, so bits 0 to 4 are usable; 64 is bit 6 and is refused with an
  // error instead of being masked down to an empty set. The full text is compared, so rewording
  // the message breaks this check.
  EXPECT_EQ(ParseError<TLeaveRequestInputData>(
                TMethodType::mtGet, WithApp(R"("restId":"3","options":"64","maxLevel":"2")")),
            "TSetConvertor.ToSet: Invalid value(64) for SET TEmpAbsListOptions, must be less or "
            "equal to 31!");
  // A negative mask must be refused too, but any error text is accepted here.
  EXPECT_NE(ParseError<TLeaveRequestInputData>(
                TMethodType::mtGet, WithApp(R"("restId":"3","options":"-1","maxLevel":"2")")),
            "no error");
}

TEST(ParserRulesTest, LeaveRequestValidationOptions) {
  // These members are common to the requests below; each case appends its own part, starting with
  // a comma, because the base has none at its end.
  const std::string body =
      R"("empIdx":3,"absDosVerNo":1,"absIdx":2,"fromDate":"2024-05-06","toDate":"2024-05-07")";
  const auto parsed = ParseInput<TLeaveRequestValidateInputData>(
      TMethodType::mtPost, WithApp(body + R"(,"validateOptions":5)"));
  ASSERT_TRUE(parsed.Result);
  const auto& input = parsed.Input<TLeaveRequestValidateInputData>();
  EXPECT_EQ(input.FEmpId, 3);
  // 5 = 1 + 4, so bits 0 and 2 are set and bit 1 is not, giving a set of two elements that are not
  // neighbours.
  EXPECT_EQ(input.FValidateOptions,
            (TAbsRequestValidateOptions{arvoAllowNonWorkBegDate, arvoAllowValidAbsNo}));
  // The substitute is optional: without the member the id is 0, and with it the sent number (8 in
  // the next check) is stored.
  EXPECT_EQ(input.FSubstEmpId, 0);

  EXPECT_EQ(ParseInput<TLeaveRequestValidateInputData>(
                TMethodType::mtPost, WithApp(body + R"(,"validateOptions":0,"substEmpId":8)"))
                .Input<TLeaveRequestValidateInputData>()
                .FSubstEmpId,
            8);
  // The two kinds of refusal differ: a missing validateOptions gives a false Result, while a value
  // with a bit outside the set, such as 64, raises an error.
  EXPECT_FALSE(
      ParseInput<TLeaveRequestValidateInputData>(TMethodType::mtPost, WithApp(body)).Result);
  EXPECT_NE(ParseError<TLeaveRequestValidateInputData>(TMethodType::mtPost,
                                                       WithApp(body + R"(,"validateOptions":64)")),
            "no error");
}

TEST(ParserRulesTest, EmailMessageIdDependsOnTheMethod) {
  // A POST is accepted without an id and leaves FId at 0. The flag arrives as the text "1" and
  // reads as true.
  const auto post = ParseInput<TSaveEmailMessageInputData>(TMethodType::mtPost,
                                                           WithApp(R"("sendImmediately":"1")"));
  ASSERT_TRUE(post.Result);
  EXPECT_EQ(post.Input<TSaveEmailMessageInputData>().FId, 0);
  EXPECT_TRUE(post.Input<TSaveEmailMessageInputData>().FSendImmediately);
  // With PUT, a request that brings no members of its own is refused through a false Result, not
  // an error.
  EXPECT_FALSE(ParseInput<TSaveEmailMessageInputData>(TMethodType::mtPut, WithApp("")).Result);
}

TEST(ParserRulesTest, ManagersOfThePerformanceReviewApplication) {
  const auto portal = ParseInput<TGetEmployeeManagersInputData>(
      TMethodType::mtGet,
      WithApp(R"("restId":"3","includeAllManagers":"true","managerOptions":"16386")"));
  ASSERT_TRUE(portal.Result);
  const auto& input = portal.Input<TGetEmployeeManagersInputData>();
  // 16386 = 16384 + 2, so bits 14 and 1 are set. Further down, 32768 is bit 15, one past the
  // highest bit used here, and must raise an error.
  EXPECT_EQ(input.FManagerOptions, (TUnitListOptions{ulmIncludeSubUnits, ulmPersonalSubsOnly}));
  EXPECT_EQ(input.FManagerType, 0);
  EXPECT_FALSE(input.FNoManager || input.FIsManager);
  // Under the default application, asking for all managers without managerOptions is refused.
  EXPECT_FALSE(ParseInput<TGetEmployeeManagersInputData>(
                   TMethodType::mtGet, WithApp(R"("restId":"3","includeAllManagers":"true")"))
                   .Result);
  EXPECT_NE(ParseError<TGetEmployeeManagersInputData>(
                TMethodType::mtGet,
                WithApp(R"("restId":"3","includeAllManagers":"true","managerOptions":"32768")")),
            "no error");

  // This request also omits managerOptions yet parses. It differs from the refused one in two
  // ways: the application id and includeAllManagers being false. The manager type becomes 1
  // instead of 0, and the options stay an empty set.
  const auto performance = ParseInput<TGetEmployeeManagersInputData>(
      TMethodType::mtGet,
      WithApp(R"("restId":"3","includeAllManagers":"false")", PerformanceApp()));
  ASSERT_TRUE(performance.Result);
  EXPECT_EQ(performance.Input<TGetEmployeeManagersInputData>().FManagerType, 1);
  EXPECT_TRUE(performance.Input<TGetEmployeeManagersInputData>().FManagerOptions.IsEmpty());

  // The other routes that derive a manager type from the application.
  EXPECT_EQ(ParseInput<TGetManagedUnitsInputData>(TMethodType::mtGet,
                                                  WithApp(R"("restId":"3")", PerformanceApp()))
                .Input<TGetManagedUnitsInputData>()
                .FManagerType,
            1);
  EXPECT_EQ(ParseInput<TGetUnitManagersInputData>(TMethodType::mtGet,
                                                  WithApp(R"("restId":"3")", PerformanceApp()))
                .Input<TGetUnitManagersInputData>()
                .FManagerType,
            1);
  EXPECT_EQ(
      ParseInput<TGetEmployeesAndManagersInputData>(
          TMethodType::mtGet, WithApp(R"("restId":"3","includeSubUnits":"1")", PerformanceApp()))
          .Input<TGetEmployeesAndManagersInputData>()
          .FManagerType,
      1);
}

// Two masks of the same set type are read independently: 1 is bit 0 for the substitutes and 64 is
// bit 6 for the managers. Both members are needed here, as leaving out managerOptions gives a
// false Result.
TEST(ParserRulesTest, SubstituteOptions) {
  const auto parsed = ParseInput<TGetEmployeeSubstitutesInputData>(
      TMethodType::mtGet,
      WithApp(R"("restId":"3","unitId":"4","substOptions":"1","managerOptions":"64")"));
  ASSERT_TRUE(parsed.Result);
  const auto& input = parsed.Input<TGetEmployeeSubstitutesInputData>();
  EXPECT_EQ(input.FUnitId, 4);
  EXPECT_EQ(input.FSubstOptions, TUnitListOptions{ulmIncludeSibling});
  EXPECT_EQ(input.FManagerOptions, TUnitListOptions{ulmIncludeCurrent});
  EXPECT_FALSE(ParseInput<TGetEmployeeSubstitutesInputData>(
                   TMethodType::mtGet, WithApp(R"("restId":"3","unitId":"4","substOptions":"1")"))
                   .Result);
}

TEST(ParserRulesTest, EmployeesOfAUnit) {
  struct TCase {
    // The input class is a run-time value, so one table can drive the parsers of two classes.
    TWebMethodBaseInputDataClass key;
    const char* members;
    int32_t level;
    bool include;
  } const cases[] = {
      {TWebMethodBaseInputDataClass::Of<TGetEmployeesInUnitInputData>(),
       R"("restId":"5","includeSubUnits":"2")", 2, true},
      {TWebMethodBaseInputDataClass::Of<TGetEmployeesInUnitInputData>(),
       R"("restId":"5","includeSubUnits":"-1")", -1, false},
      {TWebMethodBaseInputDataClass::Of<TGetEmployeesInUnitInputData>(), R"("restId":"5")", 0,
       false},
      {TWebMethodBaseInputDataClass::Of<TGetSubUnitsInputData>(),
       R"("restId":"5","includeSubUnits":"0")", 0, true},
  };
  // The level and the include flag have to be checked separately. A level of -1 is kept as sent
  // but does not include sub-units, and level 0 occurs with both answers: false when the member is
  // absent, true when the sub-units request sends "0".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    // This overload takes the class key and already parsed JSON, unlike the template form used
    // elsewhere, which takes the text.
    const auto parsed = ParseInput(c.key, TMethodType::mtGet, json::Parse(WithApp(c.members)));
    ASSERT_TRUE(parsed.Result);
    // Both classes are read through this one type, so the sub-units input must remain usable as a
    // TGetEmployeesInUnitInputData.
    const auto& input = parsed.Input<TGetEmployeesInUnitInputData>();
    EXPECT_EQ(input.FUnitId, 5);
    EXPECT_EQ(input.FEmpId, 0);
    EXPECT_EQ(input.SubUnitsLevel(), c.level);
    EXPECT_EQ(input.IncludeSubUnits(), c.include);
  }
}

// Years 1 to 9999 and months 1 to 12 are accepted, with both ends and the values just outside them
// in the table. A bad month gives a false Result, not an error.
TEST(ParserRulesTest, CalendarMonthMustBeADate) {
  struct TCase {
    const char* members;
    bool expected;
  } const cases[] = {
      {R"("year":"2024","month":"13")", false}, {R"("year":"2024","month":"0")", false},
      {R"("year":"0","month":"1")", false},     {R"("year":"10000","month":"1")", false},
      {R"("year":"9999","month":"12")", true},  {R"("year":"1","month":"1")", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    EXPECT_EQ(
        ParseInput<TGetGlobalCalendarInputData>(TMethodType::mtGet, WithApp(c.members)).Result,
        c.expected);
    // The employee calendar follows the same date rule; the prefix only adds the restId it is sent
    // with.
    EXPECT_EQ(ParseInput<TGetEmployeeCalendarInputData>(
                  TMethodType::mtGet, WithApp(std::string(R"("restId":"3",)") + c.members))
                  .Result,
              c.expected);
  }
}

TEST(ParserRulesTest, CampaignElementOrdinalIsChecked) {
  EXPECT_EQ(ParseInput<TElementWebInputData>(TMethodType::mtGet,
                                             WithApp(R"("id":"1","usedElementInCampaign":"4")"))
                .Input<TElementWebInputData>()
                .FUsedElementInCampaign,
            uecForm);
  // Ordinal 4 is accepted above, and 5 is the first one past the end. 259 is 256 + 3, so narrowing
  // it to one byte before the range check would turn it into the valid ordinal 3; the check has to
  // see the full value, which the message also repeats.
  for (const char* ordinal : {"5", "259", "-1"}) {
    SCOPED_TRACE(ordinal);
    EXPECT_EQ(ParseError<TElementWebInputData>(
                  TMethodType::mtGet,
                  WithApp(std::string(R"("id":"1","usedElementInCampaign":")") + ordinal + "\"")),
              std::string("TEnumHelper.IntToEnum: value \"") + ordinal +
                  "\" is not in range for type \"TUsedElementInCampaign\"!");
  }
}

TEST(ParserRulesTest, EntityListFilters) {
  // On GET a campaignFormId replaces the sent filterData entirely; the two conditions are not
  // joined. On POST the same members leave filterData as it was sent.
  const auto campaign = ParseInput<TCRUDMethodGetListInputData>(
      TMethodType::mtGet, WithApp(R"("filterData":"Name = 'x'","campaignFormId":"12")"));
  ASSERT_TRUE(campaign.Result);
  EXPECT_EQ(campaign.Input<TCRUDMethodGetListInputData>().FFilterData, "CampaignFormId = 12");

  const auto not_get = ParseInput<TCRUDMethodGetListInputData>(
      TMethodType::mtPost, WithApp(R"("filterData":"Name = 'x'","campaignFormId":"12")"));
  EXPECT_EQ(not_get.Input<TCRUDMethodGetListInputData>().FFilterData, "Name = 'x'");

  EXPECT_FALSE(ParseInput<TCRUDMethodEmpCampFormIdGetListInputData>(
                   TMethodType::mtGet, WithApp(R"("restId":"5","getCampaignFormId":"false")"))
                   .Result);
}

TEST(ParserRulesTest, CommaListsThatCannotBeRead) {
  // The element index in the message counts from zero, so in "1,,3" the empty middle element is
  // #1. An empty element is an error and is not skipped.
  EXPECT_EQ(
      ParseError<TEDocsToSignInputData>(
          TMethodType::mtGet, WithApp(R"("restId":"3","signedDocsFilter":"0","docTypes":"1,,3")")),
      "TArrayHelper.StringToArray: Array element #1 () is not valid Integer!");
  // A wholly empty text is a list with no elements, not a list with one unreadable element, so it
  // parses.
  const auto empty = ParseInput<TEDocsToSignInputData>(
      TMethodType::mtGet, WithApp(R"("restId":"3","signedDocsFilter":"0","docTypes":"")"));
  ASSERT_TRUE(empty.Result);
  EXPECT_TRUE(empty.Input<TEDocsToSignInputData>().FDocTypes.empty());

  // Here the elements are readable integers, but the value itself is refused, and the message
  // names 8, not the 5 before it. The text is compared byte for byte, so this file's encoding must
  // match that of the parser's message.
  EXPECT_EQ(ParseError<TEmployeeDocumentGetListInputData>(
                TMethodType::mtGet, WithApp(R"("restId":"3","docTypes":"5,8")")),
            "Невалиден тип прикачен документ 8");
}

// A date-time member must name a day from 0001-01-01 to 9999-12-31: a number
// past either end (1e300 would travel to the server) or a text that its
// offset carries past one is refused with a parse error (the handler's 400).
TEST(ParserRulesTest, DateTimesOutsideTheDateRangeAreRefused) {
  // Numbers count days, with 0 being 1899-12-30: -693593 is 0001-01-01 and 2958465 is 9999-12-31.
  // The fraction is the time of day, so 2958465.5 is noon of the last day and still fits, while
  // 2958466 is the next midnight. Texts are judged after applying the offset: 00:30+01:00 on the
  // first day falls on the day before and is refused, while 01:30+01:00 becomes 00:30 of the same
  // day and is read.
  const struct {
    const char* at_date;  // as JSON text
    const char* error;    // nullptr: read
  } cases[] = {
      {"1e300", "Date-time value out of range: 1e300"},
      {"-1e300", "Date-time value out of range: -1e300"},
      {"-693594", "Date-time value out of range: -693594"},
      {"2958466", "Date-time value out of range: 2958466"},
      {R"("0001-01-01T00:30:00+01:00")",
       R"(Date-time value out of range: "0001-01-01T00:30:00+01:00")"},
      {R"("9999-12-31T23:30:00-01:00")",
       R"(Date-time value out of range: "9999-12-31T23:30:00-01:00")"},
      {"-693593", nullptr},
      {"2958465.5", nullptr},
      {R"("0001-01-01T01:30:00+01:00")", nullptr},
      {R"("9999-12-31T22:30:00-01:00")", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at_date);
    // The value is inserted as it stands, so numbers reach the parser as JSON numbers and the date
    // texts bring their own quotes, which is why the expected errors show those quotes as well.
    const std::string input = WithApp(std::string(R"("restId":"3","atDate":)") + c.at_date);
    if (c.error != nullptr) {
      EXPECT_EQ(ParseError<TIsAbsentInputData>(TMethodType::mtGet, input), c.error);
    } else {
      EXPECT_TRUE(ParseInput<TIsAbsentInputData>(TMethodType::mtGet, input).Result);
    }
  }
}

}  // namespace
}  // namespace kavet
