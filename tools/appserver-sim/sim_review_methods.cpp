// Answers are written here by hand in their wire form; the entity texts are
// whatever the portal saved, with the id the simulator gave them.

#include "tools/appserver-sim/sim_review_methods.h"

#include <map>
#include <optional>
#include <regex>
#include <string>

#include "platform/dataset/dataset.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"
#include "tools/appserver-sim/sim_demo_data.h"
#include "tools/appserver-sim/sim_marshalled.h"
#include "tools/appserver-sim/sim_member_kinds.h"
#include "tools/appserver-sim/sim_review_data.h"

namespace appserver_sim {

namespace {

// The marshalled input at position 0, whatever its class: the entity methods
// take several input classes of one family.
const json::Value& InputFields(const dbx::TServerCall& Call) {
  // A missing parameter or one of another data type becomes a null pointer here, so it ends in the
  // same exception as an object without "fields".
  const json::Value* object =
      Call.ParameterCount() > 0 && Call.In(0).GetDataType() == dbx::TDBXDataType::JSONValue
          ? Call.In(0).GetJSONValue()
          : nullptr;
  if (object == nullptr || !object->IsObject() || object->GetValue("fields") == nullptr ||
      !object->GetValue("fields")->IsObject()) {
    throw rtl::Exception("Cannot unmarshal parameter 0: an input object expected");
  }
  // The reference points into the call's own input value; callers read it while they handle the
  // call and must not keep it longer.
  return *object->GetValue("fields");
}

// A missing member and one that is no string both give an empty text, so the caller cannot tell
// them from a member sent empty.
std::string Text(const json::Value& Fields, std::string_view Name) {
  const json::Value* value = Fields.GetValue(Name);
  return value != nullptr && value->IsString() ? value->AsString() : std::string();
}

// Unlike Text and EntityInteger this raises when the member is missing or no number, so a lost id
// is never taken as 0.
std::int64_t Integer(const json::Value& Fields, std::string_view Name) {
  const json::Value* value = Fields.GetValue(Name);
  if (value == nullptr || !value->IsNumber()) {
    throw rtl::Exception(rtl::Format("Cannot unmarshal: field %s must be a whole number", Name));
  }
  return value->AsInt64();
}

// Tests presence only, not the kind: an FId sent as a string counts as present and then makes
// Integer raise.
bool Has(const json::Value& Fields, std::string_view Name) {
  return Fields.GetValue(Name) != nullptr;
}

// With "server_date" set the clock stands still at that number, read on the same scale as
// rtl::Now. Text that does not begin with a number makes std::stod raise.
double ServerDate(TSimStore& Store) {
  const std::string fixed = Store.Setting("server_date", "");
  return fixed.empty() ? rtl::Now() : std::stod(fixed);
}

json::Value ParsedEntity(const TSimEntity& Entity) { return json::Parse(Entity.Json); }

// --- the generic entity methods ---

// "Member = number", the one filter form the gateway builds.
bool PassesFilter(const TSimEntity& Entity, const std::string& Filter) {
  // Built once and kept between calls. "empId = 7" matches with "empId" and "7" as its two groups;
  // a minus sign and spaces around the parts are allowed.
  static const std::regex form(R"(^\s*(\w+)\s*=\s*(-?\d+)\s*$)");
  std::smatch match;
  // An empty filter, or text of another form, keeps every entity.
  if (Filter.empty() || !std::regex_match(Filter, match, form)) return true;
  // A missing member reads as 0 here, so "status = 0" also keeps the entities that have no status
  // at all.
  return EntityInteger(ParsedEntity(Entity), match[1].str()) == std::stoll(match[2].str());
}

// The list as the server sends it: the JSON array text in Windows-1251,
// compressed; no rows give an empty text.
void GetEntityList(TSimContext& Context, dbx::TServerCall& Call) {
  const json::Value& input = InputFields(Call);
  const std::string type = Text(input, "FEntityType");
  std::optional<std::int64_t> parent;
  std::string filter = Text(input, "FFilterData");
  // An employee's forms are found by the employee, not by their parent.
  if (Has(input, "FId") && type == "TEmpCampaignFormsEntityExt3") {
    // This replaces whatever FFilterData held, and parent stays unset so that forms under every
    // campaign form are read. An FId of 7 becomes "empId = 7", the form PassesFilter understands.
    filter = rtl::Format("empId = %d", Integer(input, "FId"));
  } else if (Has(input, "FId")) {
    parent = Integer(input, "FId");
  }
  std::string items;
  for (const TSimEntity& entity : ReviewEntities(Context.Store, type, parent)) {
    if (!PassesFilter(entity, filter)) continue;
    // The stored texts are joined as they are, without being parsed and written again; the comma
    // goes before each one but the first.
    items += (items.empty() ? "" : ",") + entity.Json;
  }
  const std::string text = items.empty() ? std::string() : "[" + items + "]";
  // Tested after the list is built, so a bad input object still raises even with the fault set.
  if (ReviewFault(Context.Store, "corrupt_zlib")) {
    Call.Out(1).SetStream(std::string_view("\x78\x9c not deflate data"));
    return;
  }
  // The code page is changed before compressing, so a reader must decompress first and decode
  // Windows-1251 second.
  Call.Out(1).SetStream(std::string_view(ZlibCompressed(rtl::Utf8ToCp1251(text))));
}

// One entity: the sub-item inputs name the parent in FId and the item in
// FSubItemId.
std::optional<TSimEntity> Addressed(TSimStore& Store, const json::Value& Input) {
  const std::string type = Text(Input, "FEntityType");
  // Without FSubItemId, FId is the id of the entity itself and no parent is compared.
  if (!Has(Input, "FSubItemId")) return ReviewEntity(Store, type, Integer(Input, "FId"));
  std::optional<TSimEntity> item = ReviewEntity(Store, type, Integer(Input, "FSubItemId"));
  // An item under another parent is answered as not found: with FId 3 and FSubItemId 9, item 9 is
  // given only if its ParentId is 3.
  if (item && item->ParentId != Integer(Input, "FId")) return std::nullopt;
  return item;
}

void GetEntity(TSimContext& Context, dbx::TServerCall& Call) {
  const std::optional<TSimEntity> entity = Addressed(Context.Store, InputFields(Call));
  // An unknown entity is answered with an empty text, not with an exception.
  Call.Out(1).SetString(entity ? entity->Json : std::string());
}

void SaveEntity(TSimContext& Context, dbx::TServerCall& Call) {
  const json::Value& input = InputFields(Call);
  // The answer is the text as stored, "id" included, which is how the client learns the id of a
  // new entity. No parent is passed, so the parent comes from the entity's own member.
  Call.Out(1).SetString(
      SaveReviewEntity(Context.Store, Text(input, "FEntityType"), Text(input, "FentityData")).Json);
}

// A sub-item (FSubItemId) is deleted only under its parent (FId).
void DeleteEntity(TSimContext& Context, dbx::TServerCall& Call) {
  const json::Value& input = InputFields(Call);
  const std::string type = Text(input, "FEntityType");
  // FId changes its meaning here: with FSubItemId it is the parent, without it the entity to
  // delete. When nothing is found the answer is false.
  Call.Out(1).SetBoolean(Has(input, "FSubItemId")
                             ? DeleteReviewEntity(Context.Store, type, Integer(input, "FSubItemId"),
                                                  Integer(input, "FId"))
                             : DeleteReviewEntity(Context.Store, type, Integer(input, "FId")));
}

// The number of entities of the named type that refer to the id.
void GetEntityReferences(TSimContext& Context, dbx::TServerCall& Call) {
  // These types refer to the id through a member of their JSON, the others through their parent.
  // The keys are base names, so an extended name must pass through BaseEntityType before it is
  // looked up.
  static const std::map<std::string, std::string, std::less<>> reference_members = {
      {"TCategoryElementEntity", "answerScaleId"},
      {"TFormCategoryEntity", "categoryId"},
      {"TCampaignFormsEntity", "formId"},
      {"TEmpCampaignFormsEntity", "campaignFormId"}};
  const json::Value& input = InputFields(Call);
  const std::string type = BaseEntityType(Text(input, "FEntityType"));
  const auto member = reference_members.find(type);
  const std::int64_t id = Integer(input, "FId");
  std::int32_t count = 0;
  for (const TSimEntity& entity : ReviewEntities(Context.Store, type)) {
    // For "TFormCategoryEntity" and id 4 this counts the rows whose categoryId is 4; for a type
    // without an entry it counts the rows whose parent is 4.
    const bool refers = member != reference_members.end()
                            ? EntityInteger(ParsedEntity(entity), member->second) == id
                            : entity.ParentId == id;
    count += refers ? 1 : 0;
  }
  Call.Out(1).SetInt32(count);
}

// --- scores and answers ---

TSimEntity EmpCampaignForm(TSimStore& Store, std::int64_t Id) {
  // Raises for an unknown id, so calling it also serves as the check that the form exists.
  std::optional<TSimEntity> form = ReviewEntity(Store, "TEmpCampaignFormsEntity", Id);
  if (!form) throw rtl::Exception(rtl::Format("Формулярът на служител %d не е намерен", Id));
  return *form;
}

// The mean of the number answers of an employee's form; with a category,
// only of that category's questions.
double MeanScore(TSimStore& Store, std::int64_t EmpCampaignFormId,
                 std::optional<std::int64_t> CategoryId) {
  double sum = 0;
  int count = 0;
  for (const TSimEntity& answer :
       ReviewEntities(Store, "TEmpFormAnswersEntity", EmpCampaignFormId)) {
    const json::Value value = ParsedEntity(answer);
    if (CategoryId) {
      const std::optional<TSimEntity> question =
          ReviewEntity(Store, "TCategoryElementEntity", EntityInteger(value, "questionId"));
      // An answer whose question is gone or belongs to another category is left out of both the
      // sum and the count.
      if (!question || question->ParentId != *CategoryId) continue;
    }
    const json::Value* number = value.GetValue("numberAnswer");
    // An answer without a number adds 0 but is still counted: 4, 5 and one without a number give 9
    // / 3 = 3.
    sum += number != nullptr && number->IsNumber() ? number->AsDouble() : 0;
    ++count;
  }
  // Without any counted answer the result is 0, which avoids dividing 0 by 0.
  return count == 0 ? 0 : sum / count;
}

void SaveFormScore(TSimContext& Context, dbx::TServerCall& Call) {
  const std::int64_t id = Integer(InputFields(Call), "FEmpCampaignFormId");
  double score = 0;
  // Reading the form, taking the mean and saving belong to one transaction, so the stored score
  // fits the answers it was taken from.
  Context.Store.Transaction([&] {
    json::Value form = ParsedEntity(EmpCampaignForm(Context.Store, id));
    score = MeanScore(Context.Store, id, std::nullopt);
    // The old score is taken out first so that the object holds a single "score" member.
    form.RemovePair("score");
    form.AddPair("score", json::Value(score));
    // The text still carries the form's "id", so this replaces the stored form instead of adding a
    // new one.
    SaveReviewEntity(Context.Store, "TEmpCampaignFormsEntity", form.ToString());
  });
  Call.Out(1).SetDouble(score);
}

void SaveFormScoreCategory(TSimContext& Context, dbx::TServerCall& Call) {
  const json::Value& input = InputFields(Call);
  const std::int64_t id = Integer(input, "FEmpCampaignFormId");
  // Called only for its exception: without it an unknown form would simply score 0.
  EmpCampaignForm(Context.Store, id);
  // The mean is answered to the client; the stored form is not changed.
  Call.Out(1).SetDouble(MeanScore(Context.Store, id, Integer(input, "FCategoryId")));
}

// The objects of a JSON object or array text as entities of the employee's
// form, each checked before anything is saved. An object's "id" names one
// of this form's entities (SaveAll).
json::Value ForForm(const char* EntityType, const std::string& Text,
                    std::int64_t EmpCampaignFormId) {
  json::Value items = json::Parse(Text);
  // A single object is treated as a list of one, so the loop below and SaveAll need to know arrays
  // only.
  if (items.IsObject()) items = json::Value(json::Array{std::move(items)});
  if (!items.IsArray()) throw rtl::Exception(rtl::Format("Невалидни данни за %s", EntityType));
  for (json::Value& item : items.Elements()) {
    if (!item.IsObject()) throw rtl::Exception(rtl::Format("Невалидни данни за %s", EntityType));
    CheckReviewEntityKinds(item, EntityType);
    // Whatever form the client named in the item is overwritten with the form of the call: an item
    // sent with 99 in a call for form 5 is saved with 5.
    item.RemovePair("empCampaignFormId");
    item.AddPair("empCampaignFormId", json::Value(static_cast<long long>(EmpCampaignFormId)));
  }
  return items;
}

// Saves the entities of the form; returns how many were saved. One with an
// id changes that entity of the form; another form's is not found.
int SaveAll(TSimStore& Store, const char* EntityType, const json::Value& Items,
            std::int64_t EmpCampaignFormId) {
  // The first item that cannot be saved raises out of the loop, so the caller has to hold a
  // transaction to undo the ones saved before it.
  for (const json::Value& item : Items.Elements()) {
    SaveReviewEntity(Store, EntityType, item.ToString(), EmpCampaignFormId);
  }
  return static_cast<int>(Items.Count());
}

void SaveCategoryAnswers(TSimContext& Context, dbx::TServerCall& Call) {
  const json::Value& input = InputFields(Call);
  const std::int64_t id = Integer(input, "FEmpCampaignFormId");
  // Both texts are parsed and checked before the transaction begins, so malformed data raises
  // while the store is still untouched.
  const json::Value categories =
      ForForm("TEmpCampaignCategoriesEntity", Text(input, "FEmpCampaignCategoriesEntity"), id);
  const json::Value answers =
      ForForm("TEmpFormAnswersEntity", Text(input, "FEmpFormAnswersEntity"), id);
  int saved = 0;
  // The form's results and answers together, or none of them.
  Context.Store.Transaction([&] {
    // The form is looked up inside the transaction, so it is known to exist in the same state the
    // saves work on.
    EmpCampaignForm(Context.Store, id);
    // The number of categories saved is dropped; the client is told only the number of answers.
    // Two categories and five answers give 5.
    SaveAll(Context.Store, "TEmpCampaignCategoriesEntity", categories, id);
    saved = SaveAll(Context.Store, "TEmpFormAnswersEntity", answers, id);
  });
  Call.Out(1).SetInt32(saved);
}

// --- editability and existence ---

bool AnyRefers(TSimStore& Store, const char* EntityType, const char* Member, std::int64_t Id) {
  // Stops at the first reference, as the callers need only a yes or no. Each entity is parsed on
  // the way, since the member lives in its JSON text.
  for (const TSimEntity& entity : ReviewEntities(Store, EntityType)) {
    if (EntityInteger(ParsedEntity(entity), Member) == Id) return true;
  }
  return false;
}

// An element may be edited while no campaign uses it: a form while no
// campaign holds it, the others while no form, category or question does.
void IsElementEditable(TSimContext& Context, dbx::TServerCall& Call) {
  // EntityType is where the element itself is looked up; UserType and UserMember say which
  // entities refer to it and by which member. Both are empty for an element that is used through
  // its parent.
  struct TKind {
    const char* Name;
    const char* EntityType;
    const char* UserType;
    const char* UserMember;
  };
  // The position of a row is also the number a client may send for the kind, 0 to 4, so rows must
  // not be reordered: 2 means "uecCategoryElement".
  static const TKind kinds[] = {
      {"uecAnswerScaleElement", "TAnswerScaleElementEntity", "", ""},
      {"uecAnswerScale", "TAnswerScaleEntity", "TCategoryElementEntity", "answerScaleId"},
      {"uecCategoryElement", "TCategoryElementEntity", "", ""},
      {"uecCategory", "TCategoryEntity", "TFormCategoryEntity", "categoryId"},
      {"uecForm", "TFormsEntity", "TCampaignFormsEntity", "formId"}};
  const json::Value& input = InputFields(Call);
  const json::Value* kind_value = input.GetValue("FUsedElementInCampaign");
  const TKind* kind = nullptr;
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    // The kind is accepted as its exact name or as its number; a missing or unknown one leaves
    // kind null and raises below.
    if (kind_value != nullptr &&
        ((kind_value->IsString() && kind_value->AsString() == kinds[i].Name) ||
         (kind_value->IsNumber() && kind_value->AsInt64() == std::int64_t(i)))) {
      kind = &kinds[i];
    }
  }
  if (kind == nullptr) throw rtl::Exception("Невалиден вид на елемента");
  const std::int64_t id = Integer(input, "FId");
  const std::optional<TSimEntity> element = ReviewEntity(Context.Store, kind->EntityType, id);
  // An unknown element raises here, as the branches below read its ParentId.
  if (!element) throw rtl::Exception(rtl::Format("Елементът %d не е намерен", id));
  bool used = false;
  if (*kind->UserType != '\0') {
    used = AnyRefers(Context.Store, kind->UserType, kind->UserMember, id);
  } else if (std::string_view(kind->Name) == "uecAnswerScaleElement") {
    // A scale element counts as used when its scale is: an element of scale 4 is locked once any
    // question has answerScaleId 4.
    used = AnyRefers(Context.Store, "TCategoryElementEntity", "answerScaleId", element->ParentId);
  } else {
    // Reached only by "uecCategoryElement", the other kind with an empty UserType: a question is
    // used when a form holds its category.
    used = AnyRefers(Context.Store, "TFormCategoryEntity", "categoryId", element->ParentId);
  }
  Call.Out(1).SetBoolean(!used);
}

// The id of another element of the type with that name, or 0.
void ElementExist(TSimContext& Context, dbx::TServerCall& Call) {
  // The empty first entry lets FElementType index the array directly, as its values begin at 1;
  // the range check below refuses 0 and anything from 5 up.
  static const char* const types[] = {"", "TAnswerScaleEntity", "TCategoryEntity", "TFormsEntity",
                                      "TCampaignEntity"};
  const json::Value& fields =
      MarshalledObject(Call, 0, "ElementExist.InputData.TElementExistInputData").At("fields");
  const std::int64_t type = Integer(fields, "FElementType");
  if (type < 1 || type >= std::int64_t(std::size(types))) {
    throw rtl::Exception(rtl::Format("Невалиден вид на елемента %d", type));
  }
  const std::string name = Text(fields, "FElementName");
  std::int32_t found = 0;
  for (const TSimEntity& entity : ReviewEntities(Context.Store, types[type])) {
    const json::Value value = ParsedEntity(entity);
    const json::Value* entity_name = value.GetValue("name");
    // The element's own id is passed over, so one that keeps its name does not clash with itself.
    // An entity without a text name never matches.
    if (entity.Id != Integer(fields, "FElementId") && entity_name != nullptr &&
        entity_name->IsString() && rtl::SameText(entity_name->AsString(), name)) {
      // Entities come in id order, so of several with that name the lowest id is answered.
      found = static_cast<std::int32_t>(entity.Id);
      break;
    }
  }
  Call.Out(1).SetInt32(found);
}

// --- the review client's own methods ---

// Moves the employees' forms of a campaign form from status 1 (open) to 2
// (sent) and answers their ids.
void SetFormsStatusUpdate(TSimContext& Context, dbx::TServerCall& Call) {
  const json::Value& fields =
      MarshalledObject(Call, 0,
                       "PostFormsStatusUpdateInputDataClasses.TPostFormsStatusUpdateInputData")
          .At("fields");
  // This fault returns before any form is moved, while "wrong_wire_id" below changes only the
  // answer, after the forms have been saved.
  if (ReviewFault(Context.Store, "null_answer")) {
    Call.Out(1).SetNull();
    return;
  }
  json::Value ids = json::Value::NewArray();
  // The forms read are the forms moved: none is deleted in between.
  Context.Store.Transaction([&] {
    for (const TSimEntity& form : ReviewEntities(Context.Store, "TEmpCampaignFormsEntity",
                                                 Integer(fields, "FCampaignFormId"))) {
      json::Value value = ParsedEntity(form);
      // Forms in another status are neither changed nor listed: ids 10, 11 and 12 with statuses 1,
      // 2 and 1 answer [10, 12], and a second call answers an empty array.
      if (EntityInteger(value, "status") != 1) continue;
      value.RemovePair("status");
      value.AddPair("status", json::Value(2));
      SaveReviewEntity(Context.Store, "TEmpCampaignFormsEntity", value.ToString());
      ids.Add(json::Value(static_cast<long long>(form.Id)));
    }
  });
  const char* type = ReviewFault(Context.Store, "wrong_wire_id")
                         ? "KavetWebIO.TPostFormsStatusUpdateAnswer"
                         : "KavetWebIO.TPostFormsStatusUpdateReturnData";
  // The wire form of a marshalled object is a class name in "type", an "id" and the members under
  // "fields"; the ids go in as its one member.
  json::Value answer = json::Value::NewObject();
  answer.AddPair("type", json::Value(type));
  answer.AddPair("id", json::Value(1));
  answer.AddPair("fields", json::Value::NewObject().AddPair("FFormsArray", std::move(ids)));
  Call.Out(1).SetJSONValue(std::move(answer));
}

void GetPerformanceReviewSettings(TSimContext& Context, dbx::TServerCall& Call) {
  // The table is read with plain SQL below, so its rows must have been made first.
  EnsureReviewDemoData(Context.Store);
  const auto rows = Context.Store.Query("SELECT data FROM review_settings WHERE db_id = ?",
                                        {TSimValue::Of(std::int64_t{Call.In(0).GetInt32()})});
  if (rows.empty() || ReviewFault(Context.Store, "null_answer")) {
    // A database without settings gives the same empty text as the fault.
    Call.Out(1).SetString("");
  } else if (ReviewFault(Context.Store, "corrupt_zlib")) {
    Call.Out(1).SetString(Base64Text("\x78\x9c not deflate data"));
  } else {
    // The compressed bytes are binary and the result is a string, hence the Base64. A reader
    // undoes it in reverse: Base64 first, then the compression.
    Call.Out(1).SetString(Base64Text(ZlibCompressed(rows.front()[0].Text)));
  }
}

// The employee's log as a dataset; employee 0 gives every entry.
void GetPerformanceReviewLog(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureReviewDemoData(Context.Store);
  const std::int64_t emp_id = Integer(InputFields(Call), "FEmpId");
  // The field order here, the column order of the SELECT and the value order in AppendRecord must
  // agree, as values are matched by position alone.
  dataset::TMemTable table;
  using dataset::TFieldType;
  for (const char* name : {"ID", "EVENTTYPE", "EMPID", "CAMPAIGNFORMID"}) {
    table.FieldDefs().Add(name, TFieldType::ftInteger, 0);
  }
  table.FieldDefs().Add("DATA", TFieldType::ftWideString, 4000);
  table.FieldDefs().Add("CTS", TFieldType::ftDateTime, 0);
  table.FieldDefs().Add("MTS", TFieldType::ftDateTime, 0);
  for (const char* name : {"PRESERVETS", "CU", "MU"}) {
    table.FieldDefs().Add(name, TFieldType::ftInteger, 0);
  }
  // The fields must all be defined before the data set is created, and it must exist before
  // records are appended.
  table.CreateDataSet();
  // The employee id is bound twice: 0 makes the first condition true for every row, while 7 leaves
  // only the rows whose emp_id is 7.
  for (const TSimRow& row : Context.Store.Query(
           "SELECT id, event_type, emp_id, campaign_form_id, data, cts, mts, preservets, cu, mu "
           "FROM review_log WHERE ? = 0 OR emp_id = ? ORDER BY id",
           {TSimValue::Of(emp_id), TSimValue::Of(emp_id)})) {
    // A missing message stays null in the dataset instead of turning into an empty text.
    table.AppendRecord({row[0].Integer, row[1].Integer, row[2].Integer, row[3].Integer,
                        row[4].Kind == TSimValue::TKind::Null ? dataset::Variant::Null()
                                                              : dataset::Variant(row[4].Text),
                        dataset::Variant::FromDateTime(row[5].Real),
                        dataset::Variant::FromDateTime(row[6].Real), row[7].Integer, row[8].Integer,
                        row[9].Integer});
  }
  Call.Out(1).SetStream(std::string_view(table.SaveToBytes()));
}

void SavePerformanceReviewLog(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureReviewDemoData(Context.Store);
  const json::Value& input =
      MarshalledObject(Call, 0, "PerformanceReviewLogInputData.TPostPerformanceReviewLogInputData");
  // The log entry is a marshalled object inside the input object, so its members sit one "fields"
  // deeper; its FData is nested the same way.
  const json::Value& entry = input.At("fields").At("FPerformanceReviewLog").At("fields");
  // The refusal comes before the members are checked, so nothing is stored.
  if (ReviewFault(Context.Store, "refuse_save")) {
    Call.Out(1).SetBoolean(false);
    return;
  }
  static constexpr TSimMemberKind entry_kinds[] = {{"FEventTypeId", TSimKind::Int32},
                                                   {"FEmpId", TSimKind::Int32},
                                                   {"FCampaignFormId", TSimKind::Int32}};
  static constexpr TSimMemberKind message_kinds[] = {{"FMsgBg", TSimKind::Text},
                                                     {"FMsgEn", TSimKind::Text}};
  const json::Value& message = entry.At("FData").At("fields");
  // Checked before any use because Text would quietly turn a message of the wrong kind into an
  // empty one.
  CheckMemberKinds(entry, entry_kinds, "review log entry");
  CheckMemberKinds(message, message_kinds, "review log entry");
  // Both languages are kept together as one JSON text in the data column.
  json::Value data = json::Value::NewObject();
  data.AddPair("msgBg", json::Value(Text(message, "FMsgBg")));
  data.AddPair("msgEn", json::Value(Text(message, "FMsgEn")));
  // Read once, so that cts and mts of the new entry are equal.
  const double now = ServerDate(Context.Store);
  // This FEmpId belongs to the input and is who writes the entry, stored in cu and mu; the FEmpId
  // inside the entry is the employee it is about.
  const std::int64_t user = Integer(input.At("fields"), "FEmpId");
  bool saved = false;
  Context.Store.Transaction([&] {
    // An entry about an employee the server does not know is not kept.
    saved = IsEmployee(Context.Store, Integer(entry, "FEmpId"));
    // Leaves only the lambda: the transaction ends without an insert and the client is answered
    // false.
    if (!saved) return;
    Context.Store.Query(
        "INSERT INTO review_log (id, event_type, emp_id, campaign_form_id, data, cts, mts, "
        "preservets, cu, mu) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
        {TSimValue::Of(Context.Store.NextId("review_log")),
         TSimValue::Of(Integer(entry, "FEventTypeId")), TSimValue::Of(Integer(entry, "FEmpId")),
         TSimValue::Of(Integer(entry, "FCampaignFormId")), TSimValue::Of(data.ToString()),
         TSimValue::Of(now), TSimValue::Of(now), TSimValue::Of(user), TSimValue::Of(user)});
  });
  Call.Out(1).SetBoolean(saved);
}

// The employee's forms to fill in, or as a manager the forms about the
// employees the employee assesses.
void GetPerformanceHomeScreen(TSimContext& Context, dbx::TServerCall& Call) {
  // The employees table is queried directly below, so the demo rows must be there first.
  EnsureDemoData(Context.Store);
  const std::int32_t emp_id = Call.In(0).GetInt32();
  const bool manager = Call.In(1).GetBoolean();
  if (Context.Store
          .Query("SELECT 1 FROM employees WHERE id = ?", {TSimValue::Of(std::int64_t{emp_id})})
          .empty()) {
    throw rtl::Exception(rtl::Format("Служител %d не е намерен", emp_id));
  }
  std::string forms;
  for (const TSimEntity& form : ReviewEntities(Context.Store, "TEmpCampaignFormsEntity")) {
    const json::Value value = ParsedEntity(form);
    // targetEmpId is whom the form is about and empId who fills it in. As no manager, the employee
    // gets every form with their id as targetEmpId, whoever fills it in.
    const bool about_self = EntityInteger(value, "targetEmpId") == emp_id;
    // A self-assessment is kept out of the manager's list: empId 5 with targetEmpId 5 is shown to
    // 5 only as their own, while empId 5 with targetEmpId 8 is in the manager's list of 5.
    const bool assessing = EntityInteger(value, "empId") == emp_id && !about_self;
    if (manager ? assessing : about_self) forms += (forms.empty() ? "" : ",") + form.Json;
  }
  // The forms are JSON already and go in without quotes; none at all gives an empty array.
  Call.Out(2).SetString(rtl::Format(R"({"empId":%d,"asManager":%s,"forms":[%s]})", emp_id,
                                    manager ? "true" : "false", forms));
}

}  // namespace

