/*
 * Cuts a text from left to right into views, copying nothing, so the pieces are valid only while
 * the caller's text is.
 */
#include "core/helpers/text_split.h"

namespace kavet {

std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  // find would match an empty separator at start again and again, and the loop would never end.
  if (separator.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  size_t start = 0;
  for (size_t pos = text.find(separator); pos != std::string_view::npos;
       pos = text.find(separator, start)) {
    pieces.push_back(text.substr(start, pos - start));
    start = pos + separator.size();
  }
  // Runs even when nothing follows the last separator, which gives "1,2," its empty third piece.
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace kavet
