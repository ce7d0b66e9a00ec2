/*
 * Keeps rows in memory and shows them, filtered and sorted, through a movable cursor. Rows lie in
 * rows_ in storage order, each with an id from a growing counter; view_ lists the indexes of the
 * visible ones, and cursor_ counts in view_. Which cells the fields see is decided by ActiveCells
 * and EditCells from the state. An edit starts with Append, Insert or Edit, fills edit_buffer_ and
 * reaches storage in Post. Cursor moves, searches and changes of filter or order on an open
 * dataset post a pending edit first, through CheckBrowseMode.
 */
#include "platform/dataset/dataset.h"

#include <algorithm>

#include "platform/dataset/filter_expression.h"
#include "platform/rtl/unicode.h"

namespace dataset {

namespace {

[[noreturn]] void DatabaseError(const std::string& message) { throw rtl::EDatabaseError(message); }

// Drops blank parts: "A; B;;" gives "A" and "B". The results are views into the caller's text,
// which must outlive them.
std::vector<std::string_view> SplitNames(std::string_view names) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= names.size()) {
    size_t end = names.find(';', start);
    if (end == std::string_view::npos) end = names.size();
    std::string_view part = rtl::Trim(names.substr(start, end - start));
    if (!part.empty()) out.push_back(part);
    start = end + 1;
  }
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// ---- field definitions ----

TFieldDef& TFieldDefs::Add(std::string_view name, TFieldType data_type, int size, bool required) {
  std::string_view trimmed = rtl::Trim(name);
  if (trimmed.empty()) DatabaseError("Field name missing");
  if (data_type == ftUnknown || static_cast<uint8_t>(data_type) > kLastFieldTypeCode) {
    DatabaseError(rtl::Format("Field '%s' is of an unknown type", std::string(trimmed)));
  }
  if (IndexOf(trimmed) >= 0) {
    DatabaseError(rtl::Format("Duplicate field name '%s'", std::string(trimmed)));
  }
  TFieldDef def;
  def.Name = std::string(trimmed);
  def.DataType = data_type;
  def.Size = size;
  def.Required = required;
  items_.push_back(std::move(def));
  return items_.back();
}

const TFieldDef& TFieldDefs::Items(int index) const {
  if (index < 0 || index >= Count()) {
    throw rtl::EListError(rtl::Format("List index out of bounds (%d)", index));
  }
  return items_[index];
}

int TFieldDefs::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (rtl::SameText(items_[i].Name, name)) return static_cast<int>(i);
  }
  return -1;
}

// ---- structure ----

TDataSet::TDataSet() = default;
TDataSet::~TDataSet() = default;

TFieldDefs& TDataSet::FieldDefs() { return field_defs_; }

TField& TDataSet::Fields(int index) {
  return const_cast<TField&>(static_cast<const TDataSet*>(this)->Fields(index));
}

const TField& TDataSet::Fields(int index) const {
  if (index < 0 || index >= FieldCount()) {
    throw rtl::EListError(rtl::Format("List index out of bounds (%d)", index));
  }
  return *fields_[index];
}

TField* TDataSet::FindField(std::string_view name) {
  return const_cast<TField*>(static_cast<const TDataSet*>(this)->FindField(name));
}

const TField* TDataSet::FindField(std::string_view name) const {
  auto it = field_index_.find(rtl::UpperCase(name));
  return it == field_index_.end() ? nullptr : fields_[it->second].get();
}

TField& TDataSet::FieldByName(std::string_view name) {
  return const_cast<TField&>(static_cast<const TDataSet*>(this)->FieldByName(name));
}

const TField& TDataSet::FieldByName(std::string_view name) const {
  if (const TField* f = FindField(name)) return *f;
  DatabaseError(rtl::Format("Field '%s' not found", std::string(name)));
}

std::vector<std::string> TDataSet::GetFieldNames() const {
  std::vector<std::string> names;
  for (const auto& f : fields_) names.push_back(f->FieldName());
  return names;
}

