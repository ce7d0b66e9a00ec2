#pragma once
// A list of texts in which each item carries an integer tag beside its text
// (pick lists: the text shown, the id or bit behind it).

#include <cstdint>
#include <string>
#include <vector>

namespace kavet {

struct TTaggedString {
  std::string Text;
  int64_t Tag = 0;

  bool operator==(const TTaggedString&) const = default;
};

using TTaggedStringList = std::vector<TTaggedString>;

}  // namespace kavet
