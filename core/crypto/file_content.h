#pragma once
// Reads a small settings file (the configuration or its key file) whole.

#include <cstddef>
#include <string>

namespace kavet {

// Settings files are a few kilobytes; anything past this is not one.
inline constexpr size_t kMaxSettingsFileSize = 16 * 1024 * 1024;

// The file's bytes; raises rtl::EInOutError with the system's reason (or the
// size limit) when it cannot be read.
std::string ReadFileContent(const std::string& FileName);

}  // namespace kavet
