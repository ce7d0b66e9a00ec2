// What a client writes is what a client reads: every write route of the
// route table, through the real WebGatewayService and the simulator. Each
// body carries the members of the route's input class (and of the record
// it holds), and every member comes back unchanged from the route that
// reads it. A member that no read route carries is named in the row, and
// the comment above it says why; a route that keeps nothing a read could
// show is a comment row of its own. A write that changes a stored record
// reads it first too: every member it sends differs from the stored value,
// so that a save that dropped the member could not pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/json_parser.h"
#include "tests/e2e/golden_envelopes.h"
#include "tests/e2e/live_gateway.h"

namespace kavet::e2e {
namespace {

// Where the members sit in a JSON value: member names and array indexes
// separated by "/"; "#" is the element whose "id" is the written id, "$"
// the last element. An empty path is the value itself.
const json::Value* Find(const json::Value& Root, const std::string& Path, long long Id) {
  const json::Value* at = &Root;
  std::size_t from = 0;
  while (at != nullptr && from < Path.size()) {
    std::size_t slash = Path.find('/', from);
    if (slash == std::string::npos) slash = Path.size();
    const std::string step = Path.substr(from, slash - from);
    from = slash + 1;
    if (at->IsArray()) {
      const json::Value* next = nullptr;
      if (step == "$" && at->Count() > 0) {
        next = &at->Get(at->Count() - 1);
      } else if (step == "#") {
        for (const json::Value& item : at->Elements()) {
          const json::Value* id = item.IsObject() ? item.GetValue("id") : nullptr;
          if (id != nullptr && id->IsNumber() && id->AsInt64() == Id) next = &item;
        }
      } else if (!step.empty() && std::isdigit(static_cast<unsigned char>(step[0]))) {
        const std::size_t index = std::strtoul(step.c_str(), nullptr, 10);
        if (index < at->Count()) next = &at->Get(index);
      }
      at = next;
    } else {
      at = at->IsObject() ? at->GetValue(step) : nullptr;
    }
  }
  return at;
}

// One read that gives back members of a write.
struct TReadBack {
  std::string From;  // the members' place in the body
  std::string Read;  // the GET; "{id}" is the written id
  std::string At;    // the members' place in the read's data
  // A member the read names otherwise: (sent name, read name).
  std::vector<std::pair<std::string, std::string>> Renamed = {};
  // For a write that changes a stored record, the GET that finds it before
  // the write ("{id}" the id the body sends); empty for a new record.
  std::string Before = {};
};

// The read-back of a stored record that the write changes: the same read
// finds it before the write, or Before where the read's filter is a value
// the write changes.
TReadBack Changed(std::string From, std::string Read, std::string At,
                  std::vector<std::pair<std::string, std::string>> Renamed = {},
                  std::string Before = {}) {
  if (Before.empty()) Before = Read;
  return {std::move(From), std::move(Read), std::move(At), std::move(Renamed), std::move(Before)};
}

struct TWrite {
  const char* Method;
  std::string Target;
  std::string Body;
  std::vector<TReadBack> Reads;
  // Sent, but carried by no read route (the row's comment says why). A new
  // record's "id" of 0 is one: the server gives it its own.
  std::vector<std::string> Unread = {};
  const char* DbAlias = "2";
  // The members that name the changed record's owner (the employee, or the
  // parent entity, of the path): a save keeps them as stored; a save under
  // another owner is refused (ASaveUnderAnotherEmployeeIsRefusedAsNotFound).
  std::vector<std::string> Keys = {};
};

bool Listed(const std::vector<std::string>& Names, const std::string& Name) {
  return std::find(Names.begin(), Names.end(), Name) != Names.end();
}

// The text with every "{id}" replaced by the id.
std::string WithId(std::string Text, long long Id) {
  for (std::size_t at = Text.find("{id}"); at != std::string::npos; at = Text.find("{id}")) {
    Text.replace(at, 4, std::to_string(Id));
  }
  return Text;
}

// The members of a body that say where a request goes, not what it writes.
bool Addressing(const std::string& Name) {
  return Name == "dbAlias" || Name == "appId" || Name == "restId";
}

class WriteRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(gateway_.Port(), 0);
    // Both databases log in before the first write.
    ASSERT_EQ(Send("GET", "/employees/19/basedata", "", "2").Status, 200)
        << gateway_.GatewayStderr();
    ASSERT_EQ(Send("GET", "/performancesettings", "", "1").Status, 200);
  }
  void TearDown() override { EXPECT_EQ(gateway_.Stop(), 0) << gateway_.GatewayStderr(); }

  web::test::TRawResponse Send(const std::string& Method, const std::string& Target,
                               const std::string& Body, const char* DbAlias) {
    return gateway_.Send(Method, Target, Body, {{"dbAlias", DbAlias}});
  }

  // The data of a success answer; a test failure otherwise.
  std::optional<json::Value> Data(const web::test::TRawResponse& Answer) {
    std::optional<json::Value> envelope = json::TryParse(Answer.Body);
    const bool success = Answer.Status / 100 == 2 && envelope && envelope->IsObject() &&
                         envelope->GetValue("result") != nullptr &&
                         envelope->At("result").Text() == "success";
    EXPECT_TRUE(success) << Answer.Status << " " << Answer.Body;
    if (!success) return std::nullopt;
    return envelope->At("data");
  }

