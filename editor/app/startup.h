// The decisions of the editor's start-up that need no window: the registration switches of the
// command line, the language code and help file, the folders of the start-up, the number format
// toggle and the shortened frame title.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

enum class RegistrationSwitch { None, Register, Unregister };

/// The switch that ends the process's command line (program path first): a last argument that is
/// "-" or "/" followed by "RegServer" or "UnregServer" (any case), the whole argument; a file name
/// that merely ends so is no switch.
RegistrationSwitch FindRegistrationSwitch(const std::vector<std::string>& arguments);

/// The language code text of a "Country" value: decimal, at least two digits.
std::string CountryCodeText(int country);
/// The value the settings keep: 49 and 81 stay, anything else becomes 1.
int SettingsCountry(int country);

/// The help book: "Help<code>/Sigbase.htb" in the parent of the program's folder when it exists,
/// else the program's folder, its base name followed by the code and ".htb".
std::string ChooseHelpFile(const std::string& programPath, const std::string& codeText,
    const std::function<bool(const std::string&)>& fileExists);
/// The help book of the code as ChooseHelpFile finds it; when that file is missing, the "01" book
/// (found the same way) if that one exists; else the code's own path.
std::string ChooseHelpBook(const std::string& programPath, const std::string& codeText,
    const std::function<bool(const std::string&)>& fileExists);

/// The template folder below a user folder: a separator added unless it ends in one, then "Templates".
std::string TemplateFolderBelow(const std::string& userFolder);

/// The "NumberFormat" after the decimal/hexadecimal toggle: 2 after 1, 1 after anything else.
int ToggledNumberFormat(int numberFormat);

/// A title cut for the frame caption: while longer than 255 characters, its longest folder name gives
/// way to "..." (ShortenPath); when no folder name is left to replace, the end is cut so that the
/// title with "..." has 255 characters.
std::string ShortenFrameTitle(std::string title);

} // namespace editor
