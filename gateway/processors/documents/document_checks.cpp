/*
 * Compares the employee id of a document with the path's and reads the server's two kinds of
 * document list through one shared template.
 */
#include "gateway/processors/documents/document_checks.h"

#include "platform/dbx/rest_json.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

template <class TCollection, class TDocument>
std::unique_ptr<TCollection> CollectionFromJson(const std::string& Text, const char* What) {
  // Must outlive the loop, as items points into it.
  const json::Value value = json::Parse(Text);
  if (!value.IsObject()) {
    throw rtl::EJSONException(rtl::Format("%s: the server's list must be a JSON object", What));
  }
  auto collection = std::make_unique<TCollection>();
  const json::Value* items = value.GetValue("collection");
  // A text of {} or {"collection": null} gives an empty collection, while {"collection": 5} raises
  // below and [] has already raised above.
  if (items == nullptr || items->IsNull()) return collection;
  if (!items->IsArray()) {
    throw rtl::EJSONException(rtl::Format("%s: \"collection\" must be a JSON array", What));
  }
  for (const json::Value& item : items->Elements()) {
    // If one element fails to convert, the exception discards the documents read so far; no
    // partial list is returned.
    collection->FCollection.push_back(dbx::TRestJson::JsonToObject<TDocument>(item));
  }
  return collection;
}

}  // namespace

void CheckDocumentEmployee(int32_t DocumentEmpId, int32_t PathEmpId) {
  if (DocumentEmpId != PathEmpId) {
    throw rtl::Exception("Невалиден идентификатор на служител!");
  }
}

std::unique_ptr<TEddosierDocumentsCollection> EddosierDocumentsFromJson(const std::string& Text) {
  return CollectionFromJson<TEddosierDocumentsCollection, TEddosierDocument>(
      Text, "TEddosierDocumentsCollection");
}

std::unique_ptr<TEmployeesDocumentsCollection> EmployeeDocumentsFromJson(const std::string& Text) {
  return CollectionFromJson<TEmployeesDocumentsCollection, TEmployeeDocument>(
      Text, "TEmployeesDocumentsCollection");
}

}  // namespace kavet
