// Answers in their wire form, written by hand: record JSON (member names are
// the field names with a lower-case first letter), collections as
// {"<CollectionClass>":[...]} compressed with zlib in Windows-1251, id lists
// as text.

#include "tools/appserver-sim/sim_employee_methods.h"

#include <string>

#include "platform/dataset/dataset.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "tools/appserver-sim/sim_demo_data.h"
#include "tools/appserver-sim/sim_employee_data.h"
#include "tools/appserver-sim/sim_marshalled.h"
#include "tools/appserver-sim/sim_member_kinds.h"

namespace appserver_sim {

namespace {

// An employee joined with the details row. The fields ending in 2 hold the Latin spelling in the
// demo rows. People fills the struct by position, so a changed field order would compile and mix
// up the names.
struct TPerson {
  std::int64_t Id = 0;
  std::int64_t UnitId = 0;
  std::string First, Second, Third, First2, Second2, Third2, Email;
  bool HasPortalUser = false;
};

// Where is pasted into the SQL as it stands, so it should be fixed text, with the values passed
// through Params. It may use the aliases e and d and may end with ORDER BY. The inner join leaves
// out an employee who has no details row.
std::vector<TPerson> People(TSimStore& Store, const std::string& Where,
                            const std::vector<TSimValue>& Params) {
  std::vector<TPerson> people;
  for (const TSimRow& row : Store.Query(
           "SELECT e.id, e.unit_id, d.first_name, d.second_name, d.third_name, d.first_name2, "
           "d.second_name2, d.third_name2, e.email, "
           "EXISTS (SELECT 1 FROM portal_users p WHERE p.emp_id = e.id) "
           "FROM employees e JOIN emp_employee_details d ON d.emp_id = e.id " +
               Where,
           Params)) {
    // The columns of the SELECT follow the member order of TPerson; change the two together.
    people.push_back({row[0].Integer, row[1].Integer, row[2].Text, row[3].Text, row[4].Text,
                      row[5].Text, row[6].Text, row[7].Text, row[8].Text, row[9].Integer != 0});
  }
  return people;
}

// Raises instead of returning an empty person. ManagerRecords and SubstituteRecords look people up
// through it, so a manager or substitute id without an employee fails the whole answer rather than
// dropping one record.
TPerson Person(TSimStore& Store, std::int64_t EmpId) {
  std::vector<TPerson> people = People(Store, "WHERE e.id = ?", {Int(EmpId)});
  if (people.empty()) {
    throw rtl::Exception(rtl::Format("Служител с номер %d не е намерен", EmpId));
  }
  return people.front();
}

// Text values go into the record templates through this function, because their %s placeholders
// have no quotes of their own.
std::string Quoted(const std::string& Text) { return "\"" + JsonEscaped(Text) + "\""; }

// --- additional fields ---

// Field ids joined by commas at 0, employee at 1; the fields as record JSON
// at 2 (var).
void LoadEmpAddFields(TSimContext& Context, dbx::TServerCall& Call) {
  // Every handler here begins with this call, since its tables may not exist before it.
  EnsureEmployeeDemoData(Context.Store);
  // The records come in the order of the requested ids, not of the table: for employee 17, "3,5"
  // gives records 1 and 2, and "5,3" gives 2 and 1. An id the employee has no field for adds
  // nothing, and a repeated id repeats its record.
  const std::vector<std::int64_t> ids = IntegerList(Call.In(0).GetString());
  std::string records;
  for (std::int64_t field_id : ids) {
    for (const TSimRow& row :
         Context.Store.Query("SELECT id, emp_id, add_field_idx, str_value FROM emp_add_fields "
                             "WHERE emp_id = ? AND add_field_idx = ?",
                             {Int(Call.In(1).GetInt32()), Int(field_id)})) {
      if (!records.empty()) records += ",";
      records += rtl::Format(R"({"iDX":%d,"empIdx":%d,"addFieldIdx":%d,"strValue":%s})",
                             row[0].Integer, row[1].Integer, row[2].Integer, Quoted(row[3].Text));
    }
  }
  // Sent as plain text, unlike the manager and substitute collections, which are compressed.
  // Without any match the collection is still there, with an empty array.
  Call.Out(2).SetString(R"({"TEmpAddFieldCollection":[)" + records + "]}");
}

// The field's record JSON at 0; a record without an id (or -1) is new, and
// refused for an employee the server does not know. A change names a field
// of the record's employee: another employee's field, or one that is not
// there, is not found.
void SaveEmpAddField(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const json::Value record = json::Parse(Call.In(0).GetString());
  static constexpr TSimMemberKind kinds[] = {{"iDX", TSimKind::Int32},
                                             {"empIdx", TSimKind::Int32},
                                             {"addFieldIdx", TSimKind::Int32},
                                             {"strValue", TSimKind::Text}};
  // The kinds are checked before the members are read, because the readers turn a wrong type into
  // their default. A quoted "iDX":"1" would otherwise read as 0 and make a change look like a new
  // record.
  CheckMemberKinds(record, kinds, "additional field");
  const std::int64_t id = IntegerMember(record, "iDX", 0);
  const std::int64_t emp_id = IntegerMember(record, "empIdx", 0);
  const std::int64_t field = IntegerMember(record, "addFieldIdx", 0);
  const std::string value = TextMember(record, "strValue");
  // A missing employee or field index reads as 0 and is refused here together with negative ones.
  // An empty value is accepted.
  if (emp_id <= 0 || field <= 0) throw rtl::Exception("Невалидно допълнително поле");
  if (id > 0) {
    // RETURNING yields a row only when the update matched, which is how a missing field is
    // noticed. Field 3 belongs to employee 18, so a record with iDX 3 and empIdx 17 matches
    // nothing and raises. There is no conflict clause here: moving field 1 to index 5, which
    // employee 17 already uses in field 2, breaks the UNIQUE rule.
    if (Context.Store
            .Query("UPDATE emp_add_fields SET add_field_idx = ?, str_value = ? "
                   "WHERE id = ? AND emp_id = ? RETURNING id",
                   {Int(field), TSimValue::Of(value), Int(id), Int(emp_id)})
            .empty()) {
      throw rtl::Exception(rtl::Format("Допълнително поле с номер %d не е намерено", id));
    }
  } else {
    // The check and the insert share one transaction, so the employee cannot disappear between
    // them. The table has no foreign key that would catch it.
    Context.Store.Transaction([&] {
      RequireEmployee(Context.Store, emp_id);
      // A new record for an index the employee already has replaces its text and keeps the old id:
      // a new field 3 for employee 17 overwrites record 1 instead of adding a row.
      Context.Store.Query(
          "INSERT INTO emp_add_fields (emp_id, add_field_idx, str_value) VALUES (?, ?, ?) "
          "ON CONFLICT (emp_id, add_field_idx) DO UPDATE SET str_value = excluded.str_value",
          {Int(emp_id), Int(field), TSimValue::Of(value)});
    });
  }
}

// Employee at 0, additional field at 1; whether a field was deleted at 2.
void DeleteEmpAddField(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const std::int64_t emp_id = Call.In(0).GetInt32();
  const std::int64_t field = Call.In(1).GetInt32();
  // The UNIQUE pair means at most one row goes. Deleting nothing is an answer, not an error: for
  // employee 18 and field 3 the first call gives true and a second one false.
  Call.Out(2).SetBoolean(
      !Context.Store
           .Query("DELETE FROM emp_add_fields WHERE emp_id = ? AND add_field_idx = ? RETURNING id",
                  {Int(emp_id), Int(field)})
           .empty());
}

// --- managers and substitutes ---

// An employee's managers as the records of the managers' entity, by
// priority.
std::string ManagerRecords(TSimStore& Store, std::int64_t EmpId) {
  // Returns the records without brackets, so that GetEmpManagers can wrap them as a collection and
  // GetEmployeesAndManagers as a plain array. An employee without managers gives an empty text.
  std::string records;
  for (const TSimRow& row :
       Store.Query("SELECT manager_id, priority FROM emp_managers WHERE emp_id = ? "
                   "ORDER BY priority, manager_id",
                   {Int(EmpId)})) {
    const TPerson manager = Person(Store, row[0].Integer);
    if (!records.empty()) records += ",";
    // The shown name is the first and the third name, without the second: manager 17 gets "Ivan
    // Ivanov" as managerName2.
    records += rtl::Format(
        R"({"iDX":%d,"managerName":%s,"managerName2":%s,"managerEmail":%s,"priority":%d})",
        manager.Id, Quoted(manager.First + " " + manager.Third),
        Quoted(manager.First2 + " " + manager.Third2), Quoted(manager.Email), row[1].Integer);
  }
  return records;
}

// Employee at 0, then a flag, options, the period filter, the manager
// type; four var integers 5-8 (sent back as they came); the managers as a
// compressed collection at 9.
void GetEmpManagers(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  // Only the employee decides which managers are listed; inputs 1 to 4 are not read.
  const std::string records = ManagerRecords(Context.Store, Call.In(0).GetInt32());
  for (std::size_t p = 5; p <= 8; ++p) Call.Out(p).SetInt32(Call.In(p).GetInt32());
  // The compressed string is a temporary that lives until the end of this statement, so the view
  // onto it must not be used later.
  Call.Out(9).SetStream(
      std::string_view(CompressedCp1251(R"({"TEmpManagersCollection":[)" + records + "]}")));
}

// Personal chooses both the rows and the record form, since only personal substitutes carry a
// priority in their record. For employee 18 the unit list holds 17, and the personal list holds 19
// with priority 1. Like ManagerRecords, it leaves the brackets to the caller.
std::string SubstituteRecords(TSimStore& Store, std::int64_t EmpId, bool Personal) {
  std::string records;
  for (const TSimRow& row : Store.Query(
           "SELECT subst_id, priority FROM emp_substitutes WHERE emp_id = ? AND personal = ? "
           "ORDER BY priority, subst_id",
           {Int(EmpId), Int(Personal ? 1 : 0)})) {
    const TPerson s = Person(Store, row[0].Integer);
    if (!records.empty()) records += ",";
    // This part leaves the JSON object open on purpose; the line after it adds the priority where
    // it belongs and closes the brace in both cases.
    records +=
        rtl::Format(R"({"idx":%d,"empFirstName":%s,"empSecondName":%s,"empThirdName":%s,)"
                    R"("empFirstName2":%s,"empSecondName2":%s,"empThirdName2":%s,"email":%s,)"
                    R"("unitIdx":%d,"hasPortalUser":%s)",
                    s.Id, Quoted(s.First), Quoted(s.Second), Quoted(s.Third), Quoted(s.First2),
                    Quoted(s.Second2), Quoted(s.Third2), Quoted(s.Email), s.UnitId,
                    s.HasPortalUser ? "true" : "false");
    records += Personal ? rtl::Format(R"(,"priority":%d})", row[1].Integer) : std::string("}");
  }
  return records;
}

// Employee at 0, unit at 1, two option sets, the period filter at 4; the
// unit's substitutes as a compressed collection at 5.
void FillSubstEmplList(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  // The unit at 1 is not read: emp_substitutes has no unit column, so an employee has one list of
  // unit substitutes whatever unit is asked for.
  const std::string records = SubstituteRecords(Context.Store, Call.In(0).GetInt32(), false);
  Call.Out(5).SetStream(
      std::string_view(CompressedCp1251(R"({"TSubstCollection":[)" + records + "]}")));
}

// Employee at 0, the period filter at 1; the personal substitutes at 2.
void GetEmpPersonalSubs(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  // With true the records carry the priority, and the rows come from the personal ones only.
  const std::string records = SubstituteRecords(Context.Store, Call.In(0).GetInt32(), true);
  Call.Out(2).SetStream(
      std::string_view(CompressedCp1251(R"({"TEmpPersSubstCollection":[)" + records + "]}")));
}

// --- base data ---

// Employee at 0; the employee's record JSON at 1.
void GetEmpBaseData(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const std::int64_t emp_id = Call.In(0).GetInt32();
  // Both joins are inner, so an employee whose details row or unit row is missing is reported as
  // not found, just like an unknown id.
  auto rows = Context.Store.Query(
      "SELECT e.id, e.unit_id, u.name, u.name2, d.first_name, d.second_name, d.third_name, "
      "d.first_name2, d.second_name2, d.third_name2, d.egn, d.birth_date, d.sex, d.office_phone, "
      "e.email, d.address, d.address2 FROM employees e JOIN emp_employee_details d ON d.emp_id = "
      "e.id "
      "JOIN units u ON u.id = e.unit_id WHERE e.id = ?",
      {Int(emp_id)});
  if (rows.empty()) throw rtl::Exception(rtl::Format("Служител с номер %d не е намерен", emp_id));
  const TSimRow& r = rows[0];
  // The values follow the order of the placeholders, not of the SELECT: the second set of names
  // (columns 7 to 9) comes after the address (15), and the second unit name (3) comes last. The
  // birth date has its quotes in the template because it does not pass through Quoted.
  Call.Out(1).SetString(rtl::Format(
      R"({"iDX":%d,"uNITIDX":%d,"uNITNAME":%s,"fIRSTNAME":%s,"sECONDNAME":%s,"tHIRDNAME":%s,)"
      R"("eGNNUMBER":%s,"bIRTHDATE":"%s","sEX":%s,"oFFICEPHONE":%s,"eMAIL":%s,"aDDRESS":%s,)"
      R"("fIRSTNAME2":%s,"sECONDNAME2":%s,"tHIRDNAME2":%s,"aDDRESS2":%s,"uNITNAME2":%s})",
      r[0].Integer, r[1].Integer, Quoted(r[2].Text), Quoted(r[4].Text), Quoted(r[5].Text),
      Quoted(r[6].Text), Quoted(r[10].Text), IsoDateTime(r[11].Real), Quoted(r[12].Text),
      Quoted(r[13].Text), Quoted(r[14].Text), Quoted(r[15].Text), Quoted(r[7].Text),
      Quoted(r[8].Text), Quoted(r[9].Text), Quoted(r[16].Text), Quoted(r[3].Text)));
}

// --- managed units and employees ---

// Manager at 0, manager type at 1, a flag at 2, options at 3. Without the
// flag the unit ids joined by commas; with it the units as JSON objects
// separated by commas (the caller puts the brackets round them).
void GetManagedUnits(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  // The flag changes only the form of each item, not which units are listed. For manager 19 the
  // answer without it is "1,2". The manager type and the options are not read.
  const bool as_objects = Call.In(2).GetBoolean();
  std::string text;
  for (const TSimRow& row :
       Context.Store.Query("SELECT u.id, u.parent_id, u.name, u.name2 FROM emp_unit_managers m "
                           "JOIN units u ON u.id = m.unit_id WHERE m.manager_id = ? ORDER BY u.id",
                           {Int(Call.In(0).GetInt32())})) {
    if (!text.empty()) text += ",";
    text += as_objects
                ? rtl::Format(R"({"id":%d,"parentId":%d,"name":%s,"name2":%s})", row[0].Integer,
                              row[1].Integer, Quoted(row[2].Text), Quoted(row[3].Text))
                : std::to_string(row[0].Integer);
  }
  // A manager without units gets an empty text in either form, so a caller adding the brackets has
  // an empty array.
  Call.Out(4).SetString(text);
}

// Manager at 0; the ids of the employees he manages personally at 1.
void GetPersonalManagedEmployees(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  // Only direct entries of emp_personal_managed count; employees managed through a unit are not
  // added. Manager 17 gets "19".
  std::vector<std::int64_t> ids;
  for (const TSimRow& row : Context.Store.Query(
           "SELECT emp_id FROM emp_personal_managed WHERE manager_id = ? ORDER BY emp_id",
           {Int(Call.In(0).GetInt32())})) {
    ids.push_back(row[0].Integer);
  }
  Call.Out(1).SetString(JoinIntegers(ids));
}

// The id list after Marker in the filter ("...in (1,2)"); empty when absent.
std::vector<std::int64_t> ListAfter(const std::string& Filter, const std::string& Marker) {
  // Reads from the end of Marker to the next closing bracket: with the marker "Employees.UnitIdx
  // in (", a filter containing "Employees.UnitIdx in (4,5)" gives 4 and 5. Only the first
  // occurrence is used.
  const std::size_t at = Filter.find(Marker);
  if (at == std::string::npos) return {};
  const std::size_t from = at + Marker.size();
  const std::size_t to = Filter.find(')', from);
  // A list that is never closed raises, so a cut-off filter is not taken for a shorter list.
  if (to == std::string::npos) throw rtl::Exception("Невалиден филтър: " + Filter);
  return IntegerList(Filter.substr(from, to - from));
}

// The employees of a manager's filter as a dataset: not the manager, and
// the employees of the units or the personal ones. Other inputs go to the
// GetData listed before this one in the table.
void GetEmployeeData(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  // The input can be of another data type, so the type is tested before the JSON is asked for. The
  // pointers stay null in that case, the filter stays empty, and the call goes to the earlier
  // handler.
  const json::Value* input = Call.In(0).GetDataType() == dbx::TDBXDataType::JSONValue
                                 ? Call.In(0).GetJSONValue()
                                 : nullptr;
  const json::Value* fields = input != nullptr ? MemberOf(*input, "fields") : nullptr;
  const std::string filter = fields != nullptr ? TextMember(*fields, "FFilter") : std::string();
  const std::string manager_marker = "Employees.Idx <> ";
  const std::size_t manager_at = filter.find(manager_marker);
  // Both the input type and the manager's part of the filter must be there for this handler to
  // answer. A null input is replaced by an empty value, whose "type" reads as an empty text and so
  // does not match.
  if (TextMember(input != nullptr ? *input : json::Value(), "type") !=
          "KavetWebIO.TGetEmployeesInputData" ||
      manager_at == std::string::npos) {
    // Walks the table up to this handler's own entry and keeps the last one before it with the
    // same command text. Stopping at its own entry keeps the call from coming back here and leaves
    // later entries out. With no earlier entry there is nobody to pass the call to, and it raises.
    TSimHandler previous = nullptr;
    for (const TSimMethod& method : SimMethodTable()) {
      if (method.CommandText != Call.CommandText()) continue;
      if (method.Handler == &GetEmployeeData) break;
      previous = method.Handler;
    }
    if (previous == nullptr) throw rtl::Exception("GetData: no earlier answer");
    previous(Context, Call);
    return;
  }
  // The definitions give 22 fields in a fixed order: 4 integers, 4 dates, 14 texts. AppendRecord
  // below fills them by position, so a field added here needs a value at the same place there.
  dataset::TMemTable table;
  for (const char* name : {"Idx", "UnitIdx", "ProfId", "ClassId"}) {
    table.FieldDefs().Add(name, dataset::TFieldType::ftInteger);
  }
  for (const char* name : {"AppDate", "QuitDate", "DocDate", "DocValidFromDate"}) {
    table.FieldDefs().Add(name, dataset::TFieldType::ftDateTime);
  }
  for (const char* name : {"FirstName", "SecondName", "ThirdName", "OfficeNumber", "Email",
                           "OfficePhone", "ProfName", "FirstName2", "SecondName2", "ThirdName2",
                           "ProfName2", "UnitName", "UnitName2", "UnitParam"}) {
    table.FieldDefs().Add(name, dataset::TFieldType::ftWideString, 100);
  }
  table.CreateDataSet();
  {
    // stoll stops at the first character that is not part of the number, so the rest of the filter
    // may follow directly: "Employees.Idx <> 17 and (..." gives 17.
    const std::int64_t manager = std::stoll(filter.substr(manager_at + manager_marker.size()));
    // The markers include the table name because a bare "Idx in (" would also match inside
    // "UnitIdx in (". A list that is absent from the filter comes back empty and lets nobody in.
    const std::vector<std::int64_t> units = ListAfter(filter, "Employees.UnitIdx in (");
    const std::vector<std::int64_t> personal = ListAfter(filter, "Employees.Idx in (");
    for (const TSimRow& row : Context.Store.Query(
             "SELECT e.id, e.unit_id, d.prof_id, d.app_date, d.first_name, d.second_name, "
             "d.third_name, e.email, d.office_phone, d.prof_name, d.first_name2, d.second_name2, "
             "d.third_name2, d.prof_name2, u.name, u.name2 FROM employees e "
             "JOIN emp_employee_details d ON d.emp_id = e.id JOIN units u ON u.id = e.unit_id "
             "ORDER BY e.id")) {
      auto in = [](const std::vector<std::int64_t>& ids, std::int64_t id) {
        for (std::int64_t x : ids) {
          if (x == id) return true;
        }
        return false;
      };
      // The manager is left out first, even when his own unit is listed. The others need only one
      // of the two lists: with units 4 and personal 19, an employee of unit 4 and employee 19 both
      // stay. With both lists empty no row is added.
      if (row[0].Integer == manager ||
          !(in(units, row[1].Integer) || in(personal, row[0].Integer))) {
        continue;
      }
      using dataset::Variant;
      // Values in the order of the field definitions. An empty Variant stands at the places the
      // query has no column for: ClassId, QuitDate, DocDate, DocValidFromDate, OfficeNumber and
      // UnitParam.
      table.AppendRecord({Variant(row[0].Integer),
                          Variant(row[1].Integer),
                          Variant(row[2].Integer),
                          Variant(),
                          Variant::FromDateTime(row[3].Real),
                          Variant(),
                          Variant(),
                          Variant(),
                          Variant(row[4].Text),
                          Variant(row[5].Text),
                          Variant(row[6].Text),
                          Variant(),
                          Variant(row[7].Text),
                          Variant(row[8].Text),
                          Variant(row[9].Text),
                          Variant(row[10].Text),
                          Variant(row[11].Text),
                          Variant(row[12].Text),
                          Variant(row[13].Text),
                          Variant(row[14].Text),
                          Variant(row[15].Text),
                          Variant()});
    }
  }
  Call.Out(1).SetStream(std::string_view(table.SaveToBytes()));
}

// Unit at 0, database, language, manager type, sub-units flag at 4; the
// employees with their managers as a JSON array at 5.
void GetEmployeesAndManagers(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const std::int64_t unit_id = Call.In(0).GetInt32();
  const bool sub_units = Call.In(4).GetBoolean();
  // With the flag the query starts from the unit itself and adds the children of what it has found
  // until nothing new appears. UNION, unlike UNION ALL, drops ids already found, so the search
  // ends even if the parent links form a circle. Without the flag only employees directly in the
  // unit are taken.
  const std::vector<TPerson> people =
      sub_units ? People(Context.Store,
                         "WHERE e.unit_id IN (WITH RECURSIVE t(id) AS (SELECT ? UNION "
                         "SELECT u.id FROM units u JOIN t ON u.parent_id = t.id) SELECT id FROM t) "
                         "ORDER BY e.id",
                         {Int(unit_id)})
                : People(Context.Store, "WHERE e.unit_id = ? ORDER BY e.id", {Int(unit_id)});
  std::string text;
  for (const TPerson& person : people) {
    // Runs its own queries for each person. The result is finished JSON, so it goes between the
    // brackets of empManagers without quoting; a person without managers gets an empty array
    // there.
    const std::string managers = ManagerRecords(Context.Store, person.Id);
    if (!text.empty()) text += ",";
    text += rtl::Format(
        R"({"empId":%d,"firstName":%s,"secondName":%s,"thirdName":%s,"empManagers":[%s]})",
        person.Id, Quoted(person.First), Quoted(person.Second), Quoted(person.Third), managers);
  }
  // The brackets are added here, so a unit without employees still gives a valid array.
  Call.Out(5).SetString("[" + text + "]");
}

// Role ids in an integer wrapper at 0; the employees whose portal users
// hold any of them, in the same wrapper form, at 1.
void GetEmployeeByUserRoles(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const json::Value& input =
      MarshalledObject(Call, 0, "KavetDSCommon.TArrayWrapper<System.Integer>");
  std::vector<std::int64_t> wanted;
  // Without FArray the wanted list stays empty, no user can match, and the answer is a wrapper
  // with an empty array.
  if (const json::Value* array = MemberOf(*MemberOf(input, "fields"), "FArray")) {
    for (const json::Value& role : array->Elements()) wanted.push_back(role.AsInt64());
  }
  std::vector<std::int64_t> employees;
  for (const TSimRow& row :
       Context.Store.Query("SELECT emp_id, roles FROM portal_users ORDER BY emp_id")) {
    bool match = false;
    // The roles are stored as a comma-separated text and are compared as numbers after parsing, so
    // role 1 does not match a user who holds only 11. A text search would confuse the two.
    for (std::int64_t role : IntegerList(row[1].Text)) {
      for (std::int64_t w : wanted) match = match || role == w;
    }
    // Added after all the roles were compared, so a user holding several of the wanted roles adds
    // his employee once.
    if (match) employees.push_back(row[0].Integer);
  }
  Call.Out(1).SetJSONValue(
      json::Parse(R"({"type":"KavetDSCommon.TArrayWrapper<System.Integer>","id":1,)"
                  R"("fields":{"FArray":[)" +
                  JoinIntegers(employees) + "]}}"));
}

}  // namespace

// The names are the command texts the calls are matched by. The GetData entry shares its name with
// an earlier one, which GetEmployeeData searches for in the joined table, so this list has to come
// after the list holding that entry.
std::vector<TSimMethod> EmployeeMethods() {
  return {
      {"TKavetServerMethods.LoadEmpAddFields", &LoadEmpAddFields},
      {"TKavetServerMethods.SaveEmpAddField", &SaveEmpAddField},
      {"TKavetServerMethods.DeleteEmpAddField", &DeleteEmpAddField},
      {"TKavetServerMethods.GetEmpManagers", &GetEmpManagers},
      {"TKavetServerMethods.FillSubstEmplList", &FillSubstEmplList},
      {"TKavetServerMethods.GetEmpPersonalSubs", &GetEmpPersonalSubs},
      {"TKavetServerMethods.GetEmpBaseData", &GetEmpBaseData},
      {"TKavetServerMethods.GetManagedUnits", &GetManagedUnits},
      {"TKavetServerMethods.GetPersonalManagedEmployees", &GetPersonalManagedEmployees},
      {"TKavetServerMethods.GetEmployeeByUserRoles", &GetEmployeeByUserRoles},
      {"TKavetServerWebModuleMethods.GetData", &GetEmployeeData},
      {"TKavetServerWebModuleMethods.GetEmployeesAndManagers", &GetEmployeesAndManagers},
  };
}

}  // namespace appserver_sim
