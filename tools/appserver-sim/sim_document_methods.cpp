// The document methods. Every one takes the gateway's input object at
// position 0 and answers at position 1. JSON texts are the server's REST
// form of its objects; a list of documents is {"collection":[...]}, as the
// server's object-to-JSON conversion writes its collection class. The texts
// the portal sends (file names, notes, request ids) are stored and compared
// as plain values, never spliced into SQL.

#include "tools/appserver-sim/sim_document_methods.h"

#include <string>
#include <vector>

#include "platform/json/json_parser.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "tools/appserver-sim/sim_demo_data.h"
#include "tools/appserver-sim/sim_document_data.h"
#include "tools/appserver-sim/sim_marshalled.h"
#include "tools/appserver-sim/sim_member_kinds.h"

namespace appserver_sim {

namespace {

constexpr const char* kEddosierUnit = "EddosierDocumentInputDataClasses.";
constexpr const char* kEmployeeDocumentUnit = "EmployeeDocumentInputDataClasses.";
constexpr const char* kLogUnit = "EddosierLogInputDataClasses.";

// The date fields of the stored objects (TSigningRec's included).
const std::initializer_list<std::string_view> kEddosierDates = {"FSignDate", "FCTS", "FMTS",
                                                                "FStatusTime", "FLockTime"};
const std::initializer_list<std::string_view> kEmployeeDocumentDates = {
    "FDocDate", "FForMonth", "FOriginalFileDateTime", "FFromDate", "FToDate"};

// The stored documents' members and their JSON types (dates travel as
// day numbers); a document with another type is refused at the save.
using K = TSimKind;
constexpr TSimMemberKind kEddosierKinds[] = {
    {"FId", K::Int32},          {"FEmpId", K::Int32},       {"FDocumentType", K::Int32},
    {"FDocument", K::Text},     {"FSignDate", K::Number},   {"FAbsenceId", K::Int32},
    {"FLbrRelDocId", K::Int32}, {"FDocumentPath", K::Text}, {"FIsScanned", K::Boolean},
    {"FNotes", K::Text},        {"FSignerId", K::Int32},    {"FSignType", K::Int32},
    {"FSignStatus", K::Int32},  {"FStatusTime", K::Number}, {"FRequestId", K::Text},
    {"FDocumentNo", K::Text},   {"FCTS", K::Number},        {"FMTS", K::Number}};
constexpr TSimMemberKind kSigningKinds[] = {{"FSignStatus", K::Int32}, {"FStatusTime", K::Number},
                                            {"FFileName", K::Text},    {"FDocument", K::Text},
                                            {"FRequestId", K::Text},   {"FDigestTime", K::Number}};
constexpr TSimMemberKind kLogKinds[] = {{"FId", K::Int32},          {"FRequestId", K::Text},
                                        {"FEmpId", K::Int32},       {"FTimeStampToken", K::Text},
                                        {"FAbsenceId", K::Int32},   {"FEventType", K::Int32},
                                        {"FLbrRelDocId", K::Int32}, {"FDocumentId", K::Int32},
                                        {"FEmpDocId", K::Int32},    {"FDocumentType", K::Int32},
                                        {"FDocType", K::Int32},     {"FPersonId", K::Int32},
                                        {"FCts", K::Number},        {"FMts", K::Number},
                                        {"FCu", K::Text},           {"FMu", K::Text}};
constexpr TSimMemberKind kEmployeeDocumentKinds[] = {{"FId", K::Int32},
                                                     {"FEmpId", K::Int32},
                                                     {"FDocumentType", K::Int32},
                                                     {"FDocument", K::Text},
                                                     {"FNotes", K::Text},
                                                     {"FDocDate", K::Number},
                                                     {"FForMonth", K::Number},
                                                     {"FOriginalFileName", K::Text},
                                                     {"FOriginalFileDateTime", K::Number},
                                                     {"FFromDate", K::Number},
                                                     {"FToDate", K::Number},
                                                     {"FIsUserUploaded", K::Boolean}};

const json::Value& Input(dbx::TServerCall& Call, const std::string& WireId) {
  return MarshalledObject(Call, 0, WireId);
}

// A nested marshalled object of the input; raises when it is nil.
const json::Value& Nested(const json::Value& Object, std::string_view Name) {
  const json::Value* nested = Fields(Object).GetValue(Name);
  if (nested == nullptr || !nested->IsObject() || nested->GetValue("fields") == nullptr) {
    throw rtl::Exception(rtl::Format("Cannot unmarshal: field %s must be an object", Name));
  }
  return *nested;
}

// A stored document in the REST form; its content only when asked for.
json::Value EddosierDocument(const std::string& Fields, bool IncludeDocument) {
  json::Value document = RestFormOf(json::Parse(Fields), kEddosierDates);
  if (!IncludeDocument) {
    if (json::Value* content = document.GetValue("document")) *content = json::Value("");
  }
  return document;
}

// The employee's document; a document of another employee is not found,
// as one that is not there.
std::vector<TSimRow> DocumentRow(TSimStore& Store, const char* Table, std::int64_t Id,
                                 std::int64_t EmpId) {
  auto rows = Store.Query(rtl::Format("SELECT fields FROM %s WHERE id = ? AND emp_id = ?", Table),
                          {Int(Id), Int(EmpId)});
  if (rows.empty()) throw rtl::Exception(rtl::Format("Документ с номер %d не е намерен", Id));
  return rows;
}

bool DeleteRow(TSimStore& Store, const char* Table, std::int64_t Id, std::int64_t EmpId) {
  return !Store
              .Query(rtl::Format("DELETE FROM %s WHERE id = ? AND emp_id = ? RETURNING id", Table),
                     {Int(Id), Int(EmpId)})
              .empty();
}

// The file name of an e-file document: the last part of its path ("" for a
// document without one). The signing service's report names the document of
// a request by it.
std::string FileNameOf(const json::Value& Fields) {
  const json::Value* path = Fields.GetValue("FDocumentPath");
  if (path == nullptr || !path->IsString()) return {};
  const std::string& text = path->AsString();
  const std::size_t slash = text.find_last_of("/\\");
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

// The id and fields of the document of a signing request with that file
// name. Without a file name, the request's only document; a request of
// several documents then names none. A document without a request has none:
// the empty id finds nothing.
TSimRow DocumentOfRequest(TSimStore& Store, const std::string& RequestId,
                          const std::string& FileName) {
  const auto rows = Store.Query(
      "SELECT id, fields FROM edossier_documents WHERE request_id = ? AND request_id <> '' "
      "ORDER BY id",
      {TSimValue::Of(RequestId)});
  if (rows.empty()) {
    throw rtl::Exception(rtl::Format("Заявка за подписване \"%s\" не е намерена", RequestId));
  }
  if (FileName.empty()) {
    if (rows.size() == 1) return rows[0];
    throw rtl::Exception(rtl::Format(
        "Заявка за подписване \"%s\" е на няколко документа: файлът не е посочен", RequestId));
  }
  std::vector<const TSimRow*> named;
  for (const TSimRow& row : rows) {
    if (FileNameOf(json::Parse(row[1].Text)) == FileName) named.push_back(&row);
  }
  if (named.empty()) {
    throw rtl::Exception(rtl::Format("Документ \"%s\" на заявка за подписване \"%s\" не е намерен",
                                     FileName, RequestId));
  }
  // Only a store file written before the saves kept file names apart holds two.
  if (named.size() > 1) {
    throw rtl::Exception(rtl::Format(
        "Документ \"%s\" на заявка за подписване \"%s\" е повече от един", FileName, RequestId));
  }
  return *named[0];
}

// A signing request may cover several documents, of one employee or of
// several (a signer signs the documents of all the employees they sign
// for at once), each under a file name of its own, by which the report of
// the signing service and the read by request tell them apart: a save that
// gives a document the file name of another document of the request is
// refused. A save writes its own document only: it never changes another's.
void CheckSigningRequest(TSimStore& Store, const std::string& RequestId, std::int64_t Id,
                         const json::Value& Fields) {
  if (RequestId.empty()) return;
  const std::string file_name = FileNameOf(Fields);
  for (const TSimRow& other :
       Store.Query("SELECT fields FROM edossier_documents WHERE request_id = ? AND id <> ?",
                   {TSimValue::Of(RequestId), Int(Id)})) {
    if (FileNameOf(json::Parse(other[0].Text)) == file_name) {
      throw rtl::Exception(rtl::Format("Заявка за подписване \"%s\" вече има документ \"%s\"",
                                       RequestId, file_name));
    }
  }
}

// Inserts a document with id 0 under a new id, or replaces the employee's
// stored one; the id it is kept under. One transaction: a delete cannot come
// between the check and the write and see its document come back. An
// e-file document's signing request is checked (CheckSigningRequest).
std::int64_t SaveRow(TSimStore& Store, const char* Table, json::Value Fields,
                     const std::string& RequestId = {}) {
  const std::int64_t emp_id = Fields.At("FEmpId").AsInt64();
  std::int64_t id = Fields.At("FId").AsInt64();
  Store.Transaction([&] {
    RequireEmployee(Store, emp_id);
    if (id == 0) {
      id = Store.NextId(Table);
      *Fields.GetValue("FId") = json::Value(static_cast<long long>(id));
    } else {
      DocumentRow(Store, Table, id, emp_id);
    }
    const bool with_request = std::string_view(Table) == "edossier_documents";
    if (with_request) CheckSigningRequest(Store, RequestId, id, Fields);
    Store.Query(
        rtl::Format("INSERT OR REPLACE INTO %s (id, emp_id, %sfields) VALUES (?, ?, %s?)", Table,
                    with_request ? "request_id, " : "", with_request ? "?, " : ""),
        with_request
            ? std::vector<TSimValue>{Int(id), Int(emp_id), TSimValue::Of(RequestId),
                                     TSimValue::Of(Fields.ToString())}
            : std::vector<TSimValue>{Int(id), Int(emp_id), TSimValue::Of(Fields.ToString())});
  });
  return id;
}

// --- e-file documents ---

void GetEddosierDocument(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input =
      Input(Call, std::string(kEddosierUnit) + "TEddosierDocumentGetDeleteInputData");
  auto rows =
      DocumentRow(Context.Store, "edossier_documents", FieldInteger(input, "FEddosierDocumentId"),
                  FieldInteger(input, "FEmpId"));
  Call.Out(1).SetString(
      EddosierDocument(rows[0][0].Text, FieldFlag(input, "FIncludeDocument")).ToString());
}

bool TypeListed(const json::Value& Types, std::int64_t Type) {
  if (!Types.IsArray() || Types.Count() == 0) return true;
  for (const json::Value& listed : Types.Elements()) {
    if (listed.IsNumber() && listed.AsInt64() == Type) return true;
  }
  return false;
}

// The employee's documents of a table in id order, in their REST form, with
// the listed types only (every type when none is listed) and those Keep
// accepts.
template <class TRender, class TKeep>
json::Value EmployeeDocuments(TSimStore& Store, const char* Table, const json::Value& Input,
                              TRender Render, TKeep Keep) {
  const json::Value* types = Fields(Input).GetValue("FDocTypes");
  json::Value documents = json::Value::NewArray();
  for (const TSimRow& row :
       Store.Query(rtl::Format("SELECT fields FROM %s WHERE emp_id = ? ORDER BY id", Table),
                   {Int(FieldInteger(Input, "FEmpId"))})) {
    json::Value document = Render(row[0].Text);
    if ((types == nullptr || TypeListed(*types, document.At("documentType").AsInt64())) &&
        Keep(document)) {
      documents.Add(std::move(document));
    }
  }
  return documents;
}

// The server's collection object round a list.
std::string Collection(json::Value Documents) {
  json::Value list = json::Value::NewObject();
  list.AddPair("collection", std::move(Documents));
  return list.ToString();
}

bool Any(const json::Value&) { return true; }

void GetEddosierDocumentsList(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input =
      Input(Call, std::string(kEddosierUnit) + "TEddosierDocumentGetListInputData");
  const bool include = FieldFlag(input, "FIncludeDocument");
  Call.Out(1).SetString(Collection(EmployeeDocuments(
      Context.Store, "edossier_documents", input,
      [include](const std::string& Fields) { return EddosierDocument(Fields, include); }, &Any)));
}

void DeleteEddosierDocument(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input =
      Input(Call, std::string(kEddosierUnit) + "TEddosierDocumentGetDeleteInputData");
  Call.Out(1).SetBoolean(DeleteRow(Context.Store, "edossier_documents",
                                   FieldInteger(input, "FEddosierDocumentId"),
                                   FieldInteger(input, "FEmpId")));
}

void SaveEddosierDocument(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input =
      Input(Call, std::string(kEddosierUnit) + "TEddosierDocumentPutInputData");
  const json::Value& document = Nested(input, "FEddosierDocument");
  CheckMemberKinds(Fields(document), kEddosierKinds, "e-file document");
  Call.Out(1).SetInt32(static_cast<std::int32_t>(SaveRow(
      Context.Store, "edossier_documents", Fields(document), FieldText(document, "FRequestId"))));
}

// The signing service's report: the document of the request that the
// report's file name names (DocumentOfRequest) takes the new state (and the
// signed content, when it came with one).
void UpdateCloudSigning(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input =
      Input(Call, std::string(kEddosierUnit) + "TEDossierCloudSigningPutInputData");
  const json::Value& signing = Nested(input, "FCloudSigningRec");
  CheckMemberKinds(Fields(signing), kSigningKinds, "signing report");
  const std::string request_id = FieldText(signing, "FRequestId");
  Context.Store.Transaction([&] {
    const TSimRow document =
        DocumentOfRequest(Context.Store, request_id, FieldText(signing, "FFileName"));
    json::Value fields = json::Parse(document[1].Text);
    auto set = [&](const char* Name, json::Value Value) {
      if (json::Value* member = fields.GetValue(Name)) {
        *member = std::move(Value);
      } else {
        fields.AddPair(Name, std::move(Value));
      }
    };
    set("FSignStatus", json::Value(static_cast<long long>(FieldInteger(signing, "FSignStatus"))));
    set("FStatusTime", Fields(signing).At("FStatusTime"));
    if (const std::string content = FieldText(signing, "FDocument"); !content.empty()) {
      set("FDocument", json::Value(content));
    }
    Context.Store.Query("UPDATE edossier_documents SET fields = ? WHERE id = ?",
                        {TSimValue::Of(fields.ToString()), document[0]});
  });
}

void GetEddosierDocumentByRequestId(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input =
      Input(Call, "GetEddosierDocumentByRequestInputData.TGetEddosierDocumentByRequestInputData");
  const TSimRow document = DocumentOfRequest(Context.Store, FieldText(input, "FRequestId"),
                                             FieldText(input, "FFileName"));
  Call.Out(1).SetString(EddosierDocument(document[1].Text, true).ToString());
}

// The employee's documents that can be signed and are not signed yet, as a
// JSON array.
void GetEDocsToSign(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input = Input(Call, "EDocsToSignInputDataClasses.TEDocsToSignInputData");
  const json::Value documents = EmployeeDocuments(
      Context.Store, "edossier_documents", input,
      [](const std::string& Fields) { return EddosierDocument(Fields, false); },
      [](const json::Value& Document) {
        const json::Value* signable = Document.GetValue("isSignable");
        const json::Value* status = Document.GetValue("signStatus");
        return signable != nullptr && signable->IsTrue() && status != nullptr &&
               status->AsInt64() == 0;
      });
  Call.Out(1).SetString(documents.ToString());
}

void GetUserHasEDossier(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input =
      Input(Call, "GetUserHasEDossierInputData.TGetUserHasEDossierInputData");
  Call.Out(1).SetBoolean(!Context.Store
                              .Query("SELECT 1 FROM edossier_documents WHERE emp_id = ?",
                                     {Int(FieldInteger(input, "FEmpId"))})
                              .empty());
}

// --- the e-file's audit log ---

// The entries as "TObjectList<EddosierLogClasses.TEddosierLog>", the
// objects numbered in the order they are written.
void GetEddosierLog(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input = Input(Call, std::string(kLogUnit) + "TGetEddosierLogInputData");
  const std::int64_t event_type = FieldInteger(input, "FEventType");
  json::Value items = json::Value::NewArray();
  long long next_id = 2;
  for (const TSimRow& row :
       Context.Store.Query("SELECT fields FROM edossier_log WHERE emp_id = ? ORDER BY id",
                           {Int(FieldInteger(input, "FEmpId"))})) {
    json::Value fields = json::Parse(row[0].Text);
    if (event_type != 0 && fields.At("FEventType").AsInt64() != event_type) continue;
    json::Value entry = json::Value::NewObject();
    entry.AddPair("type", json::Value("EddosierLogClasses.TEddosierLog"));
    entry.AddPair("id", json::Value(next_id++));
    if (json::Value* data = fields.GetValue("FData"); data != nullptr && data->IsObject()) {
      *data->GetValue("id") = json::Value(next_id++);
    }
    entry.AddPair("fields", std::move(fields));
    items.Add(std::move(entry));
  }
  json::Value list = json::Parse(
      R"({"type":"System.Generics.Collections.TObjectList<EddosierLogClasses.TEddosierLog>",)"
      R"("id":1,"fields":{}})");
  SetField(list, "FItems", std::move(items));
  Call.Out(1).SetJSONValue(std::move(list));
}

// False, with nothing saved, for an employee the server does not know.
void SaveEddosierLog(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input = Input(Call, std::string(kLogUnit) + "TEddosierLogPostInputData");
  json::Value fields = Fields(Nested(input, "FEddosierLog"));
  CheckMemberKinds(fields, kLogKinds, "e-file log entry");
  const std::int64_t emp_id = fields.At("FEmpId").AsInt64();
  bool saved = false;
  Context.Store.Transaction([&] {
    if (!IsEmployee(Context.Store, emp_id)) return;
    const std::int64_t id = Context.Store.NextId("edossier_log");
    *fields.GetValue("FId") = json::Value(static_cast<long long>(id));
    Context.Store.Query("INSERT INTO edossier_log (id, emp_id, fields) VALUES (?, ?, ?)",
                        {Int(id), Int(emp_id), TSimValue::Of(fields.ToString())});
    saved = true;
  });
  Call.Out(1).SetBoolean(saved);
}

// --- employee documents ---

void GetEmployeeDocument(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input =
      Input(Call, std::string(kEmployeeDocumentUnit) + "TEmployeeDocumentGetDeleteInputData");
  auto rows =
      DocumentRow(Context.Store, "employee_documents", FieldInteger(input, "FEmployeeDocumentId"),
                  FieldInteger(input, "FEmpId"));
  Call.Out(1).SetString(
      RestFormOf(json::Parse(rows[0][0].Text), kEmployeeDocumentDates).ToString());
}

void GetEmployeeDocumentsList(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input =
      Input(Call, std::string(kEmployeeDocumentUnit) + "TEmployeeDocumentGetListInputData");
  Call.Out(1).SetString(Collection(EmployeeDocuments(
      Context.Store, "employee_documents", input,
      [](const std::string& Fields) {
        return RestFormOf(json::Parse(Fields), kEmployeeDocumentDates);
      },
      &Any)));
}

void DeleteEmployeeDocument(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input =
      Input(Call, std::string(kEmployeeDocumentUnit) + "TEmployeeDocumentGetDeleteInputData");
  Call.Out(1).SetBoolean(DeleteRow(Context.Store, "employee_documents",
                                   FieldInteger(input, "FEmployeeDocumentId"),
                                   FieldInteger(input, "FEmpId")));
}

void SaveEmployeeDocument(TSimContext& Context, dbx::TServerCall& Call) {
  EnsureDocumentData(Context.Store);
  const json::Value& input =
      Input(Call, std::string(kEmployeeDocumentUnit) + "TEmployeeDocumentPutInputData");
  const json::Value& document = Nested(input, "FEmployeeDocument");
  CheckMemberKinds(Fields(document), kEmployeeDocumentKinds, "employee document");
  Call.Out(1).SetInt32(
      static_cast<std::int32_t>(SaveRow(Context.Store, "employee_documents", Fields(document))));
}

}  // namespace

std::vector<TSimMethod> DocumentMethods() {
  return {
      {"TKavetServerWebModuleMethods.GetEddosierDocument", &GetEddosierDocument},
      {"TKavetServerWebModuleMethods.GetEddosierDocumentsList", &GetEddosierDocumentsList},
      {"TKavetServerWebModuleMethods.DeleteEddosierDocument", &DeleteEddosierDocument},
      {"TKavetServerWebModuleMethods.SaveEddosierDocument", &SaveEddosierDocument},
      {"TKavetServerWebModuleMethods.GetEddosierLog", &GetEddosierLog},
      {"TKavetServerWebModuleMethods.SaveEddosierLog", &SaveEddosierLog},
      {"TKavetServerWebModuleMethods.UpdateCloudSigning", &UpdateCloudSigning},
      {"TKavetServerWebModuleMethods.GetEddosierDocumentByRequestId",
       &GetEddosierDocumentByRequestId},
      {"TKavetServerWebModuleMethods.GetEmployeeDocument", &GetEmployeeDocument},
      {"TKavetServerWebModuleMethods.GetEmployeeDocumentsList", &GetEmployeeDocumentsList},
      {"TKavetServerWebModuleMethods.DeleteEmployeeDocument", &DeleteEmployeeDocument},
      {"TKavetServerWebModuleMethods.SaveEmployeeDocument", &SaveEmployeeDocument},
      {"TKavetServerWebModuleMethods.GetEDocsToSign", &GetEDocsToSign},
      {"TKavetServerMethods.GetUserHasEDossier", &GetUserHasEDossier},
  };
}

}  // namespace appserver_sim
