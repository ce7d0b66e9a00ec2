// The portal's server methods over SQLite. Answers are written here by hand
// in their wire form: marshalled objects as their JSON, the JSON texts of
// string results in the server's object form (member names without the F),
// datasets in the binary stream form, and the portal settings as the server
// keeps them: Base64 of zlib-compressed Windows-1251 JSON.

#include "tools/appserver-sim/sim_portal_methods.h"

#include <cerrno>
#include <optional>
#include <string>

#include "platform/dataset/dataset.h"
#include "platform/json/json_value.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "tools/appserver-sim/sim_demo_data.h"
#include "tools/appserver-sim/sim_marshalled.h"
#include "tools/appserver-sim/sim_member_kinds.h"
#include "tools/appserver-sim/sim_portal_data.h"
#include "tools/appserver-sim/sim_signatures.h"

namespace appserver_sim {

namespace {

using dataset::TFieldType;

// Every handler first checks what arrived against the method's signature.
void Begin(TSimContext& Context, const dbx::TServerCall& Call) {
  EnsurePortalData(Context.Store);
  if (std::optional<TSimSignature> signature = FindSimSignature(Call.CommandText())) {
    CheckSimCall(*signature, Call);
  }
}

bool FieldBool(const json::Value& Object, std::string_view Name) {
  const json::Value& value = Member(Object, Name);
  if (!value.IsBool()) {
    throw rtl::Exception(rtl::Format("Cannot unmarshal: field %s must be a Boolean", Name));
  }
  return value.AsBool();
}

double FieldNumber(const json::Value& Object, std::string_view Name) {
  const json::Value& value = Member(Object, Name);
  if (!value.IsNumber()) {
    throw rtl::Exception(rtl::Format("Cannot unmarshal: field %s must be a number", Name));
  }
  return value.AsDouble();
}

// A nested object of the wire id, or a null.
const json::Value* NestedObject(const json::Value& Object, std::string_view Name,
                                std::string_view WireId) {
  const json::Value& value = Member(Object, Name);
  if (value.IsNull()) return nullptr;
  const json::Value* type = value.IsObject() ? value.GetValue("type") : nullptr;
  if (type == nullptr || !type->IsString() || type->AsString() != WireId) {
    throw rtl::Exception(rtl::Format("Cannot unmarshal: field %s must be %s", Name, WireId));
  }
  Fields(value);
  return &value;
}

// A marshalled object that holds no other object.
json::Value Marshalled(const char* WireId, json::Value Fields) {
  json::Value object = json::Value::NewObject();
  object.AddPair("type", json::Value(WireId));
  object.AddPair("id", json::Value(1));
  object.AddPair("fields", std::move(Fields));
  return object;
}

// A nullable column as the JSON the wire carries for an optional field.
json::Value NullableText(const TSimValue& Value) {
  return Value.Kind == TSimValue::TKind::Null ? json::Value() : json::Value(Value.Text);
}

// A nullable member as the value a column takes.
TSimValue ColumnOf(const json::Value& Value) {
  if (Value.IsNull()) return TSimValue::Null();
  if (Value.IsString()) return TSimValue::Of(Value.AsString());
  if (Value.IsNumber()) return TSimValue::Of(Value.AsDouble());
  throw rtl::Exception("Cannot unmarshal: a text, a number or null expected");
}

// A save: the new row's id, or the id of the live row changed (the id is
// bound last in the change); 0 when there was none to change.
std::int32_t SavedId(TSimStore& Store, bool New, const char* InsertSql, const char* UpdateSql,
                     std::vector<TSimValue> Values, std::int64_t Id) {
  if (!New) Values.push_back(Int(Id));
  const std::vector<TSimRow> rows = Store.Query(New ? InsertSql : UpdateSql, Values);
  return rows.empty() ? 0 : static_cast<std::int32_t>(rows[0][0].Integer);
}

double ServerNow(TSimStore& Store) {
  const std::string fixed = Store.Setting("server_date", "");
  return fixed.empty() ? rtl::Now() : std::stod(fixed);
}

// "Иван Петров" as its first and second name.
std::pair<std::string, std::string> SplitName(const std::string& Name) {
  const std::size_t space = Name.find(' ');
  if (space == std::string::npos) return {Name, ""};
  return {Name.substr(0, space), Name.substr(space + 1)};
}

// --- the settings' stored form ---

// The settings as the server keeps them: Windows-1251 text, compressed,
// as Base64.
std::string StoredSettings(const std::string& Utf8Text) {
  const std::optional<std::string> text = rtl::TryUtf8ToCp1251(Utf8Text);
  if (!text) throw rtl::Exception("The portal settings hold a character outside Windows-1251");
  return Base64Text(ZlibCompressed(*text));
}

// --- portal client ---

// DbId at 0; the settings at 1. A row's stored_form, when a test set one,
// goes out as it stands.
void GetPortalSettings(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  const std::int32_t db_id = Call.In(0).GetInt32();
  auto rows = Context.Store.Query(
      "SELECT settings, stored_form FROM portal_settings WHERE db_id = ?", {Int(db_id)});
  if (rows.empty()) {
    throw rtl::Exception(rtl::Format("Няма настройки на портала за база %d", db_id));
  }
  Call.Out(1).SetString(rows[0][1].Kind == TSimValue::TKind::Text
                            ? rows[0][1].Text
                            : StoredSettings(rows[0][0].Text));
}

// The leave statuses by their names on the wire, in their order.
constexpr const char* kAbsStatusNames[] = {
    "asApproved",         "asNotApproved",     "asRejected",          "asPlanned",
    "asPostponedFeudal",  "asPostponedEmpl",   "asPostponedOther",    "asRequested",
    "asRejectedByMngr",   "asPlannedPortal",   "asPlannedPortalSent", "asPlannedPortalFix",
    "asConfirmedBySubst", "asRejectedBySubst", "asHomeOffice",        "asRefusedByEmployee"};

std::int64_t AbsStatusOrdinal(const std::string& Name) {
  for (std::size_t i = 0; i < std::size(kAbsStatusNames); ++i) {
    if (Name == kAbsStatusNames[i]) return static_cast<std::int64_t>(i);
  }
  throw rtl::Exception(rtl::Format("Cannot unmarshal: unknown leave status \"%s\"", Name));
}

// The status changes at 0; the number of leave requests changed at 1.
void SetLeaveRequestStatus(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  const json::Value& input =
      MarshalledObject(Call, 0, "WebPortal.MethodsIO.TSetLeaveRequestStatusInputData");
  const json::Value& entries = Member(input, "FEntries");
  if (!entries.IsArray()) throw rtl::Exception("Cannot unmarshal: FEntries must be an array");
  std::int32_t changed = 0;
  // Every entry or none: an entry that cannot be read undoes the others.
  Context.Store.Transaction([&] {
    for (const json::Value& entry : entries.Elements()) {
      const json::Value* type = entry.IsObject() ? entry.GetValue("type") : nullptr;
      if (type == nullptr || !type->IsString() ||
          type->AsString() != "WebPortal.MethodsIO.TSetLeaveRequestStatusEntry") {
        throw rtl::Exception("Cannot unmarshal: a leave status entry expected");
      }
      const std::int64_t id = FieldInteger(entry, "FId");
      if (Context.Store.Query("SELECT 1 FROM emp_absences WHERE id = ?", {Int(id)}).empty()) {
        continue;
      }
      // A change without a document date (day 0) keeps the request's own.
      const double doc_date = FieldNumber(entry, "FDocDate");
      Context.Store.Query(
          "UPDATE emp_absences SET status = ?, doc_date = COALESCE(?, doc_date), status_note = ? "
          "WHERE id = ?",
          {Int(AbsStatusOrdinal(FieldText(entry, "FAbsStatus"))),
           doc_date > 0 ? TSimValue::Of(doc_date) : TSimValue::Null(),
           TSimValue::Of(FieldText(entry, "FParam4")), Int(id)});
      ++changed;
    }
  });
  Call.Out(1).SetInt32(changed);
}

// The absence's employee. An absence that is not there, or (with Owner)
// one of another employee, is not found.
std::int64_t AbsenceEmployee(TSimStore& Store, std::int64_t AbsenceId,
                             std::optional<std::int64_t> Owner = std::nullopt) {
  auto rows = Store.Query("SELECT emp_id FROM emp_absences WHERE id = ?", {Int(AbsenceId)});
  if (rows.empty() || (Owner && rows[0][0].Integer != *Owner)) {
    throw rtl::Exception(rtl::Format("Отсъствие с номер %d не е намерено", AbsenceId));
  }
  return rows[0][0].Integer;
}

// Absence, employee, manager, substitute, message id, message kind; the new
// event's id at 6. An absence of another employee is not found, as one that
// is not there; a manager or substitute the store does not hold is refused.
void SavePortalEvent(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  std::vector<TSimRow> rows;
  Context.Store.Transaction([&] {
    AbsenceEmployee(Context.Store, Call.In(0).GetInt32(), Call.In(1).GetInt32());
    RequireNamedEmployee(Context.Store, Call.In(2).GetInt32());
    RequireNamedEmployee(Context.Store, Call.In(3).GetInt32());
    rows = Context.Store.Query(
        "INSERT INTO portal_events (absence_id, employee_id, manager_id, repl_emp_id, message_id, "
        "msg_kind) VALUES (?, ?, ?, ?, ?, ?) RETURNING id",
        {Int(Call.In(0).GetInt32()), Int(Call.In(1).GetInt32()), Int(Call.In(2).GetInt32()),
         Int(Call.In(3).GetInt32()), TSimValue::Of(Call.In(4).GetString()),
         Int(Call.In(5).GetInt32())});
  });
  Call.Out(6).SetInt32(static_cast<std::int32_t>(rows.at(0).at(0).Integer));
}

// The employee's first manager other than himself, or 0.
std::int64_t FirstManager(TSimStore& Store, std::int64_t EmpId) {
  auto rows = Store.Query(
      "SELECT manager_id FROM emp_managers WHERE emp_id = ? AND manager_id <> emp_id "
      "ORDER BY priority, manager_id LIMIT 1",
      {Int(EmpId)});
  return rows.empty() ? 0 : rows[0][0].Integer;
}

// Absence at 0, the alternative manager's flag at 1; the manager at 2: the
// absent employee's manager, or with the flag the manager one level up
// (0 where there is none).
void GetEventManager(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  std::int64_t manager =
      FirstManager(Context.Store, AbsenceEmployee(Context.Store, Call.In(0).GetInt32()));
  if (Call.In(1).GetBoolean() && manager != 0) manager = FirstManager(Context.Store, manager);
  Call.Out(2).SetInt32(static_cast<std::int32_t>(manager));
}

// Employee, unit (0: all), from, to, units filter, manager flag, sub-unit
// limit, statuses (bit n admits status n; 0 admits all), a flag; the
// absences that touch the period as a dataset at 9. Only the unit, the
// period and the statuses filter here.
void GetNotAvailEmps(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  const std::int64_t unit_id = Call.In(1).GetInt32();
  const std::int64_t statuses = Call.In(7).GetInt32();
  auto rows = Context.Store.Query(
      "SELECT a.id, e.name, e.name2, e.id, a.from_date, a.to_date, a.status, a.item_id, "
      "CAST(a.days AS INTEGER), u.name, u.name2 FROM emp_absences a "
      "JOIN employees e ON e.id = a.emp_id "
      "JOIN units u ON u.id = e.unit_id WHERE a.from_date <= ? AND a.to_date >= ? "
      "AND (? = 0 OR e.unit_id = ?) ORDER BY a.from_date, a.id",
      {TSimValue::Of(Call.In(3).GetDateTime()), TSimValue::Of(Call.In(2).GetDateTime()),
       Int(unit_id), Int(unit_id)});
  dataset::TMemTable table;
  table.FieldDefs().Add("Idx", TFieldType::ftInteger);
  for (const char* name :
       {"FIRSTNAME", "SECONDNAME", "THIRDNAME", "FIRSTNAME2", "SECONDNAME2", "THIRDNAME2"}) {
    table.FieldDefs().Add(name, TFieldType::ftWideString, 50);
  }
  table.FieldDefs().Add("EMPIDX", TFieldType::ftInteger);
  table.FieldDefs().Add("FROMDATE", TFieldType::ftDateTime);
  table.FieldDefs().Add("TODATE", TFieldType::ftDateTime);
  for (const char* name : {"ABSSTATUS", "ItemIdx", "AbsDaysCount"}) {
    table.FieldDefs().Add(name, TFieldType::ftInteger);
  }
  table.FieldDefs().Add("NAME", TFieldType::ftWideString, 100);
  table.FieldDefs().Add("NAME2", TFieldType::ftWideString, 100);
  table.CreateDataSet();
  for (const TSimRow& row : rows) {
    if (statuses != 0 && (statuses & (std::int64_t{1} << row[6].Integer)) == 0) continue;
    const auto [first, second] = SplitName(row[1].Text);
    const auto [first2, second2] = SplitName(row[2].Text);
    table.AppendRecord(
        {dataset::Variant(row[0].Integer), dataset::Variant(first), dataset::Variant(second),
         dataset::Variant(""), dataset::Variant(first2), dataset::Variant(second2),
         dataset::Variant(""), dataset::Variant(row[3].Integer),
         dataset::Variant::FromDateTime(row[4].Real), dataset::Variant::FromDateTime(row[5].Real),
         dataset::Variant(row[6].Integer), dataset::Variant(row[7].Integer),
         dataset::Variant(row[8].Integer), dataset::Variant(row[9].Text),
         dataset::Variant(row[10].Text)});
  }
  Call.Out(9).SetStream(std::string_view(table.SaveToBytes()));
}

// User, employee, current and new password, mode, the message (var) at 5;
// the answer at 6: 0 changed, 1 wrong current password, 2 no such user,
// 3 new password too short. Mode 0 checks the current password, mode 1 (a
// reset by the administrator) does not.
void ChangeEmplPwd(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  const std::string new_password = Call.In(3).GetString();
  std::int32_t answer = 0;
  std::string message;
  // The current password is checked against the hash the change replaces.
  Context.Store.Transaction([&] {
    auto users = Context.Store.Query(
        "SELECT salt, password_hash FROM portal_users WHERE portal_user_id = ? AND emp_id = ?",
        {Int(Call.In(0).GetInt32()), Int(Call.In(1).GetInt32())});
    if (users.empty()) {
      answer = 2;
      message = "Потребителят не е намерен!";
    } else if (Call.In(4).GetInt32() == 0 &&
               TSimStore::HashPassword(users[0][0].Text, Call.In(2).GetString()) !=
                   users[0][1].Text) {
      answer = 1;
      message = "Грешна текуща парола!";
    } else if (new_password.size() < 6) {
      answer = 3;
      message = "Новата парола трябва да е поне 6 символа!";
    } else {
      Context.Store.Query(
          "UPDATE portal_users SET password_hash = ? WHERE portal_user_id = ? AND emp_id = ?",
          {TSimValue::Of(TSimStore::HashPassword(users[0][0].Text, new_password)),
           Int(Call.In(0).GetInt32()), Int(Call.In(1).GetInt32())});
    }
  });
  Call.Out(5).SetString(message);
  Call.Out(6).SetInt32(answer);
}

// Category at 0; whether it is on at 1 (an unknown one is off).
void IsGDPRCategoryEnabled(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  auto rows = Context.Store.Query("SELECT enabled FROM gdpr_categories WHERE id = ?",
                                  {Int(Call.In(0).GetInt32())});
  Call.Out(1).SetBoolean(!rows.empty() && rows[0][0].Integer != 0);
}

// Employee at 0; the flags as JSON text at 1.
void GetUserFlags(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  const std::int32_t emp_id = Call.In(0).GetInt32();
  auto rows = Context.Store.Query(
      "SELECT no_substitute, no_manager FROM user_flags WHERE emp_id = ?", {Int(emp_id)});
  if (rows.empty()) {
    throw rtl::Exception(rtl::Format("Служител с номер %d не е намерен", emp_id));
  }
  Call.Out(1).SetString(rtl::Format(R"({"noSubstitute":%s,"noManager":%s})",
                                    rows[0][0].Integer != 0 ? "true" : "false",
                                    rows[0][1].Integer != 0 ? "true" : "false"));
}

// --- web-module client ---

// The web input at 0; the roles as a JSON array text at 1.
void GetRoles(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  MarshalledObject(Call, 0, "KavetWebIO.TWebMethodBaseInputData");
  std::string text;
  for (const TSimRow& row :
       Context.Store.Query("SELECT id, name, name2 FROM portal_roles ORDER BY id")) {
    text += text.empty() ? "[" : ",";
    text += rtl::Format(R"({"id":%d,"name":"%s","name2":"%s"})", row[0].Integer,
                        JsonEscaped(row[1].Text), JsonEscaped(row[2].Text));
  }
  Call.Out(1).SetString(text.empty() ? "[]" : text + "]");
}

constexpr const char* kListItemWireId = "ListItem.TListItem";

// The item input at 0; the item at 1, or nil when there is none (a deleted
// one only with FIncludeDeleted).
void GetListItem(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  const json::Value& input = MarshalledObject(Call, 0, "ListInputData.TGetListItemInputData");
  auto rows = Context.Store.Query(
      "SELECT id, list_id, name, name2, value, int_param, ext_id FROM list_items "
      "WHERE id = ? AND (deleted = 0 OR ?)",
      {Int(FieldInteger(input, "FId")), Int(FieldBool(input, "FIncludeDeleted") ? 1 : 0)});
  if (rows.empty()) {
    Call.Out(1).SetNull();
    return;
  }
  const TSimRow& row = rows[0];
  json::Value fields = json::Value::NewObject();
  fields.AddPair("FId", json::Value(static_cast<long long>(row[0].Integer)));
  fields.AddPair("FListId", json::Value(static_cast<long long>(row[1].Integer)));
  fields.AddPair("FName", json::Value(row[2].Text));
  fields.AddPair("FName2", NullableText(row[3]));
  fields.AddPair("FValue",
                 row[4].Kind == TSimValue::TKind::Null ? json::Value() : json::Value(row[4].Real));
  fields.AddPair("FIntParam", row[5].Kind == TSimValue::TKind::Null
                                  ? json::Value()
                                  : json::Value(static_cast<long long>(row[5].Integer)));
  fields.AddPair("FExtId", NullableText(row[6]));
  Call.Out(1).SetJSONValue(Marshalled(kListItemWireId, std::move(fields)));
}

// The save input at 0; the item's id at 1: a new item for FId 0, else the
// change of a live item; 0 when there is no item to change.
void SaveListItem(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  const json::Value& input = MarshalledObject(Call, 0, "ListInputData.TPutListItemInputData");
  const json::Value* item = NestedObject(input, "FItem", kListItemWireId);
  if (item == nullptr) throw rtl::Exception("Cannot unmarshal: FItem is nil");
  static constexpr TSimMemberKind kinds[] = {
      {"FId", TSimKind::Int32},   {"FListId", TSimKind::Int32}, {"FName", TSimKind::Text},
      {"FName2", TSimKind::Text}, {"FValue", TSimKind::Number}, {"FIntParam", TSimKind::Int32},
      {"FExtId", TSimKind::Text}};
  CheckMemberKinds(item->At("fields"), kinds, kListItemWireId);
  const std::int64_t id = FieldInteger(*item, "FId");
  std::vector<TSimValue> values = {
      Int(FieldInteger(*item, "FListId")),  TSimValue::Of(FieldText(*item, "FName")),
      ColumnOf(Member(*item, "FName2")),    ColumnOf(Member(*item, "FValue")),
      ColumnOf(Member(*item, "FIntParam")), ColumnOf(Member(*item, "FExtId"))};
  Call.Out(1).SetInt32(
      SavedId(Context.Store, id < 1,
              "INSERT INTO list_items (list_id, name, name2, value, int_param, "
              "ext_id) VALUES (?, ?, ?, ?, ?, ?) RETURNING id",
              "UPDATE list_items SET list_id = ?, name = ?, name2 = ?, value = ?, "
              "int_param = ?, ext_id = ? WHERE id = ? AND deleted = 0 RETURNING id",
              std::move(values), id));
}

// The item input at 0; at 1 whether a live item was deleted (marked so).
void DeleteListItem(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  const json::Value& input = MarshalledObject(Call, 0, "ListInputData.TGetListItemInputData");
  auto rows = Context.Store.Query(
      "UPDATE list_items SET deleted = 1 WHERE id = ? AND deleted = 0 RETURNING id",
      {Int(FieldInteger(input, "FId"))});
  Call.Out(1).SetBoolean(!rows.empty());
}

constexpr const char* kHRRequestWireId = "EmpHRRequests.Classes.TEmpHRRequest";
constexpr const char* kHRRequestColumns =
    "r.id, r.emp_id, r.hr_emp_id, r.sender_emp_id, r.request_type, r.request_sub_type, r.status, "
    "r.data, COALESCE(e.name, ''), COALESCE(e.name2, ''), COALESCE(s.name, ''), "
    "COALESCE(s.name2, ''), COALESCE(u.name, ''), COALESCE(u.name2, ''), r.created, r.modified "
    "FROM hr_requests r LEFT JOIN employees e ON e.id = r.emp_id "
    "LEFT JOIN employees s ON s.id = r.sender_emp_id LEFT JOIN units u ON u.id = e.unit_id ";

// The request input at 0; the request at 1, or nil for one that is not
// there (or deleted).
void GetEmpHRRequestItem(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  const json::Value& input =
      MarshalledObject(Call, 0, "InputData.EmpHRRequests.TGetDelEmpHRRequestInputData");
  auto rows = Context.Store.Query(
      std::string("SELECT ") + kHRRequestColumns + "WHERE r.id = ? AND r.deleted = 0",
      {Int(FieldInteger(input, "FId"))});
  if (rows.empty()) {
    Call.Out(1).SetNull();
    return;
  }
  const TSimRow& row = rows[0];
  json::Value fields = json::Value::NewObject();
  const char* const integers[] = {"FId",          "FEmpId",          "FHREmpId", "FSenderEmpId",
                                  "FRequestType", "FRequestSubType", "FStatus"};
  for (std::size_t i = 0; i < std::size(integers); ++i) {
    fields.AddPair(integers[i], json::Value(static_cast<long long>(row[i].Integer)));
  }
  fields.AddPair("FData", json::Value(row[7].Text));
  fields.AddPair("FDateCreated", json::Value(row[14].Real));
  fields.AddPair("FDateModified", json::Value(row[15].Real));
  const char* const names[] = {"FEmpNames",     "FEmpNames2",   "FSenderNames",
                               "FSenderNames2", "FEmpUnitName", "FEmpUnitName2"};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    fields.AddPair(names[i], json::Value(row[8 + i].Text));
  }
  Call.Out(1).SetJSONValue(Marshalled(kHRRequestWireId, std::move(fields)));
}

// The save input at 0; the request's id at 1: a new request for FId 0,
// else the change of a live one. 0 when nothing was saved: an employee the
// server does not know, or a request that is not there.
void SaveEmpHRRequestItem(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  const json::Value& input =
      MarshalledObject(Call, 0, "InputData.EmpHRRequests.TPutPostEmpHRRequestInputData");
  const json::Value* request = NestedObject(input, "FEmpHRRequest", kHRRequestWireId);
  if (request == nullptr) throw rtl::Exception("Cannot unmarshal: FEmpHRRequest is nil");
  const std::int64_t id = FieldInteger(*request, "FId");
  const std::int64_t emp_id = FieldInteger(*request, "FEmpId");
  std::vector<TSimValue> values = {Int(emp_id),
                                   Int(FieldInteger(*request, "FHREmpId")),
                                   Int(FieldInteger(*request, "FSenderEmpId")),
                                   Int(FieldInteger(*request, "FRequestType")),
                                   Int(FieldInteger(*request, "FRequestSubType")),
                                   Int(FieldInteger(*request, "FStatus")),
                                   TSimValue::Of(FieldText(*request, "FData")),
                                   TSimValue::Of(ServerNow(Context.Store))};
  std::int32_t saved = 0;
  Context.Store.Transaction([&] {
    if (!IsEmployee(Context.Store, emp_id)) return;
    saved = SavedId(Context.Store, id == 0,
                    "INSERT INTO hr_requests (emp_id, hr_emp_id, sender_emp_id, request_type, "
                    "request_sub_type, status, data, created, modified) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?8, ?8) RETURNING id",
                    "UPDATE hr_requests SET emp_id = ?, hr_emp_id = ?, sender_emp_id = ?, "
                    "request_type = ?, request_sub_type = ?, status = ?, data = ?, modified = ? "
                    "WHERE id = ? AND deleted = 0 RETURNING id",
                    std::move(values), id);
  });
  Call.Out(1).SetInt32(saved);
}

// The request input at 0; at 1 whether a live request was deleted.
void DeleteEmpHRRequestItem(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  const json::Value& input =
      MarshalledObject(Call, 0, "InputData.EmpHRRequests.TGetDelEmpHRRequestInputData");
  auto rows = Context.Store.Query(
      "UPDATE hr_requests SET deleted = 1 WHERE id = ? AND deleted = 0 RETURNING id",
      {Int(FieldInteger(input, "FId"))});
  Call.Out(1).SetBoolean(!rows.empty());
}

// The portal's addresses with the gateway's databases at 0; true at 1 once
// kept. The database pairs must be [id, "name"] arrays.
void SaveKavetWebModuleInfo(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  const json::Value& input =
      MarshalledObject(Call, 0, "KavetWebInfoInputData.TKavetWebInfoInputData");
  const json::Value& aliases = Member(input, "FDBAliases");
  bool pairs = aliases.IsArray();
  for (std::size_t i = 0; pairs && i < aliases.Count(); ++i) {
    const json::Value& pair = aliases.Get(i);
    pairs = pair.IsArray() && pair.Count() == 2 && pair.Get(0).IsNumber() && pair.Get(1).IsString();
  }
  if (!pairs) throw rtl::Exception("Cannot unmarshal: FDBAliases must hold [id, name] pairs");
  Context.Store.Query(
      "INSERT OR REPLACE INTO web_module_info (id, portal_url, performance_review_url, db_aliases) "
      "VALUES (1, ?, ?, ?)",
      {TSimValue::Of(FieldText(input, "FPortalUrl")),
       TSimValue::Of(FieldText(input, "FPerformanceReviewUrl")), TSimValue::Of(aliases.ToJSON())});
  Call.Out(1).SetBoolean(true);
}

// The items of one list, deleted ones only with FIncludeDeleted.
std::string ListItemsDataset(TSimStore& Store, const json::Value& Input) {
  auto rows = Store.Query(
      "SELECT id, list_id, name, name2, int_param, value, ext_id FROM list_items "
      "WHERE list_id = ? AND (deleted = 0 OR ?) ORDER BY id",
      {Int(FieldInteger(Input, "FListId")), Int(FieldBool(Input, "FIncludeDeleted") ? 1 : 0)});
  dataset::TMemTable table;
  table.FieldDefs().Add("Idx", TFieldType::ftInteger);
  table.FieldDefs().Add("ListId", TFieldType::ftInteger);
  table.FieldDefs().Add("LItemName", TFieldType::ftWideString, 100);
  table.FieldDefs().Add("LItemName2", TFieldType::ftWideString, 100);
  table.FieldDefs().Add("LItemIntPrm", TFieldType::ftInteger);
  table.FieldDefs().Add("LItemValue", TFieldType::ftFloat);
  table.FieldDefs().Add("ExtId", TFieldType::ftWideString, 50);
  table.CreateDataSet();
  const auto text = [](const TSimValue& Value) {
    return Value.Kind == TSimValue::TKind::Null ? dataset::Variant() : dataset::Variant(Value.Text);
  };
  for (const TSimRow& row : rows) {
    table.AppendRecord(
        {dataset::Variant(row[0].Integer), dataset::Variant(row[1].Integer),
         dataset::Variant(row[2].Text), text(row[3]),
         row[4].Kind == TSimValue::TKind::Null ? dataset::Variant()
                                               : dataset::Variant(row[4].Integer),
         row[5].Kind == TSimValue::TKind::Null ? dataset::Variant() : dataset::Variant(row[5].Real),
         text(row[6])});
  }
  return table.SaveToBytes();
}

// The live HR requests of an employee (FEmpId) or of an HR employee
// (FHREmpId); 0 matches any.
std::string HRRequestsDataset(TSimStore& Store, const json::Value& Input) {
  const std::int64_t emp_id = FieldInteger(Input, "FEmpId");
  const std::int64_t hr_emp_id = FieldInteger(Input, "FHREmpId");
  auto rows = Store.Query(std::string("SELECT ") + kHRRequestColumns +
                              "WHERE r.deleted = 0 AND (?1 = 0 OR r.emp_id = ?1) "
                              "AND (?2 = 0 OR r.hr_emp_id = ?2) ORDER BY r.id",
                          {Int(emp_id), Int(hr_emp_id)});
  dataset::TMemTable table;
  for (const char* name :
       {"Id", "EmpId", "HREmpId", "SenderEmpId", "RequestType", "RequestSubType", "Status"}) {
    table.FieldDefs().Add(name, TFieldType::ftInteger);
  }
  table.FieldDefs().Add("Data", TFieldType::ftMemo);
  for (const char* name : {"EmpNames", "EmpNames2", "SenderEmpNames", "SenderEmpNames2",
                           "EmpUnitName", "EmpUnitName2"}) {
    table.FieldDefs().Add(name, TFieldType::ftWideString, 100);
  }
  table.FieldDefs().Add("CTS", TFieldType::ftDateTime);
  table.FieldDefs().Add("MTS", TFieldType::ftDateTime);
  table.CreateDataSet();
  for (const TSimRow& row : rows) {
    std::vector<dataset::Variant> values;
    for (std::size_t i = 0; i < 7; ++i) values.emplace_back(row[i].Integer);
    values.emplace_back(dataset::TBytes(row[7].Text.begin(), row[7].Text.end()));
    for (std::size_t i = 8; i < 14; ++i) values.emplace_back(row[i].Text);
    values.push_back(dataset::Variant::FromDateTime(row[14].Real));
    values.push_back(dataset::Variant::FromDateTime(row[15].Real));
    table.AppendRecord(values);
  }
  return table.SaveToBytes();
}

// The input at 0 decides the dataset at 1; inputs of other areas get the
// neutral answer of the signature table.
void GetPortalData(TSimContext& Context, dbx::TServerCall& Call) {
  Begin(Context, Call);
  const json::Value* input = Call.In(0).GetDataType() == dbx::TDBXDataType::JSONValue
                                 ? Call.In(0).GetJSONValue()
                                 : nullptr;
  const json::Value* type =
      input != nullptr && input->IsObject() ? input->GetValue("type") : nullptr;
  const std::string wire_id = type != nullptr && type->IsString() ? type->AsString() : "";
  if (wire_id == "ListInputData.TGetListInputData") {
    Call.Out(1).SetStream(std::string_view(ListItemsDataset(Context.Store, *input)));
  } else if (wire_id == "InputData.EmpHRRequests.TGetEmpHRRequestsInputData") {
    Call.Out(1).SetStream(std::string_view(HRRequestsDataset(Context.Store, *input)));
  } else {
    // Other areas' inputs go to the GetData listed before this one in the
    // table (at least the signature table's neutral answer).
    TSimHandler previous = nullptr;
    for (const TSimMethod& method : SimMethodTable()) {
      if (method.CommandText != Call.CommandText()) continue;
      if (method.Handler == &GetPortalData) break;
      previous = method.Handler;
    }
    if (previous == nullptr) throw rtl::Exception("GetData: no answer for " + wire_id);
    previous(Context, Call);
  }
}

}  // namespace

