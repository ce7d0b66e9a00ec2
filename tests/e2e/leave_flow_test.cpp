// The portal's everyday leave flow end to end, the real gateway program
// over the simulator: Maria Ivanova (18) files a leave request, her manager
// Ivan Petrov (17) finds it waiting and approves it through the portal's
// status change, and Maria then sees it approved and is absent on its days.
// Each step checks the status, the whole answer and the server calls.

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/json/json_parser.h"
#include "platform/rtl/format.h"
#include "tests/e2e/golden_envelopes.h"
#include "tests/e2e/live_gateway.h"

namespace kavet::e2e {
namespace {

struct TStep {
  const char* Name;
  const char* Method;
  std::string Target;
  std::string Body;
  int Status;
  std::string Answer;  // the envelope, compact JSON
  std::vector<std::string> Calls;
  THeaderList Headers = {};
};

// The envelope read back with its text as UTF-8 and the thread id of error
// messages left out.

// One leave request as the portal reads it back; a date the request does
// not have comes back as day 0 (1899-12-30).
struct TRead {
  int Id;
  int ItemId;
  const char* From;
  const char* To;
  const char* PaidTo;
  int Days;
  const char* DocumentDate;
  int ReplEmpId;
  int Status;
  const char* Notes;
  const char* RequestDate = "1899-12-30";
  const char* RequestNo = "";
};

std::string Request(const TRead& Read) {
  return rtl::Format(R"({"id":%d,"itemId":%d,"employeeId":18,"fromDate":"%sT00:00:00.000Z",)"
                     R"("toDate":"%sT00:00:00.000Z","paidTo":"%sT00:00:00.000Z","absDaysCount":%d,)"
                     R"("documentDate":"%sT00:00:00.000Z","replEmployeeId":%d,"absReasonId":0,)"
                     R"("absStatus":%d,"notes":"%s","requestDate":"%sT00:00:00.000Z",)"
                     R"("requestNo":"%s","isRequestSigned":false,"isOrderSigned":false})",
                     Read.Id, Read.ItemId, Read.From, Read.To, Read.PaidTo, Read.Days,
                     Read.DocumentDate, Read.ReplEmpId, Read.Status, Read.Notes, Read.RequestDate,
                     Read.RequestNo);
}

std::string ListCall(int EmpId, int Options) {
  return rtl::Format(
      R"(TKavetServerMethods.GetEmpAbsList(json "{"type":"WebPortal.MethodsIO.TEmployeesLeaveRequestInputData",)"
      R"("id":1,"fields":{"FEmpId":%d,"FOptions":%d,"FMaxLevels":0,"FPageNo":1,"FPageSize":10,)"
      R"("FFilter":{"type":"WebPortal.MethodsIO.TAbsFilters","id":2,"fields":{"FPeriodFilter":0,)"
      R"("FManagerFilter":0,"FStatusFilter":0,"FTypeFilter":0,"FPaidStatusFilter":0}}}}", boolean false))",
      EmpId, Options);
}

// The approval of request 304 as the server receives it.
std::string ApprovalCall(int DocDate) {
  return rtl::Format(
      R"(TKavetServerMethods.SetLeaveRequestStatus(json "{"type":"WebPortal.MethodsIO.)"
      R"(TSetLeaveRequestStatusInputData","id":1,"fields":{"FEntries":[)"
      R"({"type":"WebPortal.MethodsIO.TSetLeaveRequestStatusEntry","id":2,"fields":{)"
      R"("FId":304,"FAbsStatus":"asApproved","FDocDate":%d,"FParam4":"ok"}}]}}"))",
      DocDate);
}

std::string Pending(int FromManager) {
  return Success(rtl::Format(R"({"pendingApprovalsFromSubstitute":0,)"
                             R"("pendingApprovalsFromManager":%d,)"
                             R"("pendingApprovalsForSubstitution":0})",
                             FromManager));
}

class LeaveFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(gateway_.Port(), 0);
    // The portal database initialises on its first request.
    ASSERT_EQ(gateway_.Send("GET", "/employees/19/basedata?dbAlias=2").Status, 200)
        << gateway_.GatewayStderr();
  }
  void TearDown() override { EXPECT_EQ(gateway_.Stop(), 0) << gateway_.GatewayStderr(); }

  void Run(const std::vector<TStep>& Steps) {
    for (const TStep& step : Steps) {
      SCOPED_TRACE(step.Name);
      gateway_.MarkCalls();
      const web::test::TRawResponse answer =
          gateway_.Send(step.Method, step.Target, step.Body, step.Headers);
      EXPECT_EQ(answer.Status, step.Status);
      EXPECT_EQ(Readable(answer.Body), Readable(step.Answer));
      EXPECT_EQ(gateway_.CallsSinceMark(), step.Calls);
    }
  }

  TLiveGateway gateway_;
};

