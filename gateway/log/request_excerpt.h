#pragma once
// The request text as a request line shows it: the password values masked
// over the whole text first, then the text cut to a bounded excerpt, so that
// a large body costs the log no more than the excerpt and a cut never shows
// part of a password. A body that is no JSON object is shown by its content
// type and length only.

#include <cstddef>
#include <string>
#include <string_view>

namespace kavet {

// Bytes of request text a request line keeps by default.
inline constexpr size_t kDefaultRequestExcerptBytes = 4096;
// The environment variable that replaces the default: a whole number of
// bytes, 0 or more; any other value is ignored.
inline constexpr const char* kRequestExcerptVariable = "KAVET_LOG_REQUEST_EXCERPT_BYTES";

// The setting from the environment, or the default.
size_t RequestExcerptBytesSetting();

// `Text` masked, then cut after at most `MaxBytes` bytes (at a character's
// start) with the marker "...[cut, N bytes in all]" in place of the rest, N
// being the masked text's length. A closing timing note
// " [Time=... ms, ThreadId=...]" is not request text: it is neither masked
// nor cut, and follows the excerpt.
std::string RequestExcerpt(std::string_view Text, size_t MaxBytes);

// What a request line shows of a body the gateway did not read as a JSON
// object: its content type and length, never its bytes. A password in a
// form, multipart or XML body, or in text that is cut off or malformed, has
// no mask that is sure to find it.
std::string UnreadBodyText(std::string_view ContentType, size_t Length);

}  // namespace kavet
