#pragma once
// zlib-compressed text as the application server sends it: a zlib stream
// (with its header) that inflates to at most a bounded size.

#include <cstddef>
#include <string>
#include <string_view>

namespace kavet {

inline constexpr size_t kMaxInflatedSize = 256u * 1024 * 1024;

// Raises rtl::EZLibError for damaged or truncated data and for data that
// inflates beyond `limit`. An empty input gives the empty text.
std::string InflateText(std::string_view compressed, size_t limit = kMaxInflatedSize);

}  // namespace kavet
