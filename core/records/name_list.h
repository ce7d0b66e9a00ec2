#pragma once
// Field-name lists as the runtime library's string lists read delimited text:
// items are separated by the delimiter or by white space, and an item in
// double quotes may hold either ("Id;Name", "A,\"First Name\"").

#include <string>
#include <string_view>
#include <vector>

namespace kavet {

std::vector<std::string> SplitNameList(std::string_view Text, char Delimiter);

}  // namespace kavet