// Fields follow the order of the definitions, so a field's index is also the position of its cell
// in a row. The old fields are destroyed, which ends references kept from an earlier opening.
void TDataSet::CreateFields() {
  fields_.clear();
  field_index_.clear();
  for (int i = 0; i < field_defs_.Count(); ++i) {
    fields_.push_back(std::make_unique<TField>(TField::Key(), this, i, field_defs_.Items(i)));
    field_index_.emplace(rtl::UpperCase(field_defs_.Items(i).Name), i);
  }
  null_row_.assign(fields_.size(), Cell{});
}

// ---- open and close ----

void TDataSet::SetActive(bool value) {
  if (value) {
    Open();
  } else {
    Close();
  }
}

void TDataSet::Open() {
  if (Active()) return;
  if (field_defs_.Count() == 0) DatabaseError("No fields defined");
  CreateFields();
  rows_.clear();
  // Set before First, whose CheckBrowseMode refuses a closed dataset. If the sort fields or the
  // filter do not parse, Close takes the state back.
  state_ = dsBrowse;
  try {
    sort_keys_ = ParseSortFields(sort_fields_);
    if (filtered_) CompileFilter();
  } catch (...) {
    Close();
    throw;
  }
  RebuildView(0);
  First();
}

// Drops a pending edit without posting it. Definitions, filter text and sort fields stay for the
// next Open. next_row_id_ is not reset, so an old bookmark does not match a row added after
// reopening.
void TDataSet::Close() {
  state_ = dsInactive;
  rows_.clear();
  view_.clear();
  edit_buffer_.clear();
  filter_expr_.reset();
  cursor_ = -1;
  eof_ = bof_ = true;
}

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError("Cannot perform this operation on a closed dataset");
}

// When Post raises, say for a required field left null, the caller's move or search does not start
// and the edit stays pending.
void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (state_ == dsEdit || state_ == dsInsert) Post();
}

// ---- rows seen through the cursor ----

const std::vector<TDataSet::Cell>& TDataSet::ActiveCells() const {
  // The order matters: the override set by RowVisible and Locate wins, so that fields show the row
  // under test, then the edit buffer, then the row at the cursor. Without any of these the cells
  // read as null.
  if (override_cells_) return *override_cells_;
  if (state_ == dsEdit || state_ == dsInsert) return edit_buffer_;
  if (state_ == dsBrowse && cursor_ >= 0 && cursor_ < static_cast<int>(view_.size())) {
    return rows_[view_[cursor_]].cells;
  }
  return null_row_;
}

std::vector<TDataSet::Cell>& TDataSet::EditCells() {
  if (state_ != dsEdit && state_ != dsInsert) DatabaseError("Dataset not in edit or insert mode");
  return edit_buffer_;
}

uint64_t TDataSet::CurrentRowId() const {
  if (cursor_ < 0 || cursor_ >= static_cast<int>(view_.size())) return 0;
  return rows_[view_[cursor_]].id;
}

// Searches the visible rows one by one, so a row hidden by the filter gives -1 just like a deleted
// one.
int TDataSet::ViewIndexOfRow(uint64_t id) const {
  if (id == 0) return -1;
  for (size_t i = 0; i < view_.size(); ++i) {
    if (rows_[view_[i]].id == id) return static_cast<int>(i);
  }
  return -1;
}

bool TDataSet::RowVisible(const Row& row) {
  if (!filtered_) return true;
  if (!filter_expr_ && !on_filter_record_) return true;
  if (filter_expr_ && !filter_expr_->Evaluate(row.cells)) return false;
  if (on_filter_record_) {
    // The predicate reads fields, which then read this row.
    override_cells_ = &row.cells;
    // Clears the override even when the predicate throws; otherwise fields would go on reading
    // this row.
    struct Reset {
      const std::vector<Cell>*& p;
      ~Reset() { p = nullptr; }
    } reset{override_cells_};
    return on_filter_record_(*this);
  }
  return true;
}

