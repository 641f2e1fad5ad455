// Loading shared libraries by their Windows-style names: "Name.dll" is looked for as
// lib<Name>.so or <Name>.so in the library's folder (the program's folder for a bare name).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform::dynlib {

/// Folder of the running program (from /proc/self/exe); empty when it cannot be read.
std::filesystem::path programFolder();

/// The folder of a program's shipped data (help books, templates): programFolder / installedRelative
/// when that folder exists, as in an installed tree ("../../../share/qor/sigbase" from lib/qor/sigbase);
/// else programFolder itself, where the build tree keeps the data beside the program.
std::filesystem::path shippedDataFolder(const std::filesystem::path& programFolder,
    const std::filesystem::path& installedRelative);

/// Files tried for a library name, in order. A bare name is looked for beside the program, a name
/// with a folder in that folder. "X.dll" and "X" map to lib<X>.so and <X>.so; a name ending in ".so"
/// is kept as it is.
std::vector<std::filesystem::path> candidateFiles(const std::filesystem::path& name);

/// Whether a library of that name is loaded in the process (by anyone). For a bare name, any loaded
/// library whose file name is one of the candidate file names counts, wherever it lies; for a name with
/// a folder, only those candidate files.
bool isLoaded(const std::filesystem::path& name);
/// The file of the loaded library that isLoaded finds (as the loader names it); empty when none is.
std::filesystem::path loadedFile(const std::filesystem::path& name);

/// What keeps the file from being a complete shared library of this machine (not an ELF file, built
/// for another machine, not a shared object, cut short), checked before it is loaded; empty when
/// nothing does. A file cut short would otherwise fault inside the loader.
std::string sharedObjectProblem(const std::filesystem::path& file);

/// A loaded library; unloads it when destroyed.
class Library
{
public:
    Library() = default;
    ~Library();
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    /// Unloads any library held, then loads the first existing candidate of name; when none is there,
    /// the file of the very name given when it is a path to a regular file. Returns false when none
    /// loads; error() then says why. A candidate that is no complete shared library of this machine
    /// is not handed to the loader (error() names the file and the problem).
    bool load(const std::filesystem::path& name);
    /// Unloads the library held, if any.
    void unload() noexcept;
    bool isLoaded() const { return handle_ != nullptr; }
    /// Address of an exported symbol, or null when the library lacks it or none is loaded.
    void* symbol(const char* name) const;
    /// The file that was loaded.
    const std::filesystem::path& file() const { return file_; }
    /// Text of the last failure of load().
    const std::string& error() const { return error_; }

private:
    void* handle_ = nullptr;
    std::filesystem::path file_;
    std::string error_;
};

} // namespace platform::dynlib
