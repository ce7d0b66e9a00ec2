#pragma once
// Dataset rows to a JSON array of objects and back, renaming columns through
// a list of field mappings.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dataset/dataset.h"
#include "platform/json/json_value.h"
#include "platform/rtl/exceptions.h"

namespace kavet {

// One field mapping: dataset field -> JSON member. The order of a mapping
// list is the order of the members in each object.
struct TDatasetToJsonMapper {
  std::string DbFieldName;
  std::string JsonName;
};

// Returns true when it produced the member's value itself in JValue; left
// empty, no member is added.
using TFieldToJsonEvent =
    std::function<bool(dataset::TField& Field, std::optional<json::Value>& JValue)>;
// Returns true when it stored the value in the field itself.
using TJsonToFieldEvent = std::function<bool(const json::Value& JsonValue,
                                             const std::string& JsonName, dataset::TField& Field)>;

RTL_DECLARE_EXCEPTION(EJsonDatasetException, rtl::Exception);

struct TJsonDatasetTools {
  // The rows from the dataset's current row to its end, one object each;
  // the dataset is left at its end. No array (nullopt) when the dataset is
  // not open. Raises EJsonDatasetException for an empty mapping list, a
  // missing dataset, a field name it lacks and a field type without a JSON
  // form.
  static std::optional<json::Value> DatasetToJson(
      const std::vector<TDatasetToJsonMapper>& FieldMappings, dataset::TDataSet* DataSet,
      const TFieldToJsonEvent& OnConvertField = nullptr);

  // The same rows written straight as the array's JSON text in the
  // envelope's form (what json::WriteJSON gives for DatasetToJson's array),
  // with no tree of values in between; for answers that go out as they are.
  // The same errors as DatasetToJson, and nullopt when the dataset is not
  // open.
  static std::optional<std::string> DatasetToJsonText(
      const std::vector<TDatasetToJsonMapper>& FieldMappings, dataset::TDataSet* DataSet,
      const TFieldToJsonEvent& OnConvertField = nullptr);

  // Appends one row per element of the array and returns the number posted.
  // No array gives 0. A failure leaves the appended row being edited.
  static int JsonToDataset(const json::Value* JsonArray, dataset::TDataSet* DataSet,
                           const std::vector<TDatasetToJsonMapper>& FieldMappings,
                           const TJsonToFieldEvent& OnConvertField = nullptr);

 private:
  static json::Value RecordToJsonObject(const std::vector<TDatasetToJsonMapper>& FieldMappings,
                                        const std::vector<dataset::TField*>& Fields,
                                        const TFieldToJsonEvent& OnConvertField);
  static std::optional<json::Value> FieldToJsonValue(dataset::TField& Field,
                                                     const TFieldToJsonEvent& OnConvertField);
  static bool JsonValueToRecord(const json::Value* JsonValue, dataset::TDataSet& DataSet,
                                const std::vector<TDatasetToJsonMapper>& FieldMappings,
                                const TJsonToFieldEvent& OnConvertField);
  static void JsonValueToField(const json::Value& JsonValue, const std::string& JsonName,
                               dataset::TField& Field, const TJsonToFieldEvent& OnConvertField);
};

}  // namespace kavet
