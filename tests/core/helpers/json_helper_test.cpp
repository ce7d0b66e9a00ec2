/*
 * Runs JSON conversion in both directions. The helpers build the input in steps, Windows-1251
 * text, then zlib, then Base64, and the code under test undoes them in reverse. Input can be
 * spoiled after any step, which shows that each stage reports its own kind of exception and that
 * empty content gives a null object instead of an error.
 */
#include "core/helpers/json_helper.h"

#include "core/helpers/generics.h"

#include <gtest/gtest.h>
#include <nettle/base64.h>
#include <zlib.h>

#include "platform/rtl/codepage.h"
#include "tests/core/helpers/test_messages.h"

namespace kavet {
namespace {

using testing_support::MessageOf;

// The smallest type that offers the two members the helper is used with here: one writes the
// object to JSON, the other makes a new object from it.
struct TDay {
  int Id = 0;
  std::string Name;

  json::Value ToJsonObject(const TJsonOptions&) const {
    return json::Value::NewObject().AddPair("id", Id).AddPair("name", Name);
  }
  static std::unique_ptr<TDay> JsonToObject(const json::Value& object, const TJsonOptions&) {
    auto day = std::make_unique<TDay>();
    object.TryGetValue("id", day->Id);
    object.TryGetValue("name", day->Name);
    return day;
  }
};

std::string Base64(const std::string& bytes) {
  // The macro gives the exact encoded length, padding included, so the text needs no trimming. The
  // encoder adds no terminating zero.
  std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(text.data(), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  return text;
}

std::string Compress(const std::string& bytes) {
  // compressBound is an upper limit. compress2 reads the variable as the buffer's capacity and
  // overwrites it with the length used, so the resize below is needed to cut off the unused zeros.
  uLongf size = compressBound(bytes.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), Z_BEST_COMPRESSION);
  out.resize(size);
  return out;
}

// What the application server sends: Windows-1251 JSON, compressed, in Base64.
std::string Wrap(const std::string& utf8_json) {
  return Base64(Compress(rtl::Utf8ToCp1251(utf8_json)));
}

TEST(JsonHelperTest, ObjectListToJsonArrayKeepsListOrder) {
  std::vector<std::unique_ptr<TDay>> days;
  days.push_back(std::make_unique<TDay>(TDay{1, "Mon"}));
  // A null entry must become a JSON null; skipping it would shift the positions of the objects
  // after it.
  days.push_back(nullptr);
  days.push_back(std::make_unique<TDay>(TDay{2, "Tue"}));
  EXPECT_EQ(TJsonHelper::ObjectListToJsonArray(days).ToString(),
            R"([{"id":1,"name":"Mon"},null,{"id":2,"name":"Tue"}])");
  EXPECT_EQ(TJsonHelper::ObjectListToJsonArray(std::vector<TDay>{}).ToString(), "[]");
  // A vector of plain objects is accepted as well as one of owning pointers.
  EXPECT_EQ(TJsonHelper::ObjectListToJsonArray(std::vector<TDay>{{3, "Wed"}}).ToString(),
            R"([{"id":3,"name":"Wed"}])");
}

TEST(JsonHelperTest, CompressedBase64ToObjectReadsTheServersText) {
  // The Cyrillic name comes back intact only if the bytes are read as Windows-1251 and not as
  // UTF-8.
  auto day = TJsonHelper::CompressedBase64ToObject<TDay>(Wrap(R"({"id":7,"name":"Неделя"})"), {});
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->Id, 7);
  EXPECT_EQ(day->Name, "Неделя");

  // Four forms of "nothing": no text at all, a compressed empty text, blanks alone, and the JSON
  // null.
  for (const std::string& text : {std::string(), Wrap(""), Wrap("  \r\n"), Wrap("null")}) {
    EXPECT_EQ(TJsonHelper::CompressedBase64ToObject<TDay>(text, {}), nullptr) << text;
  }
}

TEST(JsonHelperTest, CompressedBase64ToObjectRefusesBadInput) {
  EXPECT_EQ(MessageOf([] { TJsonHelper::CompressedBase64ToObject<TDay>(Wrap("[1]"), {}); }),
            "EJSONException: TJsonHelper.CompressedBase64ToObject: a JSON array cannot be read "
            "as TDay");
  // One failure for each stage: cut-off JSON inside good compression, characters outside the
  // Base64 alphabet, and good Base64 around bytes that were never compressed.
  EXPECT_THROW(TJsonHelper::CompressedBase64ToObject<TDay>(Wrap("{\"id\":"), {}),
               rtl::EJSONException);
  EXPECT_THROW(TJsonHelper::CompressedBase64ToObject<TDay>("not*base64!", {}), rtl::EConvertError);
  EXPECT_THROW(TJsonHelper::CompressedBase64ToObject<TDay>(Base64("{\"id\":1}"), {}),
               rtl::EZLibError);
  // Half of a valid stream starts correctly and then runs out, so it has its own message, apart
  // from data that is not zlib at all.
  const std::string compressed = Compress("{\"id\":1,\"name\":\"a long enough name\"}");
  EXPECT_EQ(MessageOf([&] {
              TJsonHelper::CompressedBase64ToObject<TDay>(
                  Base64(compressed.substr(0, compressed.size() / 2)), {});
            }),
            "EZLibError: Compressed data is truncated");
}

TEST(JsonHelperTest, InflatingStopsAtTheSizeLimit) {
  // One byte over the 64 MiB limit (64 * 1024 * 1024 = 67108864). Repeated blanks shrink to under
  // 100 KiB, so the size of the input says nothing about the output and the limit has to act while
  // inflating.
  const std::string bomb = Compress(std::string(kMaxInflatedSize + 1, ' '));
  EXPECT_LT(bomb.size(), 100 * 1024u);
  EXPECT_EQ(MessageOf([&] { TJsonHelper::CompressedBase64ToObject<TDay>(Base64(bomb), {}); }),
            "EZLibError: Decompressed data exceeds the limit of 67108864 bytes");

  const std::string exact = Compress(std::string(1000, 'x'));
  const auto* bytes = reinterpret_cast<const uint8_t*>(exact.data());
  // The limit is inclusive: 1000 bytes pass with a limit of 1000 and fail with 999.
  EXPECT_EQ(InflateZlib({bytes, exact.size()}, 1000).size(), 1000u);
  EXPECT_THROW(InflateZlib({bytes, exact.size()}, 999), rtl::EZLibError);
}

TEST(JsonHelperTest, DefaultOptionsAreTheBitValue8852) {
  // 8852 is 8192 + 512 + 128 + 16 + 4, so bits 13, 9, 7, 4 and 2 are set. Reordering the option
  // enumeration changes this number even if the same options stay chosen.
  EXPECT_EQ(TSetConvertor::FromSet(DefaultJsonOptions()), 8852);
}

}  // namespace
}  // namespace kavet