  // Whether a member of the sent object is compared: not the members that
  // address the request, nor those no read carries.
  static bool Compared(const TWrite& Write, const TReadBack& Read, const std::string& Name) {
    return !(Read.From.empty() && Addressing(Name)) && !Listed(Write.Unread, Name);
  }

  // The read's name of a sent member.
  static std::string ReadName(const TReadBack& Read, const std::string& Name) {
    for (const auto& [from, to] : Read.Renamed) {
      if (from == Name) return to;
    }
    return Name;
  }

  // Reads each record the write changes as stored: every member the write
  // sends differs from it, but its id and owner, which must match.
  void CheckChanges(const TWrite& Write, const json::Value& Body) {
    for (const TReadBack& read : Write.Reads) {
      if (read.Before.empty()) continue;
      const json::Value* sent = Find(Body, read.From, 0);
      ASSERT_NE(sent, nullptr) << read.From;
      const json::Value* sent_id = sent->GetValue("id");
      const long long id = sent_id != nullptr && sent_id->IsNumber() ? sent_id->AsInt64() : 0;
      const std::string target = WithId(read.Before, id);
      SCOPED_TRACE("read before the write " + target);
      const std::optional<json::Value> data = Data(Send("GET", target, "", Write.DbAlias));
      if (!data) continue;
      const json::Value* stored = Find(*data, read.At, id);
      ASSERT_NE(stored, nullptr) << read.At << " in " << data->ToString();
      for (const json::Member& member : sent->GetMembers()) {
        if (!Compared(Write, read, member.name)) continue;
        const json::Value* value = stored->GetValue(ReadName(read, member.name));
        const std::string before = value != nullptr ? value->ToString() : "(none)";
        if (member.name == "id" || Listed(Write.Keys, member.name)) {
          EXPECT_EQ(before, member.value.ToString()) << member.name << " names the record";
        } else {
          EXPECT_NE(before, member.value.ToString())
              << "\"" << member.name << "\" is sent as it is stored: a save that dropped it "
              << "would pass";
        }
      }
    }
  }

  // Written, when given, takes the written id (0 when the write failed).
  void Check(const TWrite& Write, long long* Written = nullptr) {
    if (Written != nullptr) *Written = 0;
    SCOPED_TRACE(std::string(Write.Method) + " " + Write.Target + " " + Write.Body);
    const json::Value body = json::Parse(Write.Body);
    CheckChanges(Write, body);
    const std::optional<json::Value> written =
        Data(Send(Write.Method, Write.Target, Write.Body, Write.DbAlias));
    if (!written) return;
    // The written id: the answer's number, or the "id" of the object it
    // answers.
    long long id = 0;
    if (written->IsNumber()) {
      id = written->AsInt64();
    } else if (written->IsObject() && written->GetValue("id") != nullptr) {
      id = written->At("id").AsInt64();
    }
    if (Written != nullptr) *Written = id;
    for (const TReadBack& read : Write.Reads) {
      const std::string target = WithId(read.Read, id);
      SCOPED_TRACE("read " + target);
      const json::Value* sent = Find(body, read.From, id);
      ASSERT_NE(sent, nullptr) << read.From;
      const std::optional<json::Value> data = Data(Send("GET", target, "", Write.DbAlias));
      if (!data) continue;
      const json::Value* back = Find(*data, read.At, id);
      ASSERT_NE(back, nullptr) << read.At << " in " << data->ToString();
      ASSERT_TRUE(back->IsObject()) << back->ToString();
      for (const json::Member& member : sent->GetMembers()) {
        if (!Compared(Write, read, member.name)) continue;
        const json::Value* value = back->GetValue(ReadName(read, member.name));
        if (value == nullptr) {
          ADD_FAILURE() << "\"" << member.name << "\" is not read back: " << back->ToString();
        } else {
          EXPECT_EQ(value->ToString(), member.value.ToString()) << member.name;
        }
      }
    }
  }

  TLiveGateway gateway_;
};

