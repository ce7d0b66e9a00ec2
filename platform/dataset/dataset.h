#pragma once
// The in-memory dataset: field definitions and typed fields, rows with nulls,
// a cursor with Eof/Bof and record numbers, Append/Insert/Edit/Post/Cancel/
// Delete, Locate by key fields, a filter (expression and/or predicate),
// bookmarks, index field names, and its binary stream form
// (docs/dataset-stream.md).
//
// Cursor semantics follow the runtime library the system is written against:
// Next on the last row sets Eof and stays on that row (so fields still read
// it, and RecNo equals RecordCount); moving the cursor posts a pending edit.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/dataset/field_type.h"
#include "platform/dataset/params.h"
#include "platform/dataset/variant.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace dataset {

// A malformed or truncated binary stream.
RTL_DECLARE_EXCEPTION(EDatasetStreamError, rtl::EReadError);

class TDataSet;
class TFilterExpression;

enum class TDataSetState : uint8_t { dsInactive, dsBrowse, dsEdit, dsInsert };
using enum TDataSetState;

// Locate options, combined with |.
enum TLocateOption : uint8_t { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = uint8_t;

using TBookmark = TBytes;

struct TFieldDef {
  std::string Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;  // characters of a string field, bytes of ftBytes, scale of BCD
  bool Required = false;
  int Precision = 0;  // digits of ftBCD/ftFMTBcd
};

class TFieldDefs {
 public:
  // Raises rtl::EDatabaseError "Duplicate field name '%s'" (names compare
  // without regard to case) and for an empty name or ftUnknown.
  TFieldDef& Add(std::string_view name, TFieldType data_type, int size = 0, bool required = false);
  int Count() const { return static_cast<int>(items_.size()); }
  const TFieldDef& Items(int index) const;   // rtl::EListError outside the range
  int IndexOf(std::string_view name) const;  // -1 when absent
  void Clear() { items_.clear(); }
  const std::vector<TFieldDef>& List() const { return items_; }

 private:
  friend class TDataSet;  // the stream reader adds definitions it has checked itself
  std::vector<TFieldDef> items_;
};

// A column of an open dataset, reading and writing the current row (or the
// row being edited). Reads of a null give 0, false, 0.0 or the empty text;
// writes need the dataset in edit or insert state ("Dataset not in edit or
// insert mode"). A conversion the type does not support raises
// rtl::EDatabaseError "Cannot access field '%s' as type %s".
class TField {
 public:
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  const std::string& FieldName() const { return def_.Name; }
  const std::string& DisplayName() const { return def_.Name; }
  TFieldType DataType() const { return def_.DataType; }
  int Size() const { return def_.Size; }
  bool Required() const { return def_.Required; }
  int Index() const { return index_; }
  int FieldNo() const { return index_ + 1; }
  TDataSet& DataSet() const { return *dataset_; }

  bool IsNull() const;
  void Clear();

  // Text: numbers in decimal with '.', dates in the process format
  // ("dd.MM.yyyy", time "hh:nn:ss"), Booleans "True"/"False", bytes as they
  // stand, a GUID in braces. Writing the empty text to a non-text field
  // clears it; text that does not convert raises rtl::EConvertError.
  std::string AsString() const;
  void SetAsString(std::string_view value);

  // Integer writes outside the type's range raise rtl::EDatabaseError
  // "%s is not a valid value for field '%s'. The allowed range is %s to %s".
  int32_t AsInteger() const;  // float fields round to nearest (ties to even)
  void SetAsInteger(int32_t value);
  int64_t AsLargeInt() const;
  void SetAsLargeInt(int64_t value);
  uint32_t AsLongWord() const;
  void SetAsLongWord(uint32_t value);

  double AsFloat() const;
  void SetAsFloat(double value);
  double AsCurrency() const { return AsFloat(); }
  void SetAsCurrency(double value) { SetAsFloat(value); }
  float AsSingle() const { return static_cast<float>(AsFloat()); }
  void SetAsSingle(float value) { SetAsFloat(value); }

  // String fields: true for text starting with T, t, Y or y; written as "T"
  // or "F". Numeric fields: not 0; written as 1 or 0.
  bool AsBoolean() const;
  void SetAsBoolean(bool value);

  rtl::TDateTime AsDateTime() const;
  void SetAsDateTime(rtl::TDateTime value);

  TBytes AsBytes() const;
  void SetAsBytes(std::span<const uint8_t> value);

  TGUID AsGuid() const;
  void SetAsGuid(const TGUID& value);

