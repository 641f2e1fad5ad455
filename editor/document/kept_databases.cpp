/*
 * Builds the paths of the kept work and of the script backup ledger, both below one settings
 * folder. The folder is looked up anew on each call, and each call returns a new object by value.
 */
#include "editor/document/kept_databases.h"

#include "editor/shell/settings.h"

#include <cstdlib>
#include <filesystem>

namespace editor {

namespace {

std::filesystem::path SettingsFolder()
{
    std::string folder;
    if (GetSettingsFolder(folder))
        return folder;
    // without a program path: the per-user data folder, as the settings folder defaults to
    const char* data = std::getenv("XDG_DATA_HOME");
    // An empty XDG_DATA_HOME counts as unset. With HOME as "/home/u" the base becomes
    // "/home/u/.local/share"; without HOME it becomes "/tmp/.local/share".
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = data && *data ? std::filesystem::path(data)
                                                     : std::filesystem::path(home ? home : "/tmp") / ".local/share";
    return base / "Korvid" / "Sigbase++ 3.1";
}

} // namespace

platform::files::KeptWorkFolder KeptDatabases()
{
    return platform::files::KeptWorkFolder(SettingsFolder() / "Kept work");
}

platform::files::WrittenFiles ScriptBackups()
{
    return platform::files::WrittenFiles(SettingsFolder() / "ScriptBackups.txt");
}

} // namespace editor
