#pragma once
// Whether the log file named by the configuration can be written, asked once
// at start: the log itself drops what it cannot write without a word, so a
// log in a missing folder would otherwise lose every line unnoticed.

#include <string>

namespace kavet {

// Empty when the file can be written (it is created when missing, as the
// log's first line would create it) or when no file is named; otherwise the
// reason, such as "No such file or directory".
std::string LogFileProblem(const std::string& FileName);

}  // namespace kavet
