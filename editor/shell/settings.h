// What the editor's components ask of the application: the program's path, the settings folder with
// the INI profile sigbase.ini, the number format of identifier displays, and the application's
// registry profile (HKEY_CURRENT_USER\Software\Korvid\Sigbase++\<section>).
#pragma once

#include <string>
#include <string_view>

namespace editor {

/// Full path of the running program; empty when it cannot be read.
std::string ProgramPath();

/// The folder of the user's settings: the folder that key SettingsFolder of section UserSelection of
/// "vcustom.ini" in the parent of the program's folder names, when it exists; else the folder
/// "Korvid/Sigbase++ 3.1" below the common application-data folder ($XDG_DATA_HOME, or
/// ~/.local/share); else the program's folder. False (folder unchanged) when the program's path is
/// unknown.
bool GetSettingsFolder(std::string& folder);

/// Fills path with the full path of "sigbase.ini" in the settings folder, whether or not the file
/// exists; returns whether it exists (false, path possibly empty, when there is no settings folder).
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

} // namespace editor
