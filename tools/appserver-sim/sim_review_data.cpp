/*
 * Keeps review entities of many types in one SQLite table, each as JSON text beside its id, type
 * and parent id, and lists, finds, saves and deletes them. Each of these four operations first
 * makes sure that the demo data was loaded and reduces the type name with BaseEntityType. Saving
 * is the long path: it parses the JSON, checks member types against the tables below and takes the
 * parent from the JSON, then in one transaction checks employees and the stored row, settles the
 * id and writes.
 */
#include "tools/appserver-sim/sim_review_data.h"

#include <array>
#include <cctype>
#include <initializer_list>
#include <span>

#include "platform/json/json_parser.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"
#include "tools/appserver-sim/sim_demo_data.h"
#include "tools/appserver-sim/sim_member_kinds.h"

namespace appserver_sim {

namespace {

// Ids run across all types, as the table has one primary key: id 3 is a category, and no other
// type can hold it. parent_id repeats a member of the JSON, so that children can be selected
// without parsing it. Row 9 has parent 8 and "campaignFormId":8, and a row added here has to agree
// in both places. Parents form chains, such as 9 under 8 under 7.
const char* const kReviewSchemaSql = R"sql(
CREATE TABLE IF NOT EXISTS review_entities (
  id          INTEGER PRIMARY KEY,
  entity_type TEXT NOT NULL,
  parent_id   INTEGER NOT NULL DEFAULT 0,
  data        TEXT NOT NULL
);
INSERT OR IGNORE INTO review_entities (id, entity_type, parent_id, data) VALUES
  (1, 'TAnswerScaleEntity', 0,
   '{"id":1,"name":"Петстепенна скала","name2":"Five-point scale","maxScore":5}'),
  (2, 'TAnswerScaleElementEntity', 1,
   '{"id":2,"answerScaleId":1,"text":"Отлично","score":5,"text2":"Excellent","position":1,"isDefault":false}'),
  (3, 'TCategoryEntity', 0,
   '{"id":3,"name":"Професионални умения","name2":"Professional skills","isRequired":true}'),
  (4, 'TCategoryElementEntity', 3,
   '{"id":4,"text":"Качество на работата","text2":"Quality of work","answerScaleId":1,"perfCategoryId":3,"position":1}'),
  (5, 'TFormsEntity', 0, '{"id":5,"name":"Годишна оценка","name2":"Annual review","ownerHREmpId":19}'),
  (6, 'TFormCategoryEntity', 5, '{"id":6,"formId":5,"categoryId":3,"position":1}'),
  (7, 'TCampaignEntity', 0, '{"id":7,"name":"Оценка 2026","name2":"Review 2026"}'),
  (8, 'TCampaignFormsEntity', 7, '{"id":8,"campaignId":7,"formId":5,"unitId":1}'),
  (9, 'TEmpCampaignFormsEntity', 8,
   '{"id":9,"campaignFormId":8,"empId":17,"targetEmpId":17,"score":0,"status":1}');

CREATE TABLE IF NOT EXISTS review_log (
  id               INTEGER PRIMARY KEY,
  event_type       INTEGER NOT NULL,
  emp_id           INTEGER NOT NULL,
  campaign_form_id INTEGER NOT NULL,
  data             TEXT,
  cts              REAL NOT NULL,
  mts              REAL NOT NULL,
  preservets       INTEGER NOT NULL DEFAULT 0,
  cu               INTEGER NOT NULL,
  mu               INTEGER NOT NULL
);
INSERT OR IGNORE INTO review_log VALUES
  (1, 2, 17, 8, '{"msgBg":"Формата е изпратена","msgEn":"The form was sent"}',
   46000.5, 46000.5, 0, 19, 19);

CREATE TABLE IF NOT EXISTS review_settings (
  db_id INTEGER PRIMARY KEY,
  data  TEXT NOT NULL
);
INSERT OR IGNORE INTO review_settings (db_id, data) VALUES
  (1, '{"dbId":1,"smtpSettingsId":2,"senderMail":"hr@example.org","senderType":1,"allowEditAfterFormCompletion":true,"sendBilingualNotifications":false}'),
  (2, '{"dbId":2,"smtpSettingsId":0,"senderMail":"","senderType":2,"allowEditAfterFormCompletion":false,"sendBilingualNotifications":true}');
)sql";

// The member of a stored type's JSON that names its parent.
struct TParentMember {
  const char* EntityType;
  const char* Member;
};
// Types not listed here are stored with parent 0. The size is written out: one larger than the
// number of rows would leave null names, which SaveReviewEntity compares as text.
constexpr std::array<TParentMember, 9> kParentMembers = {{
    {"TAnswerScaleElementEntity", "answerScaleId"},
    {"TCategoryElementEntity", "perfCategoryId"},
    {"TFormCategoryEntity", "formId"},
    {"TCampaignFormsEntity", "campaignId"},
    {"TEmpCampaignFormsEntity", "campaignFormId"},
    {"TEmpFormAnswersEntity", "empCampaignFormId"},
    {"TEmpCampaignCategoriesEntity", "empCampaignFormId"},
    {"TCampaignFormsSubscriptionsEntity", "campaignFormId"},
    {"TCampaignFormsControlManagersEntity", "campaignFormId"},
}};

// The members of each stored type and their JSON types: every entity has
// the base entity's three, then its own.
using K = TSimKind;
constexpr TSimMemberKind kBaseMembers[] = {{"Id", K::Int32}, {"Mts", K::DateTime}, {"Mu", K::Text}};
struct TEntityMembers {
  const char* EntityType;
  // The list's elements live as long as the table, because it is brace-initialised at namespace
  // scope; a row built in a function and returned would leave Members dangling.
  std::initializer_list<TSimMemberKind> Members;
};
const TEntityMembers kEntityMembers[] = {
    {"TAnswerScaleEntity",
     {{"Name", K::Text}, {"Name2", K::Text}, {"MaxScore", K::Number}, {"OwnerHREmpId", K::Int32}}},
    {"TAnswerScaleElementEntity",
     {{"AnswerScaleId", K::Int32},
      {"Text", K::Text},
      {"Score", K::Number},
      {"Text2", K::Text},
      {"Position", K::Int32},
      {"IsDefault", K::Boolean}}},
    {"TCategoryEntity",
     {{"TargetGroupId", K::Int32},
      {"Name", K::Text},
      {"Name2", K::Text},
      {"Description", K::Text},
      {"Description2", K::Text},
      {"IsRequired", K::Boolean},
      {"MaxSkippedQuestions", K::Int32},
      {"ScoreCalculationType", K::Int32},
      {"ScoreWeight", K::Number},
      {"MaxScore", K::Number},
      {"ScorePrecision", K::Int32},
      {"PublishModeId", K::Int32},
      {"OwnerHREmpId", K::Int32}}},
    {"TCategoryElementEntity",
     {{"Text", K::Text},
      {"Text2", K::Text},
      {"Description", K::Text},
      {"Description2", K::Text},
      {"AnswerType", K::Int32},
      {"AnswerScaleId", K::Int32},
      {"Position", K::Int32},
      {"IsRequired", K::Boolean},
      {"PerfCategoryId", K::Int32},
      {"ElementTypeId", K::Int32},
      {"DisplayStyle", K::Int32},
      {"MaxScore", K::Number},
      {"MaxValue", K::Number},
      {"MinValue", K::Number},
      {"MeasureType", K::Text}}},
    {"TFormsEntity",
     {{"Name", K::Text},
      {"Name2", K::Text},
      {"ScoreCalculationType", K::Int32},
      {"MaxScore", K::Number},
      {"ScorePrecision", K::Int32},
      {"OwnerHREmpId", K::Int32}}},
    {"TFormCategoryEntity",
     {{"FormId", K::Int32}, {"CategoryId", K::Int32}, {"Position", K::Int32}}},
    {"TCampaignEntity", {{"Name", K::Text}, {"Name2", K::Text}}},
    {"TCampaignFormsEntity",
     {{"CampaignId", K::Int32},
      {"FormId", K::Int32},
      {"UnitId", K::Int32},
      {"TargetType", K::Int32},
      {"StartDate", K::DateTime},
      {"EndDate", K::DateTime},
      {"HasAnswersByAttested", K::Boolean},
      {"WithSubUnits", K::Boolean},
      {"PeriodStartDate", K::DateTime},
      {"PeriodEndDate", K::DateTime},
      {"ProcessType", K::Int32},
      {"AppealDays", K::Int32},
      {"AppealAnswerDays", K::Int32},
      {"AppealFormId", K::Int32},
      {"AppealAnswerFormId", K::Int32}}},
    {"TEmpFormAnswersEntity",
     {{"EmpCampaignFormId", K::Int32},
      {"QuestionId", K::Int32},
      {"AnswerScaleElementId", K::Int32},
      {"FreeTextAnswer", K::Text},
      {"NumberAnswer", K::Number},
      {"OldAnswerScaleElementId", K::Int32},
      {"OldNumberAnswer", K::Number}}},
    {"TEntStructUnitEntity",
     {{"Name", K::Text},
      {"Name2", K::Text},
      {"ExtId", K::Text},
      {"ParentIdx", K::Int32},
      {"ULevel", K::Int32},
      {"UIndex", K::Int32},
      {"Param", K::Int32}}},
    {"TSelectionEntity",
     {{"Name", K::Text}, {"Name2", K::Text}, {"Kind", K::Int32}, {"Description", K::Text}}},
    {"TEmpCampaignFormsEntity",
     {{"CampaignFormId", K::Int32},
      {"EmpId", K::Int32},
      {"TargetEmpId", K::Int32},
      {"Score", K::Number},
      {"Status", K::Int32},
      {"FormPurpose", K::Int32},
      {"OldScore", K::Number},
      {"SubmitDate", K::DateTime},
      {"AppealDate", K::DateTime}}},
    {"TEmpCampaignCategoriesEntity",
     {{"CategoryId", K::Int32},
      {"EmpCampaignFormId", K::Int32},
      {"Score", K::Number},
      {"Completed", K::Boolean},
      {"PublishStatus", K::Int32},
      {"OldScore", K::Number}}},
    {"TCampaignFormsSubscriptionsEntity", {{"CampaignFormId", K::Int32}, {"HrEmpId", K::Int32}}},
    {"TCampaignFormsControlManagersEntity",
     {{"CampaignFormId", K::Int32}, {"ControlManagerId", K::Int32}}},
};

// The members of a stored type that name an employee (0: none).
struct TEmployeeMember {
  const char* EntityType;
  const char* Member;
};
constexpr TEmployeeMember kEmployeeMembers[] = {
    {"TEmpCampaignFormsEntity", "empId"},
    {"TEmpCampaignFormsEntity", "targetEmpId"},
    {"TCampaignFormsSubscriptionsEntity", "hrEmpId"},
    {"TCampaignFormsControlManagersEntity", "controlManagerId"},
};

// Reads by position: both SELECTs that feed it list id, parent_id and data in this order.
TSimEntity EntityOf(const TSimRow& Row) { return {Row[0].Integer, Row[1].Integer, Row[2].Text}; }

}  // namespace

