#pragma once
// The cipher and digest choices of the stored-secret encryption. Their
// numbers are part of the interface (callers pass them as single bytes), so
// they are fixed here.

#include <cstdint>

namespace kavet {

enum class TEncryptionMode : uint8_t {
  emDES = 0,
  em3DES = 1,
  emBlowfish = 2,
  emTwofish = 3,
  emRijndael = 4,
};

// The name is spelt as the rest of the system spells it.
enum class THashAlgorythm : uint8_t {
  haSHA1 = 0,
  haSHA256 = 1,
  haSHA512 = 2,
  haRIPEMD160 = 3,
};

// The two ciphers of the legacy stored form.
enum class TStringEncryptionMode : uint8_t { semDES, semBlowfish };

}  // namespace kavet
