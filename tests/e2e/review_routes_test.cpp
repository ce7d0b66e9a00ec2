// The performance-review routes end to end: the real WebGatewayService over
// the simulator. Each answer is compared whole with an envelope written here
// by hand, and each request's server calls with the simulator's record.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/json/json_parser.h"
#include "tests/e2e/golden_envelopes.h"
#include "tests/e2e/live_gateway.h"
#include "tools/appserver-sim/sim_review_data.h"

namespace kavet::e2e {
namespace {

using TCalls = std::vector<std::string>;

// --- the call record, written out by hand -----------------------------------

// The fields every input sends first: the portal's application on database 1.
std::string Common(bool Related = false) {
  // Both database fields are fixed at 1, so the records built from this suit requests sent with
  // dbAlias 1 only. The fields are in the order in which they are sent, and since records are
  // compared as text, that order matters.
  return std::string(R"("FAppId":")") + kPortalAppId + R"(","FDbId":1,"FGetRelatedEntities":)" +
         (Related ? "true" : "false") + R"(,"FDbConfigId":1)";
}
// Builds the outermost object of a call, which has id 1; objects nested in Tail number on from 2
// and must be written with their ids by the caller. An empty Tail adds no comma, so an object with
// only the common fields stays valid.
std::string Obj(const std::string& Type, const std::string& Tail, bool Related = false) {
  return R"({"type":")" + Type + R"(","id":1,"fields":{)" + Common(Related) +
         (Tail.empty() ? "" : "," + Tail) + "}}";
}
// One record line for a web module method with a single JSON argument. The object stands between
// plain quotes with its inner quotes not escaped, because that is how the simulator's record shows
// it.
std::string Web(const std::string& Method, const std::string& Object) {
  return "TKavetServerWebModuleMethods." + Method + "(json \"" + Object + "\")";
}
// Here the caller writes the arguments together with their types, as in "int32 17, boolean false",
// since these methods do not all take one JSON object.
std::string Server(const std::string& Method, const std::string& Args) {
  return "TKavetServerMethods." + Method + "(" + Args + ")";
}
// FEntityType2 is sent even when there is no second type, as an empty string, so it must not be
// left out of the expected text.
std::string Crud(const std::string& Type, const std::string& Type2 = "") {
  return R"("FEntityType":")" + Type + R"(","FEntityType2":")" + Type2 + R"(")";
}
// Gives a name and number pair without a comma, so callers place the commas themselves: Int("FId",
// 9) is "FId":9.
std::string Int(const char* Name, int Value) {
  return "\"" + std::string(Name) + "\":" + std::to_string(Value);
}
// A whole list is asked for with an empty FFilterData and no id.
std::string List(const std::string& Type) {
  return Web("GetEntityList",
             Obj("KavetWebIO.TCRUDMethodGetListInputData", Crud(Type) + R"(,"FFilterData":"")"));
}
// The list of the items under parent Id. OwnForms is the flag expected in the server call, which
// on some routes differs from what the request said. Type2 is needed where a second entity type
// links the items to the parent, as with the forms of a category.
std::string SubList(const std::string& Type, int Id, bool OwnForms = false,
                    const std::string& Type2 = "") {
  return Web("GetEntityList", Obj("KavetWebIO.TCRUDMethodSubItemGetListInputData",
                                  Crud(Type, Type2) + R"(,"FFilterData":"",)" + Int("FId", Id) +
                                      R"(,"FOwnForms":)" + (OwnForms ? "true" : "false")));
}
// Reading and deleting use the same input class and differ only in the method name, "GetEntity" or
// "DeleteEntity".
std::string GetDel(const char* Method, const std::string& Type, int Id) {
  return Web(Method,
             Obj("KavetWebIO.TCRUDMethodGetDelInputData", Crud(Type) + "," + Int("FId", Id)));
}
// FId is the parent's id and FSubItemId the item's own: for /answerscales/1/elements/2 they are 1
// and 2.
std::string SubGetDel(const char* Method, const std::string& Type, int Id, int SubId) {
  return Web(Method, Obj("KavetWebIO.TCRUDMethodSubItemGetDelInputData",
                         Crud(Type) + "," + Int("FId", Id) + "," + Int("FSubItemId", SubId)));
}
// Type is the entity type named in the call, which need not be the type in the path:
// /answerscales/1/references asks about TCategoryElementEntity with the scale's id 1.
std::string Refs(const std::string& Type, int Id) {
  return Web("GetEntityReferences",
             Obj("KavetWebIO.TCRUDMethodReferencesInputData", Crud(Type) + "," + Int("FId", Id)));
}
// The entity text travels as a JSON string inside the input.
std::string Quoted(std::string Text) {
  // Only quotes are escaped, so the text passed in must hold no backslashes or control characters.
  // For example {"id":9} becomes {\"id\":9}.
  std::string out;
  for (char c : Text) out += c == '"' ? std::string("\\\"") : std::string(1, c);
  return out;
}
// New and changed entities are saved by the same call, and FId is 0 for both: the id of an
// existing entity travels only inside the entity text. A sub-item uses another input class and
// adds FSubItemId, also 0. The spelling FentityData is the one sent.
std::string Save(const std::string& Type, const std::string& Entity, bool SubItem = false) {
  return Web("SaveEntity", Obj(SubItem ? "KavetWebIO.TCRUDMethodSubItemPutPostInputData"
                                       : "KavetWebIO.TCRUDMethodPutPostInputData",
                               Crud(Type) + R"(,"FId":0,"FentityData":")" + Quoted(Entity) + "\"" +
                                   (SubItem ? R"(,"FSubItemId":0)" : "")));
}

// --- answers ----------------------------------------------------------------

// The body as compact JSON with its text unescaped, the thread id of an
// exception's message blanked; the raw body when it is no JSON.
std::string Normal(const std::string& Body) {
  const std::optional<json::Value> value = json::TryParse(Body);
  const std::string text = value ? value->ToString() : Body;
  // The id of the serving thread changes between runs, so it is replaced by a constant on both
  // sides.
  return std::regex_replace(text, std::regex("ThreadId=[0-9]+"), "ThreadId=N");
}

// The demo entities as the simulator keeps them.
const char* const kScale =
    R"({"id":1,"name":"Петстепенна скала","name2":"Five-point scale","maxScore":5})";
// The ids 1 to 9 run through the entities from this scale family to the employee's form, and they
// refer to one another: this element belongs to scale 1. The first entity saved by a test
// therefore gets id 10.
const char* const kScaleElement =
    R"({"id":2,"answerScaleId":1,"text":"Отлично","score":5,"text2":"Excellent","position":1,"isDefault":false})";
const char* const kCategory =
    R"({"id":3,"name":"Професионални умения","name2":"Professional skills","isRequired":true})";
// The question ties scale 1 to category 3, which is why both of those report one reference in the
// table below.
const char* const kQuestion =
    R"({"id":4,"text":"Качество на работата","text2":"Quality of work","answerScaleId":1,"perfCategoryId":3,"position":1})";
const char* const kForm =
    R"({"id":5,"name":"Годишна оценка","name2":"Annual review","ownerHREmpId":19})";
// Links category 3 to form 5, and is the entity counted when the references of the category are
// asked for.
const char* const kFormCategory = R"({"id":6,"formId":5,"categoryId":3,"position":1})";
const char* const kCampaign = R"({"id":7,"name":"Оценка 2026","name2":"Review 2026"})";
// Form 5 as used in campaign 7. Employee forms refer to this entity's id 8 and not to the form or
// the campaign.
const char* const kCampaignForm = R"({"id":8,"campaignId":7,"formId":5,"unitId":1})";
// The state before any scoring: score 0 and status 1. The table below later moves the status to 2.
const char* const kEmpForm =
    R"({"id":9,"campaignFormId":8,"empId":17,"targetEmpId":17,"score":0,"status":1})";
// The closing brace is left out on purpose: a caller adds either "}" or a campaignForm member and
// then the brace. Log entries have their own numbering, so id 1 here does not clash with the
// scale's id 1.
const char* const kLogEntry =
    R"({"id":1,"eventType":2,"empId":17,"campaignFormId":8,)"
    R"("data":{"msgBg":"Формата е изпратена","msgEn":"The form was sent"},)"
    R"("cts":"2025-12-09T12:00:00.000Z","mts":"2025-12-09T12:00:00.000Z","preservets":0,)"
    R"("cu":19,"mu":19)";

// Joins entities that are already JSON text. The output starts as "[" with size 1, so a comma is
// written only once an item is in; no items give "[]".
std::string Array(const std::vector<std::string>& Items) {
  std::string out = "[";
  for (const std::string& item : Items) out += (out.size() > 1 ? "," : "") + item;
  return out + "]";
}

// One request with everything expected of it: status, whole envelope and server calls.
struct TRow {
  const char* Method;
  std::string Target;
  std::string Body;
  int Status;
  std::string Answer;
  // All calls the request may cause, in order. An empty list means the gateway must answer without
  // asking the server, so an extra call fails the row too.
  TCalls Calls;
};

// Every test gets its own gateway and simulator store. That is why each one can count on the demo
// data being unchanged and on new ids starting at 10, whatever other tests saved.
class ReviewRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
    // gateway that did not start.
    ASSERT_GT(gateway_.Port(), 0);
    // The data must be in the store before the first request, as the tests read it by fixed ids.
    appserver_sim::EnsureReviewDemoData(gateway_.Simulator().Store());
    // Connect and log in database 1 before any call is recorded.
    ASSERT_EQ(Send("GET", "/performancesettings").Status, 200) << gateway_.GatewayStderr();
  }

