/*
 * Checks string and stream encryption by round trips, by fixed texts and by comparison with the
 * OpenSSL reference cipher. The string tests go through Encrypt and Decrypt, which fix triple DES,
 * SHA-256 and the built-in keys and salts. A stored string is Base64 over the encrypted first
 * salt, value and second salt, and the salts found again after decryption are what tells a valid
 * text from an invalid one. The stream tests use neither salts nor Base64, so they compare raw
 * cipher bytes across ciphers, digests and lengths.
 */
#include "core/crypto/encrypt_tools.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/crypto/base64.h"
#include "core/crypto/secret_keys.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "tests/core/crypto/reference_cipher.h"

namespace kavet {
namespace {

using testing::ReferenceCbcEncrypt;
using testing::ReferenceCipher;
using testing::ReferenceCurrentForm;
using testing::ReferenceDigest;

const TSecretKeys& Keys() { return TSecretKeys::BuiltIn(); }

std::string Encrypt(std::string_view value) {
  return TEncryptTools::EncryptString(TEncryptionMode::em3DES, value, Keys().SettingsCryptKey(),
                                      Keys().Salt1, Keys().Salt2, THashAlgorythm::haSHA256);
}

// An empty key stands for the built-in one, so this helper cannot be used to try decryption with a
// truly empty key.
std::string Decrypt(std::string_view text, std::string_view key = {}) {
  return TEncryptTools::DecryptString(TEncryptionMode::em3DES, text,
                                      key.empty() ? Keys().SettingsCryptKey() : key, Keys().Salt1,
                                      Keys().Salt2, THashAlgorythm::haSHA256);
}

// FAIL() returns from this helper only, so the calling test goes on with its next case. An
// exception of another type is not caught here and fails the whole test.
void ExpectInvalidValue(const std::function<void()>& action) {
  try {
    action();
    FAIL() << "no exception";
  } catch (const rtl::EEncodingError& e) {
    EXPECT_EQ(e.Message(), "TEncryptTools.DecryptString: invalid encrypted value");
  }
}

TEST(EncryptTools, CurrentFormRoundTripsMatchesOpenSslAndHasNoPadding) {
  const std::string values[] = {
      "",
      "a",
      "secret",                          // 30 bytes with the salts: a partial final block
      "12345678",                        // 32 bytes: whole blocks only
      "line one\r\nline two\nline три",  // multi-line, Cyrillic
      std::string(33, 'x'),              // 57 bytes: the longest single line
      std::string(34, 'y'),              // 58 bytes: two lines
      std::string(200, 'z'),
      "Парола за базата",
  };
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    const std::string stored = Encrypt(value);
    EXPECT_EQ(Decrypt(stored), value);
    // The reference works on byte strings, so the value is converted to code page 1251 first,
    // while Encrypt takes the same value as UTF-8.
    EXPECT_EQ(stored, ReferenceCurrentForm(rtl::Utf8ToCp1251(value), Keys().SettingsCryptKey(),
                                           Keys().Salt1, Keys().Salt2));
    // Ciphertext exactly as long as salts + value in code page 1251.
    EXPECT_EQ(TBase64::Decode(stored).size(), 24 + rtl::Utf8ToCp1251(value).size());
    // Lines of 76 characters joined by CR LF, none after the last.
    size_t line_start = 0;
    // Each break must come exactly 76 characters after the start of its line. The search resumes
    // behind the CR LF, so line_start ends up at the last line, which may be shorter.
    for (size_t brk = stored.find("\r\n"); brk != std::string::npos;
         brk = stored.find("\r\n", line_start)) {
      EXPECT_EQ(brk - line_start, 76u);
      line_start = brk + 2;
    }
    EXPECT_LE(stored.size() - line_start, 76u);
    EXPECT_FALSE(stored.ends_with("\n"));
    EXPECT_EQ(Encrypt(value), stored) << "the same value gives the same text";
  }
  // With an empty value only the two 12-byte salts are encrypted: 24 bytes give 24 / 3 * 4 = 32
  // characters.
  EXPECT_EQ(Encrypt("").size(), 32u);
  EXPECT_EQ(Encrypt(std::string(33, 'x')).find('\r'), std::string::npos);
  EXPECT_NE(Encrypt(std::string(34, 'x')).find("\r\n"), std::string::npos);
}

TEST(EncryptTools, FixedVectorsOfTheBuiltInKeys) {
  // Any change to the built-in salts or key integers breaks every stored file.
  EXPECT_EQ(Keys().SettingsCryptKey(), "318274659746125983");
  EXPECT_EQ(Encrypt(""), "Nuzfl0EJujNN886CJn4tC1IKxbcqmBar");
  // The text agrees with the one above in its first ten characters, because the first 8-byte block
  // lies wholly inside the 12-byte first salt. The value changes the cipher text from the second
  // block on.
  EXPECT_EQ(Encrypt("sa"), "Nuzfl0EJujMk/GCAVPtWaKcCOc7uH2pl+W8=");
}

TEST(EncryptTools, DecryptIgnoresLineBreaksAndCharactersOutsideTheAlphabet) {
  // 60 characters and 24 salt bytes make 84 bytes, or 112 Base64 characters, so the stored text
  // has a line break to remove.
  const std::string value(60, 'q');
  const std::string stored = Encrypt(value);
  std::string flat;
  for (char c : stored) {
    if (c != '\r' && c != '\n') flat += c;
  }
  EXPECT_EQ(Decrypt(flat), value);
  EXPECT_EQ(Decrypt(" \t" + stored + "\n"), value);
}

TEST(EncryptTools, TextsNotFramedByTheSaltsAreInvalidValues) {
  const std::string stored = Encrypt("password");
  std::string tampered = stored;
  // The replacement always differs from the old character and stays in the Base64 alphabet, so the
  // length is unchanged. It alters the first cipher block, which then decrypts to something other
  // than the start of the first salt.
  tampered[5] = tampered[5] == 'A' ? 'B' : 'A';
  // Three of these are too short for the 24 salt bytes: the empty text, "abcd" with 3 bytes, and
  // 20 characters with 15 bytes. Only the tampered text has its full length and fails on its
  // content.
  for (const std::string& text :
       {std::string(), std::string("abcd"), tampered, stored.substr(0, 20)}) {
    SCOPED_TRACE(text);
    ExpectInvalidValue([&] { Decrypt(text); });
  }
  // CBC itself does not notice a wrong key. It yields other bytes, and the missing salts turn them
  // into an invalid value.
  ExpectInvalidValue([&] { Decrypt(stored, "111111111222222222"); });
}

TEST(EncryptTools, TextShorterThanBothSaltsIsInvalidEvenWhenTheSaltsOverlap) {
  // "abcdefghijkl" ends where "ghijklmnopqr" begins: an 18-byte text starts
  // with the first salt and ends with the second, yet cannot hold both.
  const std::string salt1 = "abcdefghijkl";
  const std::string salt2 = "ghijklmnopqr";
  const std::string key = "123456789123456789";
  // EncryptString puts both salts in whole and so cannot produce this text; the reference cipher
  // encrypts the 18 overlapping bytes directly.
  const std::string cipher_text = ReferenceCbcEncrypt(
      ReferenceCipher::TripleDES, ReferenceDigest::SHA256, key, "abcdefghijklmnopqr");
  const std::string stored = testing::ReferenceBase64(cipher_text);
  ExpectInvalidValue([&] {
    TEncryptTools::DecryptString(TEncryptionMode::em3DES, stored, key, salt1, salt2,
                                 THashAlgorythm::haSHA256);
  });
  // The same salts around an empty value (24 bytes) are fine.
  const std::string empty = TEncryptTools::EncryptString(TEncryptionMode::em3DES, "", key, salt1,
                                                         salt2, THashAlgorythm::haSHA256);
  EXPECT_EQ(TEncryptTools::DecryptString(TEncryptionMode::em3DES, empty, key, salt1, salt2,
                                         THashAlgorythm::haSHA256),
            "");
}

TEST(EncryptTools, ValuesOutsideCodePage1251AreRefusedNotAltered) {
  try {
    Encrypt("pass\xE2\x98\x83word");  // U+2603 snowman
    FAIL() << "no exception";
  } catch (const rtl::EEncodingError& e) {
    EXPECT_EQ(e.Message(),
              "TEncryptTools.EncryptString: the value holds characters outside code page 1251");
  }
}

TEST(EncryptTools, InvalidModeAndHashAreNamed) {
  // The casts let the test pass numbers outside the enumerations. Each call below pairs one bad
  // number with a good one, so the message shows which argument was refused.
  const auto encrypt = [](int mode, int hash) {
    TEncryptTools::EncryptString(static_cast<TEncryptionMode>(mode), "v", "k", "s", "t",
                                 static_cast<THashAlgorythm>(hash));
  };
  try {
    encrypt(5, 1);
    FAIL();
  } catch (const rtl::EArgumentException& e) {
    EXPECT_EQ(e.Message(), "TEncryptTools.CreateCipher: invalid Mode (5)");
  }
  try {
    encrypt(1, 4);
    FAIL();
  } catch (const rtl::EArgumentException& e) {
    EXPECT_EQ(e.Message(), "TEncryptTools.GetHashClass: invalid HashType (4)");
  }
}

TEST(EncryptTools, StreamsOfEveryCipherAndDigestRoundTripAtTheirOwnLength) {
  // 37 is no multiple of 8 or 16: either block size leaves a tail of 5 bytes, so each round trip
  // passes through the partial final block.
  const std::string plain = "0123456789abcdefghijklmnopqrstuvwxyz!";  // 37 bytes
  for (int mode = 0; mode <= 4; ++mode) {
    for (int hash = 0; hash <= 3; ++hash) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " hash " << hash);
      std::istringstream in("skipped|" + plain);
      in.seekg(8);  // from the current position
      // Without ios::ate the stream would start writing at position 0 and overwrite the prefix.
      std::ostringstream encrypted("prefix|", std::ios::ate);
      EXPECT_EQ(TEncryptTools::EncryptStream(static_cast<TEncryptionMode>(mode), in, encrypted,
                                             "pass", static_cast<THashAlgorythm>(hash)),
                plain.size());
      // The 7 characters of "prefix|" are cut off, since decryption must start at the first cipher
      // byte.
      const std::string cipher_text = encrypted.str().substr(7);
      EXPECT_EQ(encrypted.str().substr(0, 7), "prefix|") << "appended";
      EXPECT_NE(cipher_text, plain);
      std::istringstream back_in(cipher_text);
      std::ostringstream back_out;
      TEncryptTools::DecryptStream(static_cast<TEncryptionMode>(mode), back_in, back_out, "pass",
                                   static_cast<THashAlgorythm>(hash));
      EXPECT_EQ(back_out.str(), plain);
    }
  }
}

