// Leave requests (stored as absences), their checks and the answers built
// from them: absence on a date, the balances, pending requests, form 76
// and the printouts. Answers in their wire form, written by hand. The
// portal's status changes write the same rows (sim_portal_methods.cpp).

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dataset/dataset.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "tools/appserver-sim/sim_demo_data.h"
#include "tools/appserver-sim/sim_employee_data.h"
#include "tools/appserver-sim/sim_employee_methods.h"
#include "tools/appserver-sim/sim_marshalled.h"
#include "tools/appserver-sim/sim_member_kinds.h"

namespace appserver_sim {

namespace {

constexpr int kApproved = 0;  // the absence statuses the portal uses
constexpr int kRejected = 2;
constexpr int kRequested = 7;
constexpr int kForManager = 1;  // bit 0 of the leave-list options

const char* const kAbsenceColumns =
    "id, emp_id, item_id, from_date, to_date, days, status, repl_emp_id, reason_id, notes, "
    "request_no, request_date, doc_date, paid_to";

// The members of a leave request's record JSON that the server keeps, with
// their JSON types and columns; the record's other members are the
// server's own (signatures, audit) and are not taken from a save.
struct TAbsenceMember {
  TSimMemberKind Member;
  const char* Column;
};
constexpr TAbsenceMember kAbsenceMembers[] = {
    {{"iTEMIDX", TSimKind::Int32}, "item_id"},
    {{"eMPIDX", TSimKind::Int32}, "emp_id"},
    {{"fROMDATE", TSimKind::DateTime}, "from_date"},
    {{"tODATE", TSimKind::DateTime}, "to_date"},
    {{"pAYEDTO", TSimKind::DateTime}, "paid_to"},
    {{"aBSDAYSCOUNT", TSimKind::Number}, "days"},
    {{"dOCDATE", TSimKind::DateTime}, "doc_date"},
    {{"rEPLEMPIDX", TSimKind::Int32}, "repl_emp_id"},
    {{"aBSREASIDX", TSimKind::Int32}, "reason_id"},
    {{"aBSSTATUS", TSimKind::Int32}, "status"},
    {{"nOTES", TSimKind::Text}, "notes"},
    {{"rEQUESTNO", TSimKind::Text}, "request_no"},
    {{"rEQUESTDATE", TSimKind::DateTime}, "request_date"},
};
constexpr TSimMemberKind kAbsenceKeyMember = {"iDX", TSimKind::Int32};

void CheckAbsenceKinds(const json::Value& Record) {
  std::vector<TSimMemberKind> kinds{kAbsenceKeyMember};
  for (const TAbsenceMember& member : kAbsenceMembers) kinds.push_back(member.Member);
  CheckMemberKinds(Record, kinds, "leave request");
}

// A member's value as its column holds it; null for JSON null.
TSimValue ColumnValue(const json::Value& Record, const TSimMemberKind& Member) {
  const json::Value* value = MemberOf(Record, Member.Name);
  if (value == nullptr || value->IsNull()) return TSimValue::Null();
  switch (Member.Kind) {
    case TSimKind::Int32:
      return TSimValue::Of(value->AsInt64());
    case TSimKind::Number:
      return TSimValue::Of(value->AsDouble());
    case TSimKind::DateTime:
      return TSimValue::Of(DateTimeMember(Record, Member.Name));
    default:
      return TSimValue::Of(value->AsString());
  }
}

// The column values of a new request where the record leaves them out.
TSimValue NewRequestDefault(std::string_view Column) {
  if (Column == "status") return TSimValue::Of(std::int64_t{kRequested});
  if (Column == "repl_emp_id" || Column == "item_id") return TSimValue::Of(std::int64_t{0});
  if (Column == "days") return TSimValue::Of(0.0);
  if (Column == "notes" || Column == "request_no") return TSimValue::Of(std::string());
  return TSimValue::Null();
}

// One absence as the record JSON of the portal's absence entity.
json::Value AbsenceRecord(const TSimRow& Row) {
  json::Value record = json::Value::NewObject();
  record.AddPair("iDX", json::Value(static_cast<long long>(Row[0].Integer)));
  record.AddPair("iTEMIDX", json::Value(static_cast<long long>(Row[2].Integer)));
  record.AddPair("eMPIDX", json::Value(static_cast<long long>(Row[1].Integer)));
  record.AddPair("fROMDATE", json::Value(IsoDateTime(Row[3].Real)));
  record.AddPair("tODATE", json::Value(IsoDateTime(Row[4].Real)));
  if (Row[13].Kind != TSimValue::TKind::Null) {
    record.AddPair("pAYEDTO", json::Value(IsoDateTime(Row[13].Real)));
  }
  record.AddPair("aBSDAYSCOUNT", json::Value(Row[5].Real));
  if (Row[12].Kind != TSimValue::TKind::Null) {
    record.AddPair("dOCDATE", json::Value(IsoDateTime(Row[12].Real)));
  }
  record.AddPair("rEPLEMPIDX", json::Value(static_cast<long long>(Row[7].Integer)));
  if (Row[8].Kind != TSimValue::TKind::Null) {
    record.AddPair("aBSREASIDX", json::Value(static_cast<long long>(Row[8].Integer)));
  }
  record.AddPair("aBSSTATUS", json::Value(static_cast<long long>(Row[6].Integer)));
  record.AddPair("nOTES", json::Value(Row[9].Text));
  record.AddPair("rEQUESTNO", json::Value(Row[10].Text));
  if (Row[11].Kind != TSimValue::TKind::Null) {
    record.AddPair("rEQUESTDATE", json::Value(IsoDateTime(Row[11].Real)));
  }
  return record;
}

std::int64_t LeaveRequestId(const dbx::TServerCall& Call, const char* WireId) {
  return FieldInteger(MarshalledObject(Call, 0, WireId), "FLeaveRequestId");
}

// The list input at 0, a flag at 1; one page as JSON text at 2:
// {"totalRows","empAbsCollection" (a bare array as text),"pageNo"}. With
// the manager option the requests of the employees he manages, else his own.
void GetEmpAbsList(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const json::Value& input =
      MarshalledObject(Call, 0, "WebPortal.MethodsIO.TEmployeesLeaveRequestInputData");
  const std::int64_t emp_id = FieldInteger(input, "FEmpId");
  const bool for_manager = (FieldInteger(input, "FOptions") & kForManager) != 0;
  const std::int64_t page_no = FieldInteger(input, "FPageNo");
  const std::int64_t page_size = FieldInteger(input, "FPageSize");
  const std::string where =
      for_manager ? " WHERE emp_id IN (SELECT emp_id FROM emp_managers WHERE manager_id = ? "
                    "AND emp_id <> manager_id)"
                  : " WHERE emp_id = ?";
  const std::int64_t total =
      Context.Store.Query("SELECT COUNT(*) FROM emp_absences" + where, {Int(emp_id)})
          .at(0)
          .at(0)
          .Integer;
  std::string sql = std::string("SELECT ") + kAbsenceColumns + " FROM emp_absences" + where +
                    " ORDER BY from_date DESC, id DESC";
  std::vector<TSimValue> params{Int(emp_id)};
  if (page_size > 0) {
    sql += " LIMIT ? OFFSET ?";
    params.push_back(Int(page_size));
    params.push_back(Int(page_size * (page_no > 1 ? page_no - 1 : 0)));
  }
  json::Value records = json::Value::NewArray();
  for (const TSimRow& row : Context.Store.Query(sql, params)) records.Add(AbsenceRecord(row));
  json::Value page = json::Value::NewObject();
  page.AddPair("totalRows", json::Value(static_cast<long long>(total)));
  page.AddPair("empAbsCollection", json::Value(records.ToJSON()));
  page.AddPair("pageNo", json::Value(static_cast<long long>(page_no)));
  Call.Out(2).SetString(page.ToJSON());
}

// The read input at 0; the request's record JSON at 1.
void GetEmpAbsRequest(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const std::int64_t id = LeaveRequestId(Call, "WebPortal.MethodsIO.TGetLeaveRequestInputData");
  auto rows = Context.Store.Query(
      std::string("SELECT ") + kAbsenceColumns + " FROM emp_absences WHERE id = ?", {Int(id)});
  if (rows.empty()) throw rtl::Exception(rtl::Format("Заявление с номер %d не е намерено", id));
  Call.Out(1).SetString(AbsenceRecord(rows[0]).ToJSON());
}

// The request's record JSON at 0; its id at 1. A record without an id (or
// with one of 0 or below) is a new request, refused for an employee the
// server does not know. A change keeps what the record leaves out as it was
// stored; a change that names another employee than the request's own is
// not found, as a request that is not there.
void SaveEmpAbsRequest(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const json::Value record = json::Parse(Call.In(0).GetString());
  if (!record.IsObject()) throw rtl::Exception("Невалидни данни на заявлението");
  CheckAbsenceKinds(record);
  std::int64_t id = IntegerMember(record, "iDX", 0);
  std::vector<std::string> columns;
  std::vector<TSimValue> values;
  for (const TAbsenceMember& member : kAbsenceMembers) {
    if (MemberOf(record, member.Member.Name) != nullptr) {
      columns.emplace_back(member.Column);
      values.push_back(ColumnValue(record, member.Member));
    } else if (id <= 0) {
      columns.emplace_back(member.Column);
      values.push_back(NewRequestDefault(member.Column));
    }
  }
  // The request as it will stand, checked before it is written.
  auto stands = [&](const char* Column, const TSimValue& Stored) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i] == Column) return values[i];
    }
    return Stored;
  };
  // One transaction: a delete cannot come between the check and the write.
  Context.Store.Transaction([&] {
    std::vector<TSimRow> stored;
    if (id > 0) {
      stored = Context.Store.Query(
          "SELECT emp_id, from_date, to_date FROM emp_absences WHERE id = ?", {Int(id)});
      if (stored.empty() || stands("emp_id", stored[0][0]).Integer != stored[0][0].Integer) {
        throw rtl::Exception(rtl::Format("Заявление с номер %d не е намерено", id));
      }
    }
    const TSimRow none(3);
    const TSimRow& before = stored.empty() ? none : stored[0];
    const TSimValue emp_id = stands("emp_id", before[0]);
    const TSimValue from = stands("from_date", before[1]);
    const TSimValue to = stands("to_date", before[2]);
    if (emp_id.Kind != TSimValue::TKind::Integer || emp_id.Integer <= 0 ||
        from.Kind != TSimValue::TKind::Real || from.Real <= 0 ||
        to.Kind != TSimValue::TKind::Real || to.Real < from.Real) {
      throw rtl::Exception("Невалидни данни на заявлението");
    }
    if (id <= 0) RequireEmployee(Context.Store, emp_id.Integer);
    // The replacement as the save names it; one it leaves out stays as stored.
    if (const TSimValue replacement = stands("repl_emp_id", Int(0));
        replacement.Kind == TSimValue::TKind::Integer) {
      RequireNamedEmployee(Context.Store, replacement.Integer);
    }
    std::string list;
    for (const std::string& column : columns) {
      list += (list.empty() ? "" : ", ") + column + (id > 0 ? " = ?" : "");
    }
    if (id > 0) {
      if (!columns.empty()) {
        values.push_back(Int(id));
        Context.Store.Query("UPDATE emp_absences SET " + list + " WHERE id = ?", values);
      }
    } else {
      const std::string marks = [&] {
        std::string text;
        for (std::size_t i = 0; i < columns.size(); ++i) text += i == 0 ? "?" : ", ?";
        return text;
      }();
      id = Context.Store
               .Query("INSERT INTO emp_absences (" + list + ") VALUES (" + marks + ") RETURNING id",
                      values)
               .at(0)
               .at(0)
               .Integer;
    }
  });
  Call.Out(1).SetInt32(static_cast<std::int32_t>(id));
}