  // Null for a null field; otherwise the value in the variant type of the
  // field's storage (varInt64/varInteger, varDouble, varDate, varString,
  // varBytes, varBoolean).
  Variant AsVariant() const;
  void SetAsVariant(const Variant& value);
  Variant Value() const { return AsVariant(); }
  void SetValue(const Variant& value) { SetAsVariant(value); }

  // Only a dataset makes its fields.
  class Key {
    friend class TDataSet;
    Key() = default;
  };
  TField(Key, TDataSet* owner, int index, TFieldDef def);

 private:
  friend class TDataSet;

  using Cell = std::variant<std::monostate, int64_t, double, std::string>;
  const Cell& Read() const;
  Cell& Write();
  void StoreInteger(int64_t value);
  [[noreturn]] void AccessError(const char* type_name) const;

  TDataSet* dataset_;
  int index_;
  TFieldDef def_;
  TFieldStorage storage_;
};

// The general dataset: fields over rows kept in memory. Not copyable; fields
// hand out references into it.
class TDataSet {
 public:
  using Cell = TField::Cell;
  // Returns whether the current row is visible.
  using TFilterRecordEvent = std::function<bool(TDataSet&)>;

  TDataSet();
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  // Structure. Field definitions can change only while the dataset is closed.
  TFieldDefs& FieldDefs();
  const TFieldDefs& FieldDefs() const { return field_defs_; }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField& Fields(int index);  // rtl::EListError outside the range
  const TField& Fields(int index) const;
  // Case-insensitive; nullptr when absent.
  TField* FindField(std::string_view name);
  const TField* FindField(std::string_view name) const;
  // Raises rtl::EDatabaseError "Field '%s' not found".
  TField& FieldByName(std::string_view name);
  const TField& FieldByName(std::string_view name) const;
  std::vector<std::string> GetFieldNames() const;

  // Open makes the fields from the definitions and starts with no rows
  // ("No fields defined" without definitions); Close drops the rows.
  bool Active() const { return state_ != dsInactive; }
  void SetActive(bool value);
  void Open();
  void Close();
  TDataSetState State() const { return state_; }

  // Cursor. Operations on a closed dataset raise rtl::EDatabaseError
  // "Cannot perform this operation on a closed dataset".
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);  // returns the distance moved
  bool Eof() const;
  bool Bof() const;
  bool IsEmpty() const;
  // 1-based position among the visible rows; 0 when there is none.
  int RecNo() const;
  void SetRecNo(int value);
  // Number of visible rows (after the filter).
  int RecordCount() const;

  // Editing. Append/Insert start a new row (all fields null), Edit a copy of
  // the current row; Post stores it (checking required fields: "Field '%s'
  // must have a value"), Cancel drops it. Delete removes the current row
  // ("Cannot perform this operation on an empty dataset" when there is none).
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Append, set the values in field order (fewer values leave the rest
  // null), Post.
  void AppendRecord(const std::vector<Variant>& values);

  // Moves to the first visible row whose key fields (names separated by ';')
  // equal the values, one per field; returns false and stays put when none
  // does. Null matches null only.
  bool Locate(std::string_view key_fields, const TVariantArray& key_values,
              TLocateOptions options = 0);
  bool Locate(std::string_view key_fields, const Variant& key_value, TLocateOptions options = 0);

  // Filter: the expression (Filter) and the predicate (OnFilterRecord) both
  // apply while Filtered is true. Expressions: comparisons of fields and
  // literals (= <> < > <= >=), IS [NOT] NULL, AND, OR, NOT, parentheses;
  // texts in single quotes, names optionally in [brackets]. A malformed
  // expression raises rtl::EDatabaseError when it is applied.
  const std::string& Filter() const { return filter_text_; }
  void SetFilter(std::string_view text);
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool value);
  void SetOnFilterRecord(TFilterRecordEvent event);

  // A bookmark names a stored row; it stays valid until the row is deleted
  // or the dataset closed. GotoBookmark of an invalid one raises
  // rtl::EDatabaseError "Record not found".
  TBookmark GetBookmark() const;
  bool BookmarkValid(const TBookmark& bookmark) const;
  void GotoBookmark(const TBookmark& bookmark);
  void FreeBookmark(TBookmark& bookmark) { bookmark.clear(); }

  // Nested; nothing is bound to the dataset here, but callers keep the pairs.
  void DisableControls() { ++controls_disabled_; }
  void EnableControls();
  bool ControlsDisabled() const { return controls_disabled_ > 0; }

