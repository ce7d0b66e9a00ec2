// Any text goes through the log's password mask without failing; for JSON
// text, masking the masked text again changes nothing (every member was found
// in the first pass).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/json/json_parser.h"
#include "web_model/web_common/kavet_web_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string masked = kavet::TKavetWebCommon::RemovePasswordData(text);
  if (json::TryParse(text) && kavet::TKavetWebCommon::RemovePasswordData(masked) != masked) {
    std::abort();
  }
  return 0;
}
