// The methods the gateway's processors call, over the demo data. Answers are
// written here by hand in their wire form: marshalled objects as their JSON,
// the JSON texts of string results in the server's object form (member
// names without the F, dates as ISO 8601 text).

#include "tools/appserver-sim/sim_area_methods.h"

#include <string>

#include "platform/dataset/dataset.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "tools/appserver-sim/sim_demo_data.h"
#include "tools/appserver-sim/sim_marshalled.h"

namespace appserver_sim {

namespace {

// The two bits are independent: 64 asks for the unit alone, 4 for what lies under it, 68 for both.
constexpr int kIncludeAllSubUnits = 4;  // bit 2 of the unit-list options
constexpr int kIncludeCurrent = 64;     // bit 6

std::int64_t Integer(const TSimValue& Value) { return Value.Integer; }

// --- administration ---

// DbId at 0, Message at 1 (var), a flag at 2.
void OpenDatabase(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDemoData(Context.Store);
  const std::int32_t db_id = Call.In(0).GetInt32();
  // An UPDATE that matches no row raises nothing, so this SELECT is what makes an unknown id fail.
  if (Context.Store
          .Query("SELECT 1 FROM databases WHERE id = ?", {TSimValue::Of(std::int64_t{db_id})})
          .empty()) {
    throw rtl::Exception(rtl::Format("Базата с номер %d не е намерена", db_id));
  }
  Context.Store.Query("UPDATE databases SET opened = 1 WHERE id = ?",
                      {TSimValue::Of(std::int64_t{db_id})});
  // Success leaves Message empty. An unknown database is reported by the exception above, not
  // through this parameter.
  Call.Out(1).SetString("");
}

// An agreement number at 0 and a text at 1; the answer at 2. The demo keeps
// no agreements, so there is none to accept.
void AcceptAgreement(TSimContext&, dbx::TServerCall& Call) {
  // The refusal is a normal answer with FSuccess false, not an exception. The number is the one
  // inserted value, so the template needs no escaping before it is parsed.
  Call.Out(2).SetJSONValue(json::Parse(rtl::Format(
      R"({"type":"Administrator.Types.AcceptLicenseAgreementResult.TAcceptLicenseAgreementResult",)"
      R"("id":1,"fields":{"FSuccess":false,)"
      R"("FErrorMessage":"Споразумение %d не е намерено"}})",
      Call.In(0).GetInt32())));
}

// --- calculations ---

// A flag at 0, the server date at 1; the warnings text at 2 (none here).
void InitGlobals(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDemoData(Context.Store);
  // The text comes from the store's settings, so a test that needs warnings can put them there
  // under this key.
  Call.Out(2).SetString(Context.Store.Setting("init_warnings", ""));
}

// --- calendar ---

void GetKavetServerDate(TSimContext& Context, dbx::TServerCall& Call) {
  // The salary date and the company's salary month start from the same SimServerDate, so the three
  // answers agree with one another.
  Call.Out(0).SetDateTime(SimServerDate(Context.Store));
}

void GetKavetSalaryDate(TSimContext& Context, dbx::TServerCall& Call) {
  // The last day of the month before the server date's month.
  const rtl::DateParts today = rtl::DecodeDateTime(SimServerDate(Context.Store));
  // Stepping one day back from the first avoids month arithmetic and gets short months and the
  // turn of the year right: 15 March 2024 gives 29 February 2024, and 10 January 2024 gives 31
  // December 2023.
  Call.Out(0).SetDateTime(rtl::EncodeDate(today.year, today.month, 1) - 1);
}

// One day of a month as both calendar methods see it. A holiday is not a work day, even in
// midweek, but a day that is neither is possible: an ordinary Saturday or Sunday has both flags
// false.
struct TDemoDay {
  int DayNo;
  bool IsWorkDay;
  bool IsHoliday;
};

std::vector<TDemoDay> MonthDays(TSimStore& Store, int Year, int Month) {
  // Checked before the date functions below see the values, so a bad month or year from either
  // calendar method ends in this message. Month 0 is refused too, which an unsigned Word parameter
  // can still carry.
  if (Month < 1 || Month > 12 || Year < 1 || Year > 9999) {
    throw rtl::Exception(rtl::Format("Невалиден месец %d.%d", Month, Year));
  }
  std::vector<TDemoDay> days;
  for (int day = 1; day <= rtl::DaysInMonth(Year, Month); ++day) {
    const rtl::TDateTime date = rtl::EncodeDate(Year, Month, day);
    const bool holiday =
        !Store.Query("SELECT 1 FROM holidays WHERE day = ?", {TSimValue::Of(date)}).empty();
    const int weekday = rtl::DecodeDateTime(date).day_of_week;  // 1 Sunday .. 7 Saturday
    // Weekdays 2 to 6 are Monday to Friday. A Wednesday (4) in the holidays table gives false and
    // true, an ordinary Wednesday true and false, a Sunday (1) outside the table false and false.
    days.push_back({day, !holiday && weekday >= 2 && weekday <= 6, holiday});
  }
  return days;
}

// Puts the days into the marshalled form of a generic array wrapper. RecordName is pasted into the
// type name unescaped, so it must be a plain identifier: "TDayCalendarRec" gives
// "KavetDSCommon.TArrayWrapper<Calendar.Types.TDayCalendarRec>". Days goes in as its own JSON
// text, and the whole is parsed again.
json::Value Wrapper(const std::string& RecordName, json::Value Days) {
  return json::Parse(R"({"type":"KavetDSCommon.TArrayWrapper<Calendar.Types.)" + RecordName +
                     R"(>","id":1,"fields":{"FArray":)" + Days.ToJSON() + "}}");
}

