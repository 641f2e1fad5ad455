#include "provider/settings.h"

#include "provider/diagnostics.h"
#include "provider/table_rows.h"

#include "platform/ini/ini.h"

#include <filesystem>
#include <optional>

namespace provider {

namespace {

constexpr char kSection[] = "SigbasePrv";

// Position of the last folder separator, either kind.
std::size_t lastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

std::string joinPath(std::string folder, const std::string& name)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder + name;
}

struct SaveFlags
{
    bool compatibleDbcFormat = false;
    bool createBusspecificAttributes = true;
    bool createGatewayAttribute = true;
    bool storeEcuNameWithNode = true;
};
SaveFlags saveFlags;

} // namespace

std::string GetProfilePath(const std::string& programPath)
{
    const std::size_t index = lastSeparator(programPath);
    SigbaseCheck(index != std::string::npos, "index != string::npos", "SigbasePpEmulation", __LINE__);
    const std::string folder = programPath.substr(0, index + 1);
    std::string base = programPath.substr(index + 1);
    if (const std::size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0)
        base.resize(dot);
    const std::string profileName = base + ".ini";
    const std::string defaultProfile = folder + profileName;

    // The parent of the program folder may name another settings folder.
    const std::string withoutSlash = folder.substr(0, folder.size() - 1);
    const std::size_t parentEnd = lastSeparator(withoutSlash);
    if (parentEnd != std::string::npos) {
        const std::string parent = withoutSlash.substr(0, parentEnd + 1);
        std::string settingsFolder
            = platform::ini::readString(parent + "vcustom.ini", "UserSelection", "SettingsFolder", "");
        if (settingsFolder.size() > 260)
            settingsFolder.resize(260);
        if (!settingsFolder.empty()) {
            const std::string candidate = joinPath(settingsFolder, profileName);
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec))
                return candidate;
        }
    }
    return defaultProfile;
}

std::string GetProfilePath()
{
    return GetProfilePath(HostProgramPath());
}

std::string GetSharedIniPath(const std::string& profilePath)
{
    const std::size_t pos = lastSeparator(profilePath);
    SigbaseCheck(pos != std::string::npos, "pos != string::npos", "SigbasePpEmulation", __LINE__);
    return profilePath.substr(0, pos + 1) + "KORVID.INI";
}

std::string GetSharedIniPath()
{
    return GetSharedIniPath(GetProfilePath());
}

bool FilterHiddenAttributes(const std::string& profilePath)
{
    static const bool value = platform::ini::readInt(profilePath, kSection, "FilterHiddenAttributes", 1) == 1;
    return value;
}

bool VamrelExport(const std::string& profilePath)
{
    return platform::ini::readInt(profilePath, kSection, "VamrelExport", 0) == 1;
}

bool IsCompatibleDbcFormat()
{
    return saveFlags.compatibleDbcFormat;
}
bool IsCreateBusspecificAttributes()
{
    return saveFlags.createBusspecificAttributes;
}
bool IsCreateGatewayAttribute()
{
    return saveFlags.createGatewayAttribute;
}
bool IsStoreEcuNameWithNode()
{
    return saveFlags.storeEcuNameWithNode;
}

bool IsAttrDefExported(const VSigbaseTableRowAttrDef& row, const std::string& profilePath)
{
    bool result = true;
    if (IsCompatibleDbcFormat() && (row.mObjecttype == 7 || row.mObjecttype == 21))
        result = false;
    if (VamrelExport(profilePath) && FilterHiddenAttributes(profilePath)) {
        if (ComparatorSimilarNameEq("_Sgb_Sc_*")(row.mName))
            result = false;
    }
    return result;
}

bool IsAttrDefExported(const VSigbaseTableRowAttrDef& row)
{
    return IsAttrDefExported(row, GetProfilePath());
}

ComparatorSimilarNameEq::ComparatorSimilarNameEq(std::string_view pattern)
{
    const std::size_t star = pattern.find('*');
    mWildcard = star != std::string_view::npos;
    mPrefix = std::string(pattern.substr(0, star));
}

bool ComparatorSimilarNameEq::operator()(std::string_view name) const
{
    if (mWildcard)
        return name.find(mPrefix) != std::string_view::npos;
    return name == mPrefix;
}

} // namespace provider
