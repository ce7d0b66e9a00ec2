#pragma once
// The paths of the running module, fixed once when the process starts.

#include <string>

namespace kavet {

// Reads the running program's file (from /proc/self/exe) and derives the
// paths below. Each program's main calls it first; the accessors call it
// themselves when it has not run yet, and later calls change nothing.
void InitModulePaths();

// The module file; empty when it cannot be known.
const std::string& ModuleFileName();
// Its folder with a trailing '/' (empty when the module file is unknown).
const std::string& ApplicationPath();
// The folder and the module's file name with its extension replaced by ".log".
const std::string& DefaultLogFileName();
// The module's "FileVersion" text.
const std::string& ModuleFileVersion();

}  // namespace kavet
