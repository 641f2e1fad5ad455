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

/// Runs the import on a command line (without the program's name); returns the exit status: 0 when
/// cancelled or declined, 2 when the converter succeeded, 1 for any failure.
int runImport(const std::string& commandLine);

} // namespace tools::linfetch
