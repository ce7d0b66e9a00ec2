// Any bytes given to the decompressor end in data within the limit or in a
// clear error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/helpers/compressed_data.h"
#include "platform/rtl/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kLimit = 1024 * 1024;
  try {
    if (kavet::InflateZlib({data, size}, kLimit).size() > kLimit) std::abort();
  } catch (const rtl::EZLibError&) {
  }
  return 0;
}
