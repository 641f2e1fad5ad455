/*
 * Works out start-up choices from plain values: the registration switch, the help book's path, the
 * template folder, the number format and the caption text. The functions keep no state, and the
 * two help searches learn about the disk solely through the fileExists callback they are given.
 * CountryCodeText makes the two-digit form that ChooseHelpBook compares with "01" before it runs
 * ChooseHelpFile once or twice.
 */
#include "editor/app/startup.h"

#include "editor/utilities/filename_util.h"
#include "editor/utilities/string_util.h"

#include <cctype>
#include <cstdio>

namespace editor {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Equal lengths keep b[i] in range below and make a longer argument that merely starts like
    // the switch fail.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

} // namespace

RegistrationSwitch FindRegistrationSwitch(const std::vector<std::string>& arguments)
{
    // The first entry is the program's path, which may itself begin with "/", so it is never
    // examined as a switch.
    if (arguments.size() < 2)
        return RegistrationSwitch::None;
    const std::string& last = arguments.back();
    if (last.empty() || (last[0] != '-' && last[0] != '/'))
        return RegistrationSwitch::None;
    const std::string_view rest = std::string_view(last).substr(1);
    if (EqualsNoCase(rest, "UnregServer"))
        return RegistrationSwitch::Unregister;
    if (EqualsNoCase(rest, "RegServer"))
        return RegistrationSwitch::Register;
    return RegistrationSwitch::None;
}

std::string CountryCodeText(int country)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", country);
    return text;
}

int SettingsCountry(int country)
{
    // For example 49 stays and gives the code text "49", while 7 becomes 1 and gives "01".
    return country == 49 || country == 81 ? country : 1;
}

std::string ChooseHelpFile(const std::string& programPath, const std::string& codeText,
    const std::function<bool(const std::string&)>& fileExists)
{
    const std::size_t programSlash = LastSeparator(programPath);
    if (programSlash != std::string::npos) {
        const std::string folder = programPath.substr(0, programSlash);
        const std::size_t parentSlash = LastSeparator(folder);
        if (parentSlash != std::string::npos) {
            // With "/opt/app/bin/Sigbase" and "49" this is "/opt/app/Help49/Sigbase.htb".
            const std::string candidate = folder.substr(0, parentSlash) + "/Help" + codeText + "/Sigbase.htb";
            if (fileExists(candidate))
                return candidate;
        }
    }
    std::string base = programSlash == std::string::npos ? programPath : programPath.substr(programSlash + 1);
    const std::size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        base.erase(dot);
    // Returned without asking fileExists, so a caller that needs a real file must check it, as
    // ChooseHelpBook does.
    return FolderOfPath(programPath) + base + codeText + ".htb";
}

std::string ChooseHelpBook(const std::string& programPath, const std::string& codeText,
    const std::function<bool(const std::string&)>& fileExists)
{
    const std::string own = ChooseHelpFile(programPath, codeText, fileExists);
    if (codeText == "01" || fileExists(own))
        return own;
    const std::string fallback = ChooseHelpFile(programPath, "01", fileExists);
    return fileExists(fallback) ? fallback : own;
}

std::string TemplateFolderBelow(const std::string& userFolder)
{
    std::string folder = userFolder;
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
        folder += '/';
    return folder + "Templates";
}

int ToggledNumberFormat(int numberFormat)
{
    return numberFormat == 1 ? 2 : 1;
}

std::string ShortenFrameTitle(std::string title)
{
    while (title.size() > 255 && ShortenPath(title, "..."))
        ;
    if (title.size() > 255) {
        // 252 bytes and the three dots make 255. If title[252] continues a character that began at
        // byte 251, the cut moves back to 251 and the result has 254 bytes.
        std::size_t cut = 252;
        // Never in the middle of a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80)
            --cut;
        title = title.substr(0, cut) + "...";
    }
    return title;
}

} // namespace editor
