#pragma once
// The PC1 stream cipher with a 128-bit key. The key bytes change with the
// plaintext, so one instance must see the whole byte stream of one direction
// in order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dbx {

class TPC1Cipher {
 public:
  // The first 16 bytes of the key; a shorter key is padded with zero bytes.
  explicit TPC1Cipher(std::string_view key);

  void Encrypt(std::uint8_t* data, std::size_t size);
  void Decrypt(std::uint8_t* data, std::size_t size);

 private:
  std::uint16_t Mix();
  std::uint16_t Round();

  std::array<std::uint8_t, 16> key_{};
  std::array<std::uint16_t, 8> words_{};
  std::uint16_t x_ = 0;
  std::uint16_t s_ = 0;
  std::uint16_t i_ = 0;
};

}  // namespace dbx