  // The database is chosen by header, so a target can be written without dbAlias.
  web::test::TRawResponse Send(const std::string& Method, const std::string& Target,
                               const std::string& Body = "", const char* DbAlias = "1") {
    return gateway_.Send(Method, Target, Body, {{"dbAlias", DbAlias}});
  }

  // Runs one row and checks it whole. The mark is set just before the request, so only the calls
  // of this row are compared and not those of SetUp or earlier rows.
  void Check(const TRow& Row, const char* DbAlias = "1") {
    SCOPED_TRACE(std::string(Row.Method) + " " + Row.Target + " " + Row.Body);
    gateway_.MarkCalls();
    const web::test::TRawResponse answer = Send(Row.Method, Row.Target, Row.Body, DbAlias);
    // These checks do not stop the test, so a failing row shows its status, body and calls
    // together and the following rows still run.
    EXPECT_EQ(answer.Status, Row.Status);
    EXPECT_EQ(Normal(answer.Body), Normal(Row.Answer));
    EXPECT_EQ(gateway_.CallsSinceMark(), Row.Calls);
  }

  TLiveGateway gateway_;
};

TEST_F(ReviewRoutesTest, EveryMethodOfEveryReviewRoute) {
  // In the route table's order; saves make new entities from id 10 on, which
  // later rows read back. Deletes name missing entities (false) except the
  // last, so that the rows before them keep their data.
  const std::string log_input =
      Obj("EddosierLogInputDataClasses.TGetEddosierLogInputData",
          R"("FEmpId":17,"FFromDate":0,"FToDate":0,"FEventType":0,"FDocumentType":0,)"
          R"("FByDocument":false)",
          true);
  // The second call of the log row with related entities: the entry names campaign form 8, and the
  // gateway fetches that form to add it to the answer. The related-entities flag is set in this
  // call as well.
  const std::string form_lookup = Obj("KavetWebIO.TCRUDMethodGetDelInputData",
                                      Crud("TCampaignFormsEntityExt1") + R"(,"FId":8)", true);
  // The posted JSON becomes three nested objects numbered 1, 2 and 3 from the outside in: the
  // input, the log entry and its message. The request's eventType is sent as FEventTypeId.
  const std::string log_entry = Obj(
      "PerformanceReviewLogInputData.TPostPerformanceReviewLogInputData",
      R"("FEmpId":17,"FPerformanceReviewLog":{"type":"KavetWebIO.TPerformanceReviewLog",)"
      R"("id":2,"fields":{"FEventTypeId":4,"FEmpId":17,"FData":{"type":)"
      R"("KavetWebIO.TWebEventMessage","id":3,"fields":{"FMsgBg":"Otsenka","FMsgEn":"Scored"}},)"
      R"("FCampaignFormId":8}})");
  // The category score and the answers are sent as two separate JSON strings, one an object and
  // the other an array, each escaped on its own. The form's id 9 comes from the path and is not
  // repeated inside them.
  const std::string answers_input =
      Obj("KavetWebIO.TCategoryAnswersInputData",
          R"("FEmpCampaignFormId":9,"FEmpCampaignCategoriesEntity":")" +
              Quoted(R"({"categoryId":3,"score":4,"completed":true})") +
              R"(","FEmpFormAnswersEntity":")" + Quoted(R"([{"questionId":4,"numberAnswer":4}])") +
              "\"");
  // This form gets id 12 because the category answers saved two rows earlier take 10 and 11. It is
  // both the body of the changing request and the expected answer.
  const std::string emp_form_12 =
      R"({"id":12,"campaignFormId":8,"empId":18,"targetEmpId":18,"status":2})";
  // What the store holds after the category answers are saved: the posted fields plus an id and,
  // at the end, the form they belong to. Later rows read it back by id and in lists.
  const std::string category_answer =
      R"({"id":10,"categoryId":3,"score":4,"completed":true,"empCampaignFormId":9})";
  // The single posted answer, stored next to the category score and so numbered 11.
  const std::string answer_11 =
      R"({"id":11,"questionId":4,"numberAnswer":4,"empCampaignFormId":9})";

  // The whole table is built before the first request, so the ids of new entities are predicted:
  // answers take 10 and 11, then come employee form 12, element 13, scale 14, question 15,
  // category 16 and so on up to control manager 24. A saving row added in the middle shifts all
  // ids after it. Later rows also rely on earlier changes: category score 22 is set to 3, so form
  // 12 scores 3 and appears with that score in the list; the status update then returns only form
  // 9, because form 12 already has status 2.
  const std::vector<TRow> rows = {
      {"GET",
       "/employees/17/perflog?getRelatedEntities=true",
       "",
       200,
       Success(std::string("[") + kLogEntry + ",\"campaignForm\":" + kCampaignForm + "}]"),
       {Server("GetPerformanceReviewLog", "json \"" + log_input + "\""),
        Web("GetEntity", form_lookup)}},
      {"POST",
       "/employees/17/perflog",
       R"({"eventType":4,"data":{"msgBg":"Otsenka","msgEn":"Scored"},"empId":17,"campaignFormId":8})",
       200,
       Success("1"),
       {Server("SavePerformanceReviewLog", "json \"" + log_entry + "\"")}},
      {"POST",
       "/empcampaignforms/9/categoryanswers",
       R"({"empCampaignCategories":{"categoryId":3,"score":4,"completed":true},)"
       R"("empFormAnswers":[{"questionId":4,"numberAnswer":4}]})",
       200,
       Success("1"),
       {Web("SaveCategoryAnswers", answers_input)}},
      {"GET",
       "/empcampaignforms/9/references",
       "",
       200,
       Success("0"),
       {Refs("TEmpCampaignFormsEntity", 9)}},
      {"GET",
       "/empcampaignforms/9",
       "",
       200,
       Success(kEmpForm),
       {GetDel("GetEntity", "TEmpCampaignFormsEntityExt1", 9)}},
      {"DELETE",
       "/empcampaignforms/404",
       "",
       200,
       Success("false"),
       {GetDel("DeleteEntity", "TEmpCampaignFormsEntity", 404)}},
      {"PUT",
       "/empcampaignforms",
       R"({"entityData":{"campaignFormId":8,"empId":18,"targetEmpId":18,"status":1}})",
       200,
       Success(R"({"id":12,"campaignFormId":8,"empId":18,"targetEmpId":18,"status":1})"),
       {Save("TEmpCampaignFormsEntity",
             R"({"campaignFormId":8,"empId":18,"targetEmpId":18,"status":1})")}},
      {"POST",
       "/empcampaignforms",
       R"({"entityData":{"id":12,"campaignFormId":8,"empId":18,"targetEmpId":18,"status":2}})",
       200,
       Success(emp_form_12),
       {Save("TEmpCampaignFormsEntity", emp_form_12)}},
      {"GET",
       "/employees/17/campaignforms",
       "",
       200,
       Success(Array({kEmpForm})),
       {SubList("TEmpCampaignFormsEntityExt3", 17)}},
      {"GET",
       "/answerscaleelements",
       "",
       200,
       Success(Array({kScaleElement})),
       {List("TAnswerScaleElementEntity")}},
      {"GET",
       "/answerscales/1/elements/2",
       "",
       200,
       Success(kScaleElement),
       {SubGetDel("GetEntity", "TAnswerScaleElementEntity", 1, 2)}},
      {"DELETE",
       "/answerscales/1/elements/404",
       "",
       200,
       Success("false"),
       {SubGetDel("DeleteEntity", "TAnswerScaleElementEntity", 1, 404)}},
      {"GET",
       "/answerscales/1/elements",
       "",
       200,
       Success(Array({kScaleElement})),
       {SubList("TAnswerScaleElementEntity", 1)}},
      {"PUT",
       "/answerscales/1/elements",
       R"({"entityData":{"answerScaleId":1,"text":"Good","score":4}})",
       200,
       Success(R"({"id":13,"answerScaleId":1,"text":"Good","score":4})"),
       {Save("TAnswerScaleElementEntity", R"({"answerScaleId":1,"text":"Good","score":4})", true)}},
      {"POST",
       "/answerscales/1/elements",
       R"({"entityData":{"id":13,"answerScaleId":1,"text":"Very good","score":4}})",
       200,
       Success(R"({"id":13,"answerScaleId":1,"text":"Very good","score":4})"),
       {Save("TAnswerScaleElementEntity",
             R"({"id":13,"answerScaleId":1,"text":"Very good","score":4})", true)}},
      {"GET",
       "/answerscales/1/references",
       "",
       200,
       Success("1"),
       {Refs("TCategoryElementEntity", 1)}},
      {"GET",
       "/answerscales/1",
       "",
       200,
       Success(kScale),
       {GetDel("GetEntity", "TAnswerScaleEntity", 1)}},
      {"DELETE",
       "/answerscales/404",
       "",
       200,
       Success("false"),
       {GetDel("DeleteEntity", "TAnswerScaleEntity", 404)}},
      {"GET", "/answerscales", "", 200, Success(Array({kScale})), {List("TAnswerScaleEntityExt1")}},
      {"PUT",
       "/answerscales",
       R"({"entityData":{"name":"Three-point scale","maxScore":3}})",
       200,
       Success(R"({"id":14,"name":"Three-point scale","maxScore":3})"),
       {Save("TAnswerScaleEntity", R"({"name":"Three-point scale","maxScore":3})")}},
      {"POST",
       "/answerscales",
       R"({"entityData":{"id":14,"name":"Three-point scale","maxScore":4}})",
       200,
       Success(R"({"id":14,"name":"Three-point scale","maxScore":4})"),
       {Save("TAnswerScaleEntity", R"({"id":14,"name":"Three-point scale","maxScore":4})")}},
      {"GET",
       "/categories/3/categoryelements/4",
       "",
       200,
       Success(kQuestion),
       {SubGetDel("GetEntity", "TCategoryElementEntity", 3, 4)}},
      {"DELETE",
       "/categories/3/categoryelements/404",
       "",
       200,
       Success("false"),
       {SubGetDel("DeleteEntity", "TCategoryElementEntity", 3, 404)}},
      {"GET",
       "/categories/3/categoryelements",
       "",
       200,
       Success(Array({kQuestion})),
       {SubList("TCategoryElementEntityExt1", 3)}},
      {"PUT",
       "/categories/3/categoryelements",
       R"({"entityData":{"text":"Teamwork","answerScaleId":1,"perfCategoryId":3,"position":2}})",
       200,
       Success(R"({"id":15,"text":"Teamwork","answerScaleId":1,"perfCategoryId":3,"position":2})"),
       {Save("TCategoryElementEntity",
             R"({"text":"Teamwork","answerScaleId":1,"perfCategoryId":3,"position":2})", true)}},
      {"POST",
       "/categories/3/categoryelements",
       R"({"entityData":{"id":15,"text":"Teamwork","answerScaleId":1,"perfCategoryId":3,"position":3}})",
       200,
       Success(R"({"id":15,"text":"Teamwork","answerScaleId":1,"perfCategoryId":3,"position":3})"),
       {Save("TCategoryElementEntity",
             R"({"id":15,"text":"Teamwork","answerScaleId":1,"perfCategoryId":3,"position":3})",
             true)}},
      // No form has the category as its parent: the empty list.
      {"GET",
       "/categories/3/forms",
       "",
       200,
       Success("[]"),
       {SubList("TFormsEntity", 3, false, "TFormCategoryEntity")}},
      {"GET", "/categories/3/references", "", 200, Success("1"), {Refs("TFormCategoryEntity", 3)}},
      {"GET",
       "/categories/3",
       "",
       200,
       Success(kCategory),
       {GetDel("GetEntity", "TCategoryEntityExt1", 3)}},
      {"DELETE",
       "/categories/404",
       "",
       200,
       Success("false"),
       {GetDel("DeleteEntity", "TCategoryEntityExt1", 404)}},
      {"GET", "/categories", "", 200, Success(Array({kCategory})), {List("TCategoryEntity")}},
      {"PUT",
       "/categories",
       R"({"entityData":{"name":"Soft skills"}})",
       200,
       Success(R"({"id":16,"name":"Soft skills"})"),
       {Save("TCategoryEntity", R"({"name":"Soft skills"})")}},
      {"POST",
       "/categories",
       R"({"entityData":{"id":16,"name":"Soft skills","isRequired":false}})",
       200,
       Success(R"({"id":16,"name":"Soft skills","isRequired":false})"),
       {Save("TCategoryEntity", R"({"id":16,"name":"Soft skills","isRequired":false})")}},
      {"GET",
       "/forms/5/categories/6",
       "",
       200,
       Success(kFormCategory),
       {SubGetDel("GetEntity", "TFormCategoryEntityExt1", 5, 6)}},
      {"DELETE",
       "/forms/5/categories/404",
       "",
       200,
       Success("false"),
       {SubGetDel("DeleteEntity", "TFormCategoryEntityExt1", 5, 404)}},
      {"GET",
       "/forms/5/categories",
       "",
       200,
       Success(Array({kFormCategory})),
       {SubList("TFormCategoryEntityExt1", 5)}},
      {"PUT",
       "/forms/5/categories",
       R"({"entityData":{"formId":5,"categoryId":16,"position":2}})",
       200,
       Success(R"({"id":17,"formId":5,"categoryId":16,"position":2})"),
       {Save("TFormCategoryEntity", R"({"formId":5,"categoryId":16,"position":2})", true)}},
      {"POST",
       "/forms/5/categories",
       R"({"entityData":{"id":17,"formId":5,"categoryId":16,"position":3}})",
       200,
       Success(R"({"id":17,"formId":5,"categoryId":16,"position":3})"),
       {Save("TFormCategoryEntity", R"({"id":17,"formId":5,"categoryId":16,"position":3})", true)}},
      {"GET", "/forms/5/references", "", 200, Success("1"), {Refs("TCampaignFormsEntity", 5)}},
      {"GET",
       "/forms/5/campaignforms",
       "",
       200,
       Success("[]"),
       {SubList("TCampaignFormsEntityExt2", 5)}},
      {"GET", "/forms/5", "", 200, Success(kForm), {GetDel("GetEntity", "TFormsEntityExt1", 5)}},
      {"DELETE",
       "/forms/404",
       "",
       200,
       Success("false"),
       {GetDel("DeleteEntity", "TFormsEntityExt1", 404)}},
      {"GET", "/forms", "", 200, Success(Array({kForm})), {List("TFormsEntity")}},
      {"PUT",
       "/forms",
       R"({"entityData":{"name":"Probation"}})",
       200,
       Success(R"({"id":18,"name":"Probation"})"),
       {Save("TFormsEntity", R"({"name":"Probation"})")}},
      {"POST",
       "/forms",
       R"({"entityData":{"id":18,"name":"Probation","ownerHREmpId":19}})",
       200,
       Success(R"({"id":18,"name":"Probation","ownerHREmpId":19})"),
       {Save("TFormsEntity", R"({"id":18,"name":"Probation","ownerHREmpId":19})")}},
      {"GET",
       "/campaigns/7/campaignforms/8",
       "",
       200,
       Success(kCampaignForm),
       {SubGetDel("GetEntity", "TCampaignFormsEntity", 7, 8)}},
      {"DELETE",
       "/campaigns/7/campaignforms/404",
       "",
       200,
       Success("false"),
       {SubGetDel("DeleteEntity", "TCampaignFormsEntity", 7, 404)}},
      {"GET",
       "/campaigns/7/campaignforms",
       "",
       200,
       Success(Array({kCampaignForm})),
       {SubList("TCampaignFormsEntityExt2", 7)}},
      {"PUT",
       "/campaigns/7/campaignforms",
       R"({"entityData":{"campaignId":7,"formId":18,"unitId":2}})",
       200,
       Success(R"({"id":19,"campaignId":7,"formId":18,"unitId":2})"),
       {Save("TCampaignFormsEntity", R"({"campaignId":7,"formId":18,"unitId":2})", true)}},
      {"POST",
       "/campaigns/7/campaignforms",
       R"({"entityData":{"id":19,"campaignId":7,"formId":18,"unitId":3}})",
       200,
       Success(R"({"id":19,"campaignId":7,"formId":18,"unitId":3})"),
       {Save("TCampaignFormsEntity", R"({"id":19,"campaignId":7,"formId":18,"unitId":3})", true)}},
      {"GET",
       "/campaigns/7",
       "",
       200,
       Success(kCampaign),
       {GetDel("GetEntity", "TCampaignEntity", 7)}},
      {"DELETE",
       "/campaigns/404",
       "",
       200,
       Success("false"),
       {GetDel("DeleteEntity", "TCampaignEntity", 404)}},
      {"GET", "/campaigns", "", 200, Success(Array({kCampaign})), {List("TCampaignEntityExt1")}},
      {"PUT",
       "/campaigns",
       R"({"entityData":{"name":"Review 2027"}})",
       200,
       Success(R"({"id":20,"name":"Review 2027"})"),
       {Save("TCampaignEntity", R"({"name":"Review 2027"})")}},
      {"POST",
       "/campaigns",
       R"({"entityData":{"id":20,"name":"Review 2027","name2":"R27"}})",
       200,
       Success(R"({"id":20,"name":"Review 2027","name2":"R27"})"),
       {Save("TCampaignEntity", R"({"id":20,"name":"Review 2027","name2":"R27"})")}},
      // No such unit: the server's empty text is an empty text, not [].
      {"GET",
       "/entstructunits/1",
       "",
       200,
       Success(R"("")"),
       {GetDel("GetEntity", "TEntStructUnitEntity", 1)}},
      {"GET", "/entstructunits", "", 200, Success("[]"), {List("TEntStructUnitEntity")}},
      {"GET",
       "/campaignformanswers/11",
       "",
       200,
       Success(answer_11),
       {GetDel("GetEntity", "TEmpFormAnswersEntity", 11)}},
      {"DELETE",
       "/campaignformanswers/404",
       "",
       200,
       Success("false"),
       {GetDel("DeleteEntity", "TEmpFormAnswersEntity", 404)}},
      {"GET",
       "/campaignformanswers",
       "",
       200,
       Success(Array({answer_11})),
       {List("TEmpFormAnswersEntity")}},
      {"PUT",
       "/campaignformanswers",
       R"({"entityData":{"empCampaignFormId":12,"questionId":4,"numberAnswer":2}})",
       200,
       Success(R"({"id":21,"empCampaignFormId":12,"questionId":4,"numberAnswer":2})"),
       {Save("TEmpFormAnswersEntity",
             R"({"empCampaignFormId":12,"questionId":4,"numberAnswer":2})")}},
      {"POST",
       "/campaignformanswers",
       R"({"entityData":{"id":21,"empCampaignFormId":12,"questionId":4,"numberAnswer":3}})",
       200,
       Success(R"({"id":21,"empCampaignFormId":12,"questionId":4,"numberAnswer":3})"),
       {Save("TEmpFormAnswersEntity",
             R"({"id":21,"empCampaignFormId":12,"questionId":4,"numberAnswer":3})")}},
      // Own-forms routes send the flag set although the request did not.
      {"GET",
       "/empcampaignformid/9/campaignformanswers",
       "",
       200,
       Success(Array({answer_11})),
       {SubList("TEmpFormAnswersEntity", 9, true)}},
      {"GET",
       "/empcampaignformid/9/empcampaigncategories",
       "",
       200,
       Success(Array({category_answer})),
       {SubList("TEmpCampaignCategoriesEntity", 9, true)}},
      {"GET",
       "/empcampaigncategories/10",
       "",
       200,
       Success(category_answer),
       {GetDel("GetEntity", "TEmpCampaignCategoriesEntity", 10)}},
      {"GET",
       "/empcampaigncategories",
       "",
       200,
       Success(Array({category_answer})),
       {List("TEmpCampaignCategoriesEntity")}},
      {"PUT",
       "/empcampaigncategories",
       R"({"entityData":{"categoryId":16,"empCampaignFormId":12,"score":0}})",
       200,
       Success(R"({"id":22,"categoryId":16,"empCampaignFormId":12,"score":0})"),
       {Save("TEmpCampaignCategoriesEntity",
             R"({"categoryId":16,"empCampaignFormId":12,"score":0})")}},
      {"POST",
       "/empcampaigncategories",
       R"({"entityData":{"id":22,"categoryId":16,"empCampaignFormId":12,"score":3}})",
       200,
       Success(R"({"id":22,"categoryId":16,"empCampaignFormId":12,"score":3})"),
       {Save("TEmpCampaignCategoriesEntity",
             R"({"id":22,"categoryId":16,"empCampaignFormId":12,"score":3})")}},
      {"POST",
       "/calculateformscore/9/category/3",
       "{}",
       200,
       Success("4"),
       {Web("SaveFormScoreCategory", Obj("KavetWebIO.TCalculateFormScoreCategoryInputData",
                                         R"("FEmpCampaignFormId":9,"FCategoryId":3)"))}},
      {"POST",
       "/calculateformscore/12",
       "{}",
       200,
       Success("3"),
       {Web("SaveFormScore",
            Obj("KavetWebIO.TCalculateFormScoreInputData", R"("FEmpCampaignFormId":12)"))}},
      {"GET",
       "/campaignforms/8/empcampaignforms?getCampaignFormId=true",
       "",
       200,
       Success(Array({kEmpForm, R"({"id":12,"campaignFormId":8,"empId":18,"targetEmpId":18,)"
                                R"("status":2,"score":3})"})),
       {Web("GetEntityList", Obj("KavetWebIO.TCRUDMethodEmpCampFormIdGetListInputData",
                                 Crud("TEmpCampaignFormsEntityExt2") +
                                     R"(,"FFilterData":"","FId":8,"FGetCampaignFormId":true)"))}},
      {"GET",
       "/campaignforms/8",
       "",
       200,
       Success(kCampaignForm),
       {GetDel("GetEntity", "TCampaignFormsEntityExt2", 8)}},
      {"GET",
       "/categoryelements",
       "",
       200,
       Success(Array({kQuestion, R"({"id":15,"text":"Teamwork","answerScaleId":1,)"
                                 R"("perfCategoryId":3,"position":3})"})),
       {List("TCategoryElementEntityExt1")}},
      {"GET",
       "/formcategories",
       "",
       200,
       Success(Array({kFormCategory, R"({"id":17,"formId":5,"categoryId":16,"position":3})"})),
       {List("TFormCategoryEntity")}},
      {"GET",
       "/performancesettings",
       "",
       200,
       Success(R"({"dbId":1,"smtpSettingsId":2,"senderMail":"hr@example.org","senderType":1,)"
               R"("allowEditAfterFormCompletion":true,"sendBilingualNotifications":false})"),
       {Server("GetPerformanceReviewSettings", "int32 1")}},
      // The new form is in a campaign now.
      {"GET",
       "/iselementeditable?usedElementInCampaign=4&id=18",
       "",
       200,
       Success("false"),
       {Web("IsElementEditable", Obj("KavetWeb.InputData.CheckCampaignElement.TElementWebInputData",
                                     R"("FUsedElementInCampaign":"uecForm","FId":18)"))}},
      {"DELETE",
       "/campaignformsubscriptions/404",
       "",
       200,
       Success("false"),
       {GetDel("DeleteEntity", "TCampaignFormsSubscriptionsEntity", 404)}},
      {"GET",
       "/campaignformsubscriptions",
       "",
       200,
       Success("[]"),
       {List("TCampaignFormsSubscriptionsEntity")}},
      {"PUT",
       "/campaignformsubscriptions",
       R"({"entityData":{"campaignFormId":8,"hrEmpId":19}})",
       200,
       Success(R"({"id":23,"campaignFormId":8,"hrEmpId":19})"),
       {Save("TCampaignFormsSubscriptionsEntity", R"({"campaignFormId":8,"hrEmpId":19})")}},
      {"POST",
       "/campaignformsubscriptions",
       R"({"entityData":{"id":23,"campaignFormId":8,"hrEmpId":18}})",
       200,
       Success(R"({"id":23,"campaignFormId":8,"hrEmpId":18})"),
       {Save("TCampaignFormsSubscriptionsEntity", R"({"id":23,"campaignFormId":8,"hrEmpId":18})")}},
      {"GET",
       "/campaignformcontrolmanagers",
       "",
       200,
       Success("[]"),
       {List("TCampaignFormsControlManagersEntity")}},
      {"PUT",
       "/campaignformcontrolmanagers",
       R"({"entityData":{"campaignFormId":8,"controlManagerId":19}})",
       200,
       Success(R"({"id":24,"campaignFormId":8,"controlManagerId":19})"),
       {Save("TCampaignFormsControlManagersEntity",
             R"({"campaignFormId":8,"controlManagerId":19})")}},
      {"POST",
       "/campaignformcontrolmanagers",
       R"({"entityData":{"id":24,"campaignFormId":8,"controlManagerId":18}})",
       200,
       Success(R"({"id":24,"campaignFormId":8,"controlManagerId":18})"),
       {Save("TCampaignFormsControlManagersEntity",
             R"({"id":24,"campaignFormId":8,"controlManagerId":18})")}},
      // The route wants an id its path cannot carry.
      {"DELETE",
       "/campaignformcontrolmanagers",
       "",
       404,
       Error(12, "Невалиден идентификатор PrimaryId!"),
       {}},
      {"DELETE",
       "/campaignformcontrolmanagers/24",
       "",
       200,
       Success("true"),
       {GetDel("DeleteEntity", "TCampaignFormsControlManagersEntity", 24)}},
      {"POST",
       "/formsStatusUpdate?campaignFormId=8",
       "",
       200,
       Success("[9]"),
       {Server("SetFormsStatusUpdate",
               "json \"" +
                   Obj("PostFormsStatusUpdateInputDataClasses.TPostFormsStatusUpdateInputData",
                       R"("FCampaignFormId":8)") +
                   "\"")}},
      {"GET",
       "/elementexist?elementType=3&elementName=Probation&elementId=0",
       "",
       200,
       Success("18"),
       {Server("ElementExist",
               "json \"" +
                   Obj("ElementExist.InputData.TElementExistInputData",
                       R"("FElementType":3,"FElementName":"Probation","FElementId":0)") +
                   "\"")}},
      {"GET",
       "/performanceHomeScreen/17?isManager=false",
       "",
       200,
       Success(R"({"empId":17,"asManager":false,"forms":[{"id":9,"campaignFormId":8,"empId":17,)"
               R"("targetEmpId":17,"score":0,"status":2}]})"),
       {Server("GetPerformanceHomeScreen", "int32 17, boolean false")}},
  };
  // A row dropped or added by mistake stops the test before any request is sent. The number has to
  // change together with the table.
  ASSERT_EQ(rows.size(), 88u) << "one row per method of every review route";
  // The rows share one store and must run in this order; a row that fails to save can make later
  // ones fail as well.
  for (const TRow& row : rows) Check(row);
}

