/*
 * Checks that DecodeString reads the legacy form: two marker characters, then Base64 of an 8-bit
 * CFB encryption. The second marker selects DES or Blowfish. The texts are built by the OpenSSL
 * reference with the built-in pass phrase, then decoded and compared with the UTF-8 value.
 * Malformed texts must all end in the same plain exception, while a wrong pass phrase goes
 * unnoticed.
 */
#include <gtest/gtest.h>

#include "core/crypto/encrypt_tools.h"
#include "core/crypto/secret_keys.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "tests/core/crypto/reference_cipher.h"

namespace kavet {
namespace {

using testing::ReferenceCipher;
using testing::ReferenceLegacyForm;

const std::string& PassPhrase() { return TSecretKeys::BuiltIn().LegacyPassPhrase; }

TEST(LegacyForm, DecodesDesAndBlowfishTextsOfEveryMarker) {
  struct Marker {
    unsigned char second;
    ReferenceCipher cipher;
  };
  const Marker seconds[] = {
      {0xDE, ReferenceCipher::DES},      {0xED, ReferenceCipher::DES},
      {0xF9, ReferenceCipher::DES},      {0xFD, ReferenceCipher::DES},
      {0xBB, ReferenceCipher::Blowfish}, {0xBF, ReferenceCipher::Blowfish},
      {0xF8, ReferenceCipher::Blowfish}, {0xFB, ReferenceCipher::Blowfish},
  };
  const unsigned char firsts[] = {0xEF, 0xF0, 0xFA, 0xFF};
  const std::string values[] = {"sa", "Парола-123", "a longer value, past one cipher block"};
  // Four first markers, eight second markers and three values give 96 texts; the first marker must
  // be accepted but has no influence on the cipher.
  for (const Marker& marker : seconds) {
    for (unsigned char first : firsts) {
      for (const std::string& value : values) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << int{first} << " " << int{marker.second} << " " << value);
        // The plain text goes in as code page 1251 and DecodeString returns UTF-8, so the Cyrillic
        // value also checks the conversion on the way out.
        const std::string stored = ReferenceLegacyForm(first, marker.second, marker.cipher,
                                                       PassPhrase(), rtl::Utf8ToCp1251(value));
        EXPECT_EQ(TEncryptTools::DecodeString(stored, false), value);
      }
    }
  }
}

TEST(LegacyForm, EmptyTextIsTheEmptyValue) {
  EXPECT_EQ(TEncryptTools::DecodeString("", false), "");
}

TEST(LegacyForm, MalformedTextsCannotBeDecoded) {
  const std::string good =
      ReferenceLegacyForm(0xEF, 0xDE, ReferenceCipher::DES, PassPhrase(), "value");
  const std::string cases[] = {
      "x",                                     // one character
      rtl::Cp1251ToUtf8("\xFE\xDE") + "QUJD",  // first marker 0xFE
      rtl::Cp1251ToUtf8("\xEF\x41") + "QUJD",  // unknown cipher marker
      rtl::Cp1251ToUtf8("\xEF\xDE") + "QU*D",  // not Base64
      rtl::Cp1251ToUtf8("\xEF\xDE") + "Q===",  // misplaced padding
      "plain text",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    try {
      TEncryptTools::DecodeString(text, false);
      FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
      // The handler would also catch derived exceptions, so the class name is compared to make
      // sure that the base class itself was thrown.
      EXPECT_STREQ(e.ClassName(), "Exception");
      EXPECT_EQ(e.Message(), "Unable to decode string!");
    }
  }
  // The untouched text still decodes, which shows that the cases above fail for their own defects
  // and not because of the pass phrase or the form.
  EXPECT_EQ(TEncryptTools::DecodeString(good, false), "value");
}

TEST(LegacyForm, ShortBase64TailIsIgnored) {
  // Five bytes are two whole groups; a trailing group of fewer than four characters adds nothing.
  const std::string stored =
      ReferenceLegacyForm(0xF0, 0xBB, ReferenceCipher::Blowfish, PassPhrase(), "value");
  // "value" takes 8 Base64 characters, the last one padding, so the two extra characters follow a
  // group that is already padded.
  EXPECT_EQ(TEncryptTools::DecodeString(stored + "QU", false), "value");
}

TEST(LegacyForm, Base64InputDecodesTheWholeTextFirst) {
  const std::string stored =
      ReferenceLegacyForm(0xFF, 0xFD, ReferenceCipher::DES, PassPhrase(), "secret");
  // The outer Base64 must cover the code page 1251 bytes, where each marker is one byte. In the
  // UTF-8 of stored a marker takes two.
  const std::string wrapped = testing::ReferenceBase64(rtl::Utf8ToCp1251(stored));
  EXPECT_EQ(TEncryptTools::DecodeString(wrapped, true), "secret");
}

TEST(LegacyForm, AnotherPassPhraseGivesOtherTextWithoutError) {
  const std::string stored =
      ReferenceLegacyForm(0xEF, 0xDE, ReferenceCipher::DES, PassPhrase(), "secret");
  // CFB decrypts with any key, and this form has no salts to compare, so a wrong pass phrase can
  // only be seen in the different result.
  EXPECT_NE(TEncryptTools::DecodeString(stored, false, std::string(55, 'p')), "secret");
}

}  // namespace
}  // namespace kavet
