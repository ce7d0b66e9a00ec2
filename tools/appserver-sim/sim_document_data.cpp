/*
 * Seeds a store with e-file documents, their log and employee documents, and turns stored wire
 * objects into the REST form. EnsureDocumentData has to run before the tables are queried, and the
 * document methods call it first. The conversion is a mutual recursion: RestFormOf renames the
 * members of one object and hands each value to RestValue, which goes back to RestFormOf for a
 * nested marshalled object. Rows stay in wire form; only the returned copy is converted.
 */
#include "tools/appserver-sim/sim_document_data.h"

#include <algorithm>
#include <cctype>

#include "tools/appserver-sim/sim_demo_data.h"

namespace appserver_sim {

namespace {

// Dates are TDateTime numbers: 46000 is 2025-12-09, 46010 is 2025-12-19.
const char* const kDocumentSchemaSql = R"sql(
CREATE TABLE IF NOT EXISTS edossier_documents (
  id          INTEGER PRIMARY KEY,
  emp_id      INTEGER NOT NULL,
  request_id  TEXT NOT NULL DEFAULT '',
  fields      TEXT NOT NULL
);
INSERT OR IGNORE INTO edossier_documents (id, emp_id, request_id, fields) VALUES
  (1, 17, '', '{"FId":1,"FEmpId":17,"FDocumentType":1,"FDocument":"JVBERi0xLjQ=","FSignDate":46000,"FAbsenceId":0,"FLbrRelDocId":3,"FDocumentPath":"","FIsScanned":false,"FNotes":"Трудов договор","FCTS":46000,"FMTS":46000,"FSignings":[],"FSignStatus":1,"FRequestId":"","FIsSignable":true,"FDocumentNo":"E2-101"}'),
  (2, 17, 'sig-req-2', '{"FId":2,"FEmpId":17,"FDocumentType":2,"FDocument":"JVBERi0xLjU=","FSignDate":0,"FAbsenceId":5,"FLbrRelDocId":0,"FDocumentPath":"edossier/17/E2-102.pdf","FIsScanned":false,"FNotes":"Молба за отпуск","FCTS":46010,"FMTS":46010,"FSignings":[],"FSignStatus":0,"FRequestId":"sig-req-2","FIsSignable":true,"FDocumentNo":"E2-102"}'),
  (3, 18, '', '{"FId":3,"FEmpId":18,"FDocumentType":1,"FDocument":"JVBERi0xLjY=","FSignDate":46000,"FAbsenceId":0,"FLbrRelDocId":4,"FDocumentPath":"","FIsScanned":true,"FNotes":"","FCTS":46000,"FMTS":46000,"FSignings":[],"FSignStatus":1,"FRequestId":"","FIsSignable":false,"FDocumentNo":"E4-101"}');

CREATE TABLE IF NOT EXISTS edossier_log (
  id      INTEGER PRIMARY KEY,
  emp_id  INTEGER NOT NULL,
  fields  TEXT NOT NULL
);
INSERT OR IGNORE INTO edossier_log (id, emp_id, fields) VALUES
  (1, 17, '{"FId":1,"FRequestId":"","FEmpId":17,"FData":{"type":"KavetWebIO.TWebEventMessage","id":2,"fields":{"FMsgBg":"Документът е подписан","FMsgEn":"The document was signed"}},"FTimeStampToken":"","FAbsenceId":0,"FEventType":3,"FLbrRelDocId":3,"FDocumentId":1,"FEmpDocId":0,"FDocumentType":1,"FDocType":0,"FPersonId":501,"FCts":46000,"FMts":46000,"FCu":"ivan.petrov","FMu":"ivan.petrov","FPreservets":""}');

CREATE TABLE IF NOT EXISTS employee_documents (
  id      INTEGER PRIMARY KEY,
  emp_id  INTEGER NOT NULL,
  fields  TEXT NOT NULL
);
INSERT OR IGNORE INTO employee_documents (id, emp_id, fields) VALUES
  (1, 17, '{"FId":1,"FEmpId":17,"FDocumentType":1,"FDocument":"UEsDBA==","FNotes":"Фиш за заплата","FDocDate":46000,"FForMonth":45991,"FOriginalFileName":"fish-11.pdf","FOriginalFileDateTime":46000,"FFromDate":0,"FToDate":0,"FIsUserUploaded":false}'),
  (2, 18, '{"FId":2,"FEmpId":18,"FDocumentType":1,"FDocument":"UEsDBB==","FNotes":"","FDocDate":46000,"FForMonth":45991,"FOriginalFileName":"fish-18.pdf","FOriginalFileDateTime":46000,"FFromDate":0,"FToDate":0,"FIsUserUploaded":false}');
)sql";

// Drops one leading F or f, then lowers only the first letter left: "FEmpId" gives "empId", "FCTS"
// gives "cTS". A one-letter name keeps its letter, so the result is empty only for an empty name.
std::string RestName(std::string_view WireName) {
  std::string name(WireName.size() > 1 && (WireName[0] == 'F' || WireName[0] == 'f')
                       ? WireName.substr(1)
                       : WireName);
  // The cast to unsigned char matters because std::tolower is undefined for a negative char other
  // than EOF.
  if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return name;
}

json::Value RestValue(const json::Value& Value,
                      std::initializer_list<std::string_view> DateFields) {
  // The wrapper's type and id are dropped here: {"type":"T","id":2,"fields":{"FNotes":"x"}}
  // becomes {"notes":"x"}. An object without "fields" falls through and is returned with its names
  // unchanged.
  if (Value.IsObject() && Value.GetValue("fields") != nullptr) {
    return RestFormOf(*Value.GetValue("fields"), DateFields);
  }
  if (Value.IsArray()) {
    json::Value array = json::Value::NewArray();
    for (const json::Value& item : Value.Elements()) array.Add(RestValue(item, DateFields));
    return array;
  }
  return Value;
}

}  // namespace

void EnsureDocumentData(TSimStore& Store) {
  Store.Once("document_area", [&] {
    // The base data comes first, since document saves look up their employee in it.
    EnsureDemoData(Store);
    // Once per store: a demo document that was deleted stays deleted.
    SeedOnce(Store, "document_area_demo_data", "1", [&] { Store.Execute(kDocumentSchemaSql); });
  });
}

json::Value RestFormOf(const json::Value& WireFields,
                       std::initializer_list<std::string_view> DateFields) {
  json::Value object = json::Value::NewObject();
  for (const json::Member& member : WireFields.GetMembers()) {
    // Matched by the exact wire name, before renaming, so DateFields must list "FSignDate" and not
    // "signDate". The same list is passed down to nested objects.
    const bool date =
        std::find(DateFields.begin(), DateFields.end(), member.name) != DateFields.end();
    // With FSignDate listed, 46000 becomes "signDate":"2025-12-09T00:00:00.000Z". A listed field
    // that holds no number goes through RestValue like any other; 0 is a number and is converted
    // too.
    object.AddPair(RestName(member.name), date && member.value.IsNumber()
                                              ? json::Value(IsoDateTime(member.value.AsDouble()))
                                              : RestValue(member.value, DateFields));
  }
  return object;
}

}  // namespace appserver_sim