// The delete input at 0; whether a request was deleted at 1.
void DeleteEmpAbsRequest(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const std::int64_t id = LeaveRequestId(Call, "WebPortal.MethodsIO.TDeleteLeaveRequestInputData");
  Call.Out(1).SetBoolean(
      !Context.Store.Query("DELETE FROM emp_absences WHERE id = ? RETURNING id", {Int(id)})
           .empty());
}

// Employee at 0, version, absence at 2, substitute, from at 4, to at 5,
// options; the work days at 7 (var) and the error bits at 8: bit 1 an end
// before the beginning, bit 8 an overlap with another live absence.
void ValidateAbsenceRequest(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const std::int64_t emp_id = Call.In(0).GetInt32();
  const std::int64_t abs_id = Call.In(2).GetInt32();
  const double from = rtl::DateOf(Call.In(4).GetDateTime());
  const double to = rtl::DateOf(Call.In(5).GetDateTime());
  std::int32_t errors = 0;
  if (to < from) errors |= 1 << 1;
  if (!Context.Store
           .Query(
               "SELECT 1 FROM emp_absences WHERE emp_id = ? AND id <> ? AND status <> ? "
               "AND from_date <= ? AND to_date >= ?",
               {Int(emp_id), Int(abs_id), Int(kRejected), TSimValue::Of(to), TSimValue::Of(from)})
           .empty()) {
    errors |= 1 << 8;
  }
  Call.Out(7).SetDouble(to < from ? 0 : WorkDays(Context.Store, from, to));
  Call.Out(8).SetInt32(errors);
}

