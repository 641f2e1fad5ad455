// The LDF import: asks for the files and a confirmation, then runs the converter linconv on them and
// judges its exit status.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tools::linfetch {

/// The converter's file name.
inline constexpr const char* kConverterName = "linconv";

/// The converter to run: in ownFolder, else in the first absolute folder of searchPath (a PATH value)
/// that holds it as an executable file. Relative and empty entries (the current folder) are skipped.
/// Empty when none is found.
std::filesystem::path findConverter(const std::filesystem::path& ownFolder, std::string_view searchPath);

/// Exit statuses of the import.
inline constexpr int kImported = 0;
inline constexpr int kNotRun = 0; ///< a dialog cancelled or the confirmation declined
inline constexpr int kFailed = 1;

/// The text LinFetch shows when the converter at converter failed: its name and exit status, or the
/// signal that ended it, then what it wrote to standard error (at most 40 lines), or that it gave no
/// reason. waitStatus is the raw wait status.
std::string converterFailure(
    const std::filesystem::path& converter, int waitStatus, std::string_view errorOutput);

/// Runs the import on a command line (without the program's name); returns kImported, kNotRun or
/// kFailed.
int runImport(const std::string& commandLine);

} // namespace tools::linfetch
