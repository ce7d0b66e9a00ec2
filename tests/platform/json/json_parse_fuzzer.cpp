// Any bytes: parsing either fails cleanly or gives a value that both writers
// write as text that reads back to an equal value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/json/json_parser.h"
#include "platform/json/json_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<json::Value> value = json::TryParse(text);
  if (!value) {
    return 0;
  }
  const std::string ascii = json::ToJSON(*value);
  const std::string utf8 = json::ToText(*value);
  for (unsigned char c : ascii) {
    if (c > 127) {
      std::abort();
    }
  }
  std::optional<json::Value> from_ascii = json::TryParse(ascii);
  std::optional<json::Value> from_utf8 = json::TryParse(utf8);
  if (!from_ascii || !from_utf8) {
    std::abort();
  }
  // Both writers make every invalid UTF-8 byte U+FFFD, so the two texts read
  // back to one value, and writing that again changes nothing.
  if (!(*from_ascii == *from_utf8) || json::ToJSON(*from_ascii) != ascii) {
    std::abort();
  }
  return 0;
}
