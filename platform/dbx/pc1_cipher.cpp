/*
 * Turns a byte buffer into its encrypted or decrypted form in place, one keystream byte per data
 * byte. For each byte, Mix runs Round over eight words chained from the key, and the plaintext
 * byte is then folded into all of key_. x_ and s_ carry over between bytes, so skipping or
 * repeating a byte changes what follows.
 */
#include "platform/dbx/pc1_cipher.h"

#include <algorithm>
#include <utility>

namespace dbx {

TPC1Cipher::TPC1Cipher(std::string_view key) {
  std::copy_n(key.begin(), std::min(key.size(), key_.size()), key_.begin());
}

// In 16-bit arithmetic, with w as the current word, x_ becomes (x_ + i_) * 0x4E35 + 0x015A * w +
// s_, s_ becomes 0x015A * w, and w becomes w * 0x4E35 + 1. With w = 1 and the rest 0, the result
// is 0x4E36 ^ 0x015A = 0x4F6C.
std::uint16_t TPC1Cipher::Round() {
  std::uint16_t d = static_cast<std::uint16_t>(x_ + i_);
  std::uint16_t a = words_[i_];
  std::uint16_t c = 0x015A;
  const std::uint16_t b = 0x4E35;
  std::swap(a, s_);
  std::swap(a, d);
  if (a != 0) {
    a = static_cast<std::uint16_t>(a * b);
  }
  std::swap(a, c);
  if (a != 0) {
    a = static_cast<std::uint16_t>(a * s_);
    c = static_cast<std::uint16_t>(a + c);
  }
  std::swap(a, s_);
  a = static_cast<std::uint16_t>(a * b);
  d = static_cast<std::uint16_t>(c + d);
  a = static_cast<std::uint16_t>(a + 1);
  x_ = d;
  words_[i_] = a;
  ++i_;
  return static_cast<std::uint16_t>(a ^ d);
}

std::uint16_t TPC1Cipher::Mix() {
  std::uint16_t inter = 0;
  for (std::size_t r = 0; r < 8; ++r) {
    auto kw = static_cast<std::uint16_t>(key_[2 * r] * 256 + key_[2 * r + 1]);
    // Round has already replaced the previous word, so loading all eight words before the rounds
    // would give another keystream.
    words_[r] = r == 0 ? kw : static_cast<std::uint16_t>(words_[r - 1] ^ kw);
    inter ^= Round();
  }
  i_ = 0;
  return inter;
}

void TPC1Cipher::Encrypt(std::uint8_t* data, std::size_t size) {
  for (std::size_t n = 0; n < size; ++n) {
    std::uint16_t inter = Mix();
    auto m = static_cast<std::uint8_t>((inter >> 8) ^ (inter & 0xFF));
    std::uint8_t plain = data[n];
    for (auto& k : key_) {
      k ^= plain;
    }
    data[n] = static_cast<std::uint8_t>(plain ^ m);
  }
}

void TPC1Cipher::Decrypt(std::uint8_t* data, std::size_t size) {
  for (std::size_t n = 0; n < size; ++n) {
    std::uint16_t inter = Mix();
    auto m = static_cast<std::uint8_t>((inter >> 8) ^ (inter & 0xFF));
    auto plain = static_cast<std::uint8_t>(data[n] ^ m);
    // The key takes in the recovered byte, not the encrypted one, to stay in step with Encrypt.
    for (auto& k : key_) {
      k ^= plain;
    }
    data[n] = plain;
  }
}

}  // namespace dbx
