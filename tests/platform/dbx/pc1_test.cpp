/*
 * Checks the PC1 stream cipher against fixed vectors, then the transport filters built on it and
 * the factory that makes them by name. The cipher works in place and its state moves on with the
 * bytes, so both ends must process the same bytes in the same order under the same key.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/dbx/pc1_filter.h"

namespace {

// Takes two digits per byte, so "d61a" gives 214 and 26. Comparing i + 1 with the size keeps an
// empty string from wrapping below zero, and leaves out an odd last digit.
dbx::TBytes FromHex(const std::string& hex) {
  dbx::TBytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

TEST(PC1CipherTest, MatchesTheReferenceVectors) {
  struct TVector {
    std::string key;
    dbx::TBytes plain;
    std::string cipher_hex;
  };
  dbx::TBytes counting(32);
  for (std::size_t i = 0; i < counting.size(); ++i) {
    counting[i] = static_cast<std::uint8_t>(i);
  }
  const TVector vectors[] = {
      {"0123456789abcdef",
       dbx::TBytes{'H', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
       "d61a496e0f316fc3b000bd247b"},
      {"ABCDEFGHIJKLMNOP", counting,
       "88ee6e06bd7614951a81603e68910c9028db8fc1ff91254412cb72f4cb0d8e5c"},
  };
  for (const TVector& v : vectors) {
    dbx::TBytes data = v.plain;
    dbx::TPC1Cipher(v.key).Encrypt(data.data(), data.size());
    EXPECT_EQ(data, FromHex(v.cipher_hex)) << v.key;
    // A new cipher, because the one that encrypted has moved past its starting state; decryption
    // has to begin from the same state as encryption did.
    dbx::TPC1Cipher(v.key).Decrypt(data.data(), data.size());
    EXPECT_EQ(data, v.plain) << v.key;
  }
}

TEST(PC1CipherTest, StateCarriesAcrossPieces) {
  dbx::TBytes whole(1000);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    whole[i] = static_cast<std::uint8_t>(i * 7);
  }
  dbx::TBytes at_once = whole;
  dbx::TPC1Cipher("0123456789abcdef").Encrypt(at_once.data(), at_once.size());
  dbx::TBytes pieces = whole;
  dbx::TPC1Cipher cipher("0123456789abcdef");
  // Pieces of 1, 400 and 599 bytes make up the 1000. Restarting the state at a call would already
  // spoil the second piece.
  cipher.Encrypt(pieces.data(), 1);
  cipher.Encrypt(pieces.data() + 1, 400);
  cipher.Encrypt(pieces.data() + 401, whole.size() - 401);
  EXPECT_EQ(pieces, at_once);
}

TEST(PC1FilterTest, DynamicKeysArePrintableAndNewForEveryInstance) {
  std::set<std::string> keys;
  for (int i = 0; i < 50; ++i) {
    dbx::TPC1DynamicKeyFilter filter;
    EXPECT_EQ(filter.Id(), "PC1DynamicKey");
    std::string key = filter.GetParameterValue("Key");
    ASSERT_EQ(key.size(), 16u);
    for (char c : key) {
      EXPECT_GT(static_cast<unsigned char>(c), 32) << "control character or blank in the key";
      EXPECT_LT(static_cast<unsigned char>(c), 127);
    }
    keys.insert(key);
  }
  // A set drops duplicates, so 50 entries mean that no two instances shared a key.
  EXPECT_EQ(keys.size(), 50u);
}

TEST(PC1FilterTest, TwoEndsUnderOneKeyTalkBothWays) {
  dbx::TPC1DynamicKeyFilter client;
  dbx::TPC1DynamicKeyFilter server;
  ASSERT_NE(client.GetParameterValue("Key"), server.GetParameterValue("Key"));
  // Both ends start with keys of their own; the server must take over the client's before any
  // bytes pass, or it could not read the request.
  ASSERT_TRUE(server.SetConfederateParameter("Key", client.GetParameterValue("Key")));

  const dbx::TBytes request{'c', 'a', 'l', 'l', 0, 1, 2};
  dbx::TBytes wire = client.ProcessOutput(request);
  EXPECT_NE(wire, request);
  EXPECT_EQ(server.ProcessInput(wire), request);
  const dbx::TBytes answer{'r', 'e', 's', 'u', 'l', 't'};
  EXPECT_EQ(client.ProcessInput(server.ProcessOutput(answer)), answer);
  // The key cannot change once bytes have passed.
  EXPECT_FALSE(client.SetParameterValue("Key", "another key here"));
  EXPECT_FALSE(client.SetParameterValue("Unknown", "x"));
}

TEST(PC1FilterTest, FactoryMakesRegisteredFiltersOnly) {
  // The result is left unchecked, so the test holds whether or not the name was registered
  // earlier; the second call must then be refused.
  dbx::TTransportFilterFactory::RegisterFilter<dbx::TPC1DynamicKeyFilter>("PC1DynamicKey");
  EXPECT_FALSE(
      dbx::TTransportFilterFactory::RegisterFilter<dbx::TPC1DynamicKeyFilter>("PC1DynamicKey"));
  auto filter = dbx::TTransportFilterFactory::CreateFilter("PC1DynamicKey");
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->Id(), "PC1DynamicKey");
  EXPECT_EQ(dbx::TTransportFilterFactory::CreateFilter("NoSuchFilter"), nullptr);
}

}  // namespace
