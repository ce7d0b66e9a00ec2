/*
 * Supplies the column-to-member tables for five dataset lists; the fetching and the conversion to
 * JSON are left to the base classes. Each table pairs a dataset column with the JSON member it
 * becomes, so renaming either side here changes what is read or what the portal receives.
 */
#include "gateway/processors/common/data_list_processors.h"

namespace kavet {

// Built on first use and kept until the program ends, so the returned reference stays valid; the
// same holds for the tables below.
const std::vector<TDatasetToJsonMapper>& TGetTemplatesListProcessor::FieldMappings() {
  static const std::vector<TDatasetToJsonMapper> mappings = {
      {"Idx", "id"}, {"DocDescr", "docDescr"}, {"DocType", "docTypeId"}};
  return mappings;
}

bool TGetTemplatesListProcessor::ProcessRequest(TWebMethodBaseInputData* InputData,
                                                web::TMethodType, const std::string&,
                                                const std::string&) {
  // Passes the input on untouched, with no cast, since the base call accepts the general input
  // type.
  return ProcessGetDataRequest(InputData, FieldMappings());
}

const std::vector<TDatasetToJsonMapper>& TAbsItemsProcessor::FieldMappings() {
  // Columns ending in Idx become members ending in Id: AbbreviationIdx 4 is sent as abbreviationId
  // 4.
  static const std::vector<TDatasetToJsonMapper> mappings = {{"Idx", "id"},
                                                             {"Name", "name"},
                                                             {"Name2", "name2"},
                                                             {"DosVerItemNo", "dosVerItemNo"},
                                                             {"CharNo", "charNo"},
                                                             {"Attrib", "attributes"},
                                                             {"ReasonId", "reasonId"},
                                                             {"AbbreviationIdx", "abbreviationId"}};
  return mappings;
}

const std::vector<TDatasetToJsonMapper>& TAbsSumsProcessor::FieldMappings() {
  static const std::vector<TDatasetToJsonMapper> mappings = {
      {"Idx", "id"},      {"Name", "name"},      {"Name2", "name2"}, {"AbsSumType", "absSumType"},
      {"SumNo", "sumNo"}, {"ItemIDs", "itemIds"}};
  return mappings;
}

const std::vector<TDatasetToJsonMapper>& TAddFieldsProcessor::FieldMappings() {
  static const std::vector<TDatasetToJsonMapper> mappings = {
      {"Idx", "id"}, {"Name", "name"}, {"Name2", "name2"}, {"DataType", "dataType"}};
  return mappings;
}

const std::vector<TDatasetToJsonMapper>& TAddFieldItemsProcessor::FieldMappings() {
  // Column names are upper case in this dataset, unlike in the other four.
  static const std::vector<TDatasetToJsonMapper> mappings = {
      {"IDX", "id"}, {"FVALUE", "value"}, {"FVALUE2", "value2"}, {"ADDFIELDIDX", "addFieldId"}};
  return mappings;
}

}  // namespace kavet