// The per-employee routes, the documents and the logs (database 2).
TEST_F(WriteRoundTripTest, EmployeesDocumentsAndLogs) {
  const std::string leave =
      R"("itemId":1,"employeeId":18,"fromDate":"2027-02-08T00:00:00.000Z",)"
      R"("toDate":"2027-02-10T00:00:00.000Z","paidTo":"2027-02-09T00:00:00.000Z",)"
      R"("absDaysCount":2.5,"documentDate":"2027-02-01T00:00:00.000Z","replEmployeeId":19,)"
      R"("absReasonId":4,"absStatus":7,"notes":"ski trip","requestDate":"2027-01-29T00:00:00.000Z",)"
      R"("requestNo":"R-17")";
  const TReadBack read_leave = {"", "/employees/18/leaverequests/{id}", ""};
  // A document of the e-file with every member its reader takes; the
  // members the demo documents share with one of them (type, labour
  // relation document, signing state) come as each write needs them, and
  // each document its own signing request.
  const auto edoc = [](const std::string& Shared) {
    return R"("empId":17,"document":"QUJD","signDate":"2027-01-05T00:00:00.000Z",)"
           R"("absenceId":301,"documentPath":"/archive/17","notes":"an order",)"
           R"("isScanned":true,"signerId":501,"signType":1,)"
           R"("statusTime":"2027-01-06T10:30:00.000Z","documentNo":"E2-301",)" +
           Shared;
  };
  const TReadBack read_edoc = {"", "/employees/17/edocs/{id}?includeDocument=true", ""};
  const std::string doc =
      R"("empId":17,"documentType":5,"document":"UEsDBA==","notes":"payslip",)"
      R"("docDate":"2027-01-31T00:00:00.000Z","forMonth":"2027-01-01T00:00:00.000Z",)"
      R"("originalFileName":"fish-01.pdf","originalFileDateTime":"2027-01-31T08:15:00.000Z",)"
      R"("fromDate":"2027-01-01T00:00:00.000Z","toDate":"2027-01-31T00:00:00.000Z",)"
      R"("isUserUploaded":true)";
  // The list gives a document's type as the portal names it; the read of one
  // document passes the server's own text, with the server's type number.
  const TReadBack read_doc = {"", "/employees/17/docs?includeDocument=true", "#"};
  // PUT /signingstatus/*: the signing service's report. The state and the
  // signed content come back with the document of the request that its file
  // name names (the demo document 2, "edossier/17/E2-102.pdf"); the digest
  // time is the signing service's own and no document carries it.
  const std::optional<json::Value> reported =
      Data(Send("PUT", "/signingstatus/sig-req-2",
                R"({"status":3,"fileName":"E2-102.pdf","contentBytesB64":"U0lHTkVE",)"
                R"("digestTime":"2027-01-07T09:00:00.000Z"})",
                "2"));
  const std::optional<json::Value> signed_document =
      Data(Send("GET", "/edoc?requestId=sig-req-2&fileName=E2-102.pdf", "", "2"));
  ASSERT_TRUE(reported && signed_document);
  EXPECT_EQ(reported->ToString(), "true");
  EXPECT_EQ(signed_document->At("signStatus").ToString(), "3");
  EXPECT_EQ(signed_document->At("document").ToString(), R"("U0lHTkVE")");

  const std::vector<TWrite> writes = {
      // POST /employees/*/leaverequests
      {"POST", "/employees/18/leaverequests", R"({"id":0,)" + leave + "}", {read_leave}, {"id"}},
      // PUT /employees/*/leaverequests/* (the request 302 of the demo data)
      {"PUT",
       "/employees/18/leaverequests/302",
       R"({"id":302,)" + leave + "}",
       {Changed("", "/employees/18/leaverequests/302", "")},
       {},
       "2",
       {"employeeId"}},
      // PUT /leaverequests: the status and its document date; the status
      // change's text (param4) is the server's note, which the leave
      // request's read does not carry.
      {"PUT",
       "/leaverequests",
       R"({"entityData":[{"id":302,"absStatus":2,"docDate":"2027-02-03T00:00:00.000Z",)"
       R"("param4":"no"}]})",
       {Changed("entityData/0", "/employees/18/leaverequests/302", "",
                {{"docDate", "documentDate"}})},
       {"param4"}},
      // POST /employees/*/addfields
      {"POST",
       "/employees/17/addfields",
       R"({"addFieldId":9,"strValue":"Немски език"})",
       {{"", "/employees/17/addfields?empAddFields=9", "0"}}},
      // PUT /employees/*/addfields/*: the field 1 of the demo data moves
      // from the additional field 3 to 6; the read of field 3 finds it
      // before the write, the read of field 6 after it.
      {"PUT",
       "/employees/17/addfields/1",
       R"({"id":1,"employeeId":17,"addFieldId":6,"strValue":"B и C"})",
       {Changed("", "/employees/17/addfields?empAddFields=6", "0", {},
                "/employees/17/addfields?empAddFields=3")},
       {},
       "2",
       {"employeeId"}},
      // POST /employees/*/edocs
      {"POST",
       "/employees/17/edocs",
       R"({"id":0,)" +
           edoc(R"("documentType":2,"lbrRelDocId":3,"signStatus":1,"requestId":"sig-req-9")") + "}",
       {read_edoc},
       {"id"}},
      // PUT /employees/*/edocs/*
      {"PUT",
       "/employees/17/edocs/1",
       R"({"id":1,)" +
           edoc(R"("documentType":2,"lbrRelDocId":4,"signStatus":2,"requestId":"sig-req-10")") +
           "}",
       {Changed("", "/employees/17/edocs/1?includeDocument=true", "")},
       {},
       "2",
       {"empId"}},
      // PUT and POST /employees/*/docs
      {"PUT", "/employees/17/docs", R"({"id":0,)" + doc + "}", {read_doc}, {"id"}},
      {"POST", "/employees/17/docs", R"({"id":0,)" + doc + "}", {read_doc}, {"id"}},
      // POST /employees/*/edlog: the log's read writes the document's type in
      // place of the ids it was found by (documentId, empDocId) and leaves
      // the person out.
      {"POST",
       "/employees/17/edlog",
       R"({"empId":17,"eventType":4,"data":{"msgBg":"Прегледан","msgEn":"Viewed"},)"
       R"("requestId":"sig-req-2","timeStampToken":"TST-1","lbrRelDocId":3,"absenceId":301,)"
       R"("documentId":2,"empDocId":1,"personId":501})",
       {{"", "/employees/17/edlog", "$"}},
       {"documentId", "empDocId", "personId"}},
      // POST /employees/*/perflog
      {"POST",
       "/employees/17/perflog",
       R"({"eventType":4,"data":{"msgBg":"Оценка","msgEn":"Scored"},"empId":17,)"
       R"("campaignFormId":8})",
       {{"", "/employees/17/perflog", "$"}},
       {},
       "1"},
      // PUT /edoc: each document of a multi-signing, by its own id.
      {"PUT",
       "/edoc",
       R"({"documents":[{"id":2,)" +
           edoc(R"("documentType":3,"lbrRelDocId":3,"signStatus":1,"requestId":"sig-req-11")") +
           "}]}",
       {Changed("documents/0", "/employees/17/edocs/2?includeDocument=true", "")},
       {},
       "2",
       {"empId"}},
  };
  for (const TWrite& write : writes) Check(write);
}

