/*
 * Gives a test its own directory for real files, and helpers that read or write a whole file byte
 * for byte. The folder lives exactly as long as its object, so files must be read before it goes
 * out of scope.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with its content.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kavet::testing_support {

class TTempFolder {
 public:
  TTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavet-log-XXXXXX").string();
    // mkdtemp overwrites the six X characters in the buffer it is given, so it needs a writable
    // string.
    FPath = ::mkdtemp(pattern.data());
  }
  ~TTempFolder() {
    // With an error code remove_all reports a failed removal here and does not throw it out of the
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(FPath, error);
  }
  std::string File(const std::string& name) const { return (FPath / name).string(); }
  const std::filesystem::path& Path() const { return FPath; }

  // The files of the folder other than `except`, by name.
  std::vector<std::string> OtherFiles(const std::string& except) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FPath)) {
      if (entry.path().filename() != except) names.push_back(entry.path().string());
    }
    // A directory iterator promises no order, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path FPath;
};

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace kavet::testing_support
