/*
 * Fixes the JSON that the electronic file's records produce: dossier documents and their signings,
 * log entries, HR requests, employee documents and a few small status objects. The tests fill an
 * object's fields directly, serialize it and compare either the whole text, where member order and
 * escaping count, or single members read back from the JSON. They also pin down how unset values
 * look, which differs between types: null, zero, an empty string, a very old date or no member at
 * all.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/json/json_parser.h"
#include "web_model/efile/eddosier_multi_sign_document.h"
#include "web_model/input_data/eddosier_document.h"
#include "web_model/input_data/eddosier_log.h"
#include "web_model/input_data/electronic_file_utils.h"
#include "web_model/input_data/emp_hr_request.h"
#include "web_model/input_data/employee_document.h"
#include "web_model/input_data/web_event_message.h"

namespace kavet {
namespace {

TEST(EddosierDocument, GoldenJsonWithSignings) {
  TEddosierDocument document;
  document.FId = 31;
  document.FEmpId = 5;
  // Enumerations are written as their numbers, so this one appears as 2 in the text below.
  document.FDocumentType = efdtContract;
  document.FDocument = "JVBERi0=";
  document.FDocumentPath = "c:/docs";
  document.FLbrRelDocId = 71;
  document.FNotes = "Договор";
  document.FCTS = rtl::EncodeDateTime(2024, 6, 3, 9, 15, 0, 250);
  // The value is a quarter of a day, so it is not zero, and it still counts as no date.
  document.FMTS = 0.25;  // below 1.0: null
  document.FCU = "hr";
  auto signing = std::make_unique<TSigningRec>();
  signing->FSignerId = 7;
  signing->FSignDate = rtl::EncodeDateTime(2024, 6, 4, 10, 0, 0, 0);
  signing->FSignType = 1;
  signing->FSignStatus = 3;
  signing->FRequestId = "r-1";
  signing->FPriority = 1;
  // The document takes ownership of the signing, and the local pointer is empty after the move.
  // Its fields have to be filled in before this line.
  document.FSignings.push_back(std::move(signing));
  document.FFirstName = "Иван";
  document.FEmployerTotalSignings = 1;
  document.FEmployerSignCount = 1;
  document.FDocumentNo = "12/2024";
  EXPECT_EQ(document.ToJsonString(),
            R"({"id":31,"empId":5,"documentType":2,"document":"JVBERi0=","signDate":null,)"
            R"("documentPath":"c:\/docs","absenceId":0,"lbrRelDocId":71,"isScanned":false,)"
            R"("notes":"\u0414\u043E\u0433\u043E\u0432\u043E\u0440",)"
            R"("cts":"2024-06-03T09:15:00.250Z","mts":null,"preservets":"","cu":"hr","mu":"",)"
            R"("signings":[{"signerId":7,"signDate":"2024-06-04T10:00:00.000Z","lockTime":null,)"
            R"("signType":1,"signStatus":3,"requestId":"r-1","statusTime":null,"priority":1}],)"
            R"("firstName":"\u0418\u0432\u0430\u043D","secondName":"","thirdName":"",)"
            R"("firstName2":"","secondName2":"","thirdName2":"","signerId":0,"signType":0,)"
            R"("signStatus":0,"requestId":"","statusTime":null,"employerTotalSignings":1,)"
            R"("employerSignCount":1,"employeeTotalSignings":0,"employeeSignCount":0,)"
            R"("employerSignStatus":0,"employeeSignStatus":0,"isAbsenceDeleted":false,)"
            R"("isSignable":true,"documentNo":"12\/2024"})");

  // The file's empty date is a date in JSON; only values below 1.0 are null.
  document.FSignDate = EFileEmptyDate;
  // A reader of this JSON gets a real date at the end of 2040 for an unsigned document, so null is
  // not the only sign of a missing signature.
  EXPECT_EQ(document.ToJson().At("signDate").AsString(), "2040-12-31T00:00:00.000Z");

  TEddosierDocumentsCollection documents;
  // An empty collection is written as an empty array, not as null. The same holds for a document
  // without signings, checked below.
  EXPECT_EQ(documents.ToJSONArray().ToJSON(), "[]");
  documents.FCollection.push_back(std::make_unique<TEddosierDocument>());
  EXPECT_EQ(documents.ToJSONArray().Get(0).At("signings").ToJSON(), "[]");
}

TEST(EddosierLog, GoldenJsonWithTheDocumentTypeRules) {
  TEddosierLog entry;
  entry.FId = 4;
  entry.FEmpId = 5;
  // FData is used without being assigned first, so the entry brings its own message object.
  entry.FData->FMsgBg = "Вход";
  entry.FData->FMsgEn = "Login";
  entry.FEventType = efetLogin;
  entry.FCu = "web";
  // With neither FEmpDocId nor FDocumentId set, documentType is null instead of 0, which would be
  // a valid type. An empty request id is null as well, while timeStampToken, cts and mts are left
  // out until they have values.
  EXPECT_EQ(
      entry.ToJson().ToJSON(),
      R"({"id":4,"requestId":null,"empId":5,)"
      R"("data":{"msgBg":"\u0412\u0445\u043E\u0434","msgEn":"Login"},"lbrRelDocId":0,)"
      R"("absenceId":0,"eventType":0,"documentType":null,"preservets":"","cu":"web","mu":""})");

  // Setting FEmpDocId makes documentType come from FDocType, so exdFish is written as 5.
  entry.FEmpDocId = 9;
  entry.FDocType = exdFish;
  entry.FRequestId = "q";
  entry.FTimeStampToken = "tst";
  entry.FCts = rtl::EncodeDate(2024, 1, 2);
  entry.FMts = rtl::EncodeDate(2024, 1, 3);
  const json::Value with_document = entry.ToJson();
  EXPECT_EQ(with_document.At("documentType").AsInt(), 5);  // the portal's payslip
  EXPECT_EQ(with_document.At("requestId").AsString(), "q");
  EXPECT_EQ(with_document.At("timeStampToken").AsString(), "tst");
  EXPECT_EQ(with_document.At("cts").AsString(), "2024-01-02T00:00:00.000Z");
  EXPECT_EQ(with_document.At("mts").AsString(), "2024-01-03T00:00:00.000Z");

  // FEmpDocId is still 9 here, yet the type now comes from FDocumentType and is 1. When both ids
  // are set, FDocumentId wins.
  entry.FDocumentId = 1;
  entry.FDocumentType = efdtAbsenceOrder;
  EXPECT_EQ(entry.ToJson().At("documentType").AsInt(), 1);
}

TEST(EmpHRRequest, GoldenJsonWithCyrillicDataInBase64) {
  TEmpHRRequest request;
  request.FId = 3;
  request.FEmpId = 5;
  request.FRequestType = 2;
  request.FStatus = 1;
  request.FData = "Молба за отпуск";
  request.FDateCreated = rtl::EncodeDateTime(2024, 2, 1, 8, 0, 0, 0);
  request.FEmpNames = "Иван Петров";
  request.FEmpUnitName2 = "IT";
  EXPECT_EQ(
      request.ToJSONString(),
      R"({"id":3,"empId":5,"requestType":2,"requestSubType":0,"status":1,)"
      R"("empNames":"\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432",)"
      R"("empNames2":"","senderNames":"","senderNames2":"","empUnitName":"",)"
      R"("empUnitName2":"IT","data":"0JzQvtC70LHQsCDQt9CwINC+0YLQv9GD0YHQug==",)"
      R"("dateCreated":"2024-02-01T08:00:00.000Z","dateModified":"1899-12-30T00:00:00.000Z"})");

  request.FHREmpId = 8;
  request.FSenderEmpId = 9;
  // Empty data removes the member from the JSON instead of writing an empty string, and GetValue
  // then returns a null pointer.
  request.FData.clear();
  const json::Value json = json::Parse(request.ToJSONString());
  EXPECT_EQ(json.At("hrEmpId").AsInt(), 8);
  EXPECT_EQ(json.At("senderEmpId").AsInt(), 9);
  EXPECT_EQ(json.GetValue("data"), nullptr);
}

TEST(EmployeeDocument, GoldenJsonWithThePortalsType) {
  TEmployeeDocument document;
  document.FId = 2;
  document.FEmpId = 5;
  // This enumeration has its own numbering: a contract is 13 here, while efdtContract in a dossier
  // document is 2. The two must not be mixed.
  document.FDocumentType = exdContract;
  document.FDocument = "AA==";
  document.FForMonth = rtl::EncodeDate(2024, 4, 1);
  document.FIsUserUploaded = true;
  // The three unset dates and the unset file time are null, whereas unset texts are empty strings.
  EXPECT_EQ(document.ToJsonString(),
            R"({"id":2,"empId":5,"documentType":13,"document":"AA==","notes":"","docDate":null,)"
            R"("forMonth":"2024-04-01T00:00:00.000Z","originalFileName":"",)"
            R"("originalFileDateTime":null,"fromDate":null,"toDate":null,"isUserUploaded":true})");
  TEmployeesDocumentsCollection documents;
  documents.FCollection.push_back(std::make_unique<TEmployeeDocument>());
  documents.FCollection.back()->FDocumentType = exdImage;
  EXPECT_EQ(documents.ToJSONArray().Get(0).At("documentType").AsInt(), 15);
}

TEST(EFileJson, SmallObjects) {
  // This helper returns finished JSON text with the same two members that TWebEventMessage writes.
  EXPECT_EQ(TElectronicFileUtils::GetLogMessageData("Изтрит", "Deleted"),
            R"({"msgBg":"\u0418\u0437\u0442\u0440\u0438\u0442","msgEn":"Deleted"})");
  TWebEventMessage message;
  message.FMsgEn = "x\"y";
  EXPECT_EQ(message.ToJSONString(), R"({"msgBg":"","msgEn":"x\"y"})");

  TCloudSigningRec cloud;
  cloud.FSignStatus = 2;
  cloud.FRequestId = "abc";
  cloud.FDigestTime = rtl::EncodeDateTime(2024, 3, 1, 12, 0, 0, 5);
  // FSignStatus is written under the shorter name status. The 5 milliseconds are padded to three
  // digits, giving .005.
  EXPECT_EQ(cloud.ToJSON().ToJSON(), R"({"status":2,"requestId":"abc","statusTime":null,)"
                                     R"("digestTime":"2024-03-01T12:00:00.005Z"})");

  TEddosierMultiSignDocument multi;
  // A new object has zero for both members, so a status of 0 is what a reader sees before any
  // result is stored.
  EXPECT_EQ(multi.ToJson().ToJSON(), R"({"documentId":0,"signStatus":0})");
  multi.FDocumentId = 8;
  multi.FSignStatus = efdmssFailure;
  EXPECT_EQ(multi.ToJson().ToJSON(), R"({"documentId":8,"signStatus":2})");
}

}  // namespace
}  // namespace kavet