// A type absent from kEntityMembers matches no row and has only the base members checked. The
// table holds reduced names, so TFormsEntityExt2 is checked as TFormsEntity.
void CheckReviewEntityKinds(const json::Value& Entity, std::string_view EntityType) {
  const std::string type = BaseEntityType(EntityType);
  CheckMemberKinds(Entity, kBaseMembers, type);
  for (const TEntityMembers& row : kEntityMembers) {
    if (type == row.EntityType) {
      CheckMemberKinds(Entity, std::span(row.Members.begin(), row.Members.size()), type);
    }
  }
}

void EnsureReviewDemoData(TSimStore& Store) {
  // Once per store: a demo entity that was deleted stays deleted.
  Store.Once("review_area", [&] {
    // OR IGNORE skips only ids that are still present, so running the script again would bring a
    // deleted demo row back; hence the guards around it.
    SeedOnce(Store, "review_area_demo_data", "1", [&] { Store.Execute(kReviewSchemaSql); });
  });
}

// Cuts a trailing Ext and number: TFormsEntityExt2 gives TFormsEntity. The last Ext counts, and
// only digits, at least one, may follow it; TFormsEntityExt and TFormsEntityExt2b come back whole.
// A name without such an ending is returned unchanged, which lets SaveReviewEntity hand its
// reduced type on to ReviewEntity.
std::string BaseEntityType(std::string_view EntityType) {
  const std::size_t ext = EntityType.rfind("Ext");
  if (ext != std::string_view::npos && ext + 3 < EntityType.size()) {
    bool digits = true;
    for (char c : EntityType.substr(ext + 3)) digits = digits && std::isdigit(c) != 0;
    if (digits) return std::string(EntityType.substr(0, ext));
  }
  return std::string(EntityType);
}