namespace {

// Orders two cells of one column, null before any value. Past the null test b must hold the same
// alternative as a, or std::get throws.
int CompareCells(const TDataSet::Cell& a, const TDataSet::Cell& b, bool case_insensitive) {
  bool an = std::holds_alternative<std::monostate>(a);
  bool bn = std::holds_alternative<std::monostate>(b);
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  if (auto* x = std::get_if<int64_t>(&a)) {
    int64_t y = std::get<int64_t>(b);
    return *x < y ? -1 : (*x > y ? 1 : 0);
  }
  if (auto* x = std::get_if<double>(&a)) {
    double y = std::get<double>(b);
    return *x < y ? -1 : (*x > y ? 1 : 0);
  }
  const auto& x = std::get<std::string>(a);
  const auto& y = std::get<std::string>(b);
  int c = case_insensitive ? rtl::UpperCase(x).compare(rtl::UpperCase(y)) : x.compare(y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

// The first key that differs decides. Descending flips the result for nulls too, so they come last
// there. Rows equal in all keys keep their storage order, because the sort is stable.
bool TDataSet::RowLess(const Row& a, const Row& b) const {
  for (const SortKey& key : sort_keys_) {
    int c = CompareCells(a.cells[key.field], b.cells[key.field], key.case_insensitive);
    if (c != 0) return key.descending ? c > 0 : c < 0;
  }
  return false;
}

// Sorts the indexes in view_ and leaves rows_ untouched. A keep_row of 0 matches no row, so the
// cursor keeps its position within bounds: from 4, with three rows left, it goes to 2. Both flags
// come out false unless the view is empty, so a caller that wants Eof or Bof sets it afterwards.
void TDataSet::RebuildView(uint64_t keep_row) {
  int old_cursor = cursor_;
  view_.clear();
  view_.reserve(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (RowVisible(rows_[i])) view_.push_back(static_cast<int>(i));
  }
  if (!sort_keys_.empty()) {
    std::stable_sort(view_.begin(), view_.end(),
                     [this](int a, int b) { return RowLess(rows_[a], rows_[b]); });
  }
  int found = ViewIndexOfRow(keep_row);
  if (found >= 0) {
    cursor_ = found;
  } else if (view_.empty()) {
    cursor_ = -1;
  } else {
    cursor_ = std::clamp(old_cursor, 0, static_cast<int>(view_.size()) - 1);
  }
  eof_ = bof_ = view_.empty();
}

void TDataSet::SetCursor(int view_index) {
  cursor_ = view_index;
  eof_ = bof_ = false;
}

// ---- cursor ----

void TDataSet::First() {
  CheckBrowseMode();
  cursor_ = view_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = view_.empty();
}

void TDataSet::Last() {
  CheckBrowseMode();
  cursor_ = static_cast<int>(view_.size()) - 1;
  eof_ = true;
  bof_ = view_.empty();
}

void TDataSet::Next() {
  CheckBrowseMode();
  if (view_.empty()) return;
  if (cursor_ + 1 < static_cast<int>(view_.size())) {
    SetCursor(cursor_ + 1);
  } else {
    eof_ = true;
    bof_ = false;
  }
}

void TDataSet::Prior() {
  CheckBrowseMode();
  if (view_.empty()) return;
  if (cursor_ > 0) {
    SetCursor(cursor_ - 1);
  } else {
    bof_ = true;
    eof_ = false;
  }
}

// Counts real moves only: on the first of 3 rows, MoveBy(5) moves twice, the third step sets Eof
// and ends the loop, and the result is 2. Moves back count negative.
int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  int moved = 0;
  while (distance > 0 && !Eof()) {
    int before = cursor_;
    Next();
    if (cursor_ != before) ++moved;
    --distance;
  }
  while (distance < 0 && !Bof()) {
    int before = cursor_;
    Prior();
    if (cursor_ != before) --moved;
    ++distance;
  }
  return moved;
}

bool TDataSet::Eof() const { return !Active() || eof_; }

bool TDataSet::Bof() const { return !Active() || bof_; }

bool TDataSet::IsEmpty() const { return !Active() || (view_.empty() && state_ != dsInsert); }

int TDataSet::RecNo() const {
  if (!Active() || state_ == dsInsert || cursor_ < 0) return 0;
  return cursor_ + 1;
}

void TDataSet::SetRecNo(int value) {
  CheckBrowseMode();
  if (value < 1 || value > static_cast<int>(view_.size())) {
    DatabaseError(rtl::Format("Record number %d out of range", value));
  }
  SetCursor(value - 1);
}

int TDataSet::RecordCount() const { return Active() ? static_cast<int>(view_.size()) : 0; }

// ---- editing ----

void TDataSet::Append() {
  CheckBrowseMode();
  edit_buffer_.assign(fields_.size(), Cell{});
  insert_at_ = -1;
  state_ = dsInsert;
}

void TDataSet::Insert() {
  CheckBrowseMode();
  edit_buffer_.assign(fields_.size(), Cell{});
  // A position in storage, not in the view: the new row goes before the current one in rows_,
  // though a sort order may show it elsewhere.
  insert_at_ = cursor_ >= 0 && cursor_ < static_cast<int>(view_.size()) ? view_[cursor_] : -1;
  state_ = dsInsert;
}

// On an empty view this becomes Append. Otherwise the edit works on a copy, and the stored row
// stays unchanged until Post.
void TDataSet::Edit() {
  CheckActive();
  if (state_ == dsEdit || state_ == dsInsert) return;
  if (view_.empty()) {
    Append();
    return;
  }
  edit_buffer_ = rows_[view_[cursor_]].cells;
  edit_row_id_ = rows_[view_[cursor_]].id;
  state_ = dsEdit;
}

void TDataSet::Post() {
  CheckActive();
  if (state_ != dsEdit && state_ != dsInsert) DatabaseError("Dataset not in edit or insert mode");
  // Checked before anything is moved, so a refusal leaves the edit pending, to be completed or
  // cancelled.
  for (const auto& f : fields_) {
    if (f->Required() && std::holds_alternative<std::monostate>(edit_buffer_[f->Index()])) {
      DatabaseError(rtl::Format("Field '%s' must have a value", f->FieldName()));
    }
  }
  // With neither sort nor filter in force, view_ lists rows_ in storage order, so an append or an
  // edit in place needs no rebuild.
  bool plain = sort_keys_.empty() && !(filtered_ && (filter_expr_ || on_filter_record_));
  uint64_t id;
  if (state_ == dsInsert) {
    id = next_row_id_++;
    Row row{id, std::move(edit_buffer_)};
    if (insert_at_ >= 0) {
      rows_.insert(rows_.begin() + insert_at_, std::move(row));
      plain = false;  // storage positions after it moved
    } else {
      rows_.push_back(std::move(row));
      if (plain) view_.push_back(static_cast<int>(rows_.size()) - 1);
    }
  } else {
    id = edit_row_id_;
    int view_index = ViewIndexOfRow(id);
    if (view_index < 0) DatabaseError("Record not found");
    rows_[view_[view_index]].cells = std::move(edit_buffer_);
  }
  edit_buffer_.clear();
  state_ = dsBrowse;
  if (plain) {
    SetCursor(ViewIndexOfRow(id));
  } else {
    // The new values may move the row or hide it; when hidden, the cursor stays near its old
    // position on another row.
    RebuildView(id);
    if (cursor_ >= 0) eof_ = bof_ = false;
  }
}

// Starting an edit does not move the cursor, so the row current before it is current again.
void TDataSet::Cancel() {
  if (state_ == dsEdit || state_ == dsInsert) {
    edit_buffer_.clear();
    state_ = dsBrowse;
  }
}

void TDataSet::Delete() {
  CheckActive();
  if (state_ == dsInsert) {
    Cancel();
    return;
  }
  Cancel();
  if (view_.empty()) DatabaseError("Cannot perform this operation on an empty dataset");
  bool was_last = cursor_ == static_cast<int>(view_.size()) - 1;
  // Erasing shifts the rows behind it, so view_ is stale until the rebuild. The cursor then rests
  // on the row that followed. After the last row was deleted it falls back to the new last one,
  // with Eof set so that a deleting loop ends.
  rows_.erase(rows_.begin() + view_[cursor_]);
  RebuildView(0);
  eof_ = view_.empty() || was_last;
  bof_ = view_.empty();
}

// Values beyond the field count are ignored. When setting a value or Post raises, the half-filled
// row is cancelled and the exception passed on.
void TDataSet::AppendRecord(const std::vector<Variant>& values) {
  Append();
  try {
    size_t n = std::min(values.size(), fields_.size());
    for (size_t i = 0; i < n; ++i) fields_[i]->SetAsVariant(values[i]);
    Post();
  } catch (...) {
    Cancel();
    throw;
  }
}

void TDataSet::EmptyRows() {
  CheckActive();
  Cancel();
  rows_.clear();
  view_.clear();
  cursor_ = -1;
  eof_ = bof_ = true;
}

// ---- search ----

bool TDataSet::KeyMatches(const TField& field, const Variant& value, TLocateOptions options) const {
  bool field_null = field.IsNull();
  if (value.IsNull() || field_null) return value.IsNull() && field_null;
  try {
    switch (StorageOf(field.DataType())) {
      case TFieldStorage::Text:
      case TFieldStorage::Guid: {
        std::string a = field.AsString();
        std::string b = value.AsString();
        if (options & loCaseInsensitive) {
          a = rtl::UpperCase(a);
          b = rtl::UpperCase(b);
        }
        // With both options the key "ber" finds "Berlin"; an empty partial key matches any text
        // that is not null.
        return (options & loPartialKey) ? StartsWith(a, b) : a == b;
      }
      case TFieldStorage::Integer:
        if (field.DataType() == ftBoolean) return field.AsBoolean() == value.AsBoolean();
        // Integer keys are compared as integers, because a double is exact only up to 2^53. Other
        // keys go through double, so 2.5 matches no row instead of a rounded one.
        if (value.VarType() == TVarType::varInteger || value.VarType() == TVarType::varInt64) {
          return field.AsLargeInt() == value.AsInt64();
        }
        return static_cast<double>(field.AsLargeInt()) == value.AsDouble();
      case TFieldStorage::Float:
        return field.AsFloat() == value.AsDouble();
      case TFieldStorage::DateTime:
        return field.AsDateTime() == value.AsDateTime();
      case TFieldStorage::Bytes:
        return field.AsBytes() == value.AsBytes();
    }
  } catch (const rtl::Exception&) {
    // A key value that does not convert to the field's type matches nothing.
  }
  return false;
}

bool TDataSet::Locate(std::string_view key_fields, const TVariantArray& key_values,
                      TLocateOptions options) {
  CheckBrowseMode();
  std::vector<const TField*> keys;
  for (std::string_view name : SplitNames(key_fields)) keys.push_back(&FieldByName(name));
  if (keys.empty() || keys.size() != key_values.size()) {
    DatabaseError(
        rtl::Format("Locate: %d key fields but %d key values", keys.size(), key_values.size()));
  }
  for (size_t i = 0; i < view_.size(); ++i) {
    // KeyMatches reads through the fields, so the override lets it test each row without moving
    // the cursor, which stays put when nothing matches.
    override_cells_ = &rows_[view_[i]].cells;
    bool all = true;
    for (size_t k = 0; k < keys.size() && all; ++k) {
      all = KeyMatches(*keys[k], key_values[k], options);
    }
    override_cells_ = nullptr;
    if (all) {
      SetCursor(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

bool TDataSet::Locate(std::string_view key_fields, const Variant& key_value,
                      TLocateOptions options) {
  return Locate(key_fields, TVariantArray{key_value}, options);
}

// ---- filter ----

void TDataSet::CompileFilter() {
  filter_expr_.reset();
  if (!rtl::Trim(filter_text_).empty())
    filter_expr_ = TFilterExpression::Parse(filter_text_, *this);
}

void TDataSet::SetFilter(std::string_view text) {
  if (Active()) CheckBrowseMode();
  filter_text_ = std::string(text);
  // While closed or unfiltered the text is only kept; Open or SetFiltered compiles it later and
  // reports a malformed one.
  if (!Active() || !filtered_) return;
  CompileFilter();
  RebuildView(0);
  First();
}

void TDataSet::SetFiltered(bool value) {
  if (value == filtered_) return;
  if (Active()) CheckBrowseMode();
  filtered_ = value;
  if (!Active()) return;
  if (value) {
    // A malformed expression switches the filter off again, so the flag still agrees with the
    // view, not yet rebuilt.
    try {
      CompileFilter();
    } catch (...) {
      filtered_ = false;
      throw;
    }
  } else {
    filter_expr_.reset();
  }
  RebuildView(0);
  First();
}

void TDataSet::SetOnFilterRecord(TFilterRecordEvent event) {
  if (Active()) CheckBrowseMode();
  on_filter_record_ = std::move(event);
  if (Active() && filtered_) {
    RebuildView(0);
    First();
  }
}

// ---- bookmarks ----

TBookmark TDataSet::GetBookmark() const {
  uint64_t id = Active() ? CurrentRowId() : 0;
  if (id == 0) return {};
  // Stores the row id lowest byte first: id 258 gives 2, 1 and six zeros. Sorting does not change
  // it.
  TBookmark b(8);
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(id >> (8 * i));
  return b;
}

namespace {

// Reverses GetBookmark. Any other length gives 0, the id ViewIndexOfRow treats as no row.
uint64_t BookmarkRowId(const TBookmark& bookmark) {
  if (bookmark.size() != 8) return 0;
  uint64_t id = 0;
  for (int i = 0; i < 8; ++i) id |= static_cast<uint64_t>(bookmark[i]) << (8 * i);
  return id;
}

}  // namespace

// Only visible rows are searched, so a bookmark to a filtered-out row is invalid until it shows
// again.
bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  return Active() && ViewIndexOfRow(BookmarkRowId(bookmark)) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  CheckBrowseMode();
  int index = ViewIndexOfRow(BookmarkRowId(bookmark));
  if (index < 0) DatabaseError("Record not found");
  SetCursor(index);
}

void TDataSet::EnableControls() {
  if (controls_disabled_ > 0) --controls_disabled_;
}

// ---- sort order ----

std::vector<TDataSet::SortKey> TDataSet::ParseSortFields(std::string_view names) const {
  std::vector<SortKey> keys;
  for (std::string_view part : SplitNames(names)) {
    SortKey key{0, false, false};
    size_t colon = part.find(':');
    if (colon != std::string_view::npos) {
      // Letters combine: "A:DN" sorts descending and without regard to case. Other letters are
      // ignored.
      for (char c : part.substr(colon + 1)) {
        if (c == 'D' || c == 'd') key.descending = true;
        if (c == 'N' || c == 'n') key.case_insensitive = true;
      }
      part = rtl::Trim(part.substr(0, colon));
    }
    key.field = FieldByName(part).Index();
    keys.push_back(key);
  }
  return keys;
}

void TDataSet::SetSortFieldNames(std::string_view names) {
  if (!Active()) {
    sort_fields_ = std::string(names);
    return;
  }
  CheckBrowseMode();
  // Parsed before the names are stored: an unknown field raises here and the old order remains.
  sort_keys_ = ParseSortFields(names);
  sort_fields_ = std::string(names);
  uint64_t current = CurrentRowId();
  RebuildView(current);
  if (cursor_ >= 0) eof_ = bof_ = false;
}

// ---- derived classes ----

void TMemTable::CreateDataSet() {
  // Open does nothing on an open dataset, so without Close the old rows would remain.
  Close();
  Open();
}

void TMemTable::EmptyDataSet() { EmptyRows(); }

void TMemTable::SetIndexFieldNames(std::string_view names) {
  // Comes first: if a name is unknown, this raises and index_name_ is kept.
  SetSortFieldNames(names);
  if (!rtl::Trim(names).empty()) index_name_.clear();
}

void TMemTable::SetIndexName(std::string_view name) {
  index_name_ = std::string(name);
  if (!rtl::Trim(name).empty() && !SortFieldNames().empty()) SetSortFieldNames("");
}

void TSQLQuery::SetSQL(std::string_view text) {
  // Drops the old statement's rows and any pending edit, unposted.
  if (Active()) Close();
  sql_ = std::string(text);
  params_.ParseSQL(sql_);
}

}  // namespace dataset
