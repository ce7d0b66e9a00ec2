// Request parsing and path matching on arbitrary client input: the method,
// target, content type and body of a request, and a pattern matched against
// its path. Nothing may crash, hang or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/web/path_pattern.h"
#include "platform/web/web_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto next_line = [&input]() {
    size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return std::string(line);
  };
  std::string method = next_line();
  std::string target = next_line();
  std::string content_type = next_line();
  std::string pattern = next_line();
  web::TWebRequest request(method, target, {{"Content-Type", content_type}, {"appId", pattern}},
                           std::string(input), "127.0.0.1");
  web::MatchPathPattern(pattern, request.PathInfo());
  return 0;
}
