// The binary stream form of a dataset (docs/dataset-stream.md): a header,
// the field definitions, then the rows with a null bitmap each; all numbers
// little-endian. The reader checks every length against what remains and
// caps the counts, so no stream can make it read out of bounds or allocate
// far beyond its own size.

#include <cmath>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>
#include <unordered_set>

#include "platform/dataset/dataset.h"
#include "platform/rtl/unicode.h"

namespace dataset {

namespace {

constexpr char kMagic[4] = {'K', 'V', 'D', 'S'};
// LoadFromBytes accepts exactly this number, so raising it also makes streams saved before
// unreadable unless the loader is widened to take both.
constexpr uint16_t kVersion = 1;
constexpr uint32_t kMaxFields = 4096;
constexpr uint32_t kMaxNameBytes = 1024;
// Bounds memory, not input: a null costs one bit in the stream but a whole Cell once loaded. With
// the full 4096 fields, at most 1024 rows fit under the cap.
constexpr uint64_t kMaxCells = uint64_t{1} << 22;  // rows x fields (about 170 MB at most)
// TDateTime of 0001-01-01 and of 9999-12-31 23:59:59.999.
constexpr double kMinDateTime = -693593.0;
// An exclusive bound: ReadCell tests with <, so 2958465.999 passes and 2958466.0, the midnight
// after the last day, does not.
constexpr double kMaxDateTime = 2958466.0;

// Byte width of a fixed-size value, 0 for the length-prefixed kinds.
int FixedWidth(TFieldType type) {
  // ftSingle has to be caught here, because its storage is Float and the default would give it 8
  // bytes. A new integer type must be listed too: the default would return 0, which writes no
  // bytes and makes Reader::S shift by 64.
  switch (type) {
    case ftBoolean:
    case ftShortint:
    case ftByte:
      return 1;
    case ftSmallint:
    case ftWord:
      return 2;
    case ftInteger:
    case ftAutoInc:
    case ftLongWord:
    case ftSingle:
      return 4;
    case ftLargeint:
      return 8;
    case ftGuid:
      return 16;
    default:
      switch (StorageOf(type)) {
        case TFieldStorage::Float:
        case TFieldStorage::DateTime:
          return 8;
        default:
          return 0;
      }
  }
}

// Appends to a string the caller owns, which must outlive the Writer. Numbers are built with
// shifts, so the output is the same whatever the byte order of the machine.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void Bytes(const void* data, size_t n) { out_.append(static_cast<const char*>(data), n); }
  void U(uint64_t v, int width) {
    // The low byte goes first and bits above the width are dropped. That is what stores negative
    // integers in two's complement: -2 with width 2 becomes FE FF.
    for (int i = 0; i < width; ++i) out_.push_back(static_cast<char>(v >> (8 * i)));
  }
  void F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    U(bits, 8);
  }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U(bits, 4);
  }
  // The size must fit the length width, at most 65535 for width 2. U keeps only the low bytes of
  // the number, while the text is appended whole.
  void Text(const std::string& s, int length_width) {
    U(s.size(), length_width);
    out_.append(s);
  }

 private:
  std::string& out_;
};

