// The readers of the objects that input data owns.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/json/json_parser.h"
#include "platform/rtl/datetime.h"
#include "web_model/input_data/eddosier_document.h"
#include "web_model/input_data/eddosier_log.h"
#include "web_model/input_data/employee_document.h"
#include "web_model/input_data/input_data_exceptions.h"
#include "web_model/input_data/kavet_web_info_input_data.h"
#include "web_model/input_data/leave_request.h"
#include "web_model/input_data/performance_review_log.h"

namespace kavet {
namespace {

using web::TMethodType;

// Members are read in two runs. The required ones go in a fixed order and stop at the first that
// is missing, which makes Parse return false. The optional ones are then read in either case, and
// their absence does not change the result.
TEST(LeaveRequestReaderTest, ReadsRequiredThenOptionalMembers) {
  TLeaveRequest request;
  ASSERT_TRUE(request.Parse(json::Parse(
      R"({"id":1,"itemId":2,"employeeId":3,"fromDate":"2024-05-06","toDate":"2024-05-08",)"
      R"("paidTo":"2024-05-31","absDaysCount":2.5,"replEmployeeId":4,"absStatus":7,"notes":"n",)"
      R"("absReasonId":5,"requestNo":"R-1"})")));
  EXPECT_EQ(request.FEmployeeId, 3);
  EXPECT_EQ(request.FFromDate, rtl::EncodeDate(2024, 5, 6));
  EXPECT_EQ(request.FAbsDaysCount, 2.5);
  EXPECT_EQ(request.FAbsStatus, 7);
  EXPECT_EQ(request.FNotes, "n");
  EXPECT_EQ(request.FAbsReasonId, 5);
  EXPECT_EQ(request.FRequestNo, "R-1");
  // The first body has no "documentDate". The field keeps its zero and Parse still returns true.
  EXPECT_EQ(request.FDocumentDate, 0);

  // Without "paidTo" reading stops there, but the optional members are read.
  TLeaveRequest partial;
  // The body below does send "notes", so this earlier value tells a member that was not reached
  // from one that was read.
  partial.FNotes = "kept";
  EXPECT_FALSE(partial.Parse(json::Parse(
      R"({"id":1,"itemId":2,"employeeId":3,"fromDate":"2024-05-06","toDate":"2024-05-08",)"
      R"("absDaysCount":1,"replEmployeeId":4,"absStatus":7,"notes":"n","absReasonId":5,)"
      R"("documentDate":"2024-05-01","requestNo":"R-2","requestDate":"2024-04-30"})")));
  // The body holds 4 and 7 for these two fields. The zeros show that both come after "paidTo" in
  // the reading order.
  EXPECT_EQ(partial.FReplEmployeeId, 0);
  EXPECT_EQ(partial.FAbsStatus, 0);
  EXPECT_EQ(partial.FNotes, "kept");
  // A false result therefore does not mean an untouched object: the optional fields have been
  // filled from the refused body.
  EXPECT_EQ(partial.FAbsReasonId, 5);
  EXPECT_EQ(partial.FDocumentDate, rtl::EncodeDate(2024, 5, 1));
  EXPECT_EQ(partial.FRequestNo, "R-2");
  EXPECT_EQ(partial.FRequestDate, rtl::EncodeDate(2024, 4, 30));
}

// A PUT must name the document by "id" and may leave out "empId", while a POST must have "empId".
// The content is required in both; an empty "document" counts as present, a missing one does not.
TEST(EmployeeDocumentReaderTest, RequiredMembersDependOnTheMethod) {
  const char* without_emp_id = R"({"id":5,"documentType":13,"document":"QUJD","notes":"x"})";
  struct TCase {
    TMethodType method;
    const char* body;
    bool expected;
  } const cases[] = {
      {TMethodType::mtPut, without_emp_id, true},
      {TMethodType::mtPost, without_emp_id, false},
      {TMethodType::mtPost, R"({"id":0,"empId":3,"documentType":5,"document":""})", true},
      {TMethodType::mtPost, R"({"id":0,"empId":3,"documentType":5})", false},
      {TMethodType::mtPut, R"({"empId":3,"documentType":5,"document":""})", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.body);
    // A new object for each case keeps fields read from one body from hiding a gap in the next.
    TEmployeeDocument document;
    EXPECT_EQ(document.Parse(json::Parse(c.body), c.method), c.expected);
  }

  TEmployeeDocument document;
  ASSERT_TRUE(document.Parse(json::Parse(without_emp_id), TMethodType::mtPut));
  EXPECT_EQ(document.FDocumentType, exdContract);  // portal type 13 is a contract
  // The content is kept as the text that was sent; reading does not decode it.
  EXPECT_EQ(document.FDocument, "QUJD");
  EXPECT_EQ(document.FNotes, "x");
  // A PUT that names the employee keeps it, for the save's employee check.
  TEmployeeDocument with_emp_id;
  ASSERT_TRUE(with_emp_id.Parse(
      json::Parse(R"({"id":5,"empId":3,"documentType":13,"document":""})"), TMethodType::mtPut));
  EXPECT_EQ(with_emp_id.FEmpId, 3);

  try {
    // Everything a PUT needs is present, so only the type can refuse this body. An unknown type
    // raises an error, whereas a missing member only returns false.
    document.Parse(json::Parse(R"({"id":5,"documentType":8,"document":""})"), TMethodType::mtPut);
    // Reached only when Parse returns normally. Without it the test would pass when no exception
    // is thrown.
    ADD_FAILURE() << "no error";
  } catch (const EWebInputDataParseException& e) {
    EXPECT_EQ(e.Message(), "Невалиден тип прикачен документ 8");
  }
}

// Unlike the employee document reader, which turns 13 into exdContract, this one stores the type
// number unchanged.
TEST(EddosierDocumentReaderTest, StoresTheTypeAsSentAndReadsOptionalMembers) {
  TEddosierDocument document;
  // "isScanned" arrives as the text "true" rather than a JSON Boolean, and is accepted.
  EXPECT_TRUE(document.Parse(
      json::Parse(R"({"id":9,"documentType":9,"document":"","isScanned":"true","signDate":)"
                  R"("2024-02-01T12:00:00Z","documentNo":"D-1"})"),
      TMethodType::mtPut));
  EXPECT_EQ(document.FDocumentType, 9);
  EXPECT_TRUE(document.FIsScanned);
  // The trailing Z marks UTC, and noon stays noon: the value is not moved to local time.
  EXPECT_EQ(document.FSignDate, rtl::EncodeDateTime(2024, 2, 1, 12, 0, 0, 0));
  EXPECT_EQ(document.FDocumentNo, "D-1");

  TEddosierDocument missing;
  // "document" is missing, so the result is false, yet the optional "notes" is still read.
  EXPECT_FALSE(
      missing.Parse(json::Parse(R"({"id":9,"documentType":9,"notes":"n"})"), TMethodType::mtPut));
  EXPECT_EQ(missing.FNotes, "n");
}

// There are three ways to fail: a missing "empId" returns false, an incomplete "data" returns
// false, and a missing "data" raises an error, but only once the members before it have been read.
TEST(EddosierLogReaderTest, MessageIsRequiredOnceTheEntryIsThere) {
  TEddosierLog log;
  ASSERT_TRUE(log.Parse(json::Parse(R"({"empId":3,"eventType":15,"data":{"msgBg":"б","msgEn":"e"},)"
                                    R"("documentId":8,"requestId":"r"})"),
                        TMethodType::mtPost));
  EXPECT_EQ(log.FEventType, 15);
  EXPECT_EQ(log.FData->FMsgBg, "б");
  EXPECT_EQ(log.FDocumentId, 8);
  EXPECT_EQ(log.FRequestId, "r");

  // Without the employee "data" is not looked at.
  EXPECT_FALSE(TEddosierLog().Parse(json::Parse(R"({"eventType":15})"), TMethodType::mtPost));
  // A message without its English text refuses the entry.
  EXPECT_FALSE(TEddosierLog().Parse(
      json::Parse(R"({"empId":3,"eventType":15,"data":{"msgBg":"б"}})"), TMethodType::mtPost));
  try {
    TEddosierLog().Parse(json::Parse(R"({"empId":3,"eventType":15})"), TMethodType::mtPost);
    ADD_FAILURE() << "no error";
  } catch (const EWebInputDataParseException& e) {
    EXPECT_EQ(e.Message(), "Value 'data' not found");
  }
}

// "empId" and "campaignFormId" are read whether or not the event type was found, so a refused
// entry can still be traced to its employee and form.
TEST(PerformanceReviewLogReaderTest, ReadsTheEmployeeInEveryCase) {
  TPerformanceReviewLog log;
  EXPECT_TRUE(log.Parse(
      json::Parse(
          R"({"eventType":2,"data":{"msgBg":"a","msgEn":"b"},"empId":4,"campaignFormId":6})"),
      TMethodType::mtPost));
  EXPECT_EQ(log.FEventTypeId, 2);
  EXPECT_EQ(log.FData->FMsgEn, "b");

  TPerformanceReviewLog without_type;
  // "data" is missing here too, but without "eventType" it is not asked for. The result is false
  // instead of the exception expected below.
  EXPECT_FALSE(
      without_type.Parse(json::Parse(R"({"empId":4,"campaignFormId":6})"), TMethodType::mtPost));
  EXPECT_EQ(without_type.FEmpId, 4);
  EXPECT_EQ(without_type.FCampaignFormId, 6);

  EXPECT_THROW(
      TPerformanceReviewLog().Parse(json::Parse(R"({"eventType":2})"), TMethodType::mtPost),
      EWebInputDataParseException);
}

TEST(CloudSigningRecReaderTest, KeepsTheRequestIdUnlessANewOneIsSent) {
  TCloudSigningRec record;
  record.FRequestId = "old";
  // The body carries no status time, so the test can only bound it from below by the clock as it
  // stood before Parse.
  const rtl::TDateTime before = rtl::Now();
  EXPECT_TRUE(record.Parse(json::Parse(R"({"status":3,"requestId":"","fileName":"f.pdf",)"
                                       R"("contentBytesB64":"QQ==","digestTime":45000.5})"),
                           TMethodType::mtPut));
  EXPECT_EQ(record.FSignStatus, 3);
  // An empty "requestId" counts as not sent and leaves the stored one alone.
  EXPECT_EQ(record.FRequestId, "old");
  EXPECT_EQ(record.FFileName, "f.pdf");
  EXPECT_EQ(record.FDocument, "QQ==");
  EXPECT_EQ(record.FDigestTime, 45000.5);
  EXPECT_GE(record.FStatusTime, before);

  // The same record is read again. Only "status" and the new id are sent, so the file name,
  // content and digest time are optional.
  EXPECT_TRUE(record.Parse(json::Parse(R"({"status":4,"requestId":"new"})"), TMethodType::mtPut));
  EXPECT_EQ(record.FRequestId, "new");
  EXPECT_FALSE(record.Parse(json::Parse(R"({"requestId":"x"})"), TMethodType::mtPut));
}

// "portalUrl" is read first, then "performanceReviewUrl". A missing address is cleared, and
// reading stops there with false.
TEST(KavetWebInfoReaderTest, ReadsBothAddressesInOrder) {
  // One object serves all the steps, so each check also depends on what the previous Parse left
  // behind.
  TKavetWebInfoInputData info;
  info.FPortalUrl = "stale";
  info.FPerformanceReviewUrl = "stale";
  const json::Value review_only = json::Parse(R"({"performanceReviewUrl":"p"})");
  EXPECT_FALSE(info.Parse(&review_only, TMethodType::mtPut));
  EXPECT_EQ(info.FPortalUrl, "");
  EXPECT_EQ(info.FPerformanceReviewUrl, "stale");  // not reached

  const json::Value portal_only = json::Parse(R"({"portalUrl":"https://portal"})");
  EXPECT_FALSE(info.Parse(&portal_only, TMethodType::mtPut));
  EXPECT_EQ(info.FPortalUrl, "https://portal");
  // This time the second address was reached, so its "stale" text gives way to an empty string.
  EXPECT_EQ(info.FPerformanceReviewUrl, "");

  const json::Value both = json::Parse(R"({"portalUrl":"a","performanceReviewUrl":"b"})");
  EXPECT_TRUE(info.Parse(&both, TMethodType::mtPut));
  EXPECT_EQ(info.FPerformanceReviewUrl, "b");

  try {
    // Parse takes a pointer here, and a null one raises an exception instead of returning false.
    info.Parse(nullptr, TMethodType::mtPut);
    ADD_FAILURE() << "no error";
  } catch (const rtl::EArgumentNilException& e) {
    EXPECT_EQ(e.Message(), "TKavetWebInfoInputData: JsonValue not assigned!");
  }
}

}  // namespace
}  // namespace kavet
