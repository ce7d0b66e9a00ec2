/*
 * Puts nettle's block ciphers behind one interface and builds the chaining modes on top of it. A
 * factory picks one of two adapters: one for ciphers with a single context type, one for ciphers
 * that come as three key-size variants. InitFromDigest must run first, because it sets the key and
 * then derives the IV with it. The chaining methods work on a local copy of that IV, so they are
 * const and leave the keyed object ready for the next call.
 */
#include "core/crypto/block_cipher.h"

#include <nettle/blowfish.h>
#include <nettle/des.h>
#include <nettle/nettle-meta.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace kavet {

namespace {

// A plain memset of memory that is about to die may be optimised away; explicit_bzero is not. The
// size test keeps the possibly null data() of an empty vector out of the call.
void Wipe(void* data, size_t size) {
  if (size > 0) explicit_bzero(data, size);
}

// Copies `key` into a buffer of `size` bytes, zero-padded.
std::array<uint8_t, 64> PaddedKey(std::span<const uint8_t> key, size_t size) {
  // The fixed 64 bytes cover the largest key used here, Blowfish's 56. The caller has to wipe the
  // returned buffer, since it holds the key.
  std::array<uint8_t, 64> padded{};
  std::copy_n(key.begin(), std::min(key.size(), size), padded.begin());
  return padded;
}

// DES, triple DES (three-key EDE: key bytes 0-7, 8-15 and 16-23) and Blowfish:
// one nettle context each, keyed from at least `min_key` bytes (a shorter key
// is padded with zero bytes).
template <typename Context>
class NettleCipher final : public TBlockCipher {
 public:
  using SetKeyFunction = void (*)(Context*, size_t, const uint8_t*);
  using CryptFunction = void (*)(const Context*, size_t, uint8_t*, const uint8_t*);

  NettleCipher(size_t block_size, size_t min_key, size_t max_key, SetKeyFunction set_key,
               CryptFunction encrypt, CryptFunction decrypt)
      : TBlockCipher(block_size, max_key),
        min_key_(min_key),
        set_key_(set_key),
        encrypt_(encrypt),
        decrypt_(decrypt) {}
  // The context has to be wiped here, as it no longer exists when the base destructor runs.
  ~NettleCipher() override { Wipe(&ctx_, sizeof ctx_); }

 protected:
  void SetKey(std::span<const uint8_t> key) override {
    // Raises a short key to the minimum: a 20-byte SHA-1 digest under triple DES becomes 24 bytes,
    // the last four of them zero.
    const size_t size = std::max(key.size(), min_key_);
    auto padded = PaddedKey(key, size);
    set_key_(&ctx_, size, padded.data());  // DES parity and weak keys are ignored
    Wipe(padded.data(), padded.size());
  }
  void EncryptBlock(const uint8_t* in, uint8_t* out) const override {
    // nettle takes the destination before the source, the reverse of this interface. A length of
    // BlockSize() makes it process exactly one block.
    encrypt_(&ctx_, BlockSize(), out, in);
  }
  void DecryptBlock(const uint8_t* in, uint8_t* out) const override {
    decrypt_(&ctx_, BlockSize(), out, in);
  }

 private:
  Context ctx_{};
  size_t min_key_;
  SetKeyFunction set_key_;
  CryptFunction encrypt_;
  CryptFunction decrypt_;
};

// Twofish and Rijndael take keys of 16, 24 or 32 bytes; a key in between is
// padded with zero bytes to the next of them.
class SizedKeyCipher final : public TBlockCipher {
 public:
  // Only the addresses are kept, so the descriptors must outlive the cipher; nettle's are globals.
  // They must be passed in ascending key size for the search in SetKey.
  SizedKeyCipher(const nettle_cipher& k128, const nettle_cipher& k192, const nettle_cipher& k256)
      : TBlockCipher(k128.block_size, k256.key_size), variants_{&k128, &k192, &k256} {}
  ~SizedKeyCipher() override { WipeContexts(); }

 protected:
  void SetKey(std::span<const uint8_t> key) override {
    // Old schedules go first, because assign() below may free their storage when it grows.
    WipeContexts();
    cipher_ = variants_[2];
    for (const nettle_cipher* variant : variants_) {
      // The first variant large enough wins: a 20-byte digest selects the 24-byte one, a 64-byte
      // digest arrives already cut to 32 and selects the last.
      if (key.size() <= variant->key_size) {
        cipher_ = variant;
        break;
      }
    }
    auto padded = PaddedKey(key, cipher_->key_size);
    // Rounds up to whole 64-bit words, so a 244-byte context gets 31 words. The word type also
    // gives the context 8-byte alignment.
    const size_t words = (cipher_->context_size + sizeof(uint64_t) - 1) / sizeof(uint64_t);
    encrypt_ctx_.assign(words, 0);
    decrypt_ctx_.assign(words, 0);
    cipher_->set_encrypt_key(encrypt_ctx_.data(), padded.data());
    // Both schedules are needed even for decryption: the IV, a partial last block and CFB all go
    // through EncryptBlock.
    cipher_->set_decrypt_key(decrypt_ctx_.data(), padded.data());
    Wipe(padded.data(), padded.size());
  }
  void EncryptBlock(const uint8_t* in, uint8_t* out) const override {
    cipher_->encrypt(encrypt_ctx_.data(), cipher_->block_size, out, in);
  }
  void DecryptBlock(const uint8_t* in, uint8_t* out) const override {
    cipher_->decrypt(decrypt_ctx_.data(), cipher_->block_size, out, in);
  }

 private:
  void WipeContexts() {
    Wipe(encrypt_ctx_.data(), encrypt_ctx_.size() * sizeof(uint64_t));
    Wipe(decrypt_ctx_.data(), decrypt_ctx_.size() * sizeof(uint64_t));
  }