// Unit at 0, month at 1 and year at 2 (Word), a flag at 3, the wrapper at 4
// (var): each day as [DayNo, IsWorkDay, IsHoliday, ShiftNo].
void GetCalendar(TSimContext& Context, dbx::TServerCall& Call) {
  // The unit and the flag are not read: every unit has the same calendar.
  EnsureDemoData(Context.Store);
  json::Value days = json::Value::NewArray();
  for (const TDemoDay& day :
       MonthDays(Context.Store, Call.In(2).GetUInt16(), Call.In(1).GetUInt16())) {
    // A record is an array without member names, so the order of these calls is the wire format.
    // An ordinary Monday the 3rd becomes [3, true, false, 1], a Sunday the 9th [9, false, false,
    // 0].
    json::Value record = json::Value::NewArray();
    record.Elements().push_back(json::Value(static_cast<long long>(day.DayNo)));
    record.Elements().push_back(json::Value(day.IsWorkDay));
    record.Elements().push_back(json::Value(day.IsHoliday));
    record.Elements().push_back(json::Value(day.IsWorkDay ? 1LL : 0LL));
    days.Elements().push_back(std::move(record));
  }
  Call.Out(4).SetJSONValue(Wrapper("TDayCalendarRec", std::move(days)));
}

// Employee at 0, year at 1, month at 2, the wrapper at 3 (var): each day as
// [DayNo, IsWorkDay, IsHoliday, IsActive, Reserved, ShiftNo, AbsNo, WorkDH].
void GetExpandedMonthlyEmplCalendar(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDemoData(Context.Store);
  const std::int32_t emp_id = Call.In(0).GetInt32();
  const bool known =
      !Context.Store
           .Query("SELECT 1 FROM employees WHERE id = ?", {TSimValue::Of(std::int64_t{emp_id})})
           .empty();
  // An unknown employee is no error here, unlike in GetUnit: the month is still listed in full,
  // with IsActive false and no hours. Year and month arrive in the opposite order to
  // GetCalendar's, so the two parameter indexes below are not a copy of that method's.
  json::Value days = json::Value::NewArray();
  for (const TDemoDay& day :
       MonthDays(Context.Store, Call.In(1).GetInt32(), Call.In(2).GetInt32())) {
    json::Value record = json::Value::NewArray();
    record.Elements().push_back(json::Value(static_cast<long long>(day.DayNo)));
    record.Elements().push_back(json::Value(day.IsWorkDay));
    record.Elements().push_back(json::Value(day.IsHoliday));
    record.Elements().push_back(json::Value(known));
    record.Elements().push_back(json::Value(false));
    // The shift depends on the day alone, so an unknown employee still gets 1 on work days. The
    // hours need both: a known employee's work day the 3rd is [3, true, false, true, false, 1, 0,
    // 8.0], an unknown one's ends in 0.0.
    record.Elements().push_back(json::Value(day.IsWorkDay ? 1LL : 0LL));
    record.Elements().push_back(json::Value(0LL));
    record.Elements().push_back(json::Value(known && day.IsWorkDay ? 8.0 : 0.0));
    days.Elements().push_back(std::move(record));
  }
  Call.Out(3).SetJSONValue(Wrapper("TExpandedDayCalendarRec", std::move(days)));
}

