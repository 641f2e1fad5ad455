// Where the program keeps its files: special folders (XDG folders on this platform) extended by the
// company and product folder names, the program folder, and vork::DllHandler for loading libraries.
#pragma once

#include "platform/dynlib/dynlib.h"
#include "vork/base/string.h"

namespace vork {

/// Special folder kinds.
enum SpecialFolder : int {
    FolderProgramFiles = 0,
    FolderAppData = 1,
    FolderLocalAppData = 2,
    FolderCommonAppData = 3,
    FolderDocuments = 4,
    FolderCommonDocuments = 5,
    FolderWindows = 6,
    FolderDownloads = 7,
};

/// The Windows shell id of a kind 0-6; throws vork::Exception "GetCSIDL(): Invalid path constant %1"
/// for any other kind.
int GetCSIDL(int kind);
/// The platform folder of a kind, without the program's sub-folders; empty when unknown.
/// Throws like GetCSIDL for a kind outside 0-7.
String specialFolderPath(int kind);
/// The special folder (or the program folder when unknown) joined with vork::companyFolderName and
/// vork::productFolderName (vork/base/appinfo.h); created when asked.
String getSpecialFolder(int kind, bool create);
/// The documents folder of getSpecialFolder joined with subPath.
String getSpecialFolderFile(const String& subPath, bool create);
String commonDataFolder();
String commonDataPath(const String& subPath);
String userDataFolder();
String userDataPath(const String& subPath);
String documentsFolder(bool create);
/// The user's downloads folder, without sub-folders.
String downloadsFolder();

/// Sets the program folder from the running program's path (the working folder when unknown).
void initAppFolder();
void setAppFolder(const String& folder);
String appFolder();

/// Holds one loaded library; unloads it when destroyed. "Name.dll" is found as lib<Name>.so or
/// <Name>.so (beside the program for a bare name).
class DllHandler
{
public:
    DllHandler() = default;
    virtual ~DllHandler();
    DllHandler(const DllHandler&) = delete;
    DllHandler& operator=(const DllHandler&) = delete;

    /// Frees any library held, then loads the named one; true when it loaded.
    bool load(const String& fileName);
    void free();
    /// The function's address, or null.
    void* procAddress(const char* name) const;
    bool isLoaded() const { return library_.isLoaded(); }
    /// Why the last load() failed (the file and its problem, or the loader's text).
    const std::string& error() const { return library_.error(); }

private:
    platform::dynlib::Library library_;
};

} // namespace vork
