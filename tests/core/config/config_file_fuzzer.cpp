// Feeds arbitrary bytes to the configuration reader (as a file, the way the
// gateway reads it) and to both secret decoders: a malformed input must end
// in a clear exception, never a crash.

#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/config/rest_server_configuration.h"
#include "core/crypto/encrypt_tools.h"
#include "core/crypto/secret_keys.h"
#include "platform/rtl/exceptions.h"

namespace {

// An in-memory file, reached by path as the reader expects one: no disk
// traffic per run.
int InputDescriptor() {
  static const int fd = memfd_create("kavet-config-fuzz", 0);
  if (fd < 0) abort();
  return fd;
}

const std::string& InputFile() {
  static const std::string name = "/proc/self/fd/" + std::to_string(InputDescriptor());
  return name;
}

void WriteInput(std::string_view bytes) {
  if (ftruncate(InputDescriptor(), 0) != 0 || pwrite(InputDescriptor(), bytes.data(), bytes.size(),
                                                     0) != static_cast<ssize_t>(bytes.size())) {
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  WriteInput(bytes);
  try {
    kavet::TRestServerConfiguration configuration;
    configuration.LoadConfiguration(InputFile());
  } catch (const rtl::Exception&) {
  }
  const kavet::TSecretKeys& keys = kavet::TSecretKeys::BuiltIn();
  try {
    kavet::TEncryptTools::DecryptString(kavet::TEncryptionMode::em3DES, bytes,
                                        keys.SettingsCryptKey(), keys.Salt1, keys.Salt2,
                                        kavet::THashAlgorythm::haSHA256);
  } catch (const rtl::Exception&) {
  }
  for (bool base64_input : {false, true}) {
    try {
      kavet::TEncryptTools::DecodeString(bytes, base64_input);
    } catch (const rtl::Exception&) {
    }
  }
  return 0;
}
