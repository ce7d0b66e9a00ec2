/*
 * Cuts the text meant for the user out of a server's error message with a PCRE2 pattern.
 * ExtractErrorMessage picks the marker and ExtractErrorBlock does the cutting. When the pattern
 * does not compile or match, the message comes back whole.
 */
#include "appserver_client/call_layer/error_filter.h"

// Must stand before the include: pcre2.h maps its plain function names to the 8-bit library by it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

#include "platform/rtl/format.h"

namespace kavet {

namespace {

struct TCodeDeleter {
  void operator()(pcre2_code* code) const noexcept { pcre2_code_free(code); }
};
struct TMatchDataDeleter {
  void operator()(pcre2_match_data* data) const noexcept { pcre2_match_data_free(data); }
};

// The marker as a literal inside the pattern.
std::string QuoteMarker(std::string_view Marker) {
  std::string quoted;
  for (char c : Marker) {
    // A backslash before a letter or digit could have a meaning of its own in a pattern, so only
    // other ASCII characters get one.
    if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') &&
        static_cast<unsigned char>(c) < 0x80) {
      quoted.push_back('\\');
    }
    quoted.push_back(c);
  }
  return quoted;
}

}  // namespace

std::string ExtractErrorBlock(const std::string& Msg, std::string_view Marker) {
  // The named group is matched again by the back-reference, so the block
  // ends at the last marker that follows the first (greedy, across lines).
  std::string pattern = rtl::Format("(?<ErrorBlock>%s)(.+)\\k<ErrorBlock>", QuoteMarker(Marker));
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  std::unique_ptr<pcre2_code, TCodeDeleter> code(
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_DOTALL,
                    &error_code, &error_offset, nullptr));
  if (!code) {
    return Msg;
  }
  std::unique_ptr<pcre2_match_data, TMatchDataDeleter> match(
      pcre2_match_data_create_from_pattern(code.get(), nullptr));
  if (!match) {
    return Msg;
  }
  int matched = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(Msg.data()), Msg.size(), 0, 0,
                            match.get(), nullptr);
  if (matched < 3) {
    return Msg;
  }
  // Group 2 is the block, its start and end at indexes 4 and 5. For "x###UPLOAD###ab###UPLOAD###"
  // these are 13 and 15, which gives "ab".
  PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.get());
  return Msg.substr(ovector[4], ovector[5] - ovector[4]);
}

std::string ExtractErrorMessage(const std::string& Msg) {
  // VALIDATE settles the choice: a single VALIDATE marker returns the whole text even when an
  // UPLOAD pair follows.
  if (Msg.find(kValidateErrorMarker) != std::string::npos) {
    return ExtractErrorBlock(Msg, kValidateErrorMarker);
  }
  if (Msg.find(kUploadErrorMarker) != std::string::npos) {
    return ExtractErrorBlock(Msg, kUploadErrorMarker);
  }
  return Msg;
}

}  // namespace kavet
