// Answers are written here by hand in their wire form: marshalled objects as
// their JSON, JSON texts in the server's object form, datasets in their
// binary stream form.

#include "tools/appserver-sim/sim_common_data_methods.h"

#include <zlib.h>

#include <string>
#include <string_view>

#include "platform/json/json_parser.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"
#include "tools/appserver-sim/sim_area_methods.h"
#include "tools/appserver-sim/sim_common_data.h"
#include "tools/appserver-sim/sim_demo_data.h"
#include "tools/appserver-sim/sim_marshalled.h"
#include "tools/appserver-sim/sim_member_kinds.h"

namespace appserver_sim {

namespace {

using dataset::TFieldType;

// Prefix that turns a bare class name into the wire id compared against an input's "type": with
// "TGetAbsItemsInputData" it gives "KavetWebIO.TGetAbsItemsInputData". The dot is part of the
// prefix, so the class names joined to it carry none.
constexpr const char* kIo = "KavetWebIO.";

// The marshalled input at position 0, of any class; its wire id is "type".
const json::Value& Input(const dbx::TServerCall& Call) {
  // The parameter count and data type are tested before the JSON value is taken, so a call without
  // parameters, or with another type at 0, ends in the exception below instead of an access to a
  // value that is not there.
  const json::Value* object =
      Call.ParameterCount() > 0 && Call.In(0).GetDataType() == dbx::TDBXDataType::JSONValue
          ? Call.In(0).GetJSONValue()
          : nullptr;
  // "type" has to be a string here because WireId reads it without a check of its own; call WireId
  // on objects that have passed this test.
  if (object == nullptr || !object->IsObject() || object->GetValue("type") == nullptr ||
      !object->GetValue("type")->IsString()) {
    throw rtl::Exception("Cannot unmarshal parameter 0: an input object expected");
  }
  return *object;
}
std::string WireId(const json::Value& Object) { return Object.GetValue("type")->AsString(); }
// The input at 0, which must be of this class of the web model's unit.
const json::Value& InputOf(const dbx::TServerCall& Call, const char* ClassName) {
  // Methods that accept a single input class come through here. Those that choose their work by
  // class (GetCommonData, GetEmployeesWithAdditionalMails) use Input and compare the wire id
  // themselves.
  return MarshalledObject(Call, 0, std::string(kIo) + ClassName);
}

// --- initialisation and login ---

// The database's connection data and the server's date.
void WebInit(TSimContext& Context, dbx::TServerCall& Call) {
  // The connection table belongs to the common data, which is made on first use, so this has to
  // come before the query.
  EnsureCommonData(Context.Store);
  const std::int64_t db_id = FieldInteger(Input(Call), "FDbId");
  auto rows = Context.Store.Query(
      "SELECT server, name, user_name, password FROM database_connections WHERE db_id = ?",
      {Int(db_id)});
  if (rows.empty()) {
    throw rtl::Exception(rtl::Format("Базата с номер %d не е намерена", db_id));
  }
  // The answer starts as a marshalled object with empty "fields", and the SetField calls below
  // fill it. The values come by position from the query: 0 server, 1 name, 2 user, 3 password.
  // Reordering the SELECT means renumbering these reads.
  json::Value answer =
      json::Parse(R"({"type":"KavetWebIO.TWebInitReturnData","id":1,"fields":{}})");
  SetField(answer, "FDbServer", json::Value(rows[0][0].Text));
  SetField(answer, "FDbName", json::Value(rows[0][1].Text));
  SetField(answer, "FDbUser", json::Value(rows[0][2].Text));
  SetField(answer, "FDbPassword", json::Value(rows[0][3].Text));
  // Warnings come from the store's "init_warnings" setting, so a store can be set up to answer
  // with some; without the setting the text is empty.
  SetField(answer, "FWarnings", json::Value(Context.Store.Setting("init_warnings", "")));
  SetField(answer, "FCurDate", json::Value(SimServerDate(Context.Store)));
  Call.Out(1).SetJSONValue(std::move(answer));
}

// The standard login of the possessions and performance-review
// applications, with the demo portal users.
void WebLogin(TSimContext& Context, dbx::TServerCall& Call) {
  // Unpacks the three login fields and leaves the whole answer to PortalLoginAnswer; nothing is
  // decided here.
  const json::Value& input = InputOf(Call, "TWebLoginInputData");
  Call.Out(1).SetJSONValue(PortalLoginAnswer(Context.Store, FieldText(input, "FUserName"),
                                             FieldText(input, "FPassword"),
                                             FieldInteger(input, "FDbId")));
}

// --- the generic data lists ---

std::string TemplatesList(TSimStore& Store, const json::Value& Input) {
  // Document type 0 lists every template.
  return DatasetStream(Store,
                       {{"Idx", TFieldType::ftInteger},
                        {"DocDescr", TFieldType::ftWideString},
                        {"DocType", TFieldType::ftInteger}},
                       "SELECT idx, doc_descr, doc_type FROM templates "
                       "WHERE ?1 = 0 OR doc_type = ?1 ORDER BY idx",
                       {Int(FieldInteger(Input, "FDocTypeId"))});
}

// Columns and selected values are matched by position, not by name: the fourth column,
// DosVerItemNo, takes the fourth value, dos_ver_item_no. A new column must be added at the same
// place in both lists. The input is unused, but the parameter stays because kDataLists holds
// functions of one signature.
std::string AbsItems(TSimStore& Store, const json::Value&) {
  return DatasetStream(Store,
                       {{"Idx", TFieldType::ftInteger},
                        {"Name", TFieldType::ftWideString},
                        {"Name2", TFieldType::ftWideString},
                        {"DosVerItemNo", TFieldType::ftInteger},
                        {"CharNo", TFieldType::ftWideString},
                        {"Attrib", TFieldType::ftInteger},
                        {"ReasonId", TFieldType::ftInteger},
                        {"AbbreviationIdx", TFieldType::ftInteger}},
                       "SELECT idx, name, name2, dos_ver_item_no, char_no, attrib, reason_id, "
                       "abbreviation_idx FROM abs_items ORDER BY idx");
}

// ItemIDs goes out as the text stored in item_ids; it is not split or checked against the absence
// items here.
std::string AbsSums(TSimStore& Store, const json::Value&) {
  return DatasetStream(Store,
                       {{"Idx", TFieldType::ftInteger},
                        {"Name", TFieldType::ftWideString},
                        {"Name2", TFieldType::ftWideString},
                        {"AbsSumType", TFieldType::ftInteger},
                        {"SumNo", TFieldType::ftInteger},
                        {"ItemIDs", TFieldType::ftWideString}},
                       "SELECT idx, name, name2, abs_sum_type, sum_no, item_ids FROM abs_sums "
                       "ORDER BY idx");
}

std::string AddFields(TSimStore& Store, const json::Value&) {
  return DatasetStream(Store,
                       {{"Idx", TFieldType::ftInteger},
                        {"Name", TFieldType::ftWideString},
                        {"Name2", TFieldType::ftWideString},
                        {"DataType", TFieldType::ftInteger}},
                       "SELECT idx, name, name2, data_type FROM add_fields ORDER BY idx");
}

// Items of the one additional field named by FId. A field without items gives a dataset with its
// four columns and no rows, not an error.
std::string AddFieldItems(TSimStore& Store, const json::Value& Input) {
  return DatasetStream(Store,
                       {{"IDX", TFieldType::ftInteger},
                        {"FVALUE", TFieldType::ftWideString},
                        {"FVALUE2", TFieldType::ftWideString},
                        {"ADDFIELDIDX", TFieldType::ftInteger}},
                       "SELECT idx, value, value2, add_field_id FROM add_field_items "
                       "WHERE add_field_id = ? ORDER BY idx",
                       {Int(FieldInteger(Input, "FId"))});
}

// The base name comes from selections, the English name and kind from selection_texts. The inner
// join leaves out a selection that has no row in selection_texts, as GetSelection does too.
std::string SelectionsList(TSimStore& Store, const json::Value&) {
  return DatasetStream(Store,
                       {{"Idx", TFieldType::ftInteger},
                        {"Name", TFieldType::ftWideString},
                        {"Name2", TFieldType::ftWideString},
                        {"Kind", TFieldType::ftInteger}},
                       "SELECT s.id, s.name, t.name2, t.kind FROM selections s "
                       "JOIN selection_texts t ON t.selection_id = s.id ORDER BY s.id");
}

// The lists GetData serves, by the class of its input. Lists of other areas
// add their rows here.
struct TDataList {
  // Class name without the unit prefix; GetCommonData adds kIo before comparing.
  const char* InputClass;
  // Gets the input after Input has checked it and returns the finished dataset stream, ready for
  // the answer parameter.
  std::string (*Rows)(TSimStore& Store, const json::Value& Input);
};
constexpr TDataList kDataLists[] = {
    {"TGetTemplatesListInputData", &TemplatesList},
    {"TGetAbsItemsInputData", &AbsItems},
    {"TGetAbsSumsInputData", &AbsSums},
    {"TGetAddFieldsInputData", &AddFields},
    {"TGetAddFieldItemsInputData", &AddFieldItems},
    {"TGetSelectionsListInputData", &SelectionsList},
};

// Picks the list by the input's wire id and answers with its stream at 1. The comparison covers
// the whole id, so the order of kDataLists does not matter as long as no class is listed twice;
// with a duplicate the first entry would win. An input class that is not in the table ends in an
// exception naming it.
void GetCommonData(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureCommonData(Context.Store);
  const json::Value& input = Input(Call);
  const std::string wire_id = WireId(input);
  for (const TDataList& list : kDataLists) {
    if (wire_id == std::string(kIo) + list.InputClass) {
      Call.Out(1).SetStream(list.Rows(Context.Store, input));
      return;
    }
  }
  throw rtl::Exception(rtl::Format("GetData: няма данни за %s", wire_id));
}

// The template's file as it is stored.
void GetTemplateFile(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureCommonData(Context.Store);
  const std::int64_t doc_id = FieldInteger(InputOf(Call, "TGetTemplateFileInputData"), "FDocId");
  auto rows = Context.Store.Query("SELECT content FROM templates WHERE idx = ?", {Int(doc_id)});
  if (rows.empty()) {
    throw rtl::Exception(rtl::Format("Шаблон с номер %d не е намерен", doc_id));
  }
  // The view carries the text's length, so a file with zero bytes in it is not cut at the first of
  // them.
  Call.Out(1).SetStream(std::string_view(rows[0][0].Text));
}

// --- e-mail messages ---

const char* const kMessageColumns =
    "id, subject, body, recipients, status, created_on, other_members";

// Builds the object in two parts: the format string writes the column members and leaves the
// object open, then the other members are appended and the brace is closed. With other_members of
// {"priority":1} the text ends in ,"priority":1}. Row must hold the columns of kMessageColumns in
// that order. The stored day becomes a full time at midnight: "2025-03-14" gives
// "2025-03-14T00:00:00.000Z".
std::string MessageJson(const TSimRow& Row) {
  std::string json = rtl::Format(
      R"({"id":%d,"subject":"%s","body":"%s","recipients":"%s","status":%d,"createdOn":"%s")",
      Row[0].Integer, JsonEscaped(Row[1].Text), JsonEscaped(Row[2].Text), JsonEscaped(Row[3].Text),
      Row[4].Integer, IsoDateTime(SimDay(Row[5].Text)));
  // The column must hold a JSON object, as OtherMembers writes it; a message without other members
  // holds an empty object and adds nothing.
  const json::Value other = json::Parse(Row[6].Text);
  for (const json::Member& member : other.GetMembers()) {
    // The name goes through a JSON value as well, which puts the quotes around it and escapes it.
    json += "," + json::Value(member.name).ToJSON() + ":" + member.value.ToJSON();
  }
  return json + "}";
}

// The message entity's members and their JSON types.
using K = TSimKind;
// SaveEmailMessage holds the incoming entity against this table before it stores anything.
constexpr TSimMemberKind kMessageKinds[] = {{"Id", K::Int32},
                                            {"Mts", K::DateTime},
                                            {"Mu", K::Text},
                                            {"DbId", K::Int32},
                                            {"SmtpSettingsId", K::Int32},
                                            {"SenderName", K::Text},
                                            {"SenderEmail", K::Text},
                                            {"Subject", K::Text},
                                            {"Recipients", K::Text},
                                            {"Body", K::Text},
                                            {"Priority", K::Int32},
                                            {"Options", K::Int32},
                                            {"CreatedOn", K::DateTime},
                                            {"Status", K::Int32},
                                            {"RetryCount", K::Int32},
                                            {"LastProcessedOn", K::DateTime},
                                            {"AppId", K::Text}};

// The members the message's columns hold; the server sets its id, status
// and creation day itself.
bool HasColumn(std::string_view Member) {
  // Letter case is ignored, so "CreatedOn" and "createdOn" both count as held by a column.
  // Otherwise the member would also land in other_members, and MessageJson would write it a second
  // time. A member that gets its own column must be added here too.
  for (const char* name : {"id", "subject", "body", "recipients", "status", "createdOn"}) {
    if (rtl::SameTextAscii(Member, name)) return true;
  }
  return false;
}

// The entity's members that no column holds, kept as they came.
std::string OtherMembers(const json::Value& Entity) {
  // Starts from an empty object, so an entity with column members alone is stored as an object
  // without members, which MessageJson can parse.
  json::Value other = json::Value::NewObject();
  for (const json::Member& member : Entity.GetMembers()) {
    if (!HasColumn(member.name)) other.AddPair(member.name, member.value);
  }
  return other.ToJSON();
}

// One message as JSON text, or an exception when the id is unknown. GetEmailMessage answers with
// it, and SaveEmailMessage uses it both to refuse a change of a missing message and to read back
// what it saved.
std::string Message(TSimStore& Store, std::int64_t Id) {
  auto rows = Store.Query(
      std::string("SELECT ") + kMessageColumns + " FROM email_messages WHERE id = ?", {Int(Id)});
  if (rows.empty()) {
    throw rtl::Exception(rtl::Format("Съобщение с номер %d не е намерено", Id));
  }
  return MessageJson(rows[0]);
}

// Every message as a JSON array, in the Windows-1251 text the server
// compresses with zlib.
void GetEmailMessagesList(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureCommonData(Context.Store);
  InputOf(Call, "TGetListEmailMessageInputData");  // its parameters filter nothing here
  std::string text = "[";
  for (const TSimRow& row : Context.Store.Query(std::string("SELECT ") + kMessageColumns +
                                                " FROM email_messages ORDER BY id")) {
    // The text holds just the opening bracket before the first message, so its size is 1 and no
    // comma is written; from the second message on it is longer. No messages at all gives "[]".
    text += (text.size() > 1 ? "," : "") + MessageJson(row);
  }
  text += "]";
  // The conversion must come before the compression, because the receiver unpacks bytes that are
  // already Windows-1251. The sizes below are therefore those of the converted bytes, not of the
  // UTF-8 text.
  const std::string bytes = rtl::Utf8ToCp1251(text);
  // compressBound gives the largest size the packed data can need. compress2 reads it as the room
  // available and overwrites it with the size really used.
  uLongf size = compressBound(bytes.size());
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw rtl::Exception("GetEmailMessagesList: compression failed");
  }
  // Cuts off the unused rest of the buffer, which would otherwise follow the zlib data as zero
  // bytes.
  packed.resize(size);
  Call.Out(1).SetStream(std::string_view(packed));
}

// The single message goes out as a plain JSON string, not as the compressed Windows-1251 stream of
// the list.
void GetEmailMessage(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureCommonData(Context.Store);
  Call.Out(1).SetString(Message(
      Context.Store, FieldInteger(InputOf(Call, "TGetDeleteEmailMessageInputData"), "FId")));
}

// A member that is missing or is not a string reads as empty text. Because a change rewrites the
// subject, body and recipients together, a member left out of the entity empties its column.
std::string EntityText(const json::Value& Entity, const char* Name) {
  const json::Value* value = Entity.GetValue(Name);
  return value != nullptr && value->IsString() ? value->AsString() : std::string();
}

// The first message of the entity array: a new one without an id (or id
// 0), else a change of that message; the saved message comes back.
void SaveEmailMessage(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureCommonData(Context.Store);
  const json::Value& input = InputOf(Call, "TSaveEmailMessageInputData");
  const json::Value entities = json::Parse(FieldText(input, "FEntityData"));
  // The emptiness test has to stand before the access to element 0. Elements after the first are
  // ignored.
  if (!entities.IsArray() || entities.Elements().empty() || !entities.Elements()[0].IsObject()) {
    throw rtl::Exception("SaveEmailMessage: няма съобщение");
  }
  const json::Value& entity = entities.Elements()[0];
  CheckMemberKinds(entity, kMessageKinds, "e-mail message");
  // The input's FId decides between a new message and a change; an "id" inside the entity is
  // neither used nor stored.
  const std::int64_t id = FieldInteger(input, "FId");
  // The five values stand in the order of the first five placeholders of both the INSERT and the
  // UPDATE below. The sixth differs and is pushed in its branch: the creation day for a new
  // message, the id for a change. The status is 1 when FSendImmediately is set and 0 otherwise,
  // whatever status the entity carries.
  const std::vector<TSimValue> values = {
      TSimValue::Of(EntityText(entity, "subject")), TSimValue::Of(EntityText(entity, "body")),
      TSimValue::Of(EntityText(entity, "recipients")),
      Int(FieldFlag(input, "FSendImmediately") ? 1 : 0), TSimValue::Of(OtherMembers(entity))};
  std::string saved;
  // The check, the write and the reading back share one transaction, so the message returned is
  // the one just written and no other session's change comes in between.
  Context.Store.Transaction([&] {
    std::int64_t saved_id = id;
    std::vector<TSimValue> row = values;
    if (id < 1) {
      // Keeps the day alone: of "2025-03-14T09:30:00.000Z" the first 10 characters are
      // "2025-03-14", the form SimDay reads when the message is written out. A change does not
      // touch created_on, so the day of creation stays.
      row.push_back(TSimValue::Of(IsoDateTime(SimServerDate(Context.Store)).substr(0, 10)));
      // RETURNING gives the id the database chose for the new row, which is needed to read the
      // message back.
      saved_id = Context.Store
                     .Query(
                         "INSERT INTO email_messages (subject, body, recipients, status, "
                         "other_members, created_on) VALUES (?, ?, ?, ?, ?, ?) RETURNING id",
                         row)
                     .at(0)
                     .at(0)
                     .Integer;
    } else {
      Message(Context.Store, id);  // a message that is not there is refused
      row.push_back(Int(id));
      Context.Store.Query(
          "UPDATE email_messages SET subject = ?, body = ?, recipients = ?, status = ?, "
          "other_members = ? WHERE id = ?",
          row);
    }
    saved = Message(Context.Store, saved_id);
  });
  // Set after the transaction has ended, so a save that throws gives no answer text.
  Call.Out(1).SetString(saved);
}

void DeleteEmailMessage(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureCommonData(Context.Store);
  const std::int64_t id = FieldInteger(InputOf(Call, "TGetDeleteEmailMessageInputData"), "FId");
  // RETURNING yields a row for a deleted message and none when the id was unknown, so the answer
  // is true exactly when something was deleted; an unknown id is no error here, unlike in
  // GetEmailMessage.
  Call.Out(1).SetBoolean(
      !Context.Store.Query("DELETE FROM email_messages WHERE id = ? RETURNING id", {Int(id)})
           .empty());
}

// --- deleted users ---

// Database at 0, application type at 1; the users as a dataset at 2.
void GetDeletedUsers(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureCommonData(Context.Store);
  // The dataset's columns are named by position alone: X is the row's id, X1 the database, X2 the
  // user and X3 the application flags. The application type filters the rows but is not among the
  // columns.
  Call.Out(2).SetStream(DatasetStream(
      Context.Store,
      {{"X", TFieldType::ftInteger},
       {"X1", TFieldType::ftInteger},
       {"X2", TFieldType::ftInteger},
       {"X3", TFieldType::ftInteger}},
      "SELECT id, db_id, user_id, app_flags FROM deleted_users WHERE db_id = ? AND app_type = ? "
      "ORDER BY id",
      {Int(Call.In(0).GetInt32()), Int(Call.In(1).GetInt32())}));
}

// User at 0, database at 1, application type at 2; true when the user was
// in the list.
void DeleteUser(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureCommonData(Context.Store);
  // The order follows both the call's parameters and the placeholders: user, database, application
  // type. GetDeletedUsers takes the database first, so the positions of the two methods must not
  // be mixed up.
  const std::vector<TSimValue> key = {Int(Call.In(0).GetInt32()), Int(Call.In(1).GetInt32()),
                                      Int(Call.In(2).GetInt32())};
  Call.Out(3).SetBoolean(
      !Context.Store
           .Query("DELETE FROM deleted_users WHERE user_id = ? AND db_id = ? AND app_type = ? "
                  "RETURNING id",
                  key)
           .empty());
}

// --- selections, managers, employees ---

void GetSelection(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureCommonData(Context.Store);
  const std::int64_t id = FieldInteger(InputOf(Call, "TGetSelectionInputData"), "FId");
  // The inner join means that a selection without a row in selection_texts is reported as not
  // found, even though it exists in selections.
  auto rows = Context.Store.Query(
      "SELECT s.id, s.name, t.name2, t.kind, t.conditions FROM selections s "
      "JOIN selection_texts t ON t.selection_id = s.id WHERE s.id = ?",
      {Int(id)});
  if (rows.empty()) {
    throw rtl::Exception(rtl::Format("Селекция с номер %d не е намерена", id));
  }
  // The names are escaped, but the conditions are put in as they are stored, without quotes: the
  // column must hold a complete JSON value, or the whole answer stops being JSON.
  Call.Out(1).SetString(
      rtl::Format(R"({"id":%d,"name":"%s","name2":"%s","kind":%d,"conditions":%s})",
                  rows[0][0].Integer, JsonEscaped(rows[0][1].Text), JsonEscaped(rows[0][2].Text),
                  rows[0][3].Integer, rows[0][4].Text));
}

// The employee columns of the lists, in the order of the gateway's
// mapping; the names are "first second" in the demo employees.
const char* const kEmployeeSelect =
    "SELECT e.id, substr(e.name, 1, instr(e.name, ' ') - 1), substr(e.name, instr(e.name, ' ') + "
    "1), "
    "d.third_name, d.office_number, e.email, d.office_phone, e.unit_id, d.app_date, d.quit_date, "
    "d.prof_id, d.doc_date, d.doc_date, d.class_id, d.prof_name, "
    "substr(e.name2, 1, instr(e.name2, ' ') - 1), substr(e.name2, instr(e.name2, ' ') + 1), "
    "d.third_name2, d.prof_name2, u.name, u.name2, d.unit_param "
    "FROM employees e JOIN employee_details d ON d.emp_id = e.id JOIN units u ON u.id = e.unit_id ";

// The unit's managers of the manager type asked for, as a dataset at 1.
void GetUnitManagers(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureCommonData(Context.Store);
  const json::Value& input = InputOf(Call, "TGetUnitManagersInputData");
  // The shared select cuts a name at its first space: in "Иван Петров" it is character 5, so the
  // first name is the 4 characters before it and the second starts at 6. The values must keep the
  // order of EmployeeListColumns. Its inner joins leave out an employee without a details row or
  // with an unknown unit, and the manager join follows them before the WHERE.
  Call.Out(1).SetStream(DatasetStream(
      Context.Store, EmployeeListColumns(),
      std::string(kEmployeeSelect) +
          "JOIN unit_managers m ON m.emp_id = e.id WHERE m.unit_id = ? AND m.manager_type = ? "
          "ORDER BY e.id",
      {Int(FieldInteger(input, "FUnitId")), Int(FieldInteger(input, "FManagerType"))}));
}

// The units under a unit down to a number of levels (0: all).
void AddSubUnits(TSimStore& Store, std::int64_t Unit, int Levels,
                 std::vector<std::int64_t>& Units) {
  // Goes depth first and adds each unit before those below it; the starting unit is not added, so
  // the caller puts it in. In the demo units, from unit 1, one level gives 2, 3 and two levels
  // give 2, 3, 4, 5.
  for (const TSimRow& row :
       Store.Query("SELECT id FROM units WHERE parent_id = ? ORDER BY id", {Int(Unit)})) {
    Units.push_back(row[0].Integer);
    // At 1 the descent stops. A larger number is passed on less one, while 0 is passed on as 0 and
    // so reaches the units without children.
    if (Levels != 1) AddSubUnits(Store, row[0].Integer, Levels > 0 ? Levels - 1 : 0, Units);
  }
}

// Builds one employee as a marshalled object from a row of kEmployeeSelect. The 22 names stand in
// the order of the selected values, so the two must change together; doc_date is selected twice,
// for FDocDate and FDocValidFromDate. NextId runs through the whole answer: an employee takes 2,
// its one e-mail 3, and the next employee 4.
json::Value EmployeeObject(TSimStore& Store, const TSimRow& Row, int& NextId) {
  const char* const names[] = {
      "FId",         "FFirstName",   "FSecondName",       "FThirdName", "FOfficeNumber",
      "FEmail",      "FOfficePhone", "FUnitIdx",          "FAppDate",   "FQuitDate",
      "FProfId",     "FDocDate",     "FDocValidFromDate", "FClassId",   "FProfName",
      "FFirstName2", "FSecondName2", "FThirdName2",       "FProfName2", "FUnitName",
      "FUnitName2",  "FUnitParam"};
  json::Value employee = json::Value::NewObject();
  employee.AddPair("type", json::Value("EmployeesCollectionReturnData.TEmployeeData"));
  employee.AddPair("id", json::Value(static_cast<long long>(NextId++)));
  json::Value fields = json::Value::NewObject();
  for (std::size_t i = 0; i < std::size(names); ++i) {
    const std::string name = names[i];
    const TSimValue& value = Row[i];
    // Dates are recognised by "Date" in the field's name, since the tables hold them as text; a
    // new field with that word in its name would be read as a day. A null day goes out as 0.
    if (name.find("Date") != std::string::npos) {
      fields.AddPair(name,
                     json::Value(value.Kind == TSimValue::TKind::Null ? 0.0 : SimDay(value.Text)));
    } else if (value.Kind == TSimValue::TKind::Text) {
      fields.AddPair(name, json::Value(value.Text));
    } else {
      fields.AddPair(name, json::Value(static_cast<long long>(value.Integer)));
    }
  }
  // The array is added even when the employee has no additional e-mails, so the field is present
  // and empty.
  json::Value mails = json::Value::NewArray();
  for (const TSimRow& mail : Store.Query(
           "SELECT email, email_type FROM additional_emails WHERE emp_id = ? ORDER BY email",
           {Int(Row[0].Integer)})) {
    json::Value item = json::Value::NewObject();
    item.AddPair("type", json::Value("EmployeesCollectionReturnData.TAdditionalEmail"));
    item.AddPair("id", json::Value(static_cast<long long>(NextId++)));
    json::Value item_fields = json::Value::NewObject();
    item_fields.AddPair("FEmail", json::Value(mail[0].Text));
    item_fields.AddPair("FEmailType", json::Value(static_cast<long long>(mail[1].Integer)));
    item.AddPair("fields", std::move(item_fields));
    mails.Elements().push_back(std::move(item));
  }
  fields.AddPair("FAdditionalEmails", std::move(mails));
  employee.AddPair("fields", std::move(fields));
  return employee;
}

// All employees, one employee (FEmpId), or the employees of a unit and its
// sub-units (FUnitId of the in-unit input), each with its additional
// e-mails.
void GetEmployeesWithAdditionalMails(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureCommonData(Context.Store);
  const json::Value& input = Input(Call);
  // A condition that is true for every row lets the later ones be appended with AND, whether or
  // not another came before.
  std::string where = "WHERE 1 = 1";
  std::vector<TSimValue> params;
  const std::int64_t emp_id = FieldInteger(input, "FEmpId");
  if (emp_id != 0) {
    where += " AND e.id = ?";
    // Parameters are pushed in the order their placeholders are appended, the employee first and
    // then the units; the two must stay in step.
    params.push_back(Int(emp_id));
  }
  if (WireId(input) == std::string(kIo) + "TGetEmployeesInUnitInputData") {
    const std::int64_t unit = FieldInteger(input, "FUnitId");
    // The unit itself comes first, so the IN list below has at least one placeholder, also for a
    // unit without sub-units.
    std::vector<std::int64_t> units = {unit};
    const std::int64_t levels = FieldInteger(input, "FSubUnitsLevel");
    // A negative level leaves the unit alone even when sub-units are asked for. The test is needed
    // because AddSubUnits would take a negative number as no limit.
    if (FieldFlag(input, "FIncludeSubUnits") && levels >= 0) {
      AddSubUnits(Context.Store, unit, static_cast<int>(levels), units);
    }
    where += " AND e.unit_id IN (";
    for (std::size_t i = 0; i < units.size(); ++i) {
      where += i == 0 ? "?" : ", ?";
      params.push_back(Int(units[i]));
    }
    where += ")";
  }
  json::Value collection = json::Parse(
      R"({"type":"EmployeesCollectionReturnData.TEmployeesCollection","id":1,"fields":{}})");
  json::Value employees = json::Value::NewArray();
  // The collection itself has id 1, so the objects inside it are numbered from 2. EmployeeObject
  // takes the counter by reference and moves it on.
  int next_id = 2;
  for (const TSimRow& row :
       Context.Store.Query(std::string(kEmployeeSelect) + where + " ORDER BY e.id", params)) {
    employees.Elements().push_back(EmployeeObject(Context.Store, row, next_id));
  }
  SetField(collection, "FCollection", std::move(employees));
  Call.Out(1).SetJSONValue(std::move(collection));
}

}  // namespace