// The portal's own routes: HR requests, lists, e-mails (databases 1 and 2).
TEST_F(WriteRoundTripTest, HRRequestsListsAndMessages) {
  // The HR staff member and the sender of the change differ from those of
  // the demo request it changes.
  const std::string request = R"("empId":18,"requestType":3,"status":1,"requestSubType":2,)"
                              R"("data":"0KPQtNC+0YHRgtC+0LLQtdGA0LXQvdC40LU=",)";
  const std::string item =
      R"("listId":4,"itemName":"Отпуск","value":2.5,"intParam":3,"itemName2":"Leave",)"
      R"("extId":"LV")";
  // The message entity with every member it has; the server gives it its id,
  // its status (sent or not) and its creation day. The change of message 2
  // sends it to other recipients than its own.
  const std::string message =
      R"("dbId":1,"smtpSettingsId":2,"senderName":"HR","senderEmail":"hr@example.org",)"
      R"("subject":"Meeting","body":"At 10",)"
      R"("priority":1,"options":4,"retryCount":0,"lastProcessedOn":"2027-01-02T10:00:00.000Z",)"
      R"("appId":"portal",)";
  const std::vector<TWrite> writes = {
      // POST /hrrequests
      {"POST",
       "/hrrequests",
       R"({"id":0,)" + request + R"("hrEmpId":19,"senderEmpId":17})",
       {{"", "/hrrequests/{id}", ""}},
       {"id"},
       "1"},
      // PUT /hrrequests/*
      {"PUT",
       "/hrrequests/7",
       R"({"id":7,)" + request + R"("hrEmpId":18,"senderEmpId":19})",
       {Changed("", "/hrrequests/7", "")},
       {},
       "1"},
      // POST /lists and POST /lists/*: a new item each; the item's name
      // reads back as the list's "itemName".
      {"POST", "/lists", R"({"id":0,)" + item + "}", {{"", "/lists/{id}", ""}}, {"id"}, "1"},
      {"POST", "/lists/1", R"({"id":0,)" + item + "}", {{"", "/lists/{id}", ""}}, {"id"}, "1"},
      // PUT /lists/*
      {"PUT", "/lists/3", R"({"id":3,)" + item + "}", {Changed("", "/lists/3", "")}, {}, "1"},
      // POST /emails
      {"POST",
       "/emails",
       R"({"entityData":[{)" + message + R"("recipients":"maria.ivanova@example.org"}]})",
       {{"entityData/0", "/emails/{id}", ""}},
       {},
       "1"},
      // PUT /emails/*
      {"PUT",
       "/emails/2",
       R"({"entityData":[{)" + message + R"("recipients":"georgi.dimitrov@example.org"}]})",
       {Changed("entityData/0", "/emails/2", "")},
       {},
       "1"},
  };
  for (const TWrite& write : writes) Check(write);
}