// --- others ---

// Employee at 0, a flag at 1; the unit id at 2.
void GetUnit(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDemoData(Context.Store);
  const std::int32_t emp_id = Call.In(0).GetInt32();
  auto rows = Context.Store.Query("SELECT unit_id FROM employees WHERE id = ?",
                                  {TSimValue::Of(std::int64_t{emp_id})});
  // Guards rows[0] below as well as naming the missing employee to the caller.
  if (rows.empty()) {
    throw rtl::Exception(rtl::Format("Служител с номер %d не е намерен", emp_id));
  }
  Call.Out(2).SetInt32(static_cast<std::int32_t>(Integer(rows[0][0])));
}

// Serial id at 0, unit id at 1, a flag at 2, a number at 3; the next number
// of that counter as "KavetDefs.Types.TSerialNumData" at 4.
void GetSerial(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDemoData(Context.Store);
  const std::int64_t serial_id = Call.In(0).GetInt32();
  const std::int64_t unit_id = Call.In(1).GetInt32();
  // One statement: two sessions never take the same number.
  const std::int64_t value =
      Integer(Context.Store
                  .Query("INSERT INTO serials (serial_id, unit_id, value) VALUES (?, ?, 1) "
                         "ON CONFLICT (serial_id, unit_id) DO UPDATE SET value = value + 1 "
                         "RETURNING value",
                         {TSimValue::Of(serial_id), TSimValue::Of(unit_id)})
                  .at(0)
                  .at(0));
  // The value is 1 the first time a pair of serial and unit is asked for, and one more each time
  // after that. It is padded to six digits, so the third number of unit 12 is "12-000003"; past
  // 999999 the text just grows longer. Digits and hyphens need no escaping in the JSON below.
  const std::string text = rtl::Format("%d-%.6d", unit_id, value);
  Call.Out(4).SetJSONValue(
      json::Parse(rtl::Format(R"({"type":"KavetDefs.Types.TSerialNumData","id":1,"fields":)"
                              R"({"FValue":%d,"FStrValue":"%s"}})",
                              value, text)));
}

// --- selections ---

// Selection at 0, then text, a number, a date, two texts, the options at 6
// and the employee count at 7 (out); the selected employees as a dataset
// stream at 8.
void ApplySelection(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDemoData(Context.Store);
  const std::int64_t selection_id = Call.In(0).GetInt32();
  // Tells an unknown selection from an empty one: the first raises, the second gives a count of 0
  // and a dataset with its fields but no records. The parameters from 1 to 6 are not read.
  if (Context.Store.Query("SELECT 1 FROM selections WHERE id = ?", {TSimValue::Of(selection_id)})
          .empty()) {
    throw rtl::Exception(rtl::Format("Селекция с номер %d не е намерена", selection_id));
  }
  // Both joins are inner ones, so a selected employee whose unit has no row is left out of the
  // records and of the count alike. The order by id keeps the stream the same from call to call.
  auto rows = Context.Store.Query(
      "SELECT e.id, e.name, e.email, e.unit_id, u.name FROM selection_employees s "
      "JOIN employees e ON e.id = s.emp_id JOIN units u ON u.id = e.unit_id "
      "WHERE s.selection_id = ? ORDER BY e.id",
      {TSimValue::Of(selection_id)});
  dataset::TMemTable table;
  // The order of these definitions must match the order of the values given to AppendRecord below,
  // which are matched by position. They have to be complete before CreateDataSet.
  table.FieldDefs().Add("Id", dataset::TFieldType::ftInteger);
  table.FieldDefs().Add("FirstName", dataset::TFieldType::ftWideString, 100);
  table.FieldDefs().Add("SecondName", dataset::TFieldType::ftWideString, 100);
  table.FieldDefs().Add("Email", dataset::TFieldType::ftWideString, 100);
  table.FieldDefs().Add("UnitIdx", dataset::TFieldType::ftInteger);
  table.FieldDefs().Add("UnitName", dataset::TFieldType::ftWideString, 100);
  table.CreateDataSet();
  for (const TSimRow& row : rows) {
    // The demo names are "first second".
    const std::string& name = row[1].Text;
    // Splits at the first space: "Ivan Petrov Ivanov" gives "Ivan" and "Petrov Ivanov". Without a
    // space, substr(0, npos) takes the whole name as the first. The test for npos below is needed
    // because npos + 1 wraps to 0, which would repeat the whole name as the second.
    const std::size_t space = name.find(' ');
    table.AppendRecord(
        {dataset::Variant(row[0].Integer), dataset::Variant(name.substr(0, space)),
         dataset::Variant(space == std::string::npos ? std::string() : name.substr(space + 1)),
         dataset::Variant(row[2].Text), dataset::Variant(row[3].Integer),
         dataset::Variant(row[4].Text)});
  }
  // Taken from the same rows as the stream, so the count and the records cannot differ.
  Call.Out(7).SetInt32(static_cast<std::int32_t>(rows.size()));
  Call.Out(8).SetStream(std::string_view(table.SaveToBytes()));
}