// Ties the full method names of the calls to their handlers. The names are what a caller sends, so
// they must not follow a renaming of the C++ functions; GetData, for one, is served by
// GetCommonData. A new handler is reached once it has a row here.
std::vector<TSimMethod> CommonDataMethods() {
  return {
      {"TKavetServerWebModuleMethods.WebInit", &WebInit},
      {"TKavetServerWebModuleMethods.WebLogin", &WebLogin},
      {"TKavetServerWebModuleMethods.GetData", &GetCommonData},
      {"TKavetServerWebModuleMethods.GetTemplateFile", &GetTemplateFile},
      {"TKavetServerWebModuleMethods.GetEmailMessagesList", &GetEmailMessagesList},
      {"TKavetServerWebModuleMethods.GetEmailMessage", &GetEmailMessage},
      {"TKavetServerWebModuleMethods.SaveEmailMessage", &SaveEmailMessage},
      {"TKavetServerWebModuleMethods.DeleteEmailMessage", &DeleteEmailMessage},
      {"TKavetServerWebModuleMethods.GetDeletedUsers", &GetDeletedUsers},
      {"TKavetServerWebModuleMethods.DeleteUser", &DeleteUser},
      {"TKavetServerWebModuleMethods.GetSelection", &GetSelection},
      {"TKavetServerWebModuleMethods.GetUnitManagers", &GetUnitManagers},
      {"TKavetServerWebModuleMethods.GetEmployeesWithAdditionalMails",
       &GetEmployeesWithAdditionalMails},
  };
}

}  // namespace appserver_sim
