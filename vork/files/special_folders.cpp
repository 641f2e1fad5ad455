/*
 * Finds the per-user and program folders on Linux and builds the product's own folders below them.
 * specialFolderPath maps a kind to a base folder from the XDG variables, user-dirs.dirs or a fixed
 * path; getSpecialFolder adds the company and product names, and the remaining folder functions
 * build on these two. When no base is known, the program folder is used, so initAppFolder or
 * setAppFolder must run before that fallback is needed. That folder is the only shared state and
 * is guarded by a mutex.
 */
#include "vork/files/special_folders.h"

#include "vork/base/appinfo.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/regular_file.h"
#include "vork/files/paths.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>

namespace vork {

namespace {

// Created on first use, so it is ready even when called during the start-up of other static
// objects.
std::mutex& folderLock()
{
    static std::mutex lock;
    return lock;
}

String& programFolder()
{
    static String folder;
    return folder;
}

// An unset variable and an empty one give the same empty result.
String environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? String::fromUtf8(value, std::strlen(value)) : String();
}

// An XDG base folder: the variable when it holds an absolute path, else HOME joined with fallback.
String xdgFolder(const char* variable, const char* fallback)
{
    const String value = environment(variable);
    if (value.startsWith(L"/"))
        return value;
    const String home = environment("HOME");
    return home.empty() ? String() : joinPath(home, fallback);
}

// A folder named in user-dirs.dirs (XDG_DOCUMENTS_DIR="$HOME/Documents"), else HOME.
String userDir(const char* key)
{
    const String home = environment("HOME");
    const String config = xdgFolder("XDG_CONFIG_HOME", ".config");
    if (!config.empty()) {
        std::string bytes;
        // The result is not checked: if bytes stays empty, the loop finds no line and HOME is
        // returned.
        readRegularFile(nativePath(joinPath(config, L"user-dirs.dirs")), bytes);
        std::istringstream file(std::move(bytes));
        const std::string prefix = std::string(key) + "=\"";
        std::string line;
        while (std::getline(file, line)) {
            if (line.rfind(prefix, 0) != 0)
                continue;
            const auto end = line.rfind('"');
            // True when the last quote is the opening one, so the value has no end. The search
            // stops and HOME is used.
            if (end == std::string::npos || end < prefix.size())
                break;
            std::string value = line.substr(prefix.size(), end - prefix.size());
            String result;
            if (value.rfind("$HOME", 0) == 0) {
                if (home.empty())
                    break;
                // Removes "$HOME" and keeps the slash: with HOME=/home/u, "$HOME/Documents"
                // becomes "/home/u/Documents".
                value.erase(0, 5);
                result = home + String::fromUtf8(value.data(), value.size());
            } else if (value.rfind("/", 0) == 0) {
                result = String::fromUtf8(value.data(), value.size());
            } else {
                break;
            }
            return result;
        }
    }
    return home;
}

} // namespace

int GetCSIDL(int kind)
{
    static const int ids[] = { 38, 26, 28, 35, 5, 46, 36 };
    if (kind < 0 || kind > 6)
        throw Exception(FormatArgs(translate("GetCSIDL(): Invalid path constant %1")).argInt(kind).str());
    return ids[kind];
}

String specialFolderPath(int kind)
{
    if (kind == FolderDownloads)
        return userDir("XDG_DOWNLOAD_DIR");
    // Called only for its range check, which throws for an unknown kind; the returned number is
    // not used. Downloads is answered above and never reaches this check.
    GetCSIDL(kind);
    switch (kind) {
    case FolderProgramFiles:
        return L"/opt";
    case FolderAppData:
        return xdgFolder("XDG_CONFIG_HOME", ".config");
    case FolderLocalAppData:
    // Local and common data share one folder below the user's home, so common data is not shared
    // between users by default.
    case FolderCommonAppData:
        return xdgFolder("XDG_DATA_HOME", ".local/share");
    case FolderDocuments:
    case FolderCommonDocuments:
        return userDir("XDG_DOCUMENTS_DIR");
    default:
        return L"/";
    }
}

String getSpecialFolder(int kind, bool create)
{
    String base = specialFolderPath(kind);
    // Happens for the XDG and user folders when neither their variable nor HOME gives a path.
    if (base.empty())
        base = appFolder();
    const String folder = joinPath(joinPath(base, companyFolderName), productFolderName);
    // A failed creation is not reported; the path is returned either way, and the caller notices
    // when using it.
    if (create)
        createDirectories(folder);
    return folder;
}

String getSpecialFolderFile(const String& subPath, bool create)
{
    const String path = joinPath(getSpecialFolder(FolderDocuments, create), subPath);
    // Creates subPath itself as a folder, not just its parent.
    if (create)
        createDirectories(path);
    return path;
}

String commonDataFolder()
{
    return getSpecialFolder(FolderCommonAppData, true);
}

String commonDataPath(const String& subPath)
{
    const String path = joinPath(commonDataFolder(), subPath);
    createDirectories(path);
    return path;
}

String userDataFolder()
{
    return getSpecialFolder(FolderAppData, true);
}

String userDataPath(const String& subPath)
{
    const String path = joinPath(userDataFolder(), subPath);
    createDirectories(path);
    return path;
}

String documentsFolder(bool create)
{
    return getSpecialFolder(FolderDocuments, create);
}

String downloadsFolder()
{
    // Returned without company and product names and without being created; empty when neither the
    // configuration nor HOME supplies a folder.
    return specialFolderPath(FolderDownloads);
}

void initAppFolder()
{
    const String program = moduleFileName();
    String folder;
    if (!program.empty()) {
        folder = parentPathOf(program);
    } else {
        // The error code overload does not throw; on failure the path, and with it the program
        // folder, is empty.
        std::error_code ec;
        folder = fromNativePath(std::filesystem::current_path(ec));
    }
    setAppFolder(folder);
}

void setAppFolder(const String& folder)
{
    std::lock_guard<std::mutex> lock(folderLock());
    programFolder() = folder;
}

String appFolder()
{
    std::lock_guard<std::mutex> lock(folderLock());
    // The copy is made while the lock is still held, so a simultaneous setAppFolder cannot change
    // the text halfway.
    return programFolder();
}

DllHandler::~DllHandler() = default;

bool DllHandler::load(const String& fileName)
{
    return library_.load(nativePath(fileName));
}

// Addresses obtained from procAddress point into the library and must not be used after this call.
void DllHandler::free()
{
    library_.unload();
}

void* DllHandler::procAddress(const char* name) const
{
    return library_.symbol(name);
}

} // namespace vork
