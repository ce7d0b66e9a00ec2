/*
 * Splits text in one left-to-right pass in which blanks and control characters end an unquoted
 * item just as the delimiter does.
 */
#include "core/records/name_list.h"

namespace kavet {

std::vector<std::string> SplitNameList(std::string_view Text, char Delimiter) {
  std::vector<std::string> names;
  size_t pos = 0;
  auto skip_blanks = [&] {
    while (pos < Text.size() && static_cast<unsigned char>(Text[pos]) <= ' ') ++pos;
  };
  skip_blanks();
  while (pos < Text.size()) {
    std::string name;
    if (Text[pos] == '"') {
      ++pos;
      while (pos < Text.size()) {
        if (Text[pos] == '"') {
          // A doubled quote stands for one: "a""b" gives a"b.
          if (pos + 1 < Text.size() && Text[pos + 1] == '"') {
            name += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        name += Text[pos++];
      }
    } else {
      while (pos < Text.size() && Text[pos] != Delimiter &&
             static_cast<unsigned char>(Text[pos]) > ' ') {
        name += Text[pos++];
      }
    }
    names.push_back(std::move(name));
    skip_blanks();
    // One delimiter is consumed per item: "A,,B" gives A, an empty item and B, while "A," gives
    // just A.
    if (pos < Text.size() && Text[pos] == Delimiter) {
      ++pos;
      skip_blanks();
    }
  }
  return names;
}

}  // namespace kavet
