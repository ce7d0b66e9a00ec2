#pragma once
// The digests that turn a text key into cipher key bytes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/crypto/crypto_types.h"

struct nettle_hash;

namespace kavet {

// The digest algorithm of a hash choice; nullptr for a value outside the enumeration.
const nettle_hash* FindDigest(THashAlgorythm hash);

// The digest of exactly these bytes (no terminator, no length prefix).
std::vector<uint8_t> ComputeDigest(const nettle_hash& digest, std::string_view bytes);

}  // namespace kavet
