// What the editor's components ask of the application: the program's path, the settings folder with
// the INI profile sigbase.ini, the number format of identifier displays, and the application's
// registry profile (HKEY_CURRENT_USER\Software\Korvid\Sigbase++\<section>).
#pragma once

#include <string>
#include <string_view>

namespace editor {

/// Full path of the running program; empty when it cannot be read.
std::string ProgramPath();

/// The folder that key `key` of section UserSelection of "vcustom.ini" in the parent of the program's
/// folder names, when that key is set and the path exists (wherever it lies); else the folder
/// "Korvid/Sigbase++ 3.1" below the common application-data folder ($XDG_DATA_HOME, or
/// ~/.local/share); else the program's folder. When the program's folder has no parent, the program's
/// folder itself. False (folder unchanged) when the program's path has no folder.
bool GetUserSelectionFolder(std::string& folder, const std::string& key);
/// The same for a given program path (the running program's for the form above).
bool GetUserSelectionFolder(std::string& folder, const std::string& key, const std::string& programPath);

/// The folder of the user's settings: GetUserSelectionFolder with the key "SettingsFolder".
bool GetSettingsFolder(std::string& folder);

/// Fills path with the full path of "sigbase.ini" in the settings folder (a separator is added only when
/// the folder does not end in one), whether or not the file exists; returns whether it exists (false,
/// path unchanged, when there is no settings folder).
bool GetSettingsFile(std::string& path);
/// The same for a given program path.
bool GetSettingsFile(std::string& path, const std::string& programPath);
/// Another name of GetSettingsFile.
bool GetProfilePath(std::string& path);

/// The application's NumberFormat setting: 2 shows identifiers and numbers in hexadecimal.
int GetNumberFormat();
/// Sets the number format (the application loads it at start-up; default 2).
void SetNumberFormat(int format);

/// An integer of the application's registry profile; the default when the key or value is missing
/// or is not a 32-bit number.
int GetAppProfileInt(std::string_view section, std::string_view entry, int defaultValue);
/// Writes an integer (REG_DWORD) to the application's registry profile; false when it cannot.
bool WriteAppProfileInt(std::string_view section, std::string_view entry, int value);
/// A text (REG_SZ or REG_EXPAND_SZ, UTF-8 here) of the application's registry profile; the default
/// when the key or value is missing or holds no text.
std::string GetAppProfileString(
    std::string_view section, std::string_view entry, std::string_view defaultValue);
/// Writes a text (REG_SZ) to the application's registry profile; false when it cannot.
bool WriteAppProfileString(std::string_view section, std::string_view entry, std::string_view value);
/// A file's path (REG_SZ) of the application's registry profile: the text written by
/// WriteAppProfileFileName gives the path's bytes back, a byte that is not UTF-8 included; a text
/// written as any other reads as its UTF-8 bytes. The default as GetAppProfileString gives it.
std::string GetAppProfileFileName(std::string_view section, std::string_view entry, std::string_view defaultValue);
/// Writes a file's path as text (REG_SZ): a byte of it that is no part of valid UTF-8 goes as the
/// lone surrogate U+DC00 + byte; a path of valid UTF-8 is written as WriteAppProfileString writes it.
bool WriteAppProfileFileName(std::string_view section, std::string_view entry, std::string_view path);

} // namespace editor
