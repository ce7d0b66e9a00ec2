/*
 * Compares the module paths with values worked out independently from /proc/self/exe, the Linux
 * link to the running program.
 */
#include "core/shared/module_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/shared/version_info.h"

namespace kavet {
namespace {

TEST(ModulePaths, DerivedFromTheRunningProgram) {
  InitModulePaths();
  InitModulePaths();  // a second call changes nothing
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(ModuleFileName(), self.string());
  // The directory is expected with its trailing slash, which lets the log file name below be
  // appended directly.
  EXPECT_EQ(ApplicationPath(), self.parent_path().string() + "/");
  EXPECT_EQ(DefaultLogFileName(), ApplicationPath() + self.stem().string() + ".log");
  // Renaming the test program breaks this line.
  EXPECT_EQ(self.filename(), "core_shared_tests");
  EXPECT_FALSE(ModuleFileVersion().empty());
  EXPECT_EQ(ModuleFileVersion(), TVerInfo::GetFileVersionText(ModuleFileName(), "FileVersion"));
}

}  // namespace
}  // namespace kavet