// Two sides of the same flag. The first route passes on the true that the client sent; the second
// sends true to the server although the client asked for false.
TEST_F(ReviewRoutesTest, OwnFormsOnlyWhereTheRouteSaysSo) {
  // Without the route's option the request's own value travels.
  Check({"GET",
         "/answerscales/1/elements?ownForms=true",
         "",
         200,
         Success(Array({kScaleElement})),
         {SubList("TAnswerScaleElementEntity", 1, true)}});
  // The list is empty because nobody has saved a category score in this test's store, whereas the
  // table reads the same route after saving one.
  Check({"GET",
         "/empcampaignformid/9/empcampaigncategories?ownForms=false",
         "",
         200,
         Success("[]"),
         {SubList("TEmpCampaignCategoriesEntity", 9, true)}});
}

TEST_F(ReviewRoutesTest, ReviewLogRefusalsAreErrorsAndSaveNothing) {
  // The employee in the body is 6, so under /employees/5 the two ids disagree.
  const std::string entry_of_6 =
      R"({"eventType":4,"data":{"msgBg":"a","msgEn":"b"},"empId":6,"campaignFormId":8})";
  // Both refusals give code 0 with an empty message, so the answer alone does not tell them apart.
  // The number of server calls does: none for the first, one for the second.
  const std::string no_message = Error(0, "");
  // Another employee's entry under employee 5.
  Check({"POST", "/employees/5/perflog", entry_of_6, 400, no_message, {}});
  // The server refuses the save.
  gateway_.Simulator().Store().SetSetting("review_fault", "refuse_save");
  // Check is not used here because only the number of calls matters, not their text. With 0 in the
  // path the same entry is not stopped by the gateway and reaches the server.
  gateway_.MarkCalls();
  const auto refused = Send("POST", "/employees/0/perflog", entry_of_6);
  EXPECT_EQ(refused.Status, 400);
  // The expected text has no Cyrillic and no thread id, so it is compared without Normal.
  EXPECT_EQ(refused.Body, no_message);
  EXPECT_EQ(gateway_.CallsSinceMark().size(), 1u);
  // Ends the simulated refusal, so the read below shows what the log holds under normal
  // conditions.
  gateway_.Simulator().Store().SetSetting("review_fault", "");
  // The log still holds its one entry; without related entities no lookup.
  Check({"GET",
         "/employees/17/perflog",
         "",
         200,
         Success(std::string("[") + kLogEntry + "}]"),
         {Server("GetPerformanceReviewLog",
                 "json \"" +
                     Obj("EddosierLogInputDataClasses.TGetEddosierLogInputData",
                         R"("FEmpId":17,"FFromDate":0,"FToDate":0,"FEventType":0,)"
                         R"("FDocumentType":0,"FByDocument":false)") +
                     "\"")}});
}