// Employee at 0, date at 1; the substitute at 2 (var), absent at 3.
void IsEmpAbsentToday(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const double day = rtl::DateOf(Call.In(1).GetDateTime());
  auto rows = Context.Store.Query(
      "SELECT repl_emp_id FROM emp_absences WHERE emp_id = ? AND status = ? AND from_date <= ? "
      "AND to_date >= ? ORDER BY id LIMIT 1",
      {Int(Call.In(0).GetInt32()), Int(kApproved), TSimValue::Of(day), TSimValue::Of(day)});
  Call.Out(2).SetInt32(rows.empty() ? 0 : static_cast<std::int32_t>(rows[0][0].Integer));
  Call.Out(3).SetBoolean(!rows.empty());
}

// Employee at 0, the sum ids in an integer wrapper at 1, an absence at 2;
// the states of those sums as Base64 of compressed JSON at 3.
void GetCurrentAbsSumStatus(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const std::int64_t emp_id = Call.In(0).GetInt32();
  const json::Value& wrapper =
      MarshalledObject(Call, 1, "KavetDSCommon.TArrayWrapper<System.Integer>");
  const double requested =
      Context.Store
          .Query("SELECT COALESCE(SUM(days), 0) FROM emp_absences WHERE emp_id = ? AND status = ?",
                 {Int(emp_id), Int(kRequested)})
          .at(0)
          .at(0)
          .Real;
  std::string states;
  if (const json::Value* ids = MemberOf(*MemberOf(wrapper, "fields"), "FArray")) {
    for (const json::Value& sum : ids->Elements()) {
      auto rows = Context.Store.Query(
          "SELECT av_days - used_days - paid_days FROM emp_abs_sums WHERE emp_id = ? AND sum_id = "
          "? "
          "AND slot = 63",
          {Int(emp_id), Int(sum.AsInt64())});
      if (rows.empty()) continue;
      if (!states.empty()) states += ",";
      states += rtl::Format(R"({"absSumId":%d,"availableDays":%s,"currentlyRequestedDays":%s,)"
                            R"("includeNextYearDays":false,"includeNextYearStudentsDays":false,)"
                            R"("includedNextYearStudentsDays":0})",
                            sum.AsInt64(), json::Value(rows[0][0].Real).ToJSON(),
                            json::Value(sum.AsInt64() == 1 ? requested : 0.0).ToJSON());
    }
  }
  Call.Out(3).SetString(Base64Text(CompressedCp1251(R"({"absSumStatus":[)" + states + "]}")));
}

