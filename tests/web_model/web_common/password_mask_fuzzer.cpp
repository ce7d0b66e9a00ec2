// Any text goes through the log's password mask without failing. For JSON
// text: the result is JSON again, masking it again changes nothing, and the
// value of every member whose name holds a password word is "***". For form
// and query text (name=value pairs, no JSON and nothing that opens like it,
// no "name: value"): masking again changes nothing. Broken JSON is searched
// for names as well as it can be, with no such promise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_parser.h"
#include "platform/rtl/unicode.h"
#include "web_model/web_common/kavet_web_common.h"

namespace {

bool IsCovered(const std::string& name) {
  const std::string lower = rtl::AsciiLowerCase(name);
  for (std::string_view word : {"password", "passwd", "paswd", "pwd"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

// Whether a covered member anywhere in the value kept a value of its own.
bool AnyCoveredValueSurvives(const json::Value& root) {
  std::vector<const json::Value*> pending{&root};
  while (!pending.empty()) {
    const json::Value* value = pending.back();
    pending.pop_back();
    if (value->IsArray()) {
      for (const auto& element : value->Elements()) pending.push_back(&element);
    } else if (value->IsObject()) {
      for (const auto& member : value->GetMembers()) {
        if (IsCovered(member.name) &&
            !(member.value.IsString() && member.value.AsString() == "***")) {
          return true;
        }
        pending.push_back(&member.value);
      }
    }
  }
  return false;
}

bool IsFormText(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  const bool opens_json =
      first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
  return !opens_json && text.find(':') == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string masked = kavet::TKavetWebCommon::RemovePasswordData(text);
  const bool is_json = json::IsWellFormed(text);
  if (is_json || IsFormText(text)) {
    if (kavet::TKavetWebCommon::RemovePasswordData(masked) != masked) std::abort();
  }
  if (is_json) {
    if (!json::IsWellFormed(masked)) std::abort();
    // Nesting past the DOM's limit is checked for the first two properties only.
    if (const auto value = json::TryParse(masked); value && AnyCoveredValueSurvives(*value)) {
      std::abort();
    }
  }
  return 0;
}