// An id of 0 or below is answered with 400 by the gateway itself; the empty call list proves that
// the server was not asked.
TEST_F(ReviewRoutesTest, ElementChecksWithoutAnElementAskNoServer) {
  for (const char* id : {"0", "-1"}) {
    Check({"GET",
           std::string("/iselementeditable?usedElementInCampaign=4&id=") + id,
           "",
           400,
           Error(0, ""),
           {}});
  }
}

// This test stands outside the fixture on purpose: no demo data is loaded and no earlier request
// has connected the gateway, so the first request here also has to do that, and on database 2
// instead of 1.
TEST(ReviewElementExistTest, OnAFreshGatewayWithThePortalDatabase) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  const auto answer = gateway.Send("GET", "/elementexist?elementType=3&elementName=nothing", "",
                                   {{"dbAlias", "2"}});
  EXPECT_EQ(answer.Status, 200) << gateway.GatewayStderr();
  // Nothing has the name, so the answer is the number 0 in a success envelope and not an error.
  // The request may leave out elementId.
  EXPECT_EQ(answer.Body, Success("0"));
  // An element type the processor does not know is an error, and its message repeats the number
  // that was sent.
  const auto failed =
      gateway.Send("GET", "/elementexist?elementType=99&elementName=x", "", {{"dbAlias", "2"}});
  EXPECT_EQ(failed.Status, 400);
  // The message contains Cyrillic, so both sides are normalized before they are compared.
  EXPECT_EQ(Normal(failed.Body), Normal(Error(1,
                                              "TElementExistProcessor.ProcessRequest exception: "
                                              "Невалиден вид на елемента 99")));
}