TEST_F(LeaveFlowTest, TheManagerApprovesWhatTheEmployeeFiled) {
  // 21 to 23 December 2026, Monday to Wednesday; Georgi (19) stands in.
  // The demo data holds absences up to id 303, so the new one is 304.
  // Maria's approved demo absence of 3 December (302) stays in her lists.
  const std::string filed =
      Request({304, 1, "2026-12-21", "2026-12-23", "2026-12-23", 3, "1899-12-30", 19, 7, "family"});
  const std::string approved =
      Request({304, 1, "2026-12-21", "2026-12-23", "2026-12-23", 3, "2026-12-18", 19, 0, "family"});
  const std::string earlier =
      Request({302, 2, "2026-12-03", "2026-12-03", "1899-12-30", 1, "1899-12-30", 17, 0, ""});
  const std::vector<TStep> steps = {
      {"Maria files the request",
       "POST",
       "/employees/18/leaverequests",
       R"({"dbAlias":2,"id":0,"itemId":1,"employeeId":18,"fromDate":"2026-12-21T00:00:00.000Z",)"
       R"("toDate":"2026-12-23T00:00:00.000Z","paidTo":"2026-12-23T00:00:00.000Z",)"
       R"("absDaysCount":3,"replEmployeeId":19,"absStatus":7,"notes":"family"})",
       201,
       Success("304"),
       {R"(TKavetServerMethods.SaveEmpAbsRequest(string "{"iDX":0,"iTEMIDX":1,"eMPIDX":18,)"
        R"("fROMDATE":"2026-12-21T00:00:00.000Z","tODATE":"2026-12-23T00:00:00.000Z",)"
        R"("pAYEDTO":"2026-12-23T00:00:00.000Z","aBSDAYSCOUNT":3,"rEPLEMPIDX":19,)"
        R"("aBSREASIDX":0,"aBSSTATUS":7,"nOTES":"family","rEQUESTNO":""}"))"}},
      {"Maria's list: the new request pending, the latest first",
       "GET",
       "/employees/18/leaverequests?dbAlias=2&options=0&maxLevel=0&pageNo=1&pageSize=10",
       "",
       200,
       Success(R"({"totalRows":2,"pageNo":1,"empAbsCollection":[)" + filed + "," + earlier + "]}"),
       {ListCall(18, 0)}},
      {"Ivan has one request to approve",
       "GET",
       "/employees/17/approvalpendingrequests?dbAlias=2",
       "",
       200,
       Pending(1),
       {"TKavetServerMethods.PendingRequests(int32 17)"}},
      {"Ivan's list of his employees' requests",
       "GET",
       "/employees/17/leaverequests?dbAlias=2&options=1&maxLevel=0&pageNo=1&pageSize=10",
       "",
       200,
       Success(R"({"totalRows":2,"pageNo":1,"empAbsCollection":[)" + filed + "," + earlier + "]}"),
       {ListCall(17, 1)}},
      {"Ivan approves it",
       "PUT",
       "/leaverequests",
       R"({"entityData":[{"id":304,"absStatus":0,"docDate":"2026-12-18T00:00:00.000Z",)"
       R"("param4":"ok"}]})",
       200,
       Success("1"),
       {ApprovalCall(46374)},
       // This route takes its database from the header only.
       {{"dbAlias", "2"}}},
      {"Maria reads it approved, with the approval's date",
       "GET",
       "/employees/18/leaverequests/304?dbAlias=2",
       "",
       200,
       Success(approved),
       {R"(TKavetServerMethods.GetEmpAbsRequest(json "{"type":"WebPortal.MethodsIO.)"
        R"(TGetLeaveRequestInputData","id":1,"fields":{"FLeaveRequestId":304,"FDbId":2}}"))"}},
      {"nothing waits for Ivan any more",
       "GET",
       "/employees/17/approvalpendingrequests?dbAlias=2",
       "",
       200,
       Pending(0),
       {"TKavetServerMethods.PendingRequests(int32 17)"}},
      {"Maria is absent on 22 December, Georgi standing in",
       "GET",
       "/employees/18/isabsent?dbAlias=2&atDate=2026-12-22",
       "",
       200,
       Success(R"({"isAbsent":true,"substEmployeeId":19})"),
       {"TKavetServerMethods.IsEmpAbsentToday(int32 18, datetime 46378, int32 0)"}},
      {"the portal's calendar shows it approved",
       "GET",
       "/absences?dbAlias=2&empId=0&unitId=0&unitsFilter=0&isManager=false&subUnitLimit=0&"
       "includeStatuses=0&fromDate=2026-12-21T00:00:00.000Z&toDate=2026-12-23T00:00:00.000Z",
       "",
       200,
       Success(R"([{"absenceId":304,"firstName":"Мария","secondName":"Иванова","thirdName":"",)"
               R"("firstName2":"Maria","secondName2":"Ivanova","thirdName2":"","employeeId":18,)"
               R"("fromDate":"2026-12-21T00:00:00.000Z","toDate":"2026-12-23T00:00:00.000Z",)"
               R"("absStatus":0,"absItemId":1,"absDaysCount":3,"unitName":"Цех 1",)"
               R"("unitName2":"Workshop 1"}])"),
       {"TKavetServerMethods.GetNotAvailEmps(int32 0, int32 0, datetime 46377, datetime 46379, "
        "int32 0, boolean false, int32 0, int32 0, boolean false)"}},
  };
  Run(steps);
}