// --- web portal ---

json::Value IntegerArray(const std::string& Csv) {
  // Turns "3,17" into [3,17] and an empty text into []. A trailing comma is ignored, as the
  // position then equals the size and the loop ends. An empty item in between, as in "3,,5", makes
  // std::stoll throw.
  json::Value array = json::Value::NewArray();
  std::size_t at = 0;
  while (at < Csv.size()) {
    std::size_t comma = Csv.find(',', at);
    if (comma == std::string::npos) {
      comma = Csv.size();
    }
    array.Elements().push_back(json::Value(std::stoll(Csv.substr(at, comma - at))));
    at = comma + 1;
  }
  return array;
}

// The login input at 0 ("WebPortal.MethodsIO.TPortalLoginInputData"); the
// answer at 1.
void LoginWebUser(TSimContext& Context, dbx::TServerCall& Call) {
  const json::Value& input = MarshalledObject(Call, 0, "WebPortal.MethodsIO.TPortalLoginInputData");
  // A refused login is an ordinary answer with an error code, so no exception is raised for a
  // wrong name or password.
  Call.Out(1).SetJSONValue(PortalLoginAnswer(Context.Store, FieldText(input, "FUserName"),
                                             FieldText(input, "FPassword"),
                                             FieldInteger(input, "FDbId")));
}

// Appends the units under ParentId depth first, each followed at once by its own sub-units, so a
// reader can rebuild the tree from the order and the level. Text is shared by the whole recursion.
// With MaxLevels 0 nothing but a unit without children ends a branch, so the parent links must
// form no loop.
void AddUnits(TSimStore& Store, std::int64_t ParentId, int Level, int MaxLevels,
              std::string& Text) {
  for (const TSimRow& unit :
       Store.Query("SELECT id, name, name2 FROM units WHERE parent_id = ? ORDER BY id",
                   {TSimValue::Of(ParentId)})) {
    // Looks at the shared text and not at the loop, so the comma is also right after the current
    // unit that GetUnitList may have put first and between the branches of different parents.
    if (!Text.empty()) {
      Text += ",";
    }
    // The objects are pasted together as text, so the names must be escaped here; a quote in a
    // name would otherwise break the caller's JSON.
    Text += rtl::Format(R"({"id":%d,"parentId":%d,"name":"%s","name2":"%s","level":%d})",
                        unit[0].Integer, ParentId, JsonEscaped(unit[1].Text),
                        JsonEscaped(unit[2].Text), Level);
    // A unit at the last level is listed but not entered: with MaxLevels 2, levels 1 and 2 appear
    // and level 3 does not.
    if (MaxLevels <= 0 || Level < MaxLevels) {
      AddUnits(Store, unit[0].Integer, Level + 1, MaxLevels, Text);
    }
  }
}