// The performance-review entities, each with every member it has
// (database 1), made by a PUT and by a POST, then changed by a PUT that
// names the made one's id. The server keeps an entity's "id", "mts" and
// "mu" itself: only the change sends the id.
TEST_F(WriteRoundTripTest, PerformanceReviewEntities) {
  struct TEntityRoute {
    const char* Path;    // the PUT and POST route
    const char* Read;    // the read of one entity; {id} the new one
    const char* At;      // where a list read holds it
    const char* Entity;  // every member of the entity but the three above
    // Every member again with another value, but the parent's.
    const char* Change;
    // The member that names the entity's parent, which the change keeps:
    // moving an entity under another parent is not a change of its values.
    const char* Parent;
  };
  const TEntityRoute routes[] = {
      {"/empcampaignforms", "/empcampaignforms/{id}", "",
       R"({"campaignFormId":8,"empId":18,"targetEmpId":17,"score":3.5,"status":1,)"
       R"("formPurpose":2,"oldScore":2.5,"submitDate":"2027-03-01T00:00:00.000Z",)"
       R"("appealDate":"2027-03-05T00:00:00.000Z"})",
       R"({"campaignFormId":8,"empId":19,"targetEmpId":18,"score":4.5,"status":2,)"
       R"("formPurpose":1,"oldScore":3.5,"submitDate":"2027-04-01T00:00:00.000Z",)"
       R"("appealDate":"2027-04-05T00:00:00.000Z"})",
       "campaignFormId"},
      {"/answerscales/1/elements", "/answerscales/1/elements/{id}", "",
       R"({"answerScaleId":1,"text":"Добре","score":4,"text2":"Good","position":2,)"
       R"("isDefault":true})",
       R"({"answerScaleId":1,"text":"Слабо","score":2,"text2":"Poor","position":3,)"
       R"("isDefault":false})",
       "answerScaleId"},
      {"/answerscales", "/answerscales/{id}", "",
       R"({"name":"Скала","name2":"Scale","maxScore":10,"ownerHREmpId":19})",
       R"({"name":"Нова скала","name2":"New scale","maxScore":6,"ownerHREmpId":17})", ""},
      {"/categories/3/categoryelements", "/categories/3/categoryelements/{id}", "",
       R"({"text":"Въпрос","text2":"Question","description":"d","description2":"d2",)"
       R"("answerType":1,"answerScaleId":1,"position":2,"isRequired":true,"perfCategoryId":3,)"
       R"("elementTypeId":1,"displayStyle":2,"maxScore":5,"maxValue":10,"minValue":1,)"
       R"("measureType":"pts"})",
       R"({"text":"Друг въпрос","text2":"Another question","description":"e",)"
       R"("description2":"e2","answerType":2,"answerScaleId":11,"position":3,)"
       R"("isRequired":false,"perfCategoryId":3,"elementTypeId":2,"displayStyle":1,)"
       R"("maxScore":4,"maxValue":8,"minValue":2,"measureType":"%"})",
       "perfCategoryId"},
      {"/categories", "/categories/{id}", "",
       R"({"targetGroupId":1,"name":"Екип","name2":"Team","description":"d",)"
       R"("description2":"d2","isRequired":false,"maxSkippedQuestions":2,)"
       R"("scoreCalculationType":1,"scoreWeight":0.5,"maxScore":5,"scorePrecision":2,)"
       R"("publishModeId":1,"ownerHREmpId":19})",
       R"({"targetGroupId":2,"name":"Отдел","name2":"Department","description":"e",)"
       R"("description2":"e2","isRequired":true,"maxSkippedQuestions":1,)"
       R"("scoreCalculationType":2,"scoreWeight":0.25,"maxScore":4,"scorePrecision":1,)"
       R"("publishModeId":2,"ownerHREmpId":17})",
       ""},
      {"/forms/5/categories", "/forms/5/categories/{id}", "",
       R"({"formId":5,"categoryId":3,"position":2})",
       R"({"formId":5,"categoryId":13,"position":3})", "formId"},
      {"/forms", "/forms/{id}", "",
       R"({"name":"Форма","name2":"Form","scoreCalculationType":1,"maxScore":5,)"
       R"("scorePrecision":2,"ownerHREmpId":19})",
       R"({"name":"Нова форма","name2":"New form","scoreCalculationType":2,"maxScore":4,)"
       R"("scorePrecision":1,"ownerHREmpId":17})",
       ""},
      {"/campaigns/7/campaignforms", "/campaigns/7/campaignforms/{id}", "",
       R"({"campaignId":7,"formId":5,"unitId":1,"targetType":1,)"
       R"("startDate":"2027-03-01T00:00:00.000Z","endDate":"2027-03-31T00:00:00.000Z",)"
       R"("hasAnswersByAttested":true,"withSubUnits":true,)"
       R"("periodStartDate":"2026-01-01T00:00:00.000Z","periodEndDate":"2026-12-31T00:00:00.000Z",)"
       R"("processType":1,"appealDays":5,"appealAnswerDays":7,"appealFormId":5,)"
       R"("appealAnswerFormId":5})",
       R"({"campaignId":7,"formId":15,"unitId":2,"targetType":2,)"
       R"("startDate":"2027-05-01T00:00:00.000Z","endDate":"2027-05-31T00:00:00.000Z",)"
       R"("hasAnswersByAttested":false,"withSubUnits":false,)"
       R"("periodStartDate":"2025-01-01T00:00:00.000Z","periodEndDate":"2025-12-31T00:00:00.000Z",)"
       R"("processType":2,"appealDays":3,"appealAnswerDays":4,"appealFormId":15,)"
       R"("appealAnswerFormId":16})",
       "campaignId"},
      {"/campaigns", "/campaigns/{id}", "", R"({"name":"Кампания","name2":"Campaign"})",
       R"({"name":"Кампания 2027","name2":"Campaign 2027"})", ""},
      {"/campaignformanswers", "/campaignformanswers/{id}", "",
       R"({"empCampaignFormId":9,"questionId":4,"answerScaleElementId":2,)"
       R"("freeTextAnswer":"ok","numberAnswer":4,"oldAnswerScaleElementId":2,)"
       R"("oldNumberAnswer":3})",
       R"({"empCampaignFormId":9,"questionId":14,"answerScaleElementId":12,)"
       R"("freeTextAnswer":"fine","numberAnswer":5,"oldAnswerScaleElementId":3,)"
       R"("oldNumberAnswer":4})",
       "empCampaignFormId"},
      {"/empcampaigncategories", "/empcampaigncategories/{id}", "",
       R"({"categoryId":3,"empCampaignFormId":9,"score":4,"completed":true,)"
       R"("publishStatus":1,"oldScore":3})",
       R"({"categoryId":13,"empCampaignFormId":9,"score":2,"completed":false,)"
       R"("publishStatus":2,"oldScore":1})",
       "empCampaignFormId"},
      {"/campaignformsubscriptions", "/campaignformsubscriptions", "#",
       R"({"campaignFormId":8,"hrEmpId":19})", R"({"campaignFormId":8,"hrEmpId":17})",
       "campaignFormId"},
      {"/campaignformcontrolmanagers", "/campaignformcontrolmanagers", "#",
       R"({"campaignFormId":8,"controlManagerId":17})",
       R"({"campaignFormId":8,"controlManagerId":19})", "campaignFormId"},
  };
  for (const TEntityRoute& route : routes) {
    long long made = 0;
    for (const char* method : {"PUT", "POST"}) {
      Check({method,
             route.Path,
             std::string(R"({"entityData":)") + route.Entity + "}",
             {{"entityData", route.Read, route.At}},
             {},
             "1"},
            &made);
    }
    ASSERT_GT(made, 0) << route.Path;
    Check({"PUT",
           route.Path,
           R"({"entityData":{"id":)" + std::to_string(made) + "," + (route.Change + 1) + "}",
           {Changed("entityData", route.Read, route.At)},
           {},
           "1",
           {route.Parent}});
  }

  // POST /empcampaignforms/*/categoryanswers: the form's category results
  // and answers, each read back through the form's lists.
  Check({"POST",
         "/empcampaignforms/9/categoryanswers",
         R"({"empCampaignCategories":[{"categoryId":3,"score":4.5,"completed":true,)"
         R"("publishStatus":1,"oldScore":3}],)"
         R"("empFormAnswers":[{"questionId":4,"answerScaleElementId":2,"freeTextAnswer":"ok",)"
         R"("numberAnswer":4,"oldAnswerScaleElementId":2,"oldNumberAnswer":3}]})",
         {{"empCampaignCategories/0", "/empcampaignformid/9/empcampaigncategories", "$"},
          {"empFormAnswers/0", "/empcampaignformid/9/campaignformanswers", "$"}},
         {},
         "1"});
}