// Employee at 0; the numbers of requests waiting for him at 1.
void PendingRequests(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const std::int64_t emp_id = Call.In(0).GetInt32();
  auto count = [&](const std::string& Where) {
    return Context.Store
        .Query("SELECT COUNT(*) FROM emp_absences a WHERE a.status = ? AND " + Where,
               {Int(kRequested), Int(emp_id)})
        .at(0)
        .at(0)
        .Integer;
  };
  Call.Out(1).SetString(
      rtl::Format(R"({"pendingApprovalsFromSubstitute":%d,"pendingApprovalsFromManager":%d,)"
                  R"("pendingApprovalsForSubstitution":%d})",
                  0,
                  count("a.emp_id IN (SELECT emp_id FROM emp_managers WHERE manager_id = ? "
                        "AND emp_id <> manager_id)"),
                  count("a.repl_emp_id = ?")));
}

// Employee at 0; the 78 slots of 40 bytes of the calculated balances at 1.
void GetCalculatedAbsStatus(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  std::string block(78 * 40, '\0');
  for (const TSimRow& row : Context.Store.Query(
           "SELECT slot, sum_id, sum_no, av_days, used_days, paid_days FROM emp_abs_sums "
           "WHERE emp_id = ? AND slot BETWEEN 1 AND 78",
           {Int(Call.In(0).GetInt32())})) {
    char* slot = block.data() + (row[0].Integer - 1) * 40;
    const std::int32_t ids[2] = {static_cast<std::int32_t>(row[1].Integer),
                                 static_cast<std::int32_t>(row[2].Integer)};
    const double days[4] = {row[3].Real, row[4].Real, row[5].Real,
                            row[3].Real - row[4].Real - row[5].Real};
    std::memcpy(slot, ids, sizeof ids);  // little-endian, as the block travels
    std::memcpy(slot + 8, days, sizeof days);
  }
  Call.Out(1).SetStream(std::string_view(block));
}

