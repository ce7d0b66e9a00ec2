#include "core/crypto/digest.h"

#include <nettle/nettle-meta.h>
#include <string.h>

namespace kavet {

const nettle_hash* FindDigest(THashAlgorythm hash) {
  switch (hash) {
    case THashAlgorythm::haSHA1:
      return &nettle_sha1;
    case THashAlgorythm::haSHA256:
      return &nettle_sha256;
    case THashAlgorythm::haSHA512:
      return &nettle_sha512;
    case THashAlgorythm::haRIPEMD160:
      return &nettle_ripemd160;
  }
  return nullptr;
}

std::vector<uint8_t> ComputeDigest(const nettle_hash& digest, std::string_view bytes) {
  // The state holds key material while it runs: it lives on the heap only as
  // long as this call and is wiped before it goes.
  std::vector<uint64_t> state((digest.context_size + sizeof(uint64_t) - 1) / sizeof(uint64_t));
  digest.init(state.data());
  digest.update(state.data(), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  std::vector<uint8_t> result(digest.digest_size);
  digest.digest(state.data(), result.size(), result.data());
  explicit_bzero(state.data(), state.size() * sizeof(uint64_t));
  return result;
}

}  // namespace kavet
