// The binary stream form: round trips of every field type, the exact bytes
// of a small stream, and rejection of malformed or truncated streams.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

#include "platform/dataset/dataset.h"

namespace dataset {
namespace {

// One field of every type, rows: all set, all null, alternating.
void MakeEveryType(TMemTable& ds) {
  // Walks the type codes from 1 up and uses the code as the field's size too, so the sizes differ
  // and a mix-up between fields would show. The field name is the type name without its first two
  // letters: ftString gives "String", which is looked up below.
  for (uint8_t code = 1; code <= kLastFieldTypeCode; ++code) {
    auto type = static_cast<TFieldType>(code);
    ds.FieldDefs().Add(std::string(FieldTypeName(type)).substr(2), type, code);
  }
  ds.CreateDataSet();
  // The parameter is a plain function pointer, so the lambdas passed in must not capture anything.
  // Fields that are skipped stay null, as Append left them.
  auto fill = [&ds](bool (*keep)(int)) {
    ds.Append();
    for (int i = 0; i < ds.FieldCount(); ++i) {
      if (!keep(i)) continue;
      TField& f = ds.Fields(i);
      switch (StorageOf(f.DataType())) {
        case TFieldStorage::Integer:
          // Columns with an even index get the largest value of their type and odd ones get one
          // less, so a value stored too narrowly would not survive.
          f.SetAsLargeInt(IntRangeOf(f.DataType()).Max - i % 2);
          break;
        case TFieldStorage::Float:
          // A fraction of one half is exact in binary, so the value comes back equal after
          // storing.
          f.SetAsFloat(-1234.5 - i);
          break;
        case TFieldStorage::DateTime:
          f.SetAsDateTime(rtl::EncodeDateTime(2024, 2, 29, 23, 59, 58, 999));
          break;
        case TFieldStorage::Text:
          // Quotes, a line break and multi-byte letters show that text is stored by length and not
          // by a delimiter. The column number tells neighbouring values apart.
          f.SetAsString("Кирилица \"x\"\n" + std::to_string(i));
          break;
        case TFieldStorage::Bytes:
          f.SetAsBytes(TBytes{0, 255, 10, 13, static_cast<uint8_t>(i)});
          break;
        case TFieldStorage::Guid:
          f.SetAsString("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
          break;
      }
    }
    ds.Post();
  };
  fill([](int) { return true; });
  fill([](int) { return false; });
  fill([](int i) { return i % 2 == 0; });
  // The new row becomes the current one, so the Edit below changes this row.
  ds.AppendRecord({});  // an empty row after the rest
  ds.Edit();
  ds.FieldByName("String").SetAsString("");  // empty text is not null
  ds.Post();
}

TEST(DataSetStreamTest, EveryTypeAndNullRoundTrips) {
  TMemTable source;
  MakeEveryType(source);
  std::string bytes = source.SaveToBytes();

  TMemTable copy;
  copy.LoadFromBytes(bytes);
  ASSERT_TRUE(copy.Active());
  EXPECT_EQ(copy.RecNo(), 1);
  ASSERT_EQ(copy.FieldCount(), source.FieldCount());
  for (int i = 0; i < source.FieldCount(); ++i) {
    EXPECT_EQ(copy.Fields(i).FieldName(), source.Fields(i).FieldName());
    EXPECT_EQ(copy.Fields(i).DataType(), source.Fields(i).DataType());
    EXPECT_EQ(copy.Fields(i).Size(), source.Fields(i).Size());
  }
  ASSERT_EQ(copy.RecordCount(), 4);
  // The loop watches the end of source alone, which is why the row counts are asserted to be equal
  // first.
  for (source.First(), copy.First(); !source.Eof(); source.Next(), copy.Next()) {
    for (int i = 0; i < source.FieldCount(); ++i) {
      EXPECT_EQ(copy.Fields(i).IsNull(), source.Fields(i).IsNull())
          << source.Fields(i).FieldName() << " row " << source.RecNo();
      EXPECT_EQ(copy.Fields(i).AsVariant(), source.Fields(i).AsVariant())
          << source.Fields(i).FieldName() << " row " << source.RecNo();
    }
  }
  // The loop would also pass if both datasets held null here, so the empty text of the fourth row
  // is checked on its own.
  copy.Last();
  EXPECT_FALSE(copy.FieldByName("String").IsNull());
  EXPECT_EQ(copy.SaveToBytes(), bytes);  // the form is canonical

  std::istringstream in(bytes);
  TMemTable from_stream;
  from_stream.LoadFromStream(in);
  EXPECT_EQ(from_stream.RecordCount(), 4);
}

// The bytes of a small stream, as docs/dataset-stream.md describes them.
std::string SmallStream() {
  // The exact-bytes test spells out this stream and the malformed cases patch it at fixed offsets.
  // Changing a field or a row here means reworking both.
  TMemTable ds;
  ds.FieldDefs().Add("Id", ftInteger, 0, true);
  ds.FieldDefs().Add("N", ftString, 5);
  ds.CreateDataSet();
  ds.AppendRecord({-2, "ab"});
  ds.AppendRecord({1, Variant()});
  return ds.SaveToBytes();
}

TEST(DataSetStreamTest, ExactBytesOfASmallStream) {
  // The length 55 is needed because the literal holds zero bytes; without it the string would end
  // after the version byte. "ab" is a separate literal because a hex escape would otherwise take
  // the letters as more digits. Integers are little-endian, so -2 is FE FF FF FF. A null takes no
  // room in its row: the second row is a bitmap byte and four bytes for Id.
  const std::string expected(
      "KVDS\x01\x00\x00\x00"                        // magic, version 1, flags 0
      "\x02\x00\x00\x00"                            // 2 fields
      "\x03\x01\x02\x00Id\x00\x00\x00\x00\x00\x00"  // ftInteger, required, "Id", size 0, precision
                                                    // 0
      "\x01\x00\x01\x00N\x05\x00\x00\x00\x00\x00"   // ftString, "N", size 5
      "\x02\x00\x00\x00"                            // 2 rows
      "\x00\xFE\xFF\xFF\xFF\x02\x00\x00\x00"
      "ab"                     // no nulls, -2, "ab"
      "\x02\x01\x00\x00\x00",  // field 2 null, 1
      55);
  EXPECT_EQ(SmallStream(), expected);
}

TEST(DataSetStreamTest, EveryTruncationIsRejected) {
  TMemTable source;
  MakeEveryType(source);
  std::string bytes = source.SaveToBytes();
  // Runs from the empty input to one byte short of the whole. The full length is left out because
  // it loads.
  for (size_t n = 0; n < bytes.size(); ++n) {
    TMemTable ds;
    EXPECT_THROW(ds.LoadFromBytes(std::string_view(bytes.data(), n)), EDatasetStreamError) << n;
    EXPECT_FALSE(ds.Active());
  }
}

void PutU32(std::string& s, size_t at, uint32_t v) {
  // Writes the low byte first: 5000, or 0x1388, becomes 88 13 00 00. It overwrites four bytes that
  // must already exist, so callers building a stream resize it first.
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

TEST(DataSetStreamTest, MalformedStreamsAreRejectedWithAClearMessage) {
  // Offsets into SmallStream(): field count 8, first type 12, first name 14,
  // second name length 26, row count 35, first row 39 with its text length
  // at 44 and text at 48, second row's bitmap 50.
  struct Case {
    const char* what;
    // Edits a fresh copy of the small stream. The duplicate-name case swaps four bytes (length 2,
    // "Id") for three (length 1, "n"), and "n" clashes with "N" because names ignore case. A field
    // count of 4000 passes the limit that 5000 breaks, so it fails later, when the bytes run out.
    // The stray bit 0x06 marks fields 2 and 3 null where there are just two fields.
    std::function<void(std::string&)> corrupt;
    const char* message_part;
  } cases[] = {
      {"magic", [](std::string& s) { s[0] = 'X'; }, "bad magic"},
      {"version", [](std::string& s) { s[4] = 2; }, "unsupported version 2"},
      {"flags", [](std::string& s) { s[6] = 1; }, "unknown flags"},
      {"no fields", [](std::string& s) { PutU32(s, 8, 0); }, "no fields"},
      {"too many fields", [](std::string& s) { PutU32(s, 8, 5000); }, "5000 fields"},
      {"huge field count", [](std::string& s) { PutU32(s, 8, 0xFFFFFFFF); }, "fields"},
      {"fields beyond the data", [](std::string& s) { PutU32(s, 8, 4000); }, "truncated"},
      {"unknown type", [](std::string& s) { s[12] = 31; }, "unknown field type 31"},
      {"type zero", [](std::string& s) { s[12] = 0; }, "unknown field type 0"},
      {"field flags", [](std::string& s) { s[13] = 4; }, "unknown field flags"},
      {"duplicate name", [](std::string& s) { s.replace(14, 4, std::string("\x01\x00n", 3)); },
       "duplicate field name 'N'"},
      {"empty name", [](std::string& s) { s[26] = 0; }, "invalid name of field 2"},
      {"huge row count", [](std::string& s) { PutU32(s, 35, 0xFFFFFFFF); }, "truncated rows"},
      {"text past the end", [](std::string& s) { PutU32(s, 44, 0x7FFFFFFF); }, "truncated"},
      {"stray null bit", [](std::string& s) { s[50] = 0x06; }, "past the last field"},
      {"trailing byte", [](std::string& s) { s.push_back('\0'); }, "1 bytes after the last row"},
      {"invalid UTF-8 text", [](std::string& s) { s[48] = '\xC3'; }, "not valid UTF-8"},
  };
  for (const auto& c : cases) {
    std::string bytes = SmallStream();
    c.corrupt(bytes);
    TMemTable ds;
    try {
      ds.LoadFromBytes(bytes);
      // Reached only when the load did not throw. The loop goes on, so one bad case does not hide
      // the rest.
      ADD_FAILURE() << c.what;
    } catch (const EDatasetStreamError& e) {
      EXPECT_NE(e.Message().find(c.message_part), std::string::npos)
          << c.what << ": " << e.Message();
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(e.Message().rfind("Invalid dataset stream at offset ", 0), 0u) << e.Message();
    }
  }
}

TEST(DataSetStreamTest, ValueChecksOfTypedFields) {
  TMemTable ds;
  ds.FieldDefs().Add("B", ftBoolean);
  ds.FieldDefs().Add("D", ftDateTime);
  ds.FieldDefs().Add("F", ftFloat);
  ds.CreateDataSet();
  ds.AppendRecord({true, Variant::FromDateTime(1.5), 2.5});
  std::string good = ds.SaveToBytes();
  // The row takes 1 + 1 + 8 + 8 = 18 bytes, which puts the Boolean at row + 1, the date-time at
  // row + 2 and the float at row + 10.
  size_t row = good.size() - 18;  // bitmap, Boolean, date-time, float
  std::string bad_bool = good;
  bad_bool[row + 1] = 2;
  EXPECT_THROW(ds.LoadFromBytes(bad_bool), EDatasetStreamError);
  // Not a number, a day count far too large, and one some 27,000 years before the base date.
  for (double bad : {std::nan(""), 1e300, -1e7}) {
    std::string bad_date = good;
    // The bytes are copied because this offset need not be aligned for a double.
    std::memcpy(&bad_date[row + 2], &bad, 8);
    EXPECT_THROW(ds.LoadFromBytes(bad_date), EDatasetStreamError) << bad;
  }
  for (double bad : {std::nan(""), HUGE_VAL}) {
    std::string bad_float = good;
    std::memcpy(&bad_float[row + 10], &bad, 8);
    EXPECT_THROW(ds.LoadFromBytes(bad_float), EDatasetStreamError) << bad;
  }
  // The unpatched bytes still load into the same dataset, so the failures above came from the
  // patched values.
  ds.LoadFromBytes(good);
  EXPECT_EQ(ds.FieldByName("F").AsFloat(), 2.5);
}

TEST(DataSetStreamTest, ValueCountIsCappedAndAFailedLoadChangesNothing) {
  // 4096 fields of all-null rows: 512 bytes a row, 1025 rows exceed 2^22 values.
  std::string s("KVDS\x01\x00\x00\x00", 8);
  // Makes room for the field count, which PutU32 then fills in.
  s.resize(12);
  PutU32(s, 8, 4096);
  for (int i = 0; i < 4096; ++i) {
    std::string name = "F" + std::to_string(i);
    // A field entry is type, flags, a two-byte name length, the name, then six bytes of size and
    // precision. The longest name, "F4095", has five characters, so the high length byte stays
    // zero.
    s += '\x03';
    s += '\x00';
    s += static_cast<char>(name.size());
    s += '\x00';
    s += name;
    s.append(6, '\0');
  }
  size_t count_at = s.size();
  s.resize(s.size() + 4);
  PutU32(s, count_at, 1025);
  // Each set bit marks a null, and 4096 fields need 512 bytes of bitmap, so no values follow. The
  // rows are complete, which leaves the value limit as the reason to refuse: 1024 rows would be
  // exactly 2^22 values, and 1025 go past it.
  s.append(1025 * 512, '\xFF');

  TMemTable ds;
  // The dataset is open and holds a row before the load, so the checks at the end can tell whether
  // the failure disturbed it.
  ds.FieldDefs().Add("Keep", ftInteger);
  ds.CreateDataSet();
  ds.AppendRecord({42});
  try {
    ds.LoadFromBytes(s);
    FAIL();
  } catch (const EDatasetStreamError& e) {
    EXPECT_NE(e.Message().find("exceed the limit"), std::string::npos) << e.Message();
  }
  ASSERT_TRUE(ds.Active());
  EXPECT_EQ(ds.FieldByName("Keep").AsInteger(), 42);
}

TEST(DataSetStreamTest, ClosedDatasetCannotBeSaved) {
  TMemTable ds;
  // The field is defined but the table is never created, so the dataset is still closed.
  ds.FieldDefs().Add("A", ftInteger);
  EXPECT_THROW(ds.SaveToBytes(), rtl::EDatabaseError);
}

}  // namespace
}  // namespace dataset
