/*
 * Checks the Base64 encoder against fixed texts, and its two decoders, one lenient and one strict
 * about groups, against both good and broken input.
 */
#include "core/crypto/base64.h"

#include <gtest/gtest.h>

namespace kavet {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodesWithPaddingAndBreaksLinesAt76) {
  EXPECT_EQ(TBase64::Encode(Bytes("")), "");
  EXPECT_EQ(TBase64::Encode(Bytes("A")), "QQ==");
  EXPECT_EQ(TBase64::Encode(Bytes("AB")), "QUI=");
  EXPECT_EQ(TBase64::Encode(Bytes("ABC")), "QUJD");
  // 58 bytes are 19 whole groups and one byte over: 19 * 4 = 76 characters fill the first line,
  // and the last 0xFF becomes "/w==" on the second.
  const std::string encoded = TBase64::Encode(std::vector<uint8_t>(58, 0xFF));
  EXPECT_EQ(encoded, std::string(76, '/') + "\r\n" + "/w==");
}

TEST(Base64, LenientDecoderSkipsEverythingOutsideTheAlphabet) {
  struct Case {
    std::string_view text;
    std::string_view bytes;
  } cases[] = {
      {"QUJD", "ABC"}, {"QU\r\nJD", "ABC"}, {" Q U J D ", "ABC"}, {"QQ==", "A"}, {"QUI=", "AB"},
      {"QUI", "AB"},   {"Q", ""},           {"*?!", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TBase64::Decode(c.text), Bytes(c.bytes)) << c.text;
}

TEST(Base64, GroupDecoderTakesWholeGroupsOnly) {
  EXPECT_EQ(TBase64::DecodeGroups("QUJDQQ=="), Bytes("ABCA"));
  EXPECT_EQ(TBase64::DecodeGroups("QUJDQUI"), Bytes("ABC")) << "short tail ignored";
  EXPECT_EQ(TBase64::DecodeGroups("QUI="), Bytes("AB"));
  // Characters that the lenient decoder skips, such as a line break, make this one return no value
  // at all.
  EXPECT_FALSE(TBase64::DecodeGroups("QU\r\nJD"));
  EXPECT_FALSE(TBase64::DecodeGroups("Q=JD"));
  EXPECT_FALSE(TBase64::DecodeGroups("===="));
}

}  // namespace
}  // namespace kavet
