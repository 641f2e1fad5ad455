// The installation report of the About window: the program, its profile, the folders of the
// start-up, the registered providers with their versions and paths, and the loaded plug-ins; and the
// version text of a file's version record.
#pragma once

#include <functional>
#include <string>

namespace editor {

struct VSgbInstallationFacts
{
    std::string programPath;
    std::string profilePath;
    std::string callerPath;
    std::string templateFolder;
    std::string plugInReport; ///< the plug-in manager's text, empty when none is loaded
    /// The library registered for a ProgID (GetInprocServerPath by default).
    std::function<std::string(const std::string& progId)> serverPath;
    /// The version text of a file (GetFileVersionText by default).
    std::function<std::string(const std::string& path)> versionText;
};

/// The report text, with "\r\n" line breaks and four blanks before continuation lines.
std::string BuildInstallationReport(const VSgbInstallationFacts& facts);

/// The version text of the file's version record ("Version a.b.c (Build s)" for a special build, else
/// "Version a.b.c (Build n)" with " BETA " before "(Build" for a prerelease); of the program itself for
/// an empty path. Empty without a readable record. At most 127 characters.
std::string GetFileVersionText(const std::string& path);
/// The same for a record's text (the block of platform/resource).
std::string VersionTextOfBlock(const std::string& block);

/// The path of the library registered for a ProgID (its class's InprocServer32 default value); when
/// a library of that file name is loaded in the process, the path it was loaded from. Empty when a key
/// or value is missing.
std::string GetInprocServerPath(const std::string& progId);
/// The path a library of that file name was loaded from into the process; empty when none is loaded.
std::string LoadedModulePath(const std::string& fileName);

} // namespace editor