// Whether the value, or an element of it, is an object with that id.
bool HoldsId(const json::Value& Value, long long Id) {
  if (Value.IsArray()) {
    for (const json::Value& item : Value.Elements()) {
      if (HoldsId(item, Id)) return true;
    }
    return false;
  }
  const json::Value* id = Value.IsObject() ? Value.GetValue("id") : nullptr;
  return id != nullptr && id->IsNumber() && id->AsInt64() == Id;
}

// Every delete route: what it deleted, its read finds no more.
TEST_F(WriteRoundTripTest, WhatADeleteRemovesIsReadNoMore) {
  // Records of the kinds no demo row has.
  for (const char* path :
       {"/campaignformanswers", "/campaignformsubscriptions", "/campaignformcontrolmanagers"}) {
    ASSERT_TRUE(Data(
        Send("PUT", path, R"({"entityData":{"campaignFormId":8,"empCampaignFormId":9}})", "1")));
  }
  struct TCase {
    const char* DbAlias;
    const char* Delete;
    const char* Read;
    long long Id;  // the id of what was deleted, as its read names it
  };
  const TCase cases[] = {
      {"1", "/emails/1", "/emails/1", 1},
      {"2", "/employees/17/addfields/3", "/employees/17/addfields?empAddFields=3", 1},
      {"2", "/employees/17/edocs/1", "/employees/17/edocs", 1},
      {"2", "/employees/17/docs/1", "/employees/17/docs", 1},
      {"2", "/employees/18/leaverequests/302", "/employees/18/leaverequests/302", 302},
      {"1", "/empcampaignforms/9", "/empcampaignforms/9", 9},
      {"1", "/hrrequests/7", "/hrrequests/7", 7},
      {"1", "/answerscales/1/elements/2", "/answerscales/1/elements", 2},
      {"1", "/answerscales/1", "/answerscales", 1},
      {"1", "/categories/3/categoryelements/4", "/categories/3/categoryelements", 4},
      {"1", "/forms/5/categories/6", "/forms/5/categories/6", 6},
      {"1", "/categories/3", "/categories/3", 3},
      {"1", "/campaigns/7/campaignforms/8", "/campaigns/7/campaignforms", 8},
      {"1", "/forms/5", "/forms", 5},
      {"1", "/campaigns/7", "/campaigns", 7},
      {"1", "/lists/1", "/lists/1", 1},
      {"1", "/campaignformanswers/10", "/campaignformanswers", 10},
      {"1", "/campaignformsubscriptions/11", "/campaignformsubscriptions", 11},
      {"1", "/campaignformcontrolmanagers/12", "/campaignformcontrolmanagers", 12},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("DELETE ") + c.Delete);
    const std::optional<json::Value> deleted = Data(Send("DELETE", c.Delete, "", c.DbAlias));
    ASSERT_TRUE(deleted.has_value());
    EXPECT_EQ(deleted->ToString(), "true");
    const web::test::TRawResponse read = Send("GET", c.Read, "", c.DbAlias);
    const std::optional<json::Value> answer = json::TryParse(read.Body);
    const bool found = read.Status == 200 && answer && answer->IsObject() &&
                       answer->GetValue("data") != nullptr && HoldsId(answer->At("data"), c.Id);
    EXPECT_FALSE(found) << read.Body;
  }
  // DELETE /campaignformcontrolmanagers, with no id in its path, is refused
  // for want of one (404): what it names is deleted through the route above.
  EXPECT_EQ(Send("DELETE", "/campaignformcontrolmanagers", "", "1").Status, 404);
  // DELETE /deletedusers/*: the user leaves the list of deleted users.
  ASSERT_TRUE(Data(Send("DELETE", "/deletedusers/601", "", "1")));
  EXPECT_EQ(Send("GET", "/deletedusers", "", "1").Body.find("601"), std::string::npos);
}

