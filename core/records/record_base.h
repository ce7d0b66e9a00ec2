#pragma once
// TRecordBase: an ordered set of named value objects with three subsets (key
// fields, fields that are not persisted, read-only fields). It moves its
// values to and from dataset rows, statement parameters and JSON, and builds
// insert, update and delete statements from its changed fields.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records/record_exceptions.h"
#include "core/records/value_collection.h"
#include "core/values/object.h"
#include "core/values/value_base.h"
#include "platform/dataset/dataset.h"

namespace kavet {

// Bits of AddField's Flags.
enum TRecordFieldFlag : int {
  rfKey = 1,           // part of the key
  rfNotPersisted = 2,  // never read from or written to a row or a statement
  rfReadOnly = 4,      // never written to a dataset
};

// Bits of the JSON options (the same set serves reading and writing).
enum TRecordJsonOption : uint8_t {
  joSkipNotPersisted = 1,   // fields that are not persisted are neither read nor written
  joNullFields = 2,         // writing: a field without a value is written as null
  joDeletedRecords = 4,     // writing collections: records marked for deletion too
  joKeepMissing = 16,       // reading: a field whose member is missing keeps its value
  joBareArray = 64,         // collections: a bare array, not an object holding it
  joEmptyDateAsNull = 128,  // writing: the empty date 51501.0 is cleared and written as null
};
using TRecordJsonOptions = uint8_t;

// (name, SQL literal) pairs in field order.
using TNameValueList = std::vector<std::pair<std::string, std::string>>;
// (parameter name, value) pairs of a statement with parameters.
using TParamValueList = std::vector<std::pair<std::string, const TValueBase*>>;

class TRecordBase : public TObject, public TValueParent {
 public:
  // No fields, new, not marked for deletion.
  TRecordBase();
  ~TRecordBase() override;
  TRecordBase(const TRecordBase&) = delete;
  TRecordBase& operator=(const TRecordBase&) = delete;

  // Every record class names itself and makes a new empty record of its own
  // class (the virtual constructor).
  std::string ClassName() const override { return "TRecordBase"; }
  virtual std::unique_ptr<TRecordBase> CreateObject() const;

  std::string GetValueName(const TValueBase* ValueObj) const override;
  virtual std::string GetFieldName(int FieldIndex) const;
  virtual std::string GetDisplayFieldName(int FieldIndex) const;
  // The field name with its first character in lower case.
  virtual std::string GetJSONFieldName(int FieldIndex) const;

  // Registers a field: appends it, makes this record the value's holder and
  // returns the field's index. A repeated name is accepted (lookups find the
  // first).
  int AddField(const std::string& FieldName, std::unique_ptr<TValueBase> Value, int Flags = 0);
  // AddField for a value made here; returns the value, which the record owns.
  template <typename V, typename... Args>
  V* RegisterField(const std::string& FieldName, int Flags, Args&&... ValueArgs) {
    auto value = std::make_unique<V>(std::forward<Args>(ValueArgs)...);
    V* raw = value.get();
    AddField(FieldName, std::move(value), Flags);
    return raw;
  }

  // Lookups; names ignore case. Raise "%s: Invalid field name "%s"" and
  // "%s: Invalid index %d".
  TValueBase* GetFieldByName(std::string_view FieldName) const;
  TValueBase* GetFieldByIndex(int FieldIndex) const;
  TValueBase* FieldByName(std::string_view FieldName) const { return GetFieldByName(FieldName); }
  TValueBase* Fields(int FieldIndex) const { return GetFieldByIndex(FieldIndex); }
  // -1 when the record has no such field.
  int IndexOfField(std::string_view FieldName) const;
  std::string FieldNames(int FieldIndex) const { return GetFieldName(FieldIndex); }
  std::string DisplayFieldNames(int FieldIndex) const { return GetDisplayFieldName(FieldIndex); }
  std::string JSONFieldNames(int FieldIndex) const { return GetJSONFieldName(FieldIndex); }
  bool IsPersisted(int FieldIndex) const;
  bool IsPrimaryKey(int FieldIndex) const;
  bool IsReadOnly(int FieldIndex) const;
  int FieldCount() const { return static_cast<int>(FFields.size()); }
  bool IsNew() const { return FIsNew; }
  bool IsDeleted() const { return FIsDeleted; }
  // Names of the changed fields in field order, joined by ",".
  std::string ModifiedFields() const;