// Employee at 0, a flag at 1; next period's balances as a dataset at 2.
void NextPeriodSums(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  dataset::TMemTable table;
  for (const char* name : {"SumIdx", "SUMNO", "AbsSumType"}) {
    table.FieldDefs().Add(name, dataset::TFieldType::ftInteger);
  }
  for (const char* name : {"MaxDays", "Used", "Payed"}) {
    table.FieldDefs().Add(name, dataset::TFieldType::ftFloat);
  }
  table.CreateDataSet();
  for (const TSimRow& row : Context.Store.Query(
           "SELECT sum_id, sum_no, sum_type, max_days, used, payed FROM emp_next_period_sums "
           "WHERE emp_id = ? ORDER BY sum_id",
           {Int(Call.In(0).GetInt32())})) {
    table.AppendRecord({dataset::Variant(row[0].Integer), dataset::Variant(row[1].Integer),
                        dataset::Variant(row[2].Integer), dataset::Variant(row[3].Real),
                        dataset::Variant(row[4].Real), dataset::Variant(row[5].Real)});
  }
  Call.Out(2).SetStream(std::string_view(table.SaveToBytes()));
}

// Employee at 0, month at 1; the month's sheet at 2: eight day hours on
// each working day, the absence's item on a day of an approved absence.
void GenerateForm76(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const std::int64_t emp_id = Call.In(0).GetInt32();
  auto employee = Context.Store.Query("SELECT prof_id FROM emp_employee_details WHERE emp_id = ?",
                                      {Int(emp_id)});
  if (employee.empty()) {
    throw rtl::Exception(rtl::Format("Служител с номер %d не е намерен", emp_id));
  }
  const rtl::DateParts month = rtl::DecodeDateTime(Call.In(1).GetDateTime());
  double total = 0, paid_leave = 0;
  std::string days;
  int object_id = 1;
  for (int d = 1; d <= rtl::DaysInMonth(month.year, month.month); ++d) {
    const double day = rtl::EncodeDate(month.year, month.month, d);
    const int weekday = rtl::DecodeDateTime(day).day_of_week;
    const bool holiday =
        !Context.Store.Query("SELECT 1 FROM holidays WHERE day = ?", {TSimValue::Of(day)}).empty();
    const bool work_day = !holiday && weekday >= 2 && weekday <= 6;
    auto absence = Context.Store.Query(
        "SELECT item_id FROM emp_absences WHERE emp_id = ? AND status = ? AND from_date <= ? "
        "AND to_date >= ? LIMIT 1",
        {Int(emp_id), Int(kApproved), TSimValue::Of(day), TSimValue::Of(day)});
    const bool absent = work_day && !absence.empty();
    const double hours = work_day && !absent ? 8 : 0;
    total += hours;
    if (absent) paid_leave += 8;
    if (!days.empty()) days += ",";
    days += rtl::Format(
        R"({"type":"Reports.KavetServer.Form76Classes.TForm76Day","id":%d,"fields":{)"
        R"("FIsWorkDay":%s,"FIsHoliday":%s,"FDayHours":%d,"FNightHours":0,"FTotalHours":%d,)"
        R"("FAbsItemIdx":%d,"FShiftIdx":%d,"FShiftName":"%s","FShiftName2":"%s","FIsEmpty":%s}})",
        ++object_id, work_day ? "true" : "false", holiday ? "true" : "false",
        static_cast<int>(hours), static_cast<int>(hours), absent ? absence[0][0].Integer : 0LL,
        work_day ? 1 : 0, work_day ? "Дневна" : "", work_day ? "Day" : "",
        work_day ? "false" : "true");
  }
  Call.Out(2).SetJSONValue(json::Parse(
      rtl::Format(R"({"type":"Reports.KavetServer.Form76Classes.TForm76","id":1,"fields":{)"
                  R"("FEmpIdx":%d,"FIsActive":true,"FDays":[%s],"FProfIdx":%d,"FTotal":%d,)"
                  R"("FHomeOffice":0,"FBusinessTrip":0,"FPaidLeave":%d,"FAbsAprovedByAdmin":0,)"
                  R"("FSickLeave":0,"FMaternity":0,"FNonPaidLeave":0,"FSelfExclusion":0,)"
                  R"("FCompensations":0,"FStudentLeave":0}})",
                  emp_id, days, employee[0][0].Integer, static_cast<int>(total),
                  static_cast<int>(paid_leave))));
}

