#include "platform/dbx/pc1_filter.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/dbx/dbx_errors.h"
#include "platform/rtl/format.h"

namespace dbx {

// Each direction makes its cipher on its first byte, on its own thread: a
// receiving and a sending thread never touch the same state.
TPC1Cipher& TPC1Filter::Cipher(std::optional<TPC1Cipher>& direction) {
  if (!direction) {
    if (key_.empty()) {
      throw TDBXError("PC1 filter: the key is not set");
    }
    direction.emplace(key_);
  }
  return *direction;
}

TBytes TPC1Filter::ProcessInput(const TBytes& data) {
  TBytes out = data;
  Cipher(input_).Decrypt(out.data(), out.size());
  return out;
}

TBytes TPC1Filter::ProcessOutput(const TBytes& data) {
  TBytes out = data;
  Cipher(output_).Encrypt(out.data(), out.size());
  return out;
}

std::string TPC1Filter::GetParameterValue(const std::string& name) const {
  return name == kPC1KeyParameter ? key_ : std::string();
}

bool TPC1Filter::SetParameterValue(const std::string& name, const std::string& value) {
  if (name != kPC1KeyParameter || input_ || output_ || value.empty()) {
    return false;
  }
  key_ = value;
  return true;
}

TPC1DynamicKeyFilter::TPC1DynamicKeyFilter() {
  delegate_.SetParameterValue(kPC1KeyParameter, RandomPrintableKey(16));
}

std::string RandomPrintableKey(std::size_t length) {
  // 33..126: printable, no control character and no blank. Bytes are drawn
  // again when they fall in the incomplete last band, so every character is
  // equally likely.
  constexpr unsigned kFirst = 33;
  constexpr unsigned kCount = 126 - 33 + 1;
  constexpr unsigned kLimit = 256 - 256 % kCount;
  std::string key;
  key.reserve(length);
  unsigned char buffer[64];
  while (key.size() < length) {
    ssize_t got = getrandom(buffer, sizeof(buffer), 0);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw rtl::EOSError(rtl::Format("getrandom failed: %s", std::strerror(errno)));
    }
    for (ssize_t i = 0; i < got && key.size() < length; ++i) {
      if (buffer[i] < kLimit) {
        key.push_back(static_cast<char>(kFirst + buffer[i] % kCount));
      }
    }
  }
  return key;
}

}  // namespace dbx
