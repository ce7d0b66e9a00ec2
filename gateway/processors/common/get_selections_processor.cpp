#include "gateway/processors/common/get_selections_processor.h"

#include <thread>

#include "appserver_client/server_methods/server_methods_hub.h"
#include "platform/dataset/dataset.h"
#include "web_model/clock/today_clock.h"
#include "web_model/dataset_tools/dataset_streams.h"

namespace kavet {

namespace {

// The selection's answer as an in-memory table (the option set holding only
// "data as an in-memory table").
constexpr int32_t kDataAsMemTable = 2;
// The kind of list the portal asks a selection for.
constexpr int32_t kSelectionListKind = 5;
// Record JSON: a bare array, dates 51501.0 as null.
constexpr TRecordJsonOptions kEmployeeJsonOptions = joBareArray | joEmptyDateAsNull;

}  // namespace

const std::vector<TDatasetToJsonMapper>& TGetSelectionsProcessor::FieldMappings() {
  static const std::vector<TDatasetToJsonMapper> mappings = {
      {"Idx", "id"}, {"Name", "name"}, {"Name2", "name2"}, {"Kind", "kind"}};
  return mappings;
}

bool TGetSelectionsProcessor::ProcessGetRequest(TWebMethodInputData* InputData) {
  if (auto* list = dynamic_cast<TGetSelectionsListInputData*>(InputData)) {
    return DoProcessGetDataRequest(list, FieldMappings());
  }
  if (auto* selection = dynamic_cast<TGetSelectionInputData*>(InputData)) {
    FJsonResultObject = TJsonResultObject::Create(
        GetWebMethodsClient(selection->FDbConfigId)->GetSelection(selection), true);
    return true;
  }
  auto* employees = dynamic_cast<TGetEmployeesInSelectionInputData*>(InputData);
  if (employees == nullptr) {
    throw rtl::EArgumentException(rtl::Format(
        "%s: InputData must be of type TGetEmployeesInSelectionInputData!", ClassName()));
  }
  if (!FWebEntityCollectionFactory) {
    throw rtl::EArgumentNilException(
        rtl::Format("%s: the entity-collection factory must be assigned!", ClassName()));
  }
  int32_t count = 0;
  const TMemoryStreamPtr stream =
      GetServerMethodsClient(*employees, true)
          ->GetSelectionsDataSnap()
          ->ApplySelection(employees->FSelectionId, "", kSelectionListKind, TTodayClock::Today(),
                           "", "", kDataAsMemTable, count);
  if (!stream) throw EKavetWebMethodException("ApplySelection returned null");
  dataset::TMemTable rows;
  LoadDataSetFromBinaryStream(rows, *stream);
  std::unique_ptr<TEntityCollection> collection =
      FWebEntityCollectionFactory->CreateCollection("TEmployeeEntity");
  // A long selection gives the other threads their turn between records.
  collection->LoadFromDataSet(rows, [](TRecordCollectionBase&, int) { std::this_thread::yield(); });
  // An empty collection writes no text at all; a selection of nobody is an
  // empty list, not an empty string.
  std::string text = collection->ToJson(kEmployeeJsonOptions);
  EmptyToJsonArray(text);
  FJsonResultObject = TJsonResultObject::Create(std::move(text), true);
  return true;
}

}  // namespace kavet