// A cursor over bytes it does not own. pos_ moves only in Take, after Need has passed, so it never
// exceeds size_ and Remaining cannot wrap below zero.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Remaining() const { return size_ - pos_; }
  size_t Position() const { return pos_; }

  // The offset is the current read position, so a check on a value already read reports the place
  // just after it: a bad magic is reported at offset 4.
  [[noreturn]] void Fail(const std::string& what) const {
    throw EDatasetStreamError(rtl::Format("Invalid dataset stream at offset %d: %s", pos_, what));
  }

  void Need(size_t n, const char* what) const {
    // Compares with what is left instead of adding n to pos_, since that sum could overflow for a
    // huge n.
    if (n > Remaining()) {
      Fail(rtl::Format("truncated %s (%d bytes needed, %d left)", what, n, Remaining()));
    }
  }
  // The pointer leads into the caller's buffer and is valid only as long as that buffer.
  const uint8_t* Take(size_t n, const char* what) {
    Need(n, what);
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  uint64_t U(int width, const char* what) {
    const uint8_t* p = Take(width, what);
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
  }
  int64_t S(int width, const char* what) {
    uint64_t v = U(width, what);
    // Moves the sign bit of the value up to bit 63, so the shift back down fills with copies of
    // it. With width 2, FFFE is shifted by 48 and comes back as -2. The width must be 1 to 8.
    int shift = 64 - 8 * width;
    return static_cast<int64_t>(v << shift) >> shift;  // sign-extends
  }
  double F64(const char* what) {
    uint64_t bits = U(8, what);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
  float F32(const char* what) {
    auto bits = static_cast<uint32_t>(U(4, what));
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  std::string Text(int length_width, const char* what) {
    uint64_t n = U(length_width, what);
    // Take checks the claimed length before the string is built, so a huge length in a short
    // stream fails without allocating.
    const uint8_t* p = Take(n, what);
    return std::string(reinterpret_cast<const char*>(p), n);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// The cell must not be null, as std::get throws on the wrong alternative; SaveToBytes marks nulls
// in the bitmap and skips them. ReadCell must consume exactly the bytes written here for each
// type.
void WriteCell(Writer& w, TFieldType type, const TDataSet::Cell& cell) {
  switch (type) {
    case ftSingle:
      w.F32(static_cast<float>(std::get<double>(cell)));
      return;
    // These types keep their value as a string and leave the switch for the code below. A new
    // string-held type belongs in this list, or the default would ask its cell for a double and
    // throw.
    case ftGuid:
    case ftString:
    case ftWideString:
    case ftFixedChar:
    case ftFixedWideChar:
    case ftMemo:
    case ftWideMemo:
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
      break;
    default:
      if (StorageOf(type) == TFieldStorage::Integer) {
        w.U(static_cast<uint64_t>(std::get<int64_t>(cell)), FixedWidth(type));
      } else {
        w.F64(std::get<double>(cell));
      }
      return;
  }
  const auto& s = std::get<std::string>(cell);
  if (type == ftGuid) {
    // Written without a length, which relies on GUID cells holding exactly 16 bytes.
    w.Bytes(s.data(), 16);
  } else {
    w.Text(s, 4);
  }
}

// Returns the variant alternative that belongs to the storage of the type; the accessors of TField
// depend on this when they call std::get.
TDataSet::Cell ReadCell(Reader& r, const TFieldDef& def) {
  TFieldType type = def.DataType;
  switch (StorageOf(type)) {
    case TFieldStorage::Integer: {
      int width = FixedWidth(type);
      // Decides how the upper bits are filled: the bytes FF FF are 65535 in an ftWord field but -1
      // in an ftSmallint one.
      bool is_signed = type != ftWord && type != ftLongWord && type != ftByte && type != ftBoolean;
      int64_t v = is_signed ? r.S(width, "integer value")
                            : static_cast<int64_t>(r.U(width, "integer value"));
      if (type == ftBoolean && v > 1) {
        r.Fail(rtl::Format("Boolean value %d of field '%s' is neither 0 nor 1", v, def.Name));
      }
      return v;
    }
    case TFieldStorage::Float: {
      double v =
          type == ftSingle ? static_cast<double>(r.F32("float value")) : r.F64("float value");
      // No JSON form and no use in payroll data: NaN and the infinities are refused.
      if (!std::isfinite(v))
        r.Fail(rtl::Format("value of field '%s' is not a finite number", def.Name));
      return v;
    }
    case TFieldStorage::DateTime: {
      double v = r.F64("date-time value");
      // Written as a negated range test so that NaN, which fails both comparisons, is refused as
      // well.
      if (!(v >= kMinDateTime && v < kMaxDateTime)) {
        r.Fail(rtl::Format("date-time value of field '%s' is out of range", def.Name));
      }
      return v;
    }
    case TFieldStorage::Guid: {
      const uint8_t* p = r.Take(16, "GUID value");
      return std::string(reinterpret_cast<const char*>(p), 16);
    }
    case TFieldStorage::Text: {
      std::string s = r.Text(4, "text value");
      if (!rtl::IsValidUtf8(s)) {
        r.Fail(rtl::Format("text of field '%s' is not valid UTF-8", def.Name));
      }
      return s;
    }
    case TFieldStorage::Bytes:
      return r.Text(4, "bytes value");
  }
  return {};
}

}  // namespace

// Rows go out in the order of rows_ and without their ids, which the loader assigns afresh.
std::string TDataSet::SaveToBytes() const {
  CheckActive();
  std::string out;
  Writer w(out);
  w.Bytes(kMagic, 4);
  w.U(kVersion, 2);
  w.U(0, 2);  // flags
  w.U(fields_.size(), 4);
  for (const auto& f : fields_) {
    w.U(static_cast<uint8_t>(f->DataType()), 1);
    w.U(f->Required() ? 1 : 0, 1);
    w.Text(f->FieldName(), 2);
    w.U(static_cast<uint32_t>(f->Size()), 4);
    // Precision comes from the definition at the field's index, so fields_ and field_defs_ must
    // describe the same columns.
    w.U(static_cast<uint16_t>(field_defs_.Items(f->Index()).Precision), 2);
  }
  w.U(rows_.size(), 4);
  // Rounds up to whole bytes: 8 fields take 1 byte, 9 take 2.
  size_t bitmap_bytes = (fields_.size() + 7) / 8;
  std::string bitmap;
  for (const Row& row : rows_) {
    bitmap.assign(bitmap_bytes, '\0');
    for (size_t i = 0; i < fields_.size(); ++i) {
      // A set bit means null, lowest bit first: field index 10 is bit 2 of byte 1. Such a cell
      // gets no value bytes at all.
      if (std::holds_alternative<std::monostate>(row.cells[i])) bitmap[i / 8] |= char(1 << (i % 8));
    }
    w.Bytes(bitmap.data(), bitmap.size());
    for (size_t i = 0; i < fields_.size(); ++i) {
      if (!std::holds_alternative<std::monostate>(row.cells[i])) {
        WriteCell(w, fields_[i]->DataType(), row.cells[i]);
      }
    }
  }
  return out;
}

void TDataSet::SaveToStream(std::ostream& out) const {
  // The bytes are complete before the first write, so an exception while building them leaves the
  // output stream untouched.
  std::string bytes = SaveToBytes();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw rtl::EWriteError("Error writing the dataset stream");
}

void TDataSet::LoadFromBytes(std::span<const uint8_t> bytes) {
  Reader r(bytes.data(), bytes.size());
  const uint8_t* magic = r.Take(4, "header");
  if (std::memcmp(magic, kMagic, 4) != 0) r.Fail("not a dataset stream (bad magic)");
  auto version = r.U(2, "header");
  if (version != kVersion) r.Fail(rtl::Format("unsupported version %d", version));
  if (r.U(2, "header") != 0) r.Fail("unknown flags");

  // Each definition takes at least 10 bytes, which bounds the count by the input.
  uint64_t field_count = r.U(4, "field count");
  if (field_count == 0) r.Fail("no fields");
  if (field_count > kMaxFields)
    r.Fail(rtl::Format("%d fields (at most %d)", field_count, kMaxFields));
  // The 10 bytes are type 1, flags 1, name length 2, size 4 and precision 2, with an empty name.
  r.Need(field_count * 10, "field definitions");
  TFieldDefs defs;
  std::unordered_set<std::string> names;
  for (uint64_t i = 0; i < field_count; ++i) {
    auto code = static_cast<uint8_t>(r.U(1, "field type"));
    if (code == 0 || code > kLastFieldTypeCode) r.Fail(rtl::Format("unknown field type %d", code));
    auto flags = r.U(1, "field flags");
    if (flags > 1) r.Fail("unknown field flags");
    std::string name = r.Text(2, "field name");
    // Comparing the sizes before and after Trim refuses names with blanks at either end.
    if (name.empty() || name.size() > kMaxNameBytes || !rtl::IsValidUtf8(name) ||
        rtl::Trim(name).size() != name.size()) {
      r.Fail(rtl::Format("invalid name of field %d", i + 1));
    }
    // Names are compared in upper case, so "Name" and "NAME" count as duplicates.
    if (!names.insert(rtl::UpperCase(name)).second) {
      r.Fail(rtl::Format("duplicate field name '%s'", name));
    }
    TFieldDef& def = defs.items_.emplace_back();
    def.Name = std::move(name);
    def.DataType = static_cast<TFieldType>(code);
    def.Required = flags & 1;
    auto size = r.U(4, "field size");
    if (size > 0x7FFFFFFF) r.Fail(rtl::Format("invalid size of field '%s'", def.Name));
    def.Size = static_cast<int>(size);
    def.Precision = static_cast<int>(r.U(2, "field precision"));
  }

  size_t bitmap_bytes = (field_count + 7) / 8;
  uint64_t row_count = r.U(4, "row count");
  // Every row has at least one bitmap byte, so the input bounds the row count even if all values
  // are null. The product cannot overflow: a 32-bit count times at most 512 bytes.
  r.Need(row_count * bitmap_bytes, "rows");
  if (row_count * field_count > kMaxCells) {
    r.Fail(rtl::Format("%d rows of %d fields exceed the limit of %d values", row_count, field_count,
                       kMaxCells));
  }
  std::vector<Row> rows;
  rows.reserve(row_count);
  const auto& list = defs.List();
  for (uint64_t n = 0; n < row_count; ++n) {
    const uint8_t* bitmap = r.Take(bitmap_bytes, "null bitmap");
    // With 10 fields only the low 2 bits of the last byte are in use, so the byte shifted right by
    // 2 must be 0. A multiple of 8 leaves no spare bits to test.
    if (field_count % 8 != 0 && (bitmap[bitmap_bytes - 1] >> (field_count % 8)) != 0) {
      r.Fail("null bitmap has bits past the last field");
    }
    // Row ids run from 1. The cells start out default-built, and a set bitmap bit leaves its cell
    // that way as the null.
    Row row{n + 1, std::vector<Cell>(field_count)};
    for (size_t i = 0; i < field_count; ++i) {
      if (bitmap[i / 8] & (1 << (i % 8))) continue;
      row.cells[i] = ReadCell(r, list[i]);
    }
    rows.push_back(std::move(row));
  }
  if (r.Remaining() != 0) r.Fail(rtl::Format("%d bytes after the last row", r.Remaining()));

  // Nothing changes until the whole stream has been read.
  Close();
  field_defs_ = std::move(defs);
  Open();
  rows_ = std::move(rows);
  // Continues after the ids given above: three loaded rows have 1 to 3, and the next gets 4.
  next_row_id_ = rows_.size() + 1;
  RebuildView(0);
  First();
}

void TDataSet::LoadFromBytes(std::string_view bytes) {
  LoadFromBytes(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void TDataSet::LoadFromStream(std::istream& in) {
  // Reads to the end of the input, so the dataset must be the last thing in it; bytes that follow
  // are refused as trailing data.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw rtl::EReadError("Error reading the dataset stream");
  LoadFromBytes(std::string_view(bytes));
}

}  // namespace dataset