// Without ParentId the rows of the type come back whatever their parent, while a ParentId of 0
// asks for those stored with parent 0. For TCampaignFormsEntity and parent 7 the demo data gives
// row 8.
std::vector<TSimEntity> ReviewEntities(TSimStore& Store, std::string_view EntityType,
                                       std::optional<std::int64_t> ParentId) {
  EnsureReviewDemoData(Store);
  std::vector<TSimValue> params = {TSimValue::Of(BaseEntityType(EntityType))};
  std::string sql = "SELECT id, parent_id, data FROM review_entities WHERE entity_type = ?";
  if (ParentId) {
    sql += " AND parent_id = ?";
    params.push_back(TSimValue::Of(*ParentId));
  }
  std::vector<TSimEntity> entities;
  for (const TSimRow& row : Store.Query(sql + " ORDER BY id", params)) {
    entities.push_back(EntityOf(row));
  }
  return entities;
}

// The type is part of the lookup: id 3 asked for as a TFormsEntity gives nothing, because row 3 is
// a category. SaveReviewEntity relies on this to keep one type from writing over another's row.
std::optional<TSimEntity> ReviewEntity(TSimStore& Store, std::string_view EntityType,
                                       std::int64_t Id) {
  EnsureReviewDemoData(Store);
  const auto rows = Store.Query(
      "SELECT id, parent_id, data FROM review_entities WHERE entity_type = ? AND id = ?",
      {TSimValue::Of(BaseEntityType(EntityType)), TSimValue::Of(Id)});
  if (rows.empty()) return std::nullopt;
  return EntityOf(rows.front());
}