std::vector<TSimMethod> PortalMethods() {
  return {
      {"TKavetServerMethods.GetPortalSettings", &GetPortalSettings},
      {"TKavetServerMethods.SetLeaveRequestStatus", &SetLeaveRequestStatus},
      {"TKavetServerMethods.SavePortalEvent", &SavePortalEvent},
      {"TKavetServerMethods.GetEventManager", &GetEventManager},
      {"TKavetServerMethods.GetNotAvailEmps", &GetNotAvailEmps},
      {"TKavetServerMethods.ChangeEmplPwd", &ChangeEmplPwd},
      {"TKavetServerMethods.IsGDPRCategoryEnabled", &IsGDPRCategoryEnabled},
      {"TKavetServerMethods.GetUserFlags", &GetUserFlags},
  };
}

std::vector<TSimMethod> PortalWebModuleMethods() {
  return {
      {"TKavetServerWebModuleMethods.GetRoles", &GetRoles},
      {"TKavetServerWebModuleMethods.GetListItem", &GetListItem},
      {"TKavetServerWebModuleMethods.SaveListItem", &SaveListItem},
      {"TKavetServerWebModuleMethods.DeleteListItem", &DeleteListItem},
      {"TKavetServerWebModuleMethods.GetEmpHRRequestItem", &GetEmpHRRequestItem},
      {"TKavetServerWebModuleMethods.SaveEmpHRRequestItem", &SaveEmpHRRequestItem},
      {"TKavetServerWebModuleMethods.DeleteEmpHRRequestItem", &DeleteEmpHRRequestItem},
      {"TKavetServerWebModuleMethods.SaveKavetWebModuleInfo", &SaveKavetWebModuleInfo},
      {"TKavetServerWebModuleMethods.GetData", &GetPortalData},
  };
}

}  // namespace appserver_sim
