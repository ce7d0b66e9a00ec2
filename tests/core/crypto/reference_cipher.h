#pragma once
// A second implementation of the stored-secret forms, on OpenSSL, so that the
// tests check the chaining against something other than itself.

#include <string>
#include <string_view>

namespace kavet::testing {

enum class ReferenceCipher { DES, TripleDES, Blowfish, AES };
enum class ReferenceDigest { SHA1, SHA256 };

// Key bytes: the first min(largest key, digest size) bytes of the digest.
// CBC from IV = E(0 block), final partial block XORed with E(last chain).
std::string ReferenceCbcEncrypt(ReferenceCipher cipher, ReferenceDigest digest,
                                std::string_view key_text, std::string_view plain);

// 8-bit CFB from IV = E(0 block), key from the SHA-1 of the pass phrase.
std::string ReferenceCfb8Encrypt(ReferenceCipher cipher, std::string_view pass_phrase,
                                 std::string_view plain);

// Plain Base64 on one line.
std::string ReferenceBase64(std::string_view bytes);

// The current form: Base64 lines of 76 characters joined by CR LF over
// E(salt1 + value + salt2) with triple DES and SHA-256. Byte strings in and out.
std::string ReferenceCurrentForm(std::string_view value, std::string_view key_text,
                                 std::string_view salt1, std::string_view salt2);

// A legacy-form text as the file holds it (UTF-8): the two marker bytes
// (Windows-1251 letters) followed by Base64 of the CFB encryption.
std::string ReferenceLegacyForm(unsigned char marker1, unsigned char marker2,
                                ReferenceCipher cipher, std::string_view pass_phrase,
                                std::string_view plain_cp1251);

}  // namespace kavet::testing