TEST(EncryptTools, CbcChainingMatchesOpenSslForEveryBlockSize) {
  struct Case {
    TEncryptionMode mode;
    THashAlgorythm hash;
    ReferenceCipher cipher;
    ReferenceDigest digest;
  } cases[] = {
      {TEncryptionMode::emDES, THashAlgorythm::haSHA1, ReferenceCipher::DES, ReferenceDigest::SHA1},
      {TEncryptionMode::emBlowfish, THashAlgorythm::haSHA1, ReferenceCipher::Blowfish,
       ReferenceDigest::SHA1},
      {TEncryptionMode::emRijndael, THashAlgorythm::haSHA256, ReferenceCipher::AES,
       ReferenceDigest::SHA256},
  };
  for (const Case& c : cases) {
    // The sizes cover no data, less than a block, whole blocks and blocks with a tail. With 8-byte
    // blocks 21 is two blocks and 5 bytes, with 16-byte blocks one block and 5 bytes; 8 and 40 are
    // whole for DES and Blowfish but leave half a block for AES.
    for (size_t size : {0u, 5u, 8u, 16u, 21u, 40u}) {
      SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " size " << size);
      const std::string plain(size, 'm');
      std::istringstream in(plain);
      std::ostringstream out;
      // The Cyrillic key matters: the reference hashes its code page 1251 bytes, so a match shows
      // that the stream functions hash the same bytes and not the UTF-8 ones.
      TEncryptTools::EncryptStream(c.mode, in, out, "Ключ", c.hash);
      EXPECT_EQ(out.str(), ReferenceCbcEncrypt(c.cipher, c.digest, "Ключ", plain));
    }
  }
}

}  // namespace
}  // namespace kavet
