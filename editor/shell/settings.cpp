/*
 * Works out where the user's settings lie and reads and writes the registry profile. The path
 * functions all end in the three-argument GetUserSelectionFolder, which tries the folder named in
 * vcustom.ini, then the common data folder, then the program's own folder. The registry functions
 * build their key with profileKey, transfer one value and close the key before they judge the
 * result. Texts and file names share ReadTextData and WriteTextData and differ only in how the
 * bytes are converted.
 */
#include "editor/shell/settings.h"

#include "platform/codepage/codepage.h"
#include "platform/ini/ini.h"
#include "platform/registry/registry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace editor {

namespace {

// Counted in bytes; a longer name from vcustom.ini is cut to this length before its existence is
// tested.
constexpr std::size_t kMaxPath = 260;

// Lives in memory for the whole process; setting it does not touch the registry profile.
int numberFormat = 2;

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::wstring wide(std::string_view text)
{
    return platform::codepage::toWide(platform::codepage::utf8, text);
}

std::wstring profileKey(std::string_view section)
{
    return L"Software\\Korvid\\Sigbase++\\" + wide(section);
}

// The common application-data folder: $XDG_DATA_HOME, else ~/.local/share; empty when neither is set.
std::string commonDataFolder()
{
    // A variable that is set but empty counts as not set. Otherwise an empty HOME would give
    // "/.local/share" below the root.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return data;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share";
    return {};
}

} // namespace

