#pragma once
// A block cipher keyed from a digest, with the chaining conventions the
// stored secrets were written with:
//  - the key is the first min(largest key size, digest size) bytes of the
//    digest of the text key (shorter keys are padded with zero bytes up to
//    the next size the cipher accepts);
//  - no initialisation vector is stored: it is the encryption of a zero block
//    under the key, so equal values under one key give equal ciphertexts;
//  - CBC without padding: a final partial block is XORed with the encryption
//    of the last chaining value, so the ciphertext is as long as the plaintext;
//  - 8-bit CFB for the legacy form, which is only ever read.
// The key schedule is wiped when the object goes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "core/crypto/crypto_types.h"

namespace kavet {

class TBlockCipher {
 public:
  static constexpr size_t kMaxBlockSize = 16;

  // nullptr for a value outside the enumeration.
  static std::unique_ptr<TBlockCipher> Create(TEncryptionMode mode);

  virtual ~TBlockCipher();
  TBlockCipher(const TBlockCipher&) = delete;
  TBlockCipher& operator=(const TBlockCipher&) = delete;

  size_t BlockSize() const { return block_size_; }
  // Largest key in bytes.
  size_t MaxKeySize() const { return max_key_size_; }

  // Keys the cipher from the digest of a text key and sets the IV.
  void InitFromDigest(std::span<const uint8_t> digest);

  // In place; each call starts its chain at the IV.
  void EncryptCBC(std::span<uint8_t> data) const;
  void DecryptCBC(std::span<uint8_t> data) const;
  void DecryptCFB8bit(std::span<uint8_t> data) const;

 protected:
  TBlockCipher(size_t block_size, size_t max_key_size);

  // `key` holds 1 to MaxKeySize() bytes.
  virtual void SetKey(std::span<const uint8_t> key) = 0;
  virtual void EncryptBlock(const uint8_t* in, uint8_t* out) const = 0;
  virtual void DecryptBlock(const uint8_t* in, uint8_t* out) const = 0;

 private:
  size_t block_size_;
  size_t max_key_size_;
  std::array<uint8_t, kMaxBlockSize> iv_{};
};

}  // namespace kavet