// POST /passwordchange: the new password is read back by the login.
TEST_F(WriteRoundTripTest, TheChangedPasswordLogsIn) {
  const char* const login = R"({"userName":"ivan.petrov","paswd":"Nova-Parola-7"})";
  EXPECT_EQ(Send("POST", "/login", login, "2").Status, 401);
  ASSERT_TRUE(Data(Send("POST", "/passwordchange",
                        R"({"userId":501,"empId":17,"currentPassword":"portal-demo-1",)"
                        R"("newPassword":"Nova-Parola-7","pwdMode":0})",
                        "2")));
  EXPECT_TRUE(Data(Send("POST", "/login", login, "2")));
}

// A deleted record's id is not handed out again, whichever table holds it.
TEST_F(WriteRoundTripTest, ADeletedIdIsNotReused) {
  struct TCase {
    const char* DbAlias;
    const char* Create;  // the route that makes a new record
    std::string Body;
    const char* Delete;  // its delete; {id} the new id
  };
  const TCase cases[] = {
      {"2", "/employees/17/docs", R"({"id":0,"empId":17,"documentType":5,"document":"QQ=="})",
       "/employees/17/docs/{id}"},
      {"2", "/employees/17/edocs", R"({"id":0,"empId":17,"documentType":2,"document":"QQ=="})",
       "/employees/17/edocs/{id}"},
      {"2", "/employees/18/leaverequests",
       R"({"id":0,"itemId":1,"employeeId":18,"fromDate":"2027-04-05T00:00:00.000Z",)"
       R"("toDate":"2027-04-05T00:00:00.000Z","paidTo":"2027-04-05T00:00:00.000Z",)"
       R"("absDaysCount":1,"replEmployeeId":19,"absStatus":7,"notes":""})",
       "/employees/18/leaverequests/{id}"},
      {"1", "/campaigns", R"({"entityData":{"name":"A","name2":"A"}})", "/campaigns/{id}"},
      {"1", "/emails", R"({"entityData":[{"subject":"s","body":"b","recipients":"r"}]})",
       "/emails/{id}"},
      {"1", "/hrrequests", R"({"id":0,"empId":17,"requestType":1,"status":0})", "/hrrequests/{id}"},
      {"1", "/lists", R"({"id":0,"listId":4,"itemName":"x"})", "/lists/{id}"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Create);
    auto id_of = [](const json::Value& Data) {
      return Data.IsObject() ? Data.At("id").AsInt64() : Data.AsInt64();
    };
    const std::optional<json::Value> first = Data(Send("POST", c.Create, c.Body, c.DbAlias));
    ASSERT_TRUE(first.has_value());
    std::string target = c.Delete;
    target.replace(target.find("{id}"), 4, std::to_string(id_of(*first)));
    const std::optional<json::Value> deleted = Data(Send("DELETE", target, "", c.DbAlias));
    ASSERT_TRUE(deleted.has_value());
    EXPECT_EQ(deleted->ToString(), "true");
    const std::optional<json::Value> second = Data(Send("POST", c.Create, c.Body, c.DbAlias));
    ASSERT_TRUE(second.has_value());
    EXPECT_GT(id_of(*second), id_of(*first));
  }
}