// Names match without regard to ASCII letter case. 0 stands for a missing member and also for one
// that is not a number, such as "5" in quotes, so a caller cannot tell these from a real 0.
std::int64_t EntityInteger(const json::Value& Entity, std::string_view Name) {
  for (const json::Member& member : Entity.GetMembers()) {
    if (rtl::SameTextAscii(member.name, Name) && member.value.IsNumber()) {
      return member.value.AsInt64();
    }
  }
  return 0;
}

// A stored entity is replaced as a whole: members left out of EntityJson are not carried over from
// the old row. Without Parent, an id that is 0, missing or unknown for the type gives a new
// entity, so the result can carry another id than the one sent. With Parent, an unknown positive
// id throws instead. Text that is not a JSON object throws before the transaction begins.
TSimEntity SaveReviewEntity(TSimStore& Store, std::string_view EntityType,
                            const std::string& EntityJson, std::optional<std::int64_t> Parent) {
  EnsureReviewDemoData(Store);
  std::optional<json::Value> entity = json::TryParse(EntityJson);
  if (!entity || !entity->IsObject()) {
    throw rtl::Exception(rtl::Format("Невалидни данни за %s", std::string(EntityType)));
  }
  const std::string type = BaseEntityType(EntityType);
  CheckReviewEntityKinds(*entity, type);
  std::int64_t parent = 0;
  for (const TParentMember& row : kParentMembers) {
    if (type == row.EntityType) parent = EntityInteger(*entity, row.Member);
  }
  TSimEntity saved{EntityInteger(*entity, "id"), parent, {}};
  // One transaction: an entity deleted after the check is not written back
  // under its old id.
  Store.Transaction([&] {
    for (const TEmployeeMember& row : kEmployeeMembers) {
      if (type == row.EntityType) RequireNamedEmployee(Store, EntityInteger(*entity, row.Member));
    }
    // Only a positive id can name a stored row; 0 or below counts as new even when Parent is
    // given.
    const std::optional<TSimEntity> stored =
        saved.Id > 0 ? ReviewEntity(Store, type, saved.Id) : std::nullopt;
    // A stored entity stays under its parent: the one the road names, else
    // the one it has. Another parent's id is not found, as an unknown one.
    if (stored && stored->ParentId != (Parent ? *Parent : parent)) {
      throw rtl::Exception(rtl::Format("Елементът %d не е намерен", saved.Id));
    }
    if (Parent && saved.Id > 0 && !stored) {
      throw rtl::Exception(rtl::Format("Елементът %d не е намерен", saved.Id));
    }
    if (!stored) saved.Id = Store.NextId("review_entities");
    // The id in the text has to match the id column. If an entity comes with id 0 and NextId gives
    // 12, the stored and returned JSON begins with "id":12.
    entity->RemovePair("id");
    entity->GetMembers().insert(entity->GetMembers().begin(),
                                json::Member{"id", json::Value(static_cast<long long>(saved.Id))});
    saved.Json = entity->ToString();
    Store.Query(
        "INSERT OR REPLACE INTO review_entities (id, entity_type, parent_id, data) VALUES (?, ?, "
        "?, ?)",
        {TSimValue::Of(saved.Id), TSimValue::Of(type), TSimValue::Of(parent),
         TSimValue::Of(saved.Json)});
  });
  return saved;
}

// RETURNING gives a row only when one was deleted, so false covers an unknown id, another type and
// another parent alike. ?3 is one value used twice, and binding null to it switches the parent
// test off. The statement does not touch rows that name the deleted one as their parent.
bool DeleteReviewEntity(TSimStore& Store, std::string_view EntityType, std::int64_t Id,
                        std::optional<std::int64_t> ParentId) {
  EnsureReviewDemoData(Store);
  // One statement: the parent checked is the parent of the row deleted.
  return !Store
              .Query(
                  "DELETE FROM review_entities WHERE entity_type = ? AND id = ? "
                  "AND (?3 IS NULL OR parent_id = ?3) RETURNING id",
                  {TSimValue::Of(BaseEntityType(EntityType)), TSimValue::Of(Id),
                   ParentId ? TSimValue::Of(*ParentId) : TSimValue::Null()})
              .empty();
}

// One setting holds the fault's name, so two different faults cannot be on together; the whole
// text has to match, letter case included.
bool ReviewFault(TSimStore& Store, std::string_view Fault) {
  return Store.Setting("review_fault", "") == Fault;
}

}  // namespace appserver_sim
