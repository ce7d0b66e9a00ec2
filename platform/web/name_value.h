#pragma once
// Ordered name/value pairs: query fields and headers keep the order and the
// repeats in which they arrived.

#include <string>
#include <vector>

namespace web {

struct TNameValue {
  std::string Name;
  std::string Value;

  bool operator==(const TNameValue&) const = default;
};

using TNameValueList = std::vector<TNameValue>;

}  // namespace web
