/*
 * Builds and takes apart export target paths as text. FolderOf and FileNameOf split a path at the
 * same place, and both the folder change and the default path rest on them. An empty path marks a
 * target as not exported; MoveTargetsToFolder leaves it empty and ChosenTargets passes over it.
 */
#include "editor/options/export_paths.h"

#include "editor/utilities/filename_util.h"

#include <algorithm>
#include <cctype>

namespace editor {

std::optional<std::string> EcuTargetPath(
    const std::string& folder, const std::string& unitName, const std::string& appendix)
{
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    const std::size_t folderLength = base.size();
    std::string path = base + unitName;
    if (!appendix.empty())
        path += "_" + appendix;
    path += ".dbc";
    if (path.size() <= kMaxExportPath)
        return path;
    // Leaves room for the suffix: a path of 261 characters becomes 255 + 4 = 259. With a folder
    // part of 254 characters one character of the name survives; with 255 none would, so there is
    // no target.
    constexpr std::size_t kept = kMaxExportPath - 5;
    if (kept <= folderLength)
        return std::nullopt;
    return path.substr(0, kept) + ".dbc";
}

bool IsValidAppendix(const std::string& appendix)
{
    for (const char c : appendix) {
        // std::isalnum is undefined for negative values, which a plain char can hold for bytes
        // above 127.
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '-' && c != '_')
            return false;
    }
    return true;
}

std::string StoredSeparator(const std::string& typed)
{
    return typed == "\t" ? std::string("Tab") : typed;
}

std::string SeparatorCharacters(const std::string& stored)
{
    return stored == "Tab" ? std::string("\t") : stored;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void MoveTargetsToFolder(std::vector<VNetworkExportTarget>& targets, std::string& envVarPath, std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    for (VNetworkExportTarget& target : targets)
        if (!target.path.empty())
            target.path = folder + FileNameOf(target.path);
    if (!envVarPath.empty())
        envVarPath = folder + FileNameOf(envVarPath);
}

std::string DefaultNetworkPath(const std::string& lastExportDir, const std::string& name)
{
    // Text after the last separator of lastExportDir is dropped: "/out/" and "Body" give
    // "/out/Body.dbc", but "/out" would give "/Body.dbc".
    return FolderOf(lastExportDir) + name + ".dbc";
}

std::vector<const VNetworkExportTarget*> ChosenTargets(const std::vector<VNetworkExportTarget>& targets)
{
    // The pointers refer to elements of the caller's vector, so they hold only until it is resized
    // or destroyed.
    std::vector<const VNetworkExportTarget*> chosen;
    for (const VNetworkExportTarget& target : targets)
        if (!target.path.empty())
            chosen.push_back(&target);
    return chosen;
}

std::string OverwriteQuestion(const std::vector<std::string>& existing, const std::string& openPath)
{
    // Repeats are dropped before the count picks singular or plural wording. Paths are compared as
    // exact text and keep their first-seen order.
    std::vector<std::string> named;
    for (const std::string& path : existing)
        if (std::find(named.begin(), named.end(), path) == named.end())
            named.push_back(path);
    if (named.empty())
        return {};
    std::string text = named.size() == 1 ? "This target file already exists:\n" : "These target files already exist:\n";
    for (const std::string& path : named) {
        text += "\n" + path;
        if (IsSameFile(path, openPath))
            text += "\n    (the open database: the file on disk is replaced)";
    }
    text += named.size() == 1 ? "\n\nDo you want to overwrite it?" : "\n\nDo you want to overwrite them?";
    return text;
}

} // namespace editor
