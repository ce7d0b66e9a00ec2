/*
 * Checks the conversions between database entities and the objects that travel to and from the
 * portal. Entities are loaded from the server's JSON, whose keys differ in case and name from the
 * portal's, then converted and compared as complete text. The opposite direction copies request
 * input into entities and looks at which nullable values were set. Between them the tests fix what
 * an absent value turns into on each side: a start value in transfer objects, and no value at all
 * in entities.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/dbx/rest_json.h"
#include "platform/json/json_parser.h"
#include "web_model/entities/emp_abs_entity.h"
#include "web_model/entities/emp_add_field_entity.h"
#include "web_model/entities/emp_base_data_entity.h"
#include "web_model/entities/emp_managers_entity.h"
#include "web_model/entities/subst_entity.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/leave_request.h"
#include "web_model/transfer/day_calendar.h"

namespace kavet {
namespace {

using dbx::TRestJson;

// Besides renaming keys, two values are translated: the text "T" for sex becomes true, and
// identifier type 3 gives foreigner false. Strings the source lacks come out as "", so clients
// find the same members for each employee.
TEST(Conversions, BaseDataGoldenJsonWithTheThreeFNamedMembers) {
  TEmpBaseDataEntity entity;
  entity.LoadFromJson(
      R"({"iDX":17,"uNITIDX":3,"fIRSTNAME":"Иван","sECONDNAME":"П.","tHIRDNAME":"Иванов",)"
      R"("eGNNUMBER":"8001011234","bIRTHDATE":"1980-01-31T00:00:00.000Z",)"
      R"("bIRTHTOWNNAME":"София","sEX":"T","iDENTIFIERTYPE":3,"pASSDATE":"2020-05-06T00:00:00.000Z",)"
      R"("eMAIL":"i@x.bg","fIRSTNAME2":"Ivan","uNITNAME2":"IT"})");
  const auto data = entity.ToEmpBaseData();
  EXPECT_EQ(TRestJson::ObjectToJsonString(*data),
            R"({"id":17,"unitId":3,"unitName":"","firstName":"\u0418\u0432\u0430\u043D",)"
            R"("secondName":"\u041F.","thirdName":"\u0418\u0432\u0430\u043D\u043E\u0432",)"
            R"("egn":"8001011234","birthDay":"1980-01-31T00:00:00.000Z",)"
            R"("birthTownName":"\u0421\u043E\u0444\u0438\u044F","birthRegName":"",)"
            R"("birthMunicName":"","residTownName":"","residRegName":"","residMunicName":"",)"
            R"("sex":true,"foreigner":false,"officeNumber":"","passportNumber":"",)"
            R"("passportSeries":"","passportDate":"2020-05-06T00:00:00.000Z","passportMVR":"",)"
            R"("address":"","postCode":"","email":"i@x.bg","homePhone":"","officePhone":"",)"
            R"("firstName2":"Ivan","secondName2":"","thirdName2":"","unitName2":"IT",)"
            R"("passMVR2":"","address2":"","birthTownName2":"","birthRegName2":"",)"
            R"("birthMunicName2":"","residRegName2":"","residTownName2":"","residMunicName2":""})");
}

// The entity can tell unset from zero but the transfer object cannot. Its dates start at zero,
// which is written as 1899-12-30, and its missing reason becomes 0. LeaveRequest to entity
// reverses this by treating such dates as unset.
TEST(Conversions, AbsenceToLeaveRequestLeavesUnsetValuesAtTheirStart) {
  TPortalEmpAbsEntity absence;
  absence.LoadFromJson(
      R"({"iDX":9,"iTEMIDX":2,"eMPIDX":5,"fROMDATE":"2024-07-01T00:00:00.000Z",)"
      R"("tODATE":"2024-07-05T00:00:00.000Z","aBSDAYSCOUNT":5,"aBSSTATUS":7,"nOTES":"море",)"
      R"("rEPLEMPIDX":6,"isRequestSigned":true})");
  const TLeaveRequest request(absence);
  EXPECT_EQ(TRestJson::ObjectToJsonString(request),
            R"({"id":9,"itemId":2,"employeeId":5,"fromDate":"2024-07-01T00:00:00.000Z",)"
            R"("toDate":"2024-07-05T00:00:00.000Z","paidTo":"1899-12-30T00:00:00.000Z",)"
            R"("absDaysCount":5,"documentDate":"1899-12-30T00:00:00.000Z","replEmployeeId":6,)"
            R"("absReasonId":0,"absStatus":7,"notes":"\u043C\u043E\u0440\u0435",)"
            R"("requestDate":"1899-12-30T00:00:00.000Z","requestNo":"","isRequestSigned":true,)"
            R"("isOrderSigned":false})");
}

// Required members are read in a chain that stops at the first one missing. toDate comes before
// paidTo and is stored, while the substitute, status and notes come after it and keep their old
// values although the input has them. The reason, document and request members are read outside
// that chain, so a failed Parse can leave the object partly changed.
TEST(Conversions, LeaveRequestWithoutPaidToFailsYetReadsTheOptionalMembers) {
  TLeaveRequest request;
  // A value other than the default, so that notes left unread can be told from notes cleared.
  request.FNotes = "old";
  EXPECT_FALSE(request.Parse(json::Parse(
      R"({"id":1,"itemId":2,"employeeId":3,"fromDate":"2024-07-01T00:00:00.000Z",)"
      R"("toDate":"2024-07-02T00:00:00.000Z","absDaysCount":2,"replEmployeeId":4,)"
      R"("absStatus":5,"notes":"n","absReasonId":6,"documentDate":"2024-06-01T00:00:00.000Z",)"
      R"("requestNo":"R-1","requestDate":"2024-06-02T00:00:00.000Z"})")));
  EXPECT_EQ(request.FToDate, rtl::EncodeDate(2024, 7, 2));
  EXPECT_EQ(request.FReplEmployeeId, 0);
  EXPECT_EQ(request.FAbsStatus, 0);
  EXPECT_EQ(request.FNotes, "old");
  EXPECT_EQ(request.FAbsReasonId, 6);
  EXPECT_EQ(request.FDocumentDate, rtl::EncodeDate(2024, 6, 1));
  EXPECT_EQ(request.FRequestNo, "R-1");
  EXPECT_EQ(request.FRequestDate, rtl::EncodeDate(2024, 6, 2));
}

// Starts from a request with few fields filled in. A reason of -1 is out of range and a zero date
// counts as empty, so both stay unset in the entity, whereas the item id and request number are
// copied plainly, even as 0 and "".
TEST(Conversions, LeaveRequestIntoAbsenceSetsOptionalValuesOnlyInRange) {
  TLeaveRequestPutInputData input;
  TLeaveRequest& request = *input.FLeaveRequest;
  request.FId = 9;
  request.FEmployeeId = 5;
  request.FFromDate = rtl::EncodeDate(2024, 7, 1);
  request.FAbsReasonId = -1;
  request.FNotes = "море";
  TPortalEmpAbsEntity absence;
  input.CopyToEntity(absence);
  EXPECT_EQ(absence.Idx()->GetValue(), 9);
  EXPECT_EQ(absence.FromDate()->GetValue(), rtl::EncodeDate(2024, 7, 1));
  EXPECT_EQ(absence.ItemIdx()->GetValue(), 0);
  EXPECT_FALSE(absence.AbsReasIdx()->HasValue());
  EXPECT_FALSE(absence.PayedTo()->HasValue());
  EXPECT_FALSE(absence.DocDate()->HasValue());
  EXPECT_FALSE(absence.RequestDate()->HasValue());
  EXPECT_EQ(absence.Notes()->GetValue(), "море");
  EXPECT_EQ(absence.RequestNo()->GetValue(), "");

  // Zero is the lowest reason that is accepted. The same entity is filled a second time, which
  // shows that values left unset before can be set by a later copy.
  request.FAbsReasonId = 0;
  request.FPaidTo = rtl::EncodeDate(2024, 7, 3);
  input.CopyToEntity(absence);
  EXPECT_EQ(absence.AbsReasIdx()->GetValue(), 0);
  EXPECT_EQ(absence.PayedTo()->GetValue(), rtl::EncodeDate(2024, 7, 3));
  // The change mark matters as well as the value, because it shows the entity took the date as an
  // assignment.
  EXPECT_TRUE(absence.PayedTo()->ValueChanged());
}

// An id of -1 passes through unchanged; this conversion does not turn it into an unset value.
TEST(Conversions, AdditionalFieldBothWays) {
  TPutEmployeeAddFieldsInputData input;
  input.FEmpAddField->FId = -1;
  input.FEmpAddField->FEmpId = 5;
  input.FEmpAddField->FAddFieldIdx = 3;
  input.FEmpAddField->FStrValue = "синьо";
  TEmpAddFieldEntity entity;
  input.CopyToEntity(entity);
  EXPECT_EQ(entity.ToJson(), R"({"iDX":-1,"empIdx":5,"addFieldIdx":3,)"
                             R"("strValue":"\u0441\u0438\u043D\u044C\u043E"})");

  // Collections are loaded from an object whose single member is named after the collection class.
  // The first record has no strValue and must come out as "" rather than fail or be skipped.
  TEmpAddFieldCollection fields;
  fields.LoadFromJson(R"({"TEmpAddFieldCollection":[{"iDX":1,"empIdx":5,"addFieldIdx":3},)"
                      R"({"iDX":2,"empIdx":5,"addFieldIdx":4,"strValue":"x"}]})");
  const TEmpAddFieldEntList list = fields.ToEmpAddFieldEntList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(TRestJson::ObjectToJsonString(*list[0]),
            R"({"id":1,"employeeId":5,"addFieldId":3,"strValue":""})");
  EXPECT_EQ(list[1]->StrValue, "x");
}

// Three collections with similar but not equal rules. Managers use the key "iDX", the two
// substitute collections "idx", and the case has to match the entity's own field name.
TEST(Conversions, ManagersAndSubstitutesToTransferLists) {
  TEmpManagersCollection managers;
  managers.LoadFromJson(R"({"TEmpManagersCollection":[{"iDX":4,"managerName":"Иван Иванов",)"
                        R"("managerName2":"Ivan Ivanov","priority":1,"managerEmail":"i@x.bg"}]})");
  const TEmpManagerList list = managers.ToEmpManagerList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(
      TRestJson::ObjectToJsonString(*list[0]),
      R"({"id":4,"managerName":"\u0418\u0432\u0430\u043D \u0418\u0432\u0430\u043D\u043E\u0432",)"
      R"("managerName2":"Ivan Ivanov","priority":1,"managerEmail":"i@x.bg"})");

  TEmpPersSubstCollection personal;
  personal.LoadFromJson(R"({"TEmpPersSubstCollection":[{"idx":8,"empFirstName":"Ана",)"
                        R"("quitDate":"2024-01-01T00:00:00.000Z","priority":2,"unitIdx":3}]})");
  const TEmpPersSubstList persons = personal.ToEmpPersSubstList();
  ASSERT_EQ(persons.size(), 1u);
  // The input's quitDate is missing from this output, since personal substitutes do not pass it
  // on, and unitIdx is renamed to unitId. No portal user is given in the input, so the flag keeps
  // its start value of false.
  EXPECT_EQ(TRestJson::ObjectToJsonString(*persons[0]),
            R"({"id":8,"empFirstName":"\u0410\u043D\u0430","empSecondName":"","empThirdName":"",)"
            R"("email":"","priority":2,"empFirstName2":"","empSecondName2":"","empThirdName2":"",)"
            R"("unitId":3,"hasPortalUser":false})");

  TSubstCollection substitutes;
  substitutes.LoadFromJson(
      R"({"TSubstCollection":[{"idx":8,"quitDate":"2024-01-01T00:00:00.000Z"}]})");
  // Ordinary substitutes do keep the quit date. Using at(0) turns an empty result into an
  // exception instead of undefined behaviour.
  EXPECT_EQ(substitutes.ToEmpSubstList().at(0)->QuitDate, rtl::EncodeDate(2024, 1, 1));
}

// Reserved and WorkDH are set to show that they stay behind: the portal's form of a day has no
// member for either.
TEST(Conversions, CalendarDaysFromTheServersRecords) {
  TExpandedDayCalendarRec rec;
  rec.DayNo = 3;
  rec.IsWorkDay = true;
  rec.IsActive = true;
  rec.Reserved = true;
  rec.ShiftNo = 2;
  rec.AbsNo = 7;
  rec.WorkDH = 8;
  EXPECT_EQ(TRestJson::ObjectToJsonString(TExpandedDayCalendar(rec)),
            R"({"dayNo":3,"shiftNo":2,"absNo":7,"isWorkDay":true,"isHoliday":false,)"
            R"("isActive":true})");
  // The plain calendar day is the narrower form, without absNo and isActive.
  TDayCalendarRec day;
  day.DayNo = 6;
  day.IsHoliday = true;
  day.ShiftNo = 1;
  EXPECT_EQ(TRestJson::ObjectToJsonString(TDayCalendar(day)),
            R"({"dayNo":6,"shiftNo":1,"isWorkDay":false,"isHoliday":true})");
}

}  // namespace
}  // namespace kavet
