#include "gateway/log/request_excerpt.h"

#include <cstdlib>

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

// The cut moved back to the start of a UTF-8 character, so that the log's
// conversion never meets half of one.
size_t CharacterStart(std::string_view text, size_t cut) {
  while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return cut;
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
  if (masked.size() <= MaxBytes) return masked + std::string(Text.substr(note));
  const size_t cut = CharacterStart(masked, MaxBytes);
  return rtl::Format("%s...[cut, %d bytes in all]%s", std::string_view(masked).substr(0, cut),
                     masked.size(), Text.substr(note));
}

std::string UnreadBodyText(std::string_view ContentType, size_t Length) {
  return rtl::Format("[body not logged: %s, %d bytes]",
                     ContentType.empty() ? std::string_view("no content type") : ContentType,
                     Length);
}

}  // namespace kavet