std::string ProgramPath()
{
    std::error_code ec;
    // With the error_code form a failed read gives an empty path instead of an exception, and
    // GetUserSelectionFolder then returns false because it finds no separator.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

bool GetUserSelectionFolder(std::string& folder, const std::string& key, const std::string& programPath)
{
    const std::size_t end = programPath.find_last_of("/\\");
    if (end == std::string::npos)
        return false;
    const std::string programFolder = programPath.substr(0, end);

    const std::size_t parentEnd = programFolder.find_last_of("/\\");
    if (parentEnd == std::string::npos) {
        folder = programFolder;
        return true;
    }
    // For "/opt/tool/bin/Sigbase" the program folder is "/opt/tool/bin" and parentEnd is 9; the +
    // 1 keeps the separator, which gives "/opt/tool/vcustom.ini".
    const std::string custom = programFolder.substr(0, parentEnd + 1) + "vcustom.ini";
    std::string named = platform::ini::readString(custom, "UserSelection", key, "");
    if (named.size() > kMaxPath)
        named.resize(kMaxPath);
    std::error_code ec;
    // An error during the test counts as "does not exist" and leads on to the default folders, as
    // an unset key does.
    if (!named.empty() && std::filesystem::exists(named, ec)) {
        folder = named;
        return true;
    }
    const std::string data = commonDataFolder();
    folder = data.empty() ? programFolder : data + "/Korvid/Sigbase++ 3.1";
    return true;
}

bool GetUserSelectionFolder(std::string& folder, const std::string& key)
{
    return GetUserSelectionFolder(folder, key, ProgramPath());
}

bool GetSettingsFolder(std::string& folder)
{
    return GetUserSelectionFolder(folder, "SettingsFolder");
}

bool GetSettingsFile(std::string& path, const std::string& programPath)
{
    std::string folder;
    if (!GetUserSelectionFolder(folder, "SettingsFolder", programPath))
        return false;
    if (!folder.empty() && !isSeparator(folder.back()))
        folder += '/';
    path = folder + "sigbase.ini";
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool GetSettingsFile(std::string& path)
{
    return GetSettingsFile(path, ProgramPath());
}

bool GetProfilePath(std::string& path)
{
    return GetSettingsFile(path);
}

int GetNumberFormat()
{
    return numberFormat;
}

void SetNumberFormat(int format)
{
    numberFormat = format;
}

int GetAppProfileInt(std::string_view section, std::string_view entry, int defaultValue)
{
    namespace reg = platform::registry;
    reg::HKEY key {};
    if (reg::openKey(reg::HKEY_CURRENT_USER, profileKey(section), reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return defaultValue;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    const std::uint32_t status = reg::queryValue(key, wide(entry), &type, &data);
    reg::closeKey(key);
    if (status != reg::ERROR_SUCCESS || type != reg::REG_DWORD || data.size() != 4)
        return defaultValue;
    std::uint32_t value = 0;
    // The bytes are stored lowest first, so the loop starts at the highest: 2A 01 00 00 gives 0,
    // 0, 1 and then 0x12A, which is 298.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | data[static_cast<std::size_t>(i)];
    return static_cast<int>(value);
}

bool WriteAppProfileInt(std::string_view section, std::string_view entry, int value)
{
    namespace reg = platform::registry;
    reg::HKEY key {};
    if (reg::createKey(reg::HKEY_CURRENT_USER, profileKey(section), reg::KEY_WRITE, &key)
        != reg::ERROR_SUCCESS)
        return false;
    // A negative value wraps to its 32-bit pattern, -20 to 0xFFFFFFEC, and the cast back in
    // GetAppProfileInt restores it.
    const std::vector<std::uint8_t> data = reg::dwordData(static_cast<std::uint32_t>(value));
    const std::uint32_t status = reg::setValue(key, wide(entry), reg::REG_DWORD, data.data(), data.size());
    reg::closeKey(key);
    return status == reg::ERROR_SUCCESS;
}

namespace {

// The bytes of a string-type value; false when the key or value is missing or holds no text.
bool ReadTextData(std::string_view section, std::string_view entry, std::vector<std::uint8_t>& data)
{
    namespace reg = platform::registry;
    reg::HKEY key {};
    if (reg::openKey(reg::HKEY_CURRENT_USER, profileKey(section), reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return false;
    std::uint32_t type = 0;
    const std::uint32_t status = reg::queryValue(key, wide(entry), &type, &data);
    reg::closeKey(key);
    // Expandable texts are accepted, but parts such as %HOME% stay as written. The callers use
    // data only after true.
    return status == reg::ERROR_SUCCESS && (type == reg::REG_SZ || type == reg::REG_EXPAND_SZ);
}

bool WriteTextData(std::string_view section, std::string_view entry, const std::vector<std::uint8_t>& data)
{
    namespace reg = platform::registry;
    reg::HKEY key {};
    if (reg::createKey(reg::HKEY_CURRENT_USER, profileKey(section), reg::KEY_WRITE, &key)
        != reg::ERROR_SUCCESS)
        return false;
    // The type is REG_SZ whatever was there before, so writing over an expandable text makes it a
    // plain one.
    const std::uint32_t status = reg::setValue(key, wide(entry), reg::REG_SZ, data.data(), data.size());
    reg::closeKey(key);
    return status == reg::ERROR_SUCCESS;
}

} // namespace

std::string GetAppProfileString(
    std::string_view section, std::string_view entry, std::string_view defaultValue)
{
    std::vector<std::uint8_t> data;
    if (!ReadTextData(section, entry, data))
        return std::string(defaultValue);
    return platform::codepage::fromWide(platform::codepage::utf8, platform::registry::textOfData(data));
}

bool WriteAppProfileString(std::string_view section, std::string_view entry, std::string_view value)
{
    return WriteTextData(section, entry, platform::registry::stringData(wide(value)));
}

std::string GetAppProfileFileName(std::string_view section, std::string_view entry, std::string_view defaultValue)
{
    std::vector<std::uint8_t> data;
    if (!ReadTextData(section, entry, data))
        return std::string(defaultValue);
    // Works on the raw UTF-16 units, not on converted text, so that a lone surrogate such as
    // U+DCFF can become the byte FF again.
    return platform::codepage::fileNameFromUtf16(platform::registry::unitsOfData(data));
}

bool WriteAppProfileFileName(std::string_view section, std::string_view entry, std::string_view path)
{
    return WriteTextData(section, entry, platform::registry::unitsData(platform::codepage::fileNameToUtf16(path)));
}

} // namespace editor
