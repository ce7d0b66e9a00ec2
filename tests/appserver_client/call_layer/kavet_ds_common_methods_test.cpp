// Callback ids and the stream copies of the connection and the typed clients.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

#include "appserver_client/call_layer/dbx_command_manager.h"
#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "appserver_client/call_layer/kavet_ds_common_methods.h"
#include "core/helpers/helper_exceptions.h"
#include "platform/rtl/exceptions.h"

namespace kavet {
namespace {

// The call layer and the helpers raise one class under one name: a file that
// sees both declarations compiles, and a handler for one catches the other.
static_assert(std::is_same_v<EInvalidOpException, rtl::EInvalidOpException>);

// The id is a fixed prefix and the channel as eight upper-case hex digits of its 32-bit pattern,
// which is why -1 becomes FFFFFFFF and must come back as -1.
TEST(CallbackIdTest, GeneratesAndExtractsTheChannelNumber) {
  EXPECT_EQ(TKavetDSCommonMethods::GenerateCallbackId(255), "KavetCB000000FF");
  EXPECT_EQ(TKavetDSCommonMethods::GenerateCallbackId(0), "KavetCB00000000");
  EXPECT_EQ(TKavetDSCommonMethods::GenerateCallbackId(-1), "KavetCBFFFFFFFF");
  for (int32_t channel : {0, 1, 255, 0x7FFFFFFF, -1}) {
    EXPECT_EQ(
        TKavetDSCommonMethods::ExtractChannelNo(TKavetDSCommonMethods::GenerateCallbackId(channel)),
        channel);
  }
  // An id without the exact prefix gives 0 and does not raise, so a result of 0 can also mean a
  // foreign id.
  EXPECT_EQ(TKavetDSCommonMethods::ExtractChannelNo("Other000000FF"), 0);
  EXPECT_EQ(TKavetDSCommonMethods::ExtractChannelNo("kavetcb000000FF"), 0);  // case counts
  EXPECT_EQ(TKavetDSCommonMethods::ExtractChannelNo("KavetCBff"), 255);
  // Once the prefix matches, the rest must be a hex number of at most 32 bits: no digits, other
  // letters, a sign, or the nine digits of 1FFFFFFFF all raise.
  for (const char* bad : {"KavetCB", "KavetCBxyz", "KavetCB-1", "KavetCB1FFFFFFFF"}) {
    EXPECT_THROW(TKavetDSCommonMethods::ExtractChannelNo(bad), rtl::EConvertError) << bad;
  }
}

// A source that counts its reads, to show where the copy stops.
struct TCountingSource {
  std::string bytes;
  std::size_t position = 0;
  int reads = 0;
  std::size_t Read(void* buffer, std::size_t count) {
    ++reads;
    // Near the end this falls below count, and at the end it is 0; such a short read is what tells
    // the copy to stop.
    std::size_t n = std::min(count, bytes.size() - position);
    std::copy_n(bytes.data() + position, n, static_cast<char*>(buffer));
    position += n;
    return n;
  }
};

// A full chunk does not show that the source is at its end, so exact multiples cost one more read
// that returns 0: one chunk takes two reads, two chunks take three. One chunk plus one byte also
// takes two, the second being short.
TEST(ReadEntireStreamTest, CopiesInChunksUntilAShortRead) {
  struct TCase {
    std::size_t size;
    int reads;
  };
  const std::size_t chunk = TKavetDSCommonMethods::kCopyBufferSize;
  for (TCase c :
       {TCase{0, 1}, TCase{100, 1}, TCase{chunk, 2}, TCase{chunk + 1, 2}, TCase{2 * chunk, 3}}) {
    TCountingSource source;
    for (std::size_t i = 0; i < c.size; ++i) {
      // The pattern holds zeros and values above 127, so a copy that treated the data as text
      // would show.
      source.bytes.push_back(static_cast<char>(i * 7));
    }
    std::stringstream target;
    TKavetDSCommonMethods::ReadEntireStream(source, target);
    EXPECT_EQ(source.reads, c.reads) << c.size;
    EXPECT_EQ(target.str(), source.bytes) << c.size;
    // The target is handed back rewound, ready to be read from its start.
    EXPECT_EQ(target.tellg(), 0) << c.size;
  }
}

TEST(ReadEntireStreamTest, NewStreamFromAServerStream) {
  dbx::TDBXStream server_stream(dbx::TBytes{1, 2, 3});
  auto copy = TKavetDSCommonMethods::ReadEntireStream(&server_stream);
  EXPECT_EQ(copy->str(), std::string("\x01\x02\x03"));
  EXPECT_EQ(copy->tellg(), 0);
  try {
    TKavetDSCommonMethods::ReadEntireStream(nullptr);
    // Without this, a call that raised nothing would skip the handler and the test would pass.
    FAIL() << "a missing stream must raise";
  } catch (const EInvalidOpException& e) {
    EXPECT_EQ(e.Message(),
              "EArgumentNilException in ReadEntireStream(): DataSnapStream not assigned");
  }
}

TEST(StreamConversionTest, ByteArraysAndStreams) {
  // Zeros at both ends and a 0xFF catch a conversion that stops at a terminator or mangles high
  // bytes.
  dataset::TBytes bytes = {0, 'a', 0xFF, 0};
  auto stream = TKavetDSCommonMethods::OleVariantToStream(dataset::Variant(bytes));
  // The length is given because a plain literal would end at its leading zero.
  EXPECT_EQ(stream->str(), std::string("\0a\xFF\0", 4));
  EXPECT_EQ(stream->tellg(), 0);

  // From position 0 whatever the position, which is kept.
  stream->seekg(2);
  dataset::Variant back = TKavetDSCommonMethods::StreamToOleVariant(stream.get(), false);
  EXPECT_EQ(back.AsBytes(), bytes);
  EXPECT_EQ(stream->tellg(), 2);
  // A server stream is read through a copy, from where it stands.
  dataset::Variant rest = TKavetDSCommonMethods::StreamToOleVariant(stream.get(), true);
  // The position is still 2, so only the last two of the four bytes are left to read.
  EXPECT_EQ(rest.AsBytes(), (dataset::TBytes{0xFF, 0}));

  // The final zero is missing from the text while the leading one stays. The text begins at the
  // first byte, although the read before went on from position 2.
  EXPECT_EQ(TKavetDSCommonMethods::MemoryStreamToAnsiString(*stream), std::string("\0a\xFF", 3));

  try {
    TKavetDSCommonMethods::OleVariantToStream(dataset::Variant("text"));
    FAIL() << "a variant that is not a byte array must raise";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(),
              "Executing method OleVariantToStream(): the variant is not a byte array");
  }
  try {
    TKavetDSCommonMethods::StreamToOleVariant(nullptr, false);
    FAIL() << "a missing stream must raise";
  } catch (const rtl::EArgumentNilException& e) {
    EXPECT_EQ(e.Message(), "TKavetDSCommonMethods.StreamToOleVariant: stream not assigned!");
  }
}

// A round trip: what DataSetToStream writes must load into a table that has no field definitions
// of its own.
TEST(StreamConversionTest, DataSetInItsBinaryForm) {
  dataset::TMemTable table;
  table.FieldDefs().Add("Id", dataset::TFieldType::ftInteger);
  table.CreateDataSet();
  table.AppendRecord({dataset::Variant(7)});
  auto stream = TKavetDSCommonMethods::DataSetToStream(table);
  EXPECT_EQ(stream->tellg(), 0);
  dataset::TMemTable loaded;
  loaded.LoadFromStream(*stream);
  ASSERT_EQ(loaded.RecordCount(), 1);
  EXPECT_EQ(loaded.FieldByName("Id").AsInteger(), 7);
}

// Each case leaves out one argument and gives a usable other one, so the message can be tied to
// the missing argument.
TEST(DbxCommandManagerTest, NeedsAClassNameAndACallback) {
  try {
    TDbxCommandManager manager("", [](bool) {});
    FAIL();
  } catch (const rtl::EArgumentException& e) {
    EXPECT_EQ(e.Message(), "ServerMethodsClassName must be assigned!");
  }
  try {
    TDbxCommandManager manager("TKavetServerMethods", nullptr);
    FAIL();
  } catch (const rtl::EArgumentException& e) {
    EXPECT_EQ(e.Message(), "Assigned(OnCommandExecutingProc)");
  }
}

}  // namespace
}  // namespace kavet
