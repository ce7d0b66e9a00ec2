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

// One leave request as the portal reads it back; the dates the server does
// not keep come back as day 0.
std::string Request(int Id, int ItemId, const char* From, const char* To, int Days, int ReplEmpId,
                    int Status, const char* Notes, const char* DocumentDate) {
  return rtl::Format(
      R"({"id":%d,"itemId":%d,"employeeId":18,"fromDate":"%sT00:00:00.000Z",)"
      R"("toDate":"%sT00:00:00.000Z","paidTo":"1899-12-30T00:00:00.000Z","absDaysCount":%d,)"
      R"("documentDate":"%sT00:00:00.000Z","replEmployeeId":%d,"absReasonId":0,)"
      R"("absStatus":%d,"notes":"%s","requestDate":"1899-12-30T00:00:00.000Z",)"
      R"("requestNo":"","isRequestSigned":false,"isOrderSigned":false})",
      Id, ItemId, From, To, Days, DocumentDate, ReplEmpId, Status, Notes);
}

std::string ListCall(int EmpId, int Options) {
  return rtl::Format(
      R"(TKavetServerMethods.GetEmpAbsList(json "{"type":"WebPortal.MethodsIO.TEmployeesLeaveRequestInputData",)"
      R"("id":1,"fields":{"FEmpId":%d,"FOptions":%d,"FMaxLevels":0,"FPageNo":1,"FPageSize":10,)"
      R"("FFilter":{"type":"WebPortal.MethodsIO.TAbsFilters","id":2,"fields":{"FPeriodFilter":0,)"
      R"("FManagerFilter":0,"FStatusFilter":0,"FTypeFilter":0,"FPaidStatusFilter":0}}}}", boolean false))",
      EmpId, Options);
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

  TLiveGateway gateway_;
};

TEST_F(LeaveFlowTest, TheManagerApprovesWhatTheEmployeeFiled) {
  // 21 to 23 December 2026, Monday to Wednesday; Georgi (19) stands in.
  // The demo data holds absences up to id 303, so the new one is 304.
  // Maria's approved demo absence of 3 December (302) stays in her lists.
  const std::string filed =
      Request(304, 1, "2026-12-21", "2026-12-23", 3, 19, 7, "family", "1899-12-30");
  const std::string approved =
      Request(304, 1, "2026-12-21", "2026-12-23", 3, 19, 0, "family", "2026-12-18");
  const std::string earlier =
      Request(302, 2, "2026-12-03", "2026-12-03", 1, 17, 0, "", "1899-12-30");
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
       {R"(TKavetServerMethods.SetLeaveRequestStatus(json "{"type":"WebPortal.MethodsIO.)"
        R"(TSetLeaveRequestStatusInputData","id":1,"fields":{"FEntries":[)"
        R"({"type":"WebPortal.MethodsIO.TSetLeaveRequestStatusEntry","id":2,"fields":{)"
        R"("FId":304,"FAbsStatus":"asApproved","FDocDate":46374,"FParam4":"ok"}}]}}"))"},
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
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    gateway_.MarkCalls();
    const web::test::TRawResponse answer =
        gateway_.Send(step.Method, step.Target, step.Body, step.Headers);
    EXPECT_EQ(answer.Status, step.Status);
    EXPECT_EQ(Readable(answer.Body), Readable(step.Answer));
    EXPECT_EQ(gateway_.CallsSinceMark(), step.Calls);
  }
}

}  // namespace
}  // namespace kavet::e2e
