// Datasets from streams, Base64 and zlib-compressed text, and the portal's
// period condition.

#include <gtest/gtest.h>
#include <zlib.h>

#include "web_model/dataset_tools/dataset_streams.h"
#include "web_model/dataset_tools/web_portal_common.h"

namespace kavet {
namespace {

// Packs text into a zlib stream at level 9 for the inflating tests. compressBound gives the
// worst-case size for the buffer, compress2 then overwrites size with the length really written,
// and resize cuts the unused tail so that no stray bytes follow the stream.
std::vector<uint8_t> Compress(const std::string& text) {
  uLongf size = compressBound(text.size());
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
  out.resize(size);
  return out;
}

// Returns a view, not a copy, so the string must outlive the span. A temporary argument is good
// only until the end of the full expression that makes the call.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(DatasetStreamsTest, LoadsADatasetFromTheStartOfTheStream) {
  dataset::TMemTable source;
  source.FieldDefs().Add("Idx", dataset::ftInteger);
  source.CreateDataSet();
  source.AppendRecord({11});
  source.AppendRecord({12});
  std::stringstream stream(source.SaveToBytes());
  stream.seekg(0, std::ios::end);  // a stream left at its end by its writer

  dataset::TMemTable ds;
  LoadDataSetFromBinaryStream(ds, stream);
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(ds.FieldByName("Idx").AsInteger(), 11);

  std::stringstream garbage("not a dataset");
  EXPECT_THROW(LoadDataSetFromBinaryStream(ds, garbage), dataset::EDatasetStreamError);
  EXPECT_EQ(ds.RecordCount(), 2);  // the dataset keeps what it had
}

TEST(DatasetStreamsTest, Base64AndText) {
  auto stream = Base64ToStream("S2F2ZXQ=");
  EXPECT_EQ(stream->tellg(), 0);
  EXPECT_EQ(stream->str(), "Kavet");
  // The asterisk is outside the Base64 alphabet, so decoding raises an error instead of skipping
  // the character.
  EXPECT_THROW(Base64ToStream("S2F*"), rtl::EConvertError);

  std::stringstream empty;
  EXPECT_EQ(StreamToString(empty, false), "");
  // Empty input gives empty text even with inflating on, although zero bytes are not a complete
  // zlib stream.
  EXPECT_EQ(StreamToString(empty, true), "");
  // Windows-1251 bytes become UTF-8 text.
  std::string cp1251("\xCA\xE0\xE2\xE5\xF2 \xB9", 7);
  EXPECT_EQ(StreamToString(Bytes(cp1251), false), "Кавет №");
  std::vector<uint8_t> packed = Compress(cp1251 + " {\"a\":1}");
  std::stringstream stream2(std::string(packed.begin(), packed.end()));
  // The read position is left inside the zlib header. The full text still comes back, so reading
  // must begin at the start of the stream.
  stream2.seekg(3);
  EXPECT_EQ(StreamToString(stream2, true), "Кавет № {\"a\":1}");
}

TEST(DatasetStreamsTest, InflatingStopsAtItsLimitAndRejectsGarbage) {
  std::vector<uint8_t> bomb = Compress(std::string(100000, 'a'));
  EXPECT_EQ(StreamToString(bomb, true, 100000).size(), 100000u);
  // The limit is inclusive: 100000 bytes pass a limit of 100000, and one less throws rather than
  // returning shortened text.
  EXPECT_THROW(StreamToString(bomb, true, 99999), rtl::EZLibError);
  EXPECT_THROW(StreamToString(Bytes("plain text"), true), rtl::EZLibError);
  // The last four bytes of a zlib stream are its Adler-32 checksum, so this input holds all the
  // data but never reaches a proper end.
  std::vector<uint8_t> cut(bomb.begin(), bomb.end() - 4);
  EXPECT_THROW(StreamToString(cut, true), rtl::EZLibError);
}

TEST(WebPortalCommonTest, AppQuitFilter) {
  const std::string year2024 =
      "(Employees.QuitDate>'01.01.2024' or Employees.QUITDATE is null) and "
      "(Employees.APPDATE<='31.12.2024')";
  EXPECT_EQ(TWebPortalCommon::SQLAppQuitFilter(true, 2024, false), year2024);
  EXPECT_EQ(TWebPortalCommon::SQLAppQuitFilter(true, 2024, true), " and " + year2024);

  rtl::DateParts today = rtl::DecodeDateTime(rtl::Date());
  std::string expected = rtl::Format(
      "(Employees.QuitDate>'%02d.%02d.%04d' or Employees.QUITDATE is null) and "
      "(Employees.APPDATE<='%02d.%02d.%04d')",
      today.day, today.month, today.year, rtl::DaysInMonth(today.year, today.month), today.month,
      today.year);
  // With the first argument false the year 1990 is ignored: the period runs from today to the last
  // day of the current month.
  EXPECT_EQ(TWebPortalCommon::SQLAppQuitFilter(false, 1990, false), expected);
}

}  // namespace
}  // namespace kavet
