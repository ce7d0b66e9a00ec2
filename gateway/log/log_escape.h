#pragma once
// Every log line as the log file gets it: whatever its source (a request's
// path, query, headers and body, an appId, an error text from the server or
// an exception), no text can start a line of its own in the log or send a
// terminal its control sequences, and no text from outside makes a line
// longer than a few KiB.

#include <cstddef>
#include <string>
#include <string_view>

namespace kavet {

// Bytes of one outside value a log line quotes (an appId, a header value).
inline constexpr size_t kMaxLoggedValueBytes = 512;
// Bytes of a message other than a request line (whose request text has a
// bound of its own: request_excerpt.h).
inline constexpr size_t kMaxLogMessageBytes = 4096;

// `Text` as it is when it has at most `MaxBytes` bytes; else its first bytes
// up to there (cut at a character's start) and the mark
// "...[cut, N bytes in all]", N being the length of the whole text.
std::string CutForLog(std::string_view Text, size_t MaxBytes = kMaxLoggedValueBytes);

// `Text` with every control character escaped: a CR LF pair becomes "|" (as
// the log writes the line ends inside any message), a lone CR or LF "\r" or
// "\n", a tab "\t", any other C0 control and DEL "\xNN" (two lower-case hex
// digits), and a C1 control (U+0080 to U+009F) "\uNNNN". Everything else,
// backslashes included, stays as it is.
std::string EscapeControlCharacters(std::string_view Text);

}  // namespace kavet
