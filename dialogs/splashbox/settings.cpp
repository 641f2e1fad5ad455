/*
 * Picks the window's language code and extracts texts from a version block passed in as bytes. No
 * state is kept between calls, and a failed lookup comes back as an empty optional for the caller
 * to handle.
 */
#include "dialogs/splashbox/settings.h"

#include "platform/ini/ini.h"
#include "platform/resource/version_record.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace splashbox {

int selectLanguage(int code, const std::filesystem::path& settingsFile)
{
    if (code == 49 || code == 1 || code == 81)
        return code;
    // Reached for codes other than the three above; a Country of 33, for example, ends as 1.
    const int country = platform::ini::readInt(settingsFile, "Language", "Country", 0);
    return country == 49 || country == 81 ? country : 1;
}

int codeOfText(const char* text)
{
    return text ? std::atoi(text) : 0;
}

std::optional<std::string> versionText(std::string_view block)
{
    namespace pr = platform::resource;
    const std::optional<std::string> fixed = pr::queryVersionValue(block, "\\");
    // A short value is refused, since the copy below reads a full FixedFileInfo.
    if (!fixed || fixed->size() < sizeof(pr::FixedFileInfo))
        return std::nullopt;
    pr::FixedFileInfo info;
    std::memcpy(&info, fixed->data(), sizeof info);
    const std::uint32_t flags = info.fileFlags;
    char text[256];
    // The spaces stay when a flag is clear, so 1.2.3 with no flags ends in two blanks.
    std::snprintf(text, sizeof text, "Version %u.%u.%u %s %s", info.fileVersionMS >> 16,
        info.fileVersionMS & 0xFFFF, info.fileVersionLS & 0xFFFF, (flags & 2) ? "Beta" : "",
        (flags & 1) ? "Debug" : "");
    return std::string(text);
}

std::optional<std::string> versionValue(std::string_view block, std::string_view key)
{
    namespace pr = platform::resource;
    const std::optional<std::string> translations = pr::queryVersionValue(block, "\\VarFileInfo\\Translation");
    if (!translations || translations->size() < 4)
        return std::nullopt;
    // Going through unsigned char keeps a byte such as 0xB0 from widening to a negative number.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>((*translations)[i])); };
    // Low byte first: 09 04 B0 04 gives 0x0409 and 0x04B0, so the path holds 040904b0.
    const unsigned language = byte(0) | (byte(1) << 8);
    const unsigned codePage = byte(2) | (byte(3) << 8);
    char path[64];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\", language, codePage);
    std::optional<std::string> value = pr::queryVersionValue(block, std::string(path) + std::string(key));
    if (value && value->size() > 255)
        value->resize(255);
    return value;
}

} // namespace splashbox