// The print input at 0; printed at 1 (out), the document at 2. A known
// absence prints as a small PDF naming it; an unknown one gives an empty
// document, not printed.
void PrintEmpAbs(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const json::Value& input =
      MarshalledObject(Call, 0, "WebPortal.InputData.PrintEmployeeAbsense.TPrintEmpAbsInputData");
  const std::int64_t abs_id = FieldInteger(input, "FAbsId");
  const bool known =
      !Context.Store.Query("SELECT 1 FROM emp_absences WHERE id = ?", {Int(abs_id)}).empty();
  Call.Out(1).SetBoolean(known);
  if (known) {
    Call.Out(2).SetStream(
        std::string_view(rtl::Format("%%PDF-1.4\n%% absence %d, template %d\n%%%%EOF\n", abs_id,
                                     FieldInteger(input, "FTemplateId"))));
  } else {
    Call.Out(2).SetStream(std::string_view());
  }
}

// Employees in an integer wrapper at 0, template at 1, manager name, month
// at 3, company name; the printout as Base64 text at 5.
void GetPrintPresentForm76(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureEmployeeDemoData(Context.Store);
  const json::Value& wrapper =
      MarshalledObject(Call, 0, "KavetDSCommon.TArrayWrapper<System.Integer>");
  std::vector<std::int64_t> ids;
  if (const json::Value* array = MemberOf(*MemberOf(wrapper, "fields"), "FArray")) {
    for (const json::Value& id : array->Elements()) ids.push_back(id.AsInt64());
  }
  const rtl::DateParts month = rtl::DecodeDateTime(Call.In(3).GetDateTime());
  Call.Out(5).SetString(Base64Text(
      rtl::Format("%%PDF-1.4\n%% form 76 %.2d.%.4d, template %d, employees %s\n%%%%EOF\n",
                  month.month, month.year, Call.In(1).GetInt32(), JoinIntegers(ids))));
}

}  // namespace

std::vector<TSimMethod> LeaveMethods() {
  return {
      {"TKavetServerMethods.GetEmpAbsList", &GetEmpAbsList},
      {"TKavetServerMethods.GetEmpAbsRequest", &GetEmpAbsRequest},
      {"TKavetServerMethods.SaveEmpAbsRequest", &SaveEmpAbsRequest},
      {"TKavetServerMethods.DeleteEmpAbsRequest", &DeleteEmpAbsRequest},
      {"TKavetServerMethods.ValidateAbsenceRequest", &ValidateAbsenceRequest},
      {"TKavetServerMethods.IsEmpAbsentToday", &IsEmpAbsentToday},
      {"TKavetServerMethods.GetCurrentAbsSumStatus", &GetCurrentAbsSumStatus},
      {"TKavetServerMethods.PendingRequests", &PendingRequests},
      {"TKavetServerMethods.GetCalculatedAbsStatus", &GetCalculatedAbsStatus},
      {"TKavetServerMethods.GetNextYearAbsStatus", &NextPeriodSums},
      {"TKavetServerMethods.GetNextMonthStudentAbsStatus", &NextPeriodSums},
      {"TKavetServerMethods.GenerateForm76", &GenerateForm76},
      {"TKavetServerMethods.PrintEmpAbs", &PrintEmpAbs},
      {"TKavetServerMethods.GetPrintPresentForm76", &GetPrintPresentForm76},
  };
}

}  // namespace appserver_sim
