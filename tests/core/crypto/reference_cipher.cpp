/*
 * Builds encrypted texts with OpenSSL for the tests to compare with or decode. Both encryptions
 * follow one path: SpecOf picks the OpenSSL ciphers and sizes, Digest and KeyOf turn the key text
 * into key bytes, and ZeroBlockIv derives the IV from that key. Run then does the cipher work.
 * Nothing random enters, so equal arguments give equal bytes. ReferenceCurrentForm and
 * ReferenceLegacyForm wrap the two encryptions in the stored text forms.
 */
#include "tests/core/crypto/reference_cipher.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/rtl/codepage.h"

namespace kavet::testing {

namespace {

// Single DES and Blowfish live in OpenSSL 3's legacy provider. The handles
// stay reachable for the whole run (they are never unloaded).
OSSL_PROVIDER* legacy_provider = nullptr;
OSSL_PROVIDER* default_provider = nullptr;

void LoadProviders() {
  if (legacy_provider == nullptr) {
    legacy_provider = OSSL_PROVIDER_load(nullptr, "legacy");
    // Once a provider is loaded explicitly, OpenSSL no longer loads the default one by itself.
    // Without this line triple DES, AES and the digests would be missing.
    default_provider = OSSL_PROVIDER_load(nullptr, "default");
  }
}

struct CipherSpec {
  const EVP_CIPHER* ecb;
  const EVP_CIPHER* cbc;
  const EVP_CIPHER* cfb8;  // nullptr: OpenSSL has none, CFB8 is run over ECB here
  size_t block;
  // The largest number of digest bytes used as the key; a shorter digest gives a shorter key.
  size_t max_key;
};

CipherSpec SpecOf(ReferenceCipher cipher) {
  // The providers must be in place before Run sets up a context with one of these ciphers.
  LoadProviders();
  switch (cipher) {
    case ReferenceCipher::DES:
      return {EVP_des_ecb(), EVP_des_cbc(), EVP_des_cfb8(), 8, 8};
    case ReferenceCipher::TripleDES:
      return {EVP_des_ede3_ecb(), EVP_des_ede3_cbc(), EVP_des_ede3_cfb8(), 8, 24};
    case ReferenceCipher::Blowfish:
      return {EVP_bf_ecb(), EVP_bf_cbc(), nullptr, 8, 56};
    case ReferenceCipher::AES:
      return {EVP_aes_256_ecb(), EVP_aes_256_cbc(), EVP_aes_256_cfb8(), 16, 32};
  }
  throw std::logic_error("cipher");
}

std::string Digest(ReferenceDigest digest, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  const EVP_MD* md = digest == ReferenceDigest::SHA1 ? EVP_sha1() : EVP_sha256();
  if (EVP_Digest(data.data(), data.size(), out, &size, md, nullptr) != 1) {
    throw std::runtime_error("digest");
  }
  // The size comes from OpenSSL: 20 bytes for SHA-1 and 32 for SHA-256.
  return std::string(reinterpret_cast<char*>(out), size);
}

// One pass of `evp` over `in` with key and IV; no padding.
std::string Run(const EVP_CIPHER* evp, std::string_view key, std::string_view iv,
                std::string_view in) {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      EVP_CIPHER_CTX_free);
  auto bytes = [](std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); };
  // The cipher is set first without a key, because the key length has to be known before the key
  // bytes are read. Blowfish would otherwise take its default of 16 bytes and ignore the last 4 of
  // a SHA-1 digest.
  if (EVP_EncryptInit_ex(ctx.get(), evp, nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(key.size())) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key),
                         iv.empty() ? nullptr : bytes(iv)) != 1) {
    throw std::runtime_error("cipher init");
  }
  // With padding on, ECB and CBC would add a block to the output. With it off they fail on a
  // partial block, so callers pass whole blocks; CFB8 takes any length.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  std::string out(in.size() + 64, '\0');
  int written = 0;
  int final_written = 0;
  auto* target = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_EncryptUpdate(ctx.get(), target, &written, bytes(in), static_cast<int>(in.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), target + written, &final_written) != 1) {
    throw std::runtime_error("cipher run");
  }
  out.resize(static_cast<size_t>(written + final_written));
  return out;
}

