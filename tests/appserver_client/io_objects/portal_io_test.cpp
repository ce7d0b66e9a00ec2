// The portal IO classes, the calendar wrappers and an object list in their
// wire form (hand-written JSON both ways), and the behaviour of the role
// lists, the login answer's copy and the list options.

#include <gtest/gtest.h>

#include "appserver_client/io_objects/administrator_types.h"
#include "appserver_client/io_objects/calendar_wrappers.h"
#include "appserver_client/io_objects/noinap_types.h"
#include "appserver_client/io_objects/object_list.h"
#include "appserver_client/io_objects/portal_methods_io.h"
#include "appserver_client/io_objects/portal_status_types.h"
#include "appserver_client/io_objects/serial_num_data.h"
#include "core/helpers/generics.h"
#include "platform/json/json_parser.h"
#include "web_model/input_data/eddosier_log.h"
#include "web_model/input_data/unit_list_options.h"

namespace kavet {
namespace {

std::string Marshalled(const dbx::TMarshalObject& Object) {
  return dbx::TJSONMarshal().Marshal(Object).ToJSON();
}

// Goes through the parser and the unmarshaller, so the caller owns a fresh object that shares
// nothing with the text.
template <class T>
std::unique_ptr<T> Read(const std::string& Text) {
  return dbx::TJSONUnMarshal().UnmarshalAs<T>(json::Parse(Text));
}

// The same text serves as the expected output and as the input of the way back, so writer and
// reader are held to one form. The two enumeration-like values differ on the wire: the
// authentication mode is the plain number 2, the application is the name "watPerformance".
TEST(PortalIOTest, LoginInputTravelsWithItsApplicationByName) {
  // Text beyond ASCII travels as \u escapes.
  TPortalLoginInputData login(7, 2, "ivan", "таен", watPerformance);
  const std::string expected =
      R"({"type":"WebPortal.MethodsIO.TPortalLoginInputData","id":1,"fields":{"FDbId":7,)"
      R"("FUserName":"ivan","FPassword":"\u0442\u0430\u0435\u043D","FAuthMode":2,"FWebAppType":"watPerformance"}})";
  EXPECT_EQ(Marshalled(login), expected);
  auto back = Read<TPortalLoginInputData>(expected);
  EXPECT_EQ(back->FDbId, 7);
  EXPECT_EQ(back->FPassword, "таен");
  EXPECT_EQ(back->FWebAppType, watPerformance);
}

const char* const kLoginAnswer =
    R"({"type":"WebPortal.MethodsIO.TWebLoginReturnData","id":1,"fields":{)"
    R"("FDisplayName":"\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432","FEmail":"ivan@example.org","FEmpId":17,"FFlags":3,)"
    R"("FRoles":{"type":"WebPortal.MethodsIO.TWebUserRoles","id":2,"fields":{)"
    R"("FPortalRoles":[1,2],"FPossessionRoles":[],"FPerformanceReviewRoles":[6,8]}},)"
    R"("FErrorCode":0,"FErrorMessage":"","FCompanyName":"\u041A\u0430\u0432\u0435\u0442 \u041E\u041E\u0414","FCompanyName2":"Kavet Ltd",)"
    R"("FDbId":3,"FAltDbId":4,"FPortalUserId":55,"FSubUnitLimit":2,"FDefaultAuthType":1,)"
    R"("FAltDbAlias":0,"FEmployeeName":"\u0418\u0432\u0430\u043D","FEmployeeName2":"Ivan"}})";

TEST(PortalIOTest, LoginAnswerWithRolesReadsAndWritesBack) {
  auto answer = Read<TWebLoginReturnData>(kLoginAnswer);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->FDisplayName, "Иван Петров");
  EXPECT_EQ(answer->FEmpId, 17);
  ASSERT_NE(answer->FRoles, nullptr);
  EXPECT_EQ(answer->FRoles->FPortalRoles, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(answer->FRoles->FPossessionRoles.empty());
  EXPECT_EQ(answer->FRoles->FPerformanceReviewRoles, (std::vector<int32_t>{6, 8}));
  EXPECT_EQ(answer->FAltDbId, 4);
  EXPECT_EQ(answer->FEmployeeName2, "Ivan");
  // Catches what the single checks above leave out: a field that is dropped, renamed or moved
  // changes the text.
  EXPECT_EQ(Marshalled(*answer), kLoginAnswer);
}

TEST(PortalIOTest, LoginAnswerCopiesEveryFieldIntoItsOwnRoles) {
  auto source = Read<TWebLoginReturnData>(kLoginAnswer);
  TWebLoginReturnData copy;
  // The address is taken before the copy, so the check below can tell whether the roles were
  // filled in place or the pointer was replaced.
  const TWebUserRoles* own_roles = copy.FRoles.get();
  copy.CopyFrom(source.get());
  EXPECT_EQ(copy.FRoles.get(), own_roles) << "the target keeps its roles object";
  // The source goes first, so a copy that merely pointed at the source's roles could not pass as
  // an independent one.
  source.reset();
  EXPECT_EQ(Marshalled(copy), kLoginAnswer) << "the copy outlives its source";

  TPortalLoginInputData other;
  TWebLoginReturnData untouched;
  // A value other than the default shows whether a refused copy has already reset or overwritten
  // something.
  untouched.FEmpId = 5;
  // Catches just the IO exception; another type would escape and fail the test. The fallback text
  // makes a missing exception show up as a readable mismatch.
  auto message = [&](const TServerMethodsIOBase* from) {
    try {
      untouched.CopyFrom(from);
    } catch (const EServerMethodIOException& e) {
      return e.Message();
    }
    return std::string("(nothing raised)");
  };
  EXPECT_EQ(message(nullptr), "Cannot copy a nil to TWebLoginReturnData!");
  EXPECT_EQ(message(&other), "Cannot copy a TPortalLoginInputData to TWebLoginReturnData!");
  EXPECT_EQ(untouched.FEmpId, 5);
}

TEST(PortalIOTest, RolesGoToTheListOfTheirApplication) {
  TWebUserRoles roles;
  // The role number alone decides the list: 8 goes to performance review, 1 to the portal and 4 to
  // possessions. Adding 8 twice keeps both entries, so the lists do not remove duplicates.
  roles.AddRole(8);  // performance review
  roles.AddRole(8);
  roles.AddRole(1);  // portal
  roles.AddRole(4);  // possessions
  EXPECT_EQ(roles.FPerformanceReviewRoles, (std::vector<int32_t>{8, 8}));
  EXPECT_EQ(roles.FPortalRoles, (std::vector<int32_t>{1}));
  EXPECT_EQ(roles.FPossessionRoles, (std::vector<int32_t>{4}));
  EXPECT_ANY_THROW(roles.AddRole(999));
  // The total stays at 2 + 1 + 1 = 4, which shows that the refused role 999 did not land in a list
  // before the exception.
  EXPECT_EQ(roles.FPortalRoles.size() + roles.FPossessionRoles.size() +
                roles.FPerformanceReviewRoles.size(),
            4u)
      << "an unknown role adds nothing";
  TWebUserRoles copy;
  copy.CopyFrom(roles);
  // Clearing the original after the copy proves that the copy has its own vectors.
  roles.Clear();
  EXPECT_TRUE(roles.FPortalRoles.empty() && roles.FPossessionRoles.empty() &&
              roles.FPerformanceReviewRoles.empty());
  EXPECT_EQ(copy.FPerformanceReviewRoles, (std::vector<int32_t>{8, 8})) << "copies are apart";
}

TEST(PortalIOTest, LeaveListInputCarriesItsOptionsAsBitsAndItsFilter) {
  // The set of options is stored as one integer in which each option is a bit. The two options
  // here take bits 0 and 3, so the field holds 1 + 8 = 9, and Options() turns 9 back into the same
  // set. The filter is handed over by unique_ptr, so the input owns it.
  TEmployeesLeaveRequestInputData input(17, {eaoForManager, eaoForSubstitution}, 2, 3, 25,
                                        std::make_unique<TAbsFilters>(1, 2, 3, 4, 5));
  EXPECT_EQ(input.FOptions, 9);
  EXPECT_EQ(input.Options(), (TEmpAbsListOptions{eaoForManager, eaoForSubstitution}));
  const std::string expected =
      R"({"type":"WebPortal.MethodsIO.TEmployeesLeaveRequestInputData","id":1,"fields":{)"
      R"("FEmpId":17,"FOptions":9,"FMaxLevels":2,"FPageNo":3,"FPageSize":25,)"
      R"("FFilter":{"type":"WebPortal.MethodsIO.TAbsFilters","id":2,"fields":{)"
      R"("FPeriodFilter":1,"FManagerFilter":2,"FStatusFilter":3,"FTypeFilter":4,)"
      R"("FPaidStatusFilter":5}}}})";
  EXPECT_EQ(Marshalled(input), expected);
  // An empty set must clear the bits set by the constructor and not merely add none.
  input.SetOptions({});
  EXPECT_EQ(input.FOptions, 0);
  auto back = Read<TEmployeesLeaveRequestInputData>(expected);
  ASSERT_NE(back->FFilter, nullptr);
  EXPECT_EQ(back->FFilter->FPaidStatusFilter, 5);
}

TEST(PortalIOTest, UnitListOptionsTravelAsTheirBits) {
  // The bit positions are the wire contract, so reordering the enumeration would change these
  // numbers. The first pair gives 2 + 64 = 66, bits 1 and 6; the single option below is bit 14,
  // which is 16384.
  EXPECT_EQ(TSetConvertor::FromSet(TUnitListOptions{ulmIncludeSubUnits, ulmIncludeCurrent}), 66);
  EXPECT_EQ(TSetConvertor::FromSet(TUnitListOptions{ulmPersonalSubsOnly}), 16384);
}

TEST(PortalIOTest, LeaveStatusInputSendsTheEntriesItRefersTo) {
  TSetLeaveRequestStatusEntry first;
  first.FId = 101;
  first.FAbsStatus = asApproved;
  first.FDocDate = 46000.5;
  first.FParam4 = "ок";
  TSetLeaveRequestStatusEntry second;
  second.FId = 102;
  second.FAbsStatus = asRejected;
  TSetLeaveRequestStatusInputData input;
  // The list takes addresses of local objects, so it must not delete them. The entries are
  // declared before the input and therefore outlive it.
  input.FEntries.Items = {&first, &second};
  const std::string expected =
      R"({"type":"WebPortal.MethodsIO.TSetLeaveRequestStatusInputData","id":1,"fields":{)"
      R"("FEntries":[)"
      R"({"type":"WebPortal.MethodsIO.TSetLeaveRequestStatusEntry","id":2,"fields":{"FId":101,)"
      R"("FAbsStatus":"asApproved","FDocDate":46000.5,"FParam4":"\u043E\u043A"}},)"
      R"({"type":"WebPortal.MethodsIO.TSetLeaveRequestStatusEntry","id":3,"fields":{"FId":102,)"
      R"("FAbsStatus":"asRejected","FDocDate":0,"FParam4":""}}]}})";
  // Ids are given in writing order: the input is 1 and its entries are 2 and 3. Fields left alone
  // in the second entry are still written, with 0 and an empty string.
  EXPECT_EQ(Marshalled(input), expected);
  auto back = Read<TSetLeaveRequestStatusInputData>(expected);
  ASSERT_EQ(back->FEntries.Items.size(), 2u);
  EXPECT_EQ(back->FEntries.Items[1]->FAbsStatus, asRejected);
  EXPECT_EQ(back->FEntries.Items[0]->FParam4, "ок");
}

TEST(CalendarWrapperTest, DaysTravelAsArraysOfTheirFields) {
  // A day is written as a bare array without field names, so the position alone ties a value to
  // its field. [2,false,true,0] reads as day 2 with IsHoliday true, and the -1 that ends the third
  // day shows that ShiftNo is signed.
  const std::string days =
      R"({"type":"KavetDSCommon.TArrayWrapper<Calendar.Types.TDayCalendarRec>","id":1,)"
      R"("fields":{"FArray":[[1,true,false,2],[2,false,true,0],[3,true,false,-1]]}})";
  auto wrapper = Read<TDayCalendarArrayWrapper>(days);
  ASSERT_EQ(wrapper->Count(), 3u);
  EXPECT_EQ(wrapper->ToArray()[1].DayNo, 2);
  EXPECT_TRUE(wrapper->ToArray()[1].IsHoliday);
  EXPECT_EQ(wrapper->ToArray()[2].ShiftNo, -1);
  EXPECT_EQ(Marshalled(*wrapper), days);
  // An empty wrapper still writes its array as [], not as null, and keeps its type name.
  EXPECT_EQ(Marshalled(TDayCalendarArrayWrapper()),
            R"({"type":"KavetDSCommon.TArrayWrapper<Calendar.Types.TDayCalendarRec>","id":1,)"
            R"("fields":{"FArray":[]}})");

  // The eight elements vary enough to expose a shifted position: the third and fourth are false,
  // the fifth is true, and the last is a fraction that an integer field could not hold.
  const std::string expanded =
      R"({"type":"KavetDSCommon.TArrayWrapper<Calendar.Types.TExpandedDayCalendarRec>","id":1,)"
      R"("fields":{"FArray":[[5,true,false,false,true,1,7,7.5]]}})";
  auto employee = Read<TExpandedDayCalendarArrayWrapper>(expanded);
  ASSERT_EQ(employee->Count(), 1u);
  const TExpandedDayCalendarRec& day = employee->ToArray()[0];
  EXPECT_FALSE(day.IsActive);
  EXPECT_TRUE(day.Reserved) << "the fifth element";
  EXPECT_EQ(day.ShiftNo, 1);
  EXPECT_EQ(day.AbsNo, 7);
  EXPECT_EQ(day.WorkDH, 7.5) << "the last element";
  EXPECT_EQ(Marshalled(*employee), expanded);
  // Growing from 1 to 2 must add a day with zero and false in its fields, not leftover memory.
  employee->SetLength(2);
  EXPECT_EQ(employee->ToArray()[1].WorkDH, 0);
  EXPECT_FALSE(employee->ToArray()[1].IsWorkDay);
}

TEST(ObjectListTest, AListTravelsAsOneObjectHoldingItsItems) {
  // The list takes id 1 and its items 2 and 3. The first item has values in the nullable fields
  // for acceptance and user, the second has null there, so both states go through reading and
  // writing.
  const std::string list =
      R"({"type":"System.Generics.Collections.TObjectList<Administrator.Types.LicenseAgreement.)"
      R"(TLicenseAgreement>","id":1,"fields":{"FItems":[)"
      R"({"type":"Administrator.Types.LicenseAgreement.TLicenseAgreement","id":2,"fields":{)"
      R"("FId":1,"FCreatedOn":45000,"FVersion":3,"FVersionDate":45001,"FKavetVersion":"1.0.0",)"
      R"("FContents":[80,75],"FAcceptedOn":45002.5,"FUserId":9,"FUserName":"ivan",)"
      R"("FMachineName":null,"FIpAddress":null}},)"
      R"({"type":"Administrator.Types.LicenseAgreement.TLicenseAgreement","id":3,"fields":{)"
      R"("FId":2,"FCreatedOn":0,"FVersion":4,"FVersionDate":0,"FKavetVersion":"",)"
      R"("FContents":[],"FAcceptedOn":null,"FUserId":null,"FUserName":null,)"
      R"("FMachineName":null,"FIpAddress":null}}]}})";
  auto agreements = Read<TLicenseAgreementList>(list);
  ASSERT_EQ(agreements->Count(), 2u);
  // The contents travel as an array of byte numbers, not as encoded text.
  EXPECT_EQ(agreements->FItems[0]->FContents, (std::vector<uint8_t>{80, 75}));
  EXPECT_EQ(agreements->FItems[0]->FUserId, 9);
  // A null on the wire becomes an optional without a value, which stays distinct from the zero
  // dates of the same item.
  EXPECT_FALSE(agreements->FItems[1]->FAcceptedOn.has_value());
  EXPECT_EQ(Marshalled(*agreements), list);

  // A list of another item type, read from an empty array, must give a list object with no items
  // rather than a null pointer.
  auto empty = Read<TObjectList<TEddosierLog>>(
      R"({"type":"System.Generics.Collections.TObjectList<EddosierLogClasses.TEddosierLog>",)"
      R"("id":1,"fields":{"FItems":[]}})");
  EXPECT_EQ(empty->Count(), 0u);
}

TEST(SerialNumDataTest, TravelsUnderThePlainClassName) {
  // The type name on the wire lacks the "Object" ending of the C++ class, so the reader has to go
  // by the registered name.
  auto serial = Read<TSerialNumDataObject>(
      R"({"type":"KavetDefs.Types.TSerialNumData","id":1,"fields":{"FValue":12,"FStrValue":"12/А"}})");
  auto copy = serial->ToSerialNumData();
  // The converted value has to stand on its own once the object it came from is destroyed.
  serial.reset();
  EXPECT_EQ(copy->FValue, 12);
  EXPECT_EQ(copy->FStrValue, "12/А");
}

TEST(DeclarationSixTest, CopiesAreDeepAndEmptySlotsStayEmpty) {
  TD6Data source;
  auto person = std::make_unique<TVnoski>(true);
  person->FNames = "Иван";
  auto record = std::make_unique<TVnoskaRec>();
  record->Mon6 = 3;
  record->VnDOO = 12.5;
  person->AddRecord(std::move(record));
  // Raises the count from 1 to 2 without supplying a record, which leaves a null pointer in the
  // second slot. Code that walks the records has to expect that.
  person->SetRecordsCount(2);  // a slot without a record
  source.AddVnoski(std::move(person));
  TD6Data copy;
  // The target starts with a non-personal entry, so the checks below tell replacing from
  // appending: one entry must remain, and it must be the personal one.
  copy.AddVnoski(std::make_unique<TVnoski>(false));
  copy.CopyFrom(source);
  ASSERT_EQ(copy.FVnoskiArr.size(), 1u);
  EXPECT_TRUE(copy.FVnoskiArr[0]->IsPersonal());
  ASSERT_EQ(copy.FVnoskiArr[0]->FRecs.size(), 2u);
  // Different addresses with equal values are what make the copy deep; the empty slot must stay
  // null and not turn into a default record.
  EXPECT_NE(copy.FVnoskiArr[0]->FRecs[0].get(), source.FVnoskiArr[0]->FRecs[0].get());
  EXPECT_EQ(copy.FVnoskiArr[0]->FRecs[0]->VnDOO, 12.5);
  EXPECT_EQ(copy.FVnoskiArr[0]->FRecs[1], nullptr);
}

TEST(AbsSumStatusesTest, ACopyHoldsStatesOfItsOwn) {
  TAbsSumStatuses source;
  auto first = std::make_unique<TAbsSumStatus>();
  first->FAbsSumId = 3;
  first->FAvailableDays = 12.5;
  source.FAbsSumStatus.push_back(std::move(first));
  // A null element checks that the copy constructor does not dereference each slot blindly and
  // keeps the positions.
  source.FAbsSumStatus.push_back(nullptr);
  // The copy lives on the heap so that it can be destroyed before the source is read again. Had
  // the two shared a state, the reset would leave the source with a dangling pointer.
  auto copy = std::make_unique<TAbsSumStatuses>(source);
  ASSERT_EQ(copy->FAbsSumStatus.size(), 2u);
  EXPECT_NE(copy->FAbsSumStatus[0].get(), source.FAbsSumStatus[0].get());
  EXPECT_EQ(copy->FAbsSumStatus[0]->FAvailableDays, 12.5);
  EXPECT_EQ(copy->FAbsSumStatus[1], nullptr);
  copy.reset();
  EXPECT_EQ(source.FAbsSumStatus[0]->FAbsSumId, 3) << "the source's states survive the copy";
  EXPECT_TRUE(TAbsSumStatuses(TAbsSumStatuses()).FAbsSumStatus.empty());
}

}  // namespace
}  // namespace kavet
