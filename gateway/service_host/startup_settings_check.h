#pragma once
// The service's own check of the configuration file at start, before the
// listener opens. The loader reads leniently (the configuration editor needs
// it to), and some values it reads are not what the administrator meant: a
// port out of range is cut to 16 bits, "yes" for UseSSL reads as false and
// serves plain HTTP. The service refuses such a value instead of serving on
// a guess.

#include <optional>
#include <string>

namespace kavet {

// The first value of the file that the gateway would misread, as the text
// "Invalid value "V" for element "E" (what is expected)", or a port the file
// lacks (which would read as 0) as "Missing element "E" (what is expected)";
// nothing when every value reads as written. Other elements the file lacks
// keep their defaults and are not reported. Raises the loader's errors for a
// file it cannot read.
std::optional<std::string> FindMisreadSetting(const std::string& ConfigFile);

}  // namespace kavet