  // Every field of RecObj is assigned to this record's field at the same
  // index; then the record is no longer marked for deletion.
  void Assign(const TRecordBase& RecObj);
  // Assigns this record's fields (and changed flags) to a record of the same
  // class; false, copying nothing, for another class.
  bool CopyTo(TRecordBase& Value) const;
  // Same class and every value's CompareTo is 0.
  bool CompareTo(const TRecordBase& Value) const;
  // Clears every value; new and not marked for deletion.
  void ClearValues();
  void MarkAsNotNew() { FIsNew = false; }
  void ResetValuesChanged();
  void MarkAsDeleted() { FIsDeleted = true; }
  void MarkNotToDelete() { FIsDeleted = false; }
  int GetChangedFieldsCount() const;

  // The key values in key order (referenced, not owned); none without keys.
  std::unique_ptr<TValueCollectionBase> GetId() const;
  // The key field names joined by ";".
  std::string GetIdFieldNames() const;
  // The key values as variants; empty without keys.
  dataset::TVariantArray GetIdFieldValues() const;
  // The values of the named fields ("A,B", blanks also separate, double
  // quotes group), in the given order.
  std::unique_ptr<TValueCollectionBase> GetFieldValues(const std::string& FieldNames) const;

  // Reads the current row; false when the dataset is at its end (a client
  // dataset still reads a row its record number names).
  bool LoadFromDataSet(dataset::TDataSet& DS, bool MatchByName = false,
                       bool ARelatedEntities = false);
  void SaveToDataSet(dataset::TDataSet& DS);
  void DeleteFromDataSet(dataset::TDataSet& DS);

  // The statement that stores this record: an insert for a new record, a
  // delete for a stored one marked for deletion, otherwise an update of the
  // changed fields (empty when nothing changed). A new record marked for
  // deletion gives no statement (empty). With a query, values are
  // ":name" parameters and the query is given the statement and the values.
  std::string GetSaveSQL(const std::string& TableName, bool IncludeNullFields = false,
                         dataset::TSQLQuery* Qry = nullptr);

  // JSON (see record_json.h). The root name is not used in reading; an
  // empty root name in writing is replaced by the class name.
  void LoadFromJson(const std::string& JsonText, TRecordJsonOptions Options = 0,
                    const std::string& RootName = "");
  std::string ToJson(TRecordJsonOptions Options = 0, const std::string& RootName = "");

 protected:
  virtual std::string GetInsertSQL(TNameValueList* FieldList, const std::string& TableName,
                                   bool UseParams) const;
  virtual std::string GetUpdateSQL(TNameValueList* FieldList, const TNameValueList* PKFieldList,
                                   bool UseParams, const std::string& TableName) const;
  virtual std::string GetDeleteSQL(const TNameValueList* PKFieldList,
                                   const std::string& TableName) const;
  virtual void SetParamsToQuery(dataset::TSQLQuery* Qry, const std::string& SQL,
                                const TParamValueList* Values) const;

 private:
  struct TFieldEntry {
    std::string Name;
    std::unique_ptr<TValueBase> Value;
  };

  void GetFieldsAndValuesLists(TNameValueList* FieldsList, TNameValueList* PkValueList,
                               TParamValueList* Values, bool IncludeNullFields) const;
  // "name=value" pairs (or "name=:name") joined by the separator.
  std::string GetNameValueList(const TNameValueList* FieldList, const std::string& Separator,
                               bool UseParams) const;
  // Raises unless every key pair holds a value: an update or delete never
  // goes out without its key.
  void CheckKeyList(const TNameValueList* PKFieldList, const char* Method) const;
  static bool InList(const std::vector<std::string>& List, std::string_view Name);

  bool FIsNew = true;
  bool FIsDeleted = false;
  std::vector<TFieldEntry> FFields;
  std::vector<std::string> FPKFields;
  std::vector<std::string> FNonPersistedFields;
  std::vector<std::string> FReadOnlyFields;
};

// The record class of a collection: makes a new record of that class.
using TRecordClass = std::function<std::unique_ptr<TRecordBase>()>;

template <typename T>
TRecordClass RecordClassOf() {
  return [] { return std::unique_ptr<TRecordBase>(std::make_unique<T>()); };
}

}  // namespace kavet