std::string KeyOf(const CipherSpec& spec, std::string_view digest) {
  // SHA-1 gives DES its 8 bytes and Blowfish all 20. Triple DES needs 24 and AES 32, so these two
  // work only with SHA-256.
  return std::string(digest.substr(0, std::min(spec.max_key, digest.size())));
}

std::string ZeroBlockIv(const CipherSpec& spec, const std::string& key) {
  return Run(spec.ecb, key, {}, std::string(spec.block, '\0'));
}

}  // namespace

std::string ReferenceCbcEncrypt(ReferenceCipher cipher, ReferenceDigest digest,
                                std::string_view key_text, std::string_view plain) {
  const CipherSpec spec = SpecOf(cipher);
  const std::string key = KeyOf(spec, Digest(digest, rtl::Utf8ToCp1251(key_text)));
  const std::string iv = ZeroBlockIv(spec, key);
  // For 30 bytes and a block of 8, whole is 24 and a tail of 6 bytes is left for the step below.
  const size_t whole = plain.size() / spec.block * spec.block;
  std::string out = Run(spec.cbc, key, iv, plain.substr(0, whole));
  if (whole < plain.size()) {
    // The chain value is the last whole cipher block, bytes 16 to 23 in that example. Input
    // shorter than one block has none, so the IV takes its place.
    const std::string last_chain = whole == 0 ? iv : out.substr(whole - spec.block);
    const std::string pad = Run(spec.ecb, key, {}, last_chain);
    // Only as many pad bytes are used as the tail has, which keeps the cipher text exactly as long
    // as the plain text.
    for (size_t i = whole; i < plain.size(); ++i) out.push_back(plain[i] ^ pad[i - whole]);
  }
  return out;
}

std::string ReferenceCfb8Encrypt(ReferenceCipher cipher, std::string_view pass_phrase,
                                 std::string_view plain) {
  const CipherSpec spec = SpecOf(cipher);
  // The pass phrase is hashed byte for byte, without the code page conversion that
  // ReferenceCbcEncrypt applies to its key text.
  const std::string key = KeyOf(spec, Digest(ReferenceDigest::SHA1, pass_phrase));
  const std::string iv = ZeroBlockIv(spec, key);
  if (spec.cfb8 != nullptr) return Run(spec.cfb8, key, iv, plain);
  std::string shift = iv;
  std::string out;
  for (char byte : plain) {
    // In 8-bit CFB the whole register is encrypted for each byte, but only the first byte of the
    // result is used.
    const char cipher_byte = static_cast<char>(byte ^ Run(spec.ecb, key, {}, shift)[0]);
    out.push_back(cipher_byte);
    // The oldest byte drops out and the new cipher byte enters at the end, so the register keeps
    // the block size.
    shift = shift.substr(1) + cipher_byte;
  }
  return out;
}

std::string ReferenceBase64(std::string_view bytes) {
  // EVP_EncodeBlock also writes a terminating zero, hence the extra byte: 5 bytes need 8
  // characters and 1 more. The resize below drops it.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                   reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(size));
  return out;
}

std::string ReferenceCurrentForm(std::string_view value, std::string_view key_text,
                                 std::string_view salt1, std::string_view salt2) {
  const std::string plain = std::string(salt1) + std::string(value) + std::string(salt2);
  const std::string encoded = ReferenceBase64(
      ReferenceCbcEncrypt(ReferenceCipher::TripleDES, ReferenceDigest::SHA256, key_text, plain));
  std::string text;
  for (size_t pos = 0; pos < encoded.size(); pos += 76) {
    // The break goes in front of each line but the first, so the text never ends with one. 80
    // characters become a line of 76 and a line of 4.
    if (pos > 0) text += "\r\n";
    text += encoded.substr(pos, 76);
  }
  return text;
}

std::string ReferenceLegacyForm(unsigned char marker1, unsigned char marker2,
                                ReferenceCipher cipher, std::string_view pass_phrase,
                                std::string_view plain_cp1251) {
  std::string stored;
  stored.push_back(static_cast<char>(marker1));
  stored.push_back(static_cast<char>(marker2));
  stored += ReferenceBase64(ReferenceCfb8Encrypt(cipher, pass_phrase, plain_cp1251));
  // The conversion changes only the markers, as Base64 is plain ASCII.
  return rtl::Cp1251ToUtf8(stored);
}

}  // namespace kavet::testing