// Unit at 0, options at 1, sub-unit levels at 2 (0: all); the units as JSON
// objects separated by commas (the caller puts the brackets round them).
void GetUnitList(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDemoData(Context.Store);
  const std::int64_t unit_id = Call.In(0).GetInt32();
  const std::int32_t options = Call.In(1).GetInt32();
  const std::int32_t levels = Call.In(2).GetInt32();
  std::string text;
  if ((options & kIncludeCurrent) != 0) {
    auto unit = Context.Store.Query("SELECT id, parent_id, name, name2 FROM units WHERE id = ?",
                                    {TSimValue::Of(unit_id)});
    // An unknown unit is left out without an error. If it has no sub-units either, the result is
    // an empty text.
    if (!unit.empty()) {
      text = rtl::Format(R"({"id":%d,"parentId":%d,"name":"%s","name2":"%s","level":0})",
                         unit[0][0].Integer, unit[0][1].Integer, JsonEscaped(unit[0][2].Text),
                         JsonEscaped(unit[0][3].Text));
    }
  }
  if ((options & kIncludeAllSubUnits) != 0) {
    // Starts at level 1, since level 0 is the unit itself, whether or not it was asked for. The
    // levels parameter has no effect unless this bit is set.
    AddUnits(Context.Store, unit_id, 1, levels, text);
  }
  Call.Out(3).SetString(text);
}

// The company of the database a test names in "company_db" (1 by default).
void GetCompanyInfo(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDemoData(Context.Store);
  // The setting has to begin with a number, or std::stoll throws and the call fails.
  const std::int64_t db_id = std::stoll(Context.Store.Setting("company_db", "1"));
  auto rows =
      Context.Store.Query("SELECT name, name2, customer_id, portal_url FROM databases WHERE id = ?",
                          {TSimValue::Of(db_id)});
  // An unknown database gives an empty text here, where OpenDatabase raises an exception.
  if (rows.empty()) {
    Call.Out(0).SetString("");
    return;
  }
  const rtl::DateParts today = rtl::DecodeDateTime(SimServerDate(Context.Store));
  // The same step as in GetKavetSalaryDate, the last day of the month before; change both
  // together, or the two answers will disagree.
  const double salary_month = rtl::EncodeDate(today.year, today.month, 1) - 1;
  Call.Out(0).SetString(rtl::Format(
      R"({"name":"%s","name2":"%s","salaryMonth":"%s","dbId":%d,"customerId":%d,"portalUrl":"%s"})",
      JsonEscaped(rows[0][0].Text), JsonEscaped(rows[0][1].Text), IsoDateTime(salary_month), db_id,
      rows[0][2].Integer, JsonEscaped(rows[0][3].Text)));
}

}  // namespace

