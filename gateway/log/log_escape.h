#pragma once
// What comes from a request (its path, query, header values and body) as a
// log line writes it: no request can start a line of its own in the log or
// send a terminal its control sequences.

#include <string>
#include <string_view>

namespace kavet {

// `Text` with every control character escaped: a CR LF pair becomes "|" (as
// the log writes the line ends inside any message), a lone CR or LF "\r" or
// "\n", a tab "\t", any other C0 control and DEL "\xNN" (two lower-case hex
// digits), and a C1 control (U+0080 to U+009F) "\uNNNN". Everything else,
// backslashes included, stays as it is.
std::string EscapeControlCharacters(std::string_view Text);

}  // namespace kavet
