#pragma once
// UTF-16 little-endian bytes of UTF-8 text, for the text files and streams
// that the system writes and reads in that form.

#include <iosfwd>
#include <string>
#include <string_view>

namespace kavet {

// Writes the text as UTF-16LE code units, without a byte-order mark.
void WriteUtf16LE(std::string_view utf8, std::ostream& out);

// UTF-16LE bytes as UTF-8; a leading byte-order mark is skipped and a final
// odd byte ignored.
std::string ReadUtf16LE(std::string_view bytes);

}  // namespace kavet