  // The binary stream form. Save writes every stored row (in storage order,
  // the filter not applied; a pending edit is not included); Load replaces
  // definitions and rows, then opens the dataset on its first row. A
  // malformed stream raises EDatasetStreamError and leaves the dataset as it
  // was.
  std::string SaveToBytes() const;
  void SaveToStream(std::ostream& out) const;
  void LoadFromBytes(std::string_view bytes);
  void LoadFromBytes(std::span<const uint8_t> bytes);
  void LoadFromStream(std::istream& in);  // reads from the current position to the end

 protected:
  // Sort order of the visible rows: field names separated by ';', each
  // optionally followed by ":D" (descending) or ":N" (case-insensitive).
  const std::string& SortFieldNames() const { return sort_fields_; }
  void SetSortFieldNames(std::string_view names);
  void EmptyRows();

 private:
  friend class TField;
  friend class TFilterExpression;
  struct Row {
    uint64_t id;
    std::vector<Cell> cells;
  };
  struct SortKey {
    int field;
    bool descending;
    bool case_insensitive;
  };

  void CheckActive() const;
  void CheckBrowseMode();  // posts a pending edit
  // Recomputes the visible rows; the cursor goes to `keep_row` when it is
  // visible, else stays at its position (bounded by the new count).
  void RebuildView(uint64_t keep_row);
  uint64_t CurrentRowId() const;
  bool RowVisible(const Row& row);
  bool RowLess(const Row& a, const Row& b) const;
  bool KeyMatches(const TField& field, const Variant& value, TLocateOptions options) const;
  void SetCursor(int view_index);
  void CreateFields();
  const std::vector<Cell>& ActiveCells() const;
  std::vector<Cell>& EditCells();
  int ViewIndexOfRow(uint64_t id) const;
  void CompileFilter();
  std::vector<SortKey> ParseSortFields(std::string_view names) const;

  TFieldDefs field_defs_;
  std::vector<std::unique_ptr<TField>> fields_;
  std::unordered_map<std::string, int> field_index_;  // upper-cased name -> index
  std::vector<Cell> null_row_;                        // what fields read with no current row
  std::vector<Row> rows_;                             // storage order
  std::vector<int> view_;                             // visible rows, indexes into rows_
  int cursor_ = -1;                                   // index into view_
  bool eof_ = true;
  bool bof_ = true;
  TDataSetState state_ = dsInactive;
  std::vector<Cell> edit_buffer_;
  uint64_t edit_row_id_ = 0;  // the row being edited (dsEdit)
  int insert_at_ = -1;        // storage position of an Insert, -1 = append
  uint64_t next_row_id_ = 1;
  const std::vector<Cell>* override_cells_ = nullptr;  // row under filter/sort evaluation

  std::string filter_text_;
  bool filtered_ = false;
  TFilterRecordEvent on_filter_record_;
  std::unique_ptr<TFilterExpression> filter_expr_;

  std::string sort_fields_;
  std::vector<SortKey> sort_keys_;
  int controls_disabled_ = 0;
};

// The in-memory table (the datasets the application server returns):
// adds index field names and an index name.
class TMemTable : public TDataSet {
 public:
  // Opens the dataset with its definitions and no rows.
  void CreateDataSet();
  // Deletes every row.
  void EmptyDataSet();

  // Sorts the visible rows by the named fields ("A;B", ":D" after a name
  // for descending); setting a non-empty value clears IndexName.
  const std::string& IndexFieldNames() const { return SortFieldNames(); }
  void SetIndexFieldNames(std::string_view names);
  // A named index: no indexes are defined on these tables, so the name is
  // kept (and reported) only; setting a non-empty value clears
  // IndexFieldNames.
  const std::string& IndexName() const { return index_name_; }
  void SetIndexName(std::string_view name);

 private:
  std::string index_name_;
};

// The client dataset that the record model treats specially (a cleared
// field, reading at the end, keeping index settings).
class TClientDataSet : public TMemTable {};

// A statement with named parameters. There is no database engine behind it
// here: whoever runs the statement reads SQL() and Params(). Its rows, when
// filled, behave as any dataset's.
class TSQLQuery : public TDataSet {
 public:
  const std::string& SQL() const { return sql_; }
  // Takes the text and rebuilds Params from its ":name" markers.
  void SetSQL(std::string_view text);
  TParams& Params() { return params_; }
  const TParams& Params() const { return params_; }
  TParam& ParamByName(std::string_view name) { return params_.ParamByName(name); }

 private:
  std::string sql_;
  TParams params_;
};

}  // namespace dataset
