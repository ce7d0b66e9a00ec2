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
// digits), and a C1 control (U+0080 to U+009F) "\uNNNN" (four upper-case
// hex digits). Everything else, backslashes included, stays as it is.
std::string EscapeControlCharacters(std::string_view Text);

// `Text` (UTF-8) as the Windows-1251 bytes of the log file. A character whose
// byte would be 0x80 to 0x9F ("…" 0x85, "›" 0x9B, "ђ" 0x90, “ ” – — € ™ and
// the others of that block) is written as "\uNNNN", its code point in four
// upper-case hex digits, as the C1 escape above: a terminal may take those
// bytes for C1 controls (NEL, CSI, OSC). A character the page lacks becomes
// "?". The result never holds a byte 0x80 to 0x9F, and it is at most three
// times as long as `Text` (a two-byte character made six bytes).
std::string LogFileBytes(std::string_view Text);

}  // namespace kavet
