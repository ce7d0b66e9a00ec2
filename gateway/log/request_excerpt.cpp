#include "gateway/log/request_excerpt.h"

#include <cstdlib>

#include "gateway/log/log_escape.h"
#include "platform/rtl/format.h"
#include "web_model/web_common/kavet_web_common.h"

namespace kavet {

namespace {

// Where the timing note the request handler appends starts, or the text's
// size when there is none.
size_t TimingNoteStart(std::string_view text) {
  const size_t note = text.rfind(" [Time=");
  if (note == std::string_view::npos || !text.ends_with(']')) return text.size();
  return note;
}

}  // namespace

size_t RequestExcerptBytesSetting() {
  const char* value = std::getenv(kRequestExcerptVariable);
  if (value == nullptr || *value < '0' || *value > '9') return kDefaultRequestExcerptBytes;
  char* end = nullptr;
  const unsigned long long bytes = std::strtoull(value, &end, 10);
  if (*end != '\0') return kDefaultRequestExcerptBytes;
  return static_cast<size_t>(bytes);
}

std::string RequestExcerpt(std::string_view Text, size_t MaxBytes) {
  const size_t note = TimingNoteStart(Text);
  // A form value runs to the next "&": the note must not be taken for part
  // of it.
  const std::string masked = TKavetWebCommon::RemovePasswordData(Text.substr(0, note));
  return CutForLog(masked, MaxBytes) + std::string(Text.substr(note));
}

std::string UnreadBodyText(std::string_view ContentType, size_t Length) {
  return rtl::Format("[body not logged: %s, %d bytes]",
                     ContentType.empty() ? std::string("no content type") : CutForLog(ContentType),
                     Length);
}

}  // namespace kavet