  std::array<const nettle_cipher*, 3> variants_;
  const nettle_cipher* cipher_ = nullptr;
  std::vector<uint64_t> encrypt_ctx_;
  std::vector<uint64_t> decrypt_ctx_;
};

void XorInto(uint8_t* target, const uint8_t* with, size_t size) {
  for (size_t i = 0; i < size; ++i) target[i] ^= with[i];
}

}  // namespace

std::unique_ptr<TBlockCipher> TBlockCipher::Create(TEncryptionMode mode) {
  switch (mode) {
    case TEncryptionMode::emDES:
      // The lambdas fit nettle's set-key functions to the common signature by dropping the size
      // where the key length is fixed, and the returned status.
      return std::make_unique<NettleCipher<des_ctx>>(
          DES_BLOCK_SIZE, DES_KEY_SIZE, DES_KEY_SIZE,
          [](des_ctx* ctx, size_t, const uint8_t* key) { des_set_key(ctx, key); }, des_encrypt,
          des_decrypt);
    case TEncryptionMode::em3DES:
      return std::make_unique<NettleCipher<des3_ctx>>(
          DES3_BLOCK_SIZE, DES3_KEY_SIZE, DES3_KEY_SIZE,
          [](des3_ctx* ctx, size_t, const uint8_t* key) { des3_set_key(ctx, key); }, des3_encrypt,
          des3_decrypt);
    case TEncryptionMode::emBlowfish:
      return std::make_unique<NettleCipher<blowfish_ctx>>(
          BLOWFISH_BLOCK_SIZE, BLOWFISH_MIN_KEY_SIZE, BLOWFISH_MAX_KEY_SIZE,
          [](blowfish_ctx* ctx, size_t size, const uint8_t* key) {
            blowfish_set_key(ctx, size, key);
          },
          blowfish_encrypt, blowfish_decrypt);
    case TEncryptionMode::emTwofish:
      return std::make_unique<SizedKeyCipher>(nettle_twofish128, nettle_twofish192,
                                              nettle_twofish256);
    case TEncryptionMode::emRijndael:
      return std::make_unique<SizedKeyCipher>(nettle_aes128, nettle_aes192, nettle_aes256);
  }
  return nullptr;
}

TBlockCipher::TBlockCipher(size_t block_size, size_t max_key_size)
    : block_size_(block_size), max_key_size_(max_key_size) {}

// The IV is derived from the key, so it is wiped like key material.
TBlockCipher::~TBlockCipher() { Wipe(iv_.data(), iv_.size()); }

void TBlockCipher::InitFromDigest(std::span<const uint8_t> digest) {
  SetKey(digest.first(std::min(digest.size(), max_key_size_)));
  // The arrays have room for the largest block; an 8-byte cipher reads and writes only their first
  // half.
  const std::array<uint8_t, kMaxBlockSize> zero{};
  EncryptBlock(zero.data(), iv_.data());
}

void TBlockCipher::EncryptCBC(std::span<uint8_t> data) const {
  std::array<uint8_t, kMaxBlockSize> chain = iv_;
  size_t pos = 0;
  for (; pos + block_size_ <= data.size(); pos += block_size_) {
    XorInto(data.data() + pos, chain.data(), block_size_);
    EncryptBlock(data.data() + pos, data.data() + pos);
    std::copy_n(data.data() + pos, block_size_, chain.begin());
  }
  // With 16-byte blocks, 20 bytes make one full block and four bytes XORed with the start of the
  // encrypted chain value. Data shorter than a block uses the encrypted IV instead.
  if (pos < data.size()) {
    EncryptBlock(chain.data(), chain.data());
    XorInto(data.data() + pos, chain.data(), data.size() - pos);
  }
  Wipe(chain.data(), chain.size());
}

void TBlockCipher::DecryptCBC(std::span<uint8_t> data) const {
  std::array<uint8_t, kMaxBlockSize> chain = iv_;
  std::array<uint8_t, kMaxBlockSize> cipher_block{};
  size_t pos = 0;
  for (; pos + block_size_ <= data.size(); pos += block_size_) {
    // Decryption overwrites the block in place, but its ciphertext is the chaining value for the
    // next one, so it is saved first.
    std::copy_n(data.data() + pos, block_size_, cipher_block.begin());
    DecryptBlock(data.data() + pos, data.data() + pos);
    XorInto(data.data() + pos, chain.data(), block_size_);
    chain = cipher_block;
  }
  if (pos < data.size()) {
    // Encrypting is right here too: XOR with the same keystream undoes itself.
    EncryptBlock(chain.data(), chain.data());
    XorInto(data.data() + pos, chain.data(), data.size() - pos);
  }
  Wipe(chain.data(), chain.size());
  Wipe(cipher_block.data(), cipher_block.size());
}

void TBlockCipher::DecryptCFB8bit(std::span<uint8_t> data) const {
  std::array<uint8_t, kMaxBlockSize> shift = iv_;
  std::array<uint8_t, kMaxBlockSize> keystream{};
  for (uint8_t& byte : data) {
    // Each byte costs a whole block encryption, of which only the first byte is used.
    EncryptBlock(shift.data(), keystream.data());
    const uint8_t cipher_byte = byte;
    byte ^= keystream[0];
    // Moves the register down one byte and appends the ciphertext byte, saved before the XOR
    // replaced it. With 8-byte blocks, bytes 1 to 7 move to 0 to 6 and the new one goes to 7.
    std::copy(shift.begin() + 1, shift.begin() + block_size_, shift.begin());
    shift[block_size_ - 1] = cipher_byte;
  }
  Wipe(shift.data(), shift.size());
  Wipe(keystream.data(), keystream.size());
}

}  // namespace kavet