// A save under one employee of another employee's record is refused with
// the server's answer for a record that is not there, and the record stays
// as it was: a save cannot move it to the employee of the path.
TEST_F(WriteRoundTripTest, ASaveUnderAnotherEmployeeIsRefusedAsNotFound) {
  struct TCase {
    std::string Target;  // the save; {id} the record's id
    std::string Body;    // its body; {id} likewise
    long long Id;        // a record of another employee than the path's
    std::string Read;    // that record, read under its own employee
  };
  const TCase cases[] = {
      {"/employees/18/edocs/{id}",
       R"({"id":{id},"empId":18,"documentType":2,"document":"QUJD","notes":"moved"})", 1,
       "/employees/17/edocs/1?includeDocument=true"},
      {"/employees/17/leaverequests/{id}",
       R"({"id":{id},"itemId":1,"employeeId":17,"fromDate":"2027-04-05T00:00:00.000Z",)"
       R"("toDate":"2027-04-05T00:00:00.000Z","paidTo":"2027-04-05T00:00:00.000Z",)"
       R"("absDaysCount":1,"replEmployeeId":19,"absStatus":7,"notes":"moved"})",
       302, "/employees/18/leaverequests/302"},
      {"/employees/18/addfields/{id}",
       R"({"id":{id},"employeeId":18,"addFieldId":3,"strValue":"moved"})", 1,
       "/employees/17/addfields?empAddFields=3"},
  };
  // An id no record has: the answer to its save is the server's not-found
  // error.
  constexpr long long kUnknown = 4242;
  for (const TCase& c : cases) {
    SCOPED_TRACE(WithId(c.Target, c.Id));
    const std::string before = Send("GET", c.Read, "", "2").Body;
    const web::test::TRawResponse unknown =
        Send("PUT", WithId(c.Target, kUnknown), WithId(c.Body, kUnknown), "2");
    EXPECT_EQ(unknown.Status, 400);
    const web::test::TRawResponse other =
        Send("PUT", WithId(c.Target, c.Id), WithId(c.Body, c.Id), "2");
    EXPECT_EQ(other.Status, unknown.Status);
    std::string expected = Readable(unknown.Body);
    const std::string unknown_id = " " + std::to_string(kUnknown) + " ";
    const std::size_t at = expected.find(unknown_id);
    ASSERT_NE(at, std::string::npos) << expected;
    expected.replace(at, unknown_id.size(), " " + std::to_string(c.Id) + " ");
    EXPECT_NE(expected.find(" не е намерен"), std::string::npos) << expected;
    EXPECT_EQ(Readable(other.Body), expected);
    EXPECT_EQ(Send("GET", c.Read, "", "2").Body, before);
  }
}

// A member of the wrong JSON type is refused when it is saved, so that the
// reads of everyone else stay whole.
TEST_F(WriteRoundTripTest, AMemberOfTheWrongTypeIsRefusedAtTheSave) {
  const std::vector<std::string> reads = {"/employees/17/campaignforms",
                                          "/employees/18/campaignforms",
                                          "/employees/19/campaignforms",
                                          "/empcampaignforms/9",
                                          "/emails",
                                          "/campaigns"};
  std::vector<std::string> before;
  for (const std::string& read : reads) before.push_back(Send("GET", read, "", "1").Body);
  struct TCase {
    const char* Target;
    const char* Body;
  };
  const TCase cases[] = {
      {"/empcampaignforms", R"({"entityData":{"campaignFormId":8,"empId":17.5,"targetEmpId":17}})"},
      {"/empcampaignforms", R"({"entityData":{"campaignFormId":8,"empId":17,"status":"x"}})"},
      {"/empcampaignforms", R"({"entityData":{"campaignFormId":8,"empId":{"a":1}}})"},
      {"/empcampaignforms", R"({"entityData":{"campaignFormId":8,"empId":9223372036854775808}})"},
      {"/empcampaignforms", R"({"entityData":{"campaignFormId":8,"empId":4294967296}})"},
      {"/empcampaignforms", R"({"entityData":{"campaignFormId":8,"empId":18,"score":"high"}})"},
      {"/empcampaignforms", R"({"entityData":{"campaignFormId":8,"empId":18,"submitDate":7}})"},
      {"/campaigns", R"({"entityData":{"name":["A"],"name2":"A"}})"},
      {"/empcampaignforms/9/categoryanswers",
       R"({"empCampaignCategories":[{"categoryId":3,"completed":"yes"}],"empFormAnswers":[]})"},
      {"/emails", R"({"entityData":[{"subject":"s","body":"b","recipients":"r","priority":1.5}]})"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Target) + " " + c.Body);
    const web::test::TRawResponse answer = Send("POST", c.Target, c.Body, "1");
    EXPECT_EQ(answer.Status, 400);
    EXPECT_NE(answer.Body.find("\"result\":\"error\""), std::string::npos) << answer.Body;
  }
  for (std::size_t i = 0; i < reads.size(); ++i) {
    SCOPED_TRACE(reads[i]);
    EXPECT_EQ(Send("GET", reads[i], "", "1").Body, before[i]);
  }
}

// The write routes that keep nothing a read route could give back:
//   POST /login, POST /init               open a session; nothing is stored
//   POST /leaverequestvalidation          checks a request; nothing is stored
//   POST /passwordchange                  its read is the login (above)
//   POST /calculateformscore/*, POST /calculateformscore/*/category/*
//                                         compute a score; the form's score
//                                         is read back through its route
//   POST /printemployeeabsence, POST /printpresentform76
//                                         print; nothing is stored
//   POST /serialnumber                    hands out the next number
//   POST /formsStatusUpdate               moves forms to "sent"; the forms'
//                                         read gives the status
//   POST /portalevents                    the portal's event is read by no
//                                         route (GET /portalevents names the
//                                         event's manager)
//   PUT /kavetwebinfo                     the portal's addresses are read by
//                                         no route
// The deletes send no members: what they delete is read no more (above).

}  // namespace
}  // namespace kavet::e2e
