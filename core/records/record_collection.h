#pragma once
// TRecordCollectionBase: an owning list of records of one class, walked with
// a cursor that skips records marked for deletion, searched by field values
// or by key, optionally kept sorted by key, loaded from and saved to
// datasets, statements and JSON.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "core/records/record_base.h"
#include "core/values/object.h"
#include "platform/dataset/dataset.h"

namespace kavet {

class TRecordCollectionBase;

// Progress of a load or save: the collection and a count or position.
using TTRecordCollectionProgressCallback =
    std::function<void(TRecordCollectionBase& Collection, int RecordIndex)>;

enum class TSqlStatementKind : uint8_t { sskInsert, sskUpdate, sskDelete };
using enum TSqlStatementKind;

class TSqlStatementKinds {
 public:
  TSqlStatementKinds() = default;
  TSqlStatementKinds(std::initializer_list<TSqlStatementKind> Kinds) {
    for (auto kind : Kinds) FBits |= Bit(kind);
  }
  bool Contains(TSqlStatementKind Kind) const { return (FBits & Bit(Kind)) != 0; }

 private:
  static uint8_t Bit(TSqlStatementKind Kind) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(Kind));
  }
  uint8_t FBits = 0;
};

class TRecordCollectionBase : public TObject {
 public:
  explicit TRecordCollectionBase(bool Sorted = false);
  ~TRecordCollectionBase() override;
  TRecordCollectionBase(const TRecordCollectionBase&) = delete;
  TRecordCollectionBase& operator=(const TRecordCollectionBase&) = delete;

  std::string ClassName() const override { return "TRecordCollectionBase"; }

  // The record at a position; none when the collection is empty or the index
  // is at or past the end (a negative index raises rtl::EListError).
  virtual TRecordBase* GetRecord(int ItemIndex) const;
  virtual TRecordBase* GetCurrentRecord() const;
  // A new record of the collection's record class; any failure raises
  // "%s: cannot create entity object".
  virtual std::unique_ptr<TRecordBase> CreateEntityObject() const;
  virtual TRecordClass GetRecordClassType() const = 0;
  // Marks every record for deletion.
  virtual void MarkForDeletion();
  // The first record whose fields named in `FieldNames` (";"-separated) are
  // SameAs the values at the same positions of `valColl`.
  virtual TRecordBase* FindRecord(const std::string& FieldNames,
                                  const TValueCollectionBase& valColl) const;
  // By key: binary search when sorted (ItemIndex is then the position, or the
  // last middle probed), else a linear search (ItemIndex left alone when
  // nothing matches).
  virtual TRecordBase* FindById(const TValueCollectionBase* RecIdColl, int& ItemIndex) const;
  // Appends (sorting by key afterwards when sorted) and returns the position
  // at which the record was appended.
  virtual int AddRecord(std::unique_ptr<TRecordBase> RecObj);
  virtual int InsertRecord(int Index, std::unique_ptr<TRecordBase> RecObj);
  virtual void DeleteOldFromDataSet(dataset::TDataSet& DS) {}

  TRecordBase* Records(int ItemIndex) const { return GetRecord(ItemIndex); }
  TRecordBase* CurrentRecord() const { return GetCurrentRecord(); }
  // Index of a field in the template record, -1 when none.
  int FieldIndex(const std::string& FieldName) const;
  int FieldCount() const;
  // The template record of the collection's class, made on first use.
  TRecordBase* ObjectInstance() const;
  TRecordClass RecordClassType() const { return GetRecordClassType(); }

  int Count() const { return static_cast<int>(FRecordList.size()); }
  int ActiveRecordCount() const;
  int DeletedRecordCount() const { return Count() - ActiveRecordCount(); }
  bool Sorted() const { return FSorted; }
  // True sorts by key at once; false only clears the flag.
  void SetSorted(bool Value);
  // Ordinal of the cursor among the records not marked for deletion.
  int CurrentRecordNo() const { return FActualRecordNo; }

  void Clear();
  // Sorts by the named fields ("A,B"; names with blanks in double quotes)
  // and leaves the collection unsorted for later adds.
  void Sort(const std::string& SortFieldNames);
  void First();
  bool Next();
  bool Eof() const;
  bool SelectRecord(const TRecordBase* RecObj);
  int GetRecordIndex(const TRecordBase* RecObj) const;
  // Mark a record for deletion (it stays in the list); false when there is
  // no such record.
  bool DeleteRecord(int ItemIndex);
  bool DeleteRecord(const TRecordBase* RecObj);
  // Removes and frees every record marked for deletion, deleting its row
  // from the dataset first when one is given.
  void DeleteMarkedRecords(dataset::TDataSet* DS = nullptr);

  int LoadFromDataSet(dataset::TDataSet& DS,
                      const TTRecordCollectionProgressCallback& Callback = nullptr,
                      bool MatchByName = false, bool Append = false, bool ARelatedEntities = false);
  void SaveToDataSet(dataset::TDataSet& DS,
                     const TTRecordCollectionProgressCallback& Callback = nullptr);
  int SaveToSQLs(const std::string& TableName, std::vector<std::string>& SqlCommands,
                 TSqlStatementKinds SqlKinds,
                 const TTRecordCollectionProgressCallback& Callback = nullptr);
  void ResetValuesChanged();

  // JSON (see record_json.h). An empty root name in writing is replaced by
  // the class name, which is the member that reading looks for.
  void LoadFromJson(const std::string& JsonText, TRecordJsonOptions Options = 0);
  // The whole stream from its start, zlib-compressed JSON text.
  void LoadFromCompressedJson(std::istream& Stream, TRecordJsonOptions Options = 0);
  std::string ToJson(TRecordJsonOptions Options = 0, const std::string& RootName = "");

 private:
  using TRecordOrder = std::function<int(const TRecordBase&, const TRecordBase&)>;
  void SortBy(const TRecordOrder& Order);
  void SortByKey();
  void Advance();

  bool FSorted;
  std::vector<std::unique_ptr<TRecordBase>> FRecordList;
  int FCurrentRecordNo = -1;
  int FActualRecordNo = -1;
  mutable std::unique_ptr<TRecordBase> FInternalObj;
};

}  // namespace kavet
