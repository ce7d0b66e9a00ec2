#pragma once
// Encryption of the secrets stored in the configuration file.
//
// Current form (written by every save): Salt1 + value + Salt2 in the ANSI
// code page, encrypted in CBC without padding under a key hashed from a text
// key, in Base64 lines of 76 characters joined by CR LF.
// Legacy form (only read): two marker bytes, then Base64 of an 8-bit CFB
// encryption with DES or Blowfish under the legacy pass phrase's SHA-1.
//
// Nothing is kept between calls; every call builds and wipes its own cipher,
// so any thread may call at any time.

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "core/crypto/crypto_types.h"

struct nettle_hash;

namespace kavet {

class TBlockCipher;

class TEncryptTools {
 public:
  static constexpr const char* ClassName = "TEncryptTools";

  // Raises rtl::EEncodingError when the value or the key holds a character
  // the ANSI code page cannot hold.
  static std::string EncryptString(TEncryptionMode Mode, std::string_view Value,
                                   std::string_view Key, std::string_view Salt1,
                                   std::string_view Salt2, THashAlgorythm HashType);
  // Raises rtl::EEncodingError "TEncryptTools.DecryptString: invalid encrypted
  // value" unless the decrypted text is framed by both salts.
  static std::string DecryptString(TEncryptionMode Mode, std::string_view Value,
                                   std::string_view Key, std::string_view Salt1,
                                   std::string_view Salt2, THashAlgorythm HashType);

  // Every byte from the input's current position to its end, appended to the
  // output; the result is the number of bytes processed.
  static uint32_t EncryptStream(TEncryptionMode Mode, std::istream& InStream,
                                std::ostream& OutStream, std::string_view Pwd,
                                THashAlgorythm HashType);
  static uint32_t DecryptStream(TEncryptionMode Mode, std::istream& InStream,
                                std::ostream& OutStream, std::string_view Pwd,
                                THashAlgorythm HashType);

  // The plain value of a legacy-form text; the empty text gives the empty
  // value. Raises the plain rtl::Exception "Unable to decode string!" for a
  // text that is not in the legacy form. The first form uses the built-in
  // pass phrase.
  static std::string DecodeString(std::string_view Str, bool Base64Input);
  static std::string DecodeString(std::string_view Str, bool Base64Input,
                                  std::string_view PassPhrase);

 private:
  static std::unique_ptr<TBlockCipher> CreateCipher(TEncryptionMode Mode);
  static const nettle_hash& GetHashClass(THashAlgorythm HashType);
  // A cipher keyed from the digest of the key text's code page 1251 bytes.
  static std::unique_ptr<TBlockCipher> InitCipher(TEncryptionMode Mode, std::string_view Pwd,
                                                  THashAlgorythm HashType);
  static uint32_t TransformStream(TEncryptionMode Mode, std::istream& InStream,
                                  std::ostream& OutStream, std::string_view Pwd,
                                  THashAlgorythm HashType, bool Encrypt);
};

}  // namespace kavet