// What the employee files is what everyone reads afterwards: the paid-to,
// document and request dates and the request number stay through a status
// change that brings no document date of its own, and through a change of
// the request that leaves the request date out.
TEST_F(LeaveFlowTest, TheRequestKeepsItsDatesThroughItsChanges) {
  TRead read = {304, 1, "2027-02-08", "2027-02-10", "2027-02-10", 3, "2027-02-01",
                19,  7, "ski",        "2027-01-29", "R-17"};
  const std::string status_change = R"({"entityData":[{"id":304,"absStatus":0,"param4":"ok"}]})";
  const std::string read_call =
      R"(TKavetServerMethods.GetEmpAbsRequest(json "{"type":"WebPortal.MethodsIO.)"
      R"(TGetLeaveRequestInputData","id":1,"fields":{"FLeaveRequestId":304,"FDbId":2}}"))";
  std::vector<TStep> steps = {
      {"Maria files it with every date",
       "POST",
       "/employees/18/leaverequests",
       R"({"dbAlias":2,"id":0,"itemId":1,"employeeId":18,"fromDate":"2027-02-08T00:00:00.000Z",)"
       R"("toDate":"2027-02-10T00:00:00.000Z","paidTo":"2027-02-10T00:00:00.000Z",)"
       R"("absDaysCount":3,"documentDate":"2027-02-01T00:00:00.000Z","replEmployeeId":19,)"
       R"("absStatus":7,"notes":"ski","requestDate":"2027-01-29T00:00:00.000Z",)"
       R"("requestNo":"R-17"})",
       201,
       Success("304"),
       {R"(TKavetServerMethods.SaveEmpAbsRequest(string "{"iDX":0,"iTEMIDX":1,"eMPIDX":18,)"
        R"("fROMDATE":"2027-02-08T00:00:00.000Z","tODATE":"2027-02-10T00:00:00.000Z",)"
        R"("pAYEDTO":"2027-02-10T00:00:00.000Z","aBSDAYSCOUNT":3,)"
        R"("dOCDATE":"2027-02-01T00:00:00.000Z","rEPLEMPIDX":19,"aBSREASIDX":0,"aBSSTATUS":7,)"
        R"("nOTES":"ski","rEQUESTNO":"R-17","rEQUESTDATE":"2027-01-29T00:00:00.000Z"}"))"}},
      {"she reads it as she filed it",
       "GET",
       "/employees/18/leaverequests/304?dbAlias=2",
       "",
       200,
       Success(Request(read)),
       {read_call}},
      {"Ivan approves it without a document date",
       "PUT",
       "/leaverequests",
       status_change,
       200,
       Success("1"),
       {ApprovalCall(0)},
       {{"dbAlias", "2"}}},
  };
  // Maria's read of the request as it stands.
  const auto reads = [&](const char* Name) {
    return TStep{Name,       "GET", "/employees/18/leaverequests/304?dbAlias=2",
                 "",         200,   Success(Request(read)),
                 {read_call}};
  };
  read.Status = 0;
  steps.push_back(reads("approved, every date kept"));
  steps.push_back(
      {"Maria moves its end a day earlier and leaves the request date out",
       "PUT",
       "/employees/18/leaverequests/304",
       R"({"dbAlias":2,"id":304,"itemId":1,"employeeId":18,"fromDate":"2027-02-08T00:00:00.000Z",)"
       R"("toDate":"2027-02-09T00:00:00.000Z","paidTo":"2027-02-09T00:00:00.000Z",)"
       R"("absDaysCount":2,"replEmployeeId":19,"absStatus":0,"notes":"ski","requestNo":"R-17"})",
       200,
       Success("304"),
       {R"(TKavetServerMethods.SaveEmpAbsRequest(string "{"iDX":304,"iTEMIDX":1,"eMPIDX":18,)"
        R"("fROMDATE":"2027-02-08T00:00:00.000Z","tODATE":"2027-02-09T00:00:00.000Z",)"
        R"("pAYEDTO":"2027-02-09T00:00:00.000Z","aBSDAYSCOUNT":2,"rEPLEMPIDX":19,)"
        R"("aBSREASIDX":0,"aBSSTATUS":0,"nOTES":"ski","rEQUESTNO":"R-17"}"))"}});
  read.To = "2027-02-09";
  read.PaidTo = "2027-02-09";
  read.Days = 2;
  steps.push_back(reads("the request and document dates are still there"));
  Run(steps);
}

}  // namespace
}  // namespace kavet::e2e