// Checks a portal user's name and password and builds the marshalled login answer. An unknown name
// and a wrong password give the same result: code 1, one common message, empty names and zero ids.
// All fields are set in either case, so the client gets one shape of object.
json::Value PortalLoginAnswer(TSimStore& Store, const std::string& UserName,
                              const std::string& Password, std::int64_t DbId) {
  EnsureDemoData(Store);
  auto users = Store.Query(
      "SELECT salt, password_hash, portal_user_id, emp_id, flags, roles, sub_unit_limit "
      "FROM portal_users WHERE user_name = ?",
      {TSimValue::Of(UserName)});
  // The test for an empty result must come first, since users[0] exists only when the name was
  // found. The given password is hashed with the user's stored salt and compared with the stored
  // hash.
  const bool accepted =
      !users.empty() && TSimStore::HashPassword(users[0][0].Text, Password) == users[0][1].Text;
  // Later reads of users[0] depend on accepted in the same way; without that test an unknown name
  // would index an empty result.
  const std::int64_t emp_id = accepted ? Integer(users[0][3]) : 0;
  // These stay empty after a refusal, and also when an accepted user has no employee row or names
  // an unknown database: neither stops the login.
  std::string name, name2, email, company, company2;
  if (accepted) {
    auto employee = Store.Query("SELECT name, name2, email FROM employees WHERE id = ?",
                                {TSimValue::Of(emp_id)});
    if (!employee.empty()) {
      name = employee[0][0].Text;
      name2 = employee[0][1].Text;
      email = employee[0][2].Text;
    }
    auto database =
        Store.Query("SELECT name, name2 FROM databases WHERE id = ?", {TSimValue::Of(DbId)});
    if (!database.empty()) {
      company = database[0][0].Text;
      company2 = database[0][1].Text;
    }
  }
  // The id is 2 because the answer that will hold this object has id 1. The three lists exist from
  // the start, so a refused login carries them empty.
  json::Value roles = json::Parse(
      R"({"type":"WebPortal.MethodsIO.TWebUserRoles","id":2,"fields":{"FPortalRoles":[],)"
      R"("FPossessionRoles":[],"FPerformanceReviewRoles":[]}})");
  if (accepted) {
    // Role ids 3-5 are the possessions application's; 6-10, 17 and 18 the
    // performance review's; the others the portal's.
    json::Value all = IntegerArray(users[0][5].Text);
    for (const json::Value& role : all.Elements()) {
      const long long id = role.AsInt64();
      // Each role goes into exactly one list. Roles "1,4,17" give [1] for the portal, [4] for
      // possessions and [17] for the performance review; 11 to 16 fall through to the portal's.
      const char* list = (id >= 3 && id <= 5) ? "FPossessionRoles"
                         : ((id >= 6 && id <= 10) || id == 17 || id == 18)
                             ? "FPerformanceReviewRoles"
                             : "FPortalRoles";
      roles.GetValue("fields")->GetValue(list)->Elements().push_back(role);
    }
  }
  json::Value answer =
      json::Parse(R"({"type":"WebPortal.MethodsIO.TWebLoginReturnData","id":1,"fields":{}})");
  auto field = [&](const char* Name, json::Value Value) {
    SetField(answer, Name, std::move(Value));
  };
  field("FDisplayName", json::Value(name));
  field("FEmail", json::Value(email));
  field("FEmpId", json::Value(static_cast<long long>(emp_id)));
  field("FFlags", json::Value(accepted ? Integer(users[0][4]) : 0LL));
  // roles is moved into the answer here, so it must be complete by now and not be used below.
  field("FRoles", std::move(roles));
  field("FErrorCode", json::Value(accepted ? 0LL : 1LL));
  field("FErrorMessage", json::Value(accepted ? "" : "Грешно потребителско име или парола!"));
  field("FCompanyName", json::Value(company));
  field("FCompanyName2", json::Value(company2));
  // The database id is the caller's own, sent back even when the login is refused.
  field("FDbId", json::Value(static_cast<long long>(DbId)));
  field("FAltDbId", json::Value(0LL));
  field("FPortalUserId", json::Value(accepted ? Integer(users[0][2]) : 0LL));
  field("FSubUnitLimit", json::Value(accepted ? Integer(users[0][6]) : 0LL));
  field("FDefaultAuthType", json::Value(0LL));
  field("FAltDbAlias", json::Value(0LL));
  field("FEmployeeName", json::Value(name));
  field("FEmployeeName2", json::Value(name2));
  return answer;
}

// The handlers above are in the unnamed namespace, so these lists are their way out: one that is
// not listed cannot be called. The simulator looks the command text up in a std::map, so it must
// match the client's exactly, case included.
std::vector<TSimMethod> AdministratorMethods() {
  return {
      {"TKavetServerMethods.OpenDatabase", &OpenDatabase},
      {"TKavetServerMethods.AcceptAgreement", &AcceptAgreement},
  };
}

std::vector<TSimMethod> CalculationsMethods() {
  return {{"TKavetServerMethods.InitGlobals", &InitGlobals}};
}

std::vector<TSimMethod> CalendarMethods() {
  return {
      {"TKavetServerMethods.GetKavetServerDate", &GetKavetServerDate},
      {"TKavetServerMethods.GetKavetSalaryDate", &GetKavetSalaryDate},
      {"TKavetServerMethods.GetCalendar", &GetCalendar},
      {"TKavetServerMethods.GetExpandedMonthlyEmplCalendar", &GetExpandedMonthlyEmplCalendar},
  };
}

std::vector<TSimMethod> OthersMethods() {
  return {
      {"TKavetServerMethods.GetUnit", &GetUnit},
      {"TKavetServerMethods.GetSerial", &GetSerial},
  };
}

std::vector<TSimMethod> SelectionsMethods() {
  return {{"TKavetServerMethods.ApplySelection", &ApplySelection}};
}

// The answers differ in form: LoginWebUser gives a marshalled object, the other two a JSON text in
// a string result, which is empty when nothing is found.
std::vector<TSimMethod> WebPortalMethods() {
  return {
      {"TKavetServerMethods.LoginWebUser", &LoginWebUser},
      {"TKavetServerMethods.GetUnitList", &GetUnitList},
      {"TKavetServerMethods.GetCompanyInfo", &GetCompanyInfo},
  };
}

}  // namespace appserver_sim
