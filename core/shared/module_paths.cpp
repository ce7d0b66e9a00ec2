/*
 * Derives the running program's file, folder, log file and version text once and serves them from
 * one shared object. Each accessor first passes through InitModulePaths, whose once-flag makes
 * concurrent first callers wait until the values are complete. After that the strings are not
 * modified, so the returned references can be read without a lock.
 */
#include "core/shared/module_paths.h"

#include <filesystem>
#include <mutex>

#include "core/shared/version_info.h"

namespace kavet {

namespace {

struct ModulePaths {
  std::string module_file;
  std::string application_path;
  std::string default_log_file;
  std::string file_version;
};

ModulePaths& Paths() {
  static ModulePaths paths;
  return paths;
}

std::once_flag& InitFlag() {
  static std::once_flag flag;
  return flag;
}

void Compute(ModulePaths& paths) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
  // Leaves all four strings empty; this counts as the completed run, so later calls do not retry.
  if (error || file.empty()) return;
  paths.module_file = file.string();
  paths.application_path = file.parent_path().string();
  // A program directly in the root folder already has "/" here and must not get a second slash.
  if (paths.application_path.empty() || paths.application_path.back() != '/') {
    paths.application_path += '/';
  }
  paths.default_log_file =
      paths.application_path +
      std::filesystem::path(file.filename()).replace_extension(".log").string();
  paths.file_version = TVerInfo::GetFileVersionText(paths.module_file, "FileVersion");
}

const ModulePaths& Initialised() {
  InitModulePaths();
  return Paths();
}

}  // namespace

void InitModulePaths() {
  std::call_once(InitFlag(), [] { Compute(Paths()); });
}

const std::string& ModuleFileName() { return Initialised().module_file; }

const std::string& ApplicationPath() { return Initialised().application_path; }

const std::string& DefaultLogFileName() { return Initialised().default_log_file; }

const std::string& ModuleFileVersion() { return Initialised().file_version; }

}  // namespace kavet