// Each fault is switched on in the simulator's store while the gateway runs. Whatever the server
// sends back, the client must get a 400 with an error envelope.
TEST_F(ReviewRoutesTest, NullAndBrokenAnswersAreClearErrors) {
  // A reference to the store that the running simulator uses, so a setting made here affects the
  // very next request.
  auto& store = gateway_.Simulator().Store();
  struct TCase {
    const char* Fault;
    const char* Method;
    const char* Target;
    const char* Message;
  };
  // The same fault hits two methods. Each message names its processor and the server method that
  // returned null, so the text differs from case to case.
  const TCase cases[] = {
      {"null_answer", "GET", "/performancesettings",
       "*EKavetWebMethodException in TPerformanceSettingsProcessor, ThreadId=N: "
       "GetPerformanceReviewSettings returned no settings"},
      {"null_answer", "POST", "/formsStatusUpdate?campaignFormId=8",
       "*EKavetWebMethodException in TPostFormsStatusUpdateProcessor, ThreadId=N: "
       "SetFormsStatusUpdate returned null"},
  };
  for (const TCase& c : cases) {
    // The setting replaces the one before it, so one fault is active at a time and none has to be
    // cleared between cases.
    store.SetSetting("review_fault", c.Fault);
    const auto answer = Send(c.Method, c.Target);
    EXPECT_EQ(answer.Status, 400) << c.Target;
    // The thread id in the received message is turned into N, which is how the expected messages
    // are written.
    EXPECT_EQ(Normal(answer.Body), Normal(Error(1, c.Message)));
  }
  // Broken compressed data and a foreign object fail as errors too.
  for (const auto& [fault, target] : std::vector<std::pair<const char*, const char*>>{
           {"corrupt_zlib", "/forms"}, {"corrupt_zlib", "/performancesettings"}}) {
    store.SetSetting("review_fault", fault);
    const auto answer = Send("GET", target);
    EXPECT_EQ(answer.Status, 400) << target;
    // Searching backwards from position 0 can only match at the very start, so the result 0 means
    // that the body begins with this text. The rest of the message is left open because only the
    // envelope, code 1 and the leading asterisk matter here.
    EXPECT_EQ(answer.Body.rfind(R"({"result":"error","data":{"code":1,"message":"*)", 0), 0u)
        << answer.Body;
  }
  // The server answers with an object of another kind than the one expected. As above, only the
  // start of the error is compared.
  store.SetSetting("review_fault", "wrong_wire_id");
  const auto foreign = Send("POST", "/formsStatusUpdate?campaignFormId=8");
  EXPECT_EQ(foreign.Status, 400);
  EXPECT_EQ(foreign.Body.rfind(R"({"result":"error","data":{"code":1,"message":"*)", 0), 0u)
      << foreign.Body;
}

// One employee's path through a campaign, each step using the ids that earlier steps returned:
// campaign 10, form 11, its category 12, campaign form 13 and employee form 14. The steps cannot
// be reordered without changing these numbers.
TEST_F(ReviewRoutesTest, ACampaignFromItsCreationToTheLog) {
  // Posts a body and returns the normalized answer for comparison. A bad status is recorded with
  // target and body but does not end the test, as the lambda returns a value.
  auto post = [this](const std::string& Target, const std::string& Body) {
    const auto answer = Send("POST", Target, Body);
    EXPECT_EQ(answer.Status, 200) << Target << " " << answer.Body;
    return Normal(answer.Body);
  };
  EXPECT_EQ(post("/campaigns", R"({"entityData":{"name":"Атестация","name2":"Appraisal"}})"),
            Normal(Success(R"({"id":10,"name":"Атестация","name2":"Appraisal"})")));
  EXPECT_EQ(post("/forms", R"({"entityData":{"name":"Форма А"}})"),
            Normal(Success(R"({"id":11,"name":"Форма А"})")));
  // The new form takes over demo category 3, and with it question 4, so no scale or question has
  // to be created first.
  EXPECT_EQ(post("/forms/11/categories", R"({"entityData":{"formId":11,"categoryId":3}})"),
            Normal(Success(R"({"id":12,"formId":11,"categoryId":3})")));
  EXPECT_EQ(post("/campaigns/10/campaignforms", R"({"entityData":{"campaignId":10,"formId":11}})"),
            Normal(Success(R"({"id":13,"campaignId":10,"formId":11})")));
  // Employee 18 gets form 14 with status 1 and no score. Both are checked again on the home screen
  // at the end.
  EXPECT_EQ(
      post("/empcampaignforms",
           R"({"entityData":{"campaignFormId":13,"empId":18,"targetEmpId":18,"status":1}})"),
      Normal(Success(R"({"id":14,"campaignFormId":13,"empId":18,"targetEmpId":18,"status":1})")));
  // Two answers to the category's one question, scored 2 and 5.
  EXPECT_EQ(post("/empcampaignforms/14/categoryanswers",
                 R"({"empCampaignCategories":{"categoryId":3},"empFormAnswers":)"
                 R"([{"questionId":4,"numberAnswer":2},{"questionId":4,"numberAnswer":5}]})"),
            Normal(Success("2")));
  // The mean of the two answers, (2 + 5) / 2 = 3.5, so the score is not rounded to a whole number.
  EXPECT_EQ(post("/calculateformscore/14/category/3", "{}"), Normal(Success("3.5")));
  // The form has this one scored category, so its total equals the category score.
  EXPECT_EQ(post("/calculateformscore/14", "{}"), Normal(Success("3.5")));
  // Returns the ids of the forms whose status was changed, here just the new one. It runs after
  // the scoring, and the home screen below then shows status 2.
  EXPECT_EQ(post("/formsStatusUpdate?campaignFormId=13", ""), Normal(Success("[14]")));
  EXPECT_EQ(post("/employees/18/perflog",
                 R"({"eventType":5,"data":{"msgBg":"Оценена","msgEn":"Scored"},"empId":18,)"
                 R"("campaignFormId":13})"),
            Normal(Success("1")));

  const auto home = Send("GET", "/performanceHomeScreen/18?isManager=false");
  // The form now carries the score 3.5 and status 2, so the results of both earlier steps were
  // stored and not merely returned.
  EXPECT_EQ(Normal(home.Body),
            Normal(Success(R"({"empId":18,"asManager":false,"forms":[{"id":14,"campaignFormId":13,)"
                           R"("empId":18,"targetEmpId":18,"score":3.5,"status":2}]})")));
  const auto log = Send("GET", "/employees/18/perflog?getRelatedEntities=true");
  // The log is read field by field instead of being compared as a whole, because the entry holds
  // more than this test wants to pin down.
  const std::optional<json::Value> entries = json::TryParse(log.Body);
  // A fatal check, since the optional is dereferenced right after it.
  ASSERT_TRUE(entries.has_value()) << log.Body;
  // Exactly one entry: the demo entry belongs to employee 17 and must not show up for employee 18.
  ASSERT_EQ(entries->At("data").Count(), 1u) << log.Body;
  // A reference into entries, which therefore has to stay alive for the checks that follow.
  const json::Value& entry = entries->At("data").Items(0);
  EXPECT_EQ(entry.At("data").ToString(), R"({"msgBg":"Оценена","msgEn":"Scored"})");
  // The related campaign form is the one created above, so the lookup follows the id 13 in the
  // entry and not the demo form 8.
  EXPECT_EQ(entry.At("campaignForm").ToString(), R"({"id":13,"campaignId":10,"formId":11})");
}

}  // namespace
}  // namespace kavet::e2e