// The handlers are local to this file, so one can be called from outside only through its row
// here. The name must match the class and method the client calls.
std::vector<TSimMethod> ReviewMethods() {
  return {
      {"TKavetServerWebModuleMethods.GetEntityList", &GetEntityList},
      {"TKavetServerWebModuleMethods.GetEntity", &GetEntity},
      {"TKavetServerWebModuleMethods.SaveEntity", &SaveEntity},
      {"TKavetServerWebModuleMethods.DeleteEntity", &DeleteEntity},
      {"TKavetServerWebModuleMethods.GetEntityReferences", &GetEntityReferences},
      {"TKavetServerWebModuleMethods.SaveFormScore", &SaveFormScore},
      {"TKavetServerWebModuleMethods.SaveFormScoreCategory", &SaveFormScoreCategory},
      {"TKavetServerWebModuleMethods.SaveCategoryAnswers", &SaveCategoryAnswers},
      {"TKavetServerWebModuleMethods.IsElementEditable", &IsElementEditable},
      {"TKavetServerMethods.SetFormsStatusUpdate", &SetFormsStatusUpdate},
      {"TKavetServerMethods.GetPerformanceReviewSettings", &GetPerformanceReviewSettings},
      {"TKavetServerMethods.GetPerformanceReviewLog", &GetPerformanceReviewLog},
      {"TKavetServerMethods.SavePerformanceReviewLog", &SavePerformanceReviewLog},
      {"TKavetServerMethods.ElementExist", &ElementExist},
      {"TKavetServerMethods.GetPerformanceHomeScreen", &GetPerformanceHomeScreen},
  };
}

}  // namespace appserver_sim
