/*
 * Finds the host program's profile and turns it into the flags and export rules that steer a save.
 * GetProfilePath takes the file name from the program's path and tries the folder named by
 * vcustom.ini, then the common settings folder, then the program's own. LoadSettingsForSave fills
 * saveFlags and the ExportRules list, from which the flag getters and, in part, IsAttrDefExported
 * answer, so it has to run before them in a save. Both exist once per process: a load for one
 * session replaces what another had loaded.
 */
#include "provider/settings.h"

#include "provider/diagnostics.h"
#include "provider/table_rows.h"

#include "platform/ini/ini.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace provider {

namespace {

constexpr char kSection[] = "SigbasePrv";

// Position of the last folder separator, either kind.
std::size_t lastSeparator(const std::string& path)
{
    // Gives npos for a bare file name; GetProfilePath and GetSharedIniPath check for that where
    // they need a folder.
    return path.find_last_of("/\\");
}

std::string joinPath(std::string folder, const std::string& name)
{
    // An empty folder gets no separator, so the result stays a relative name and does not become a
    // path below the root.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder + name;
}

// The file of a folder whose name is name in any case (the profile's name is made here, from the
// program's: the editor keeps its profile in lower case); empty when there is none.
std::string fileNamedInAnyCase(const std::string& folder, const std::string& name)
{
    const auto lower = [](std::string text) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes above 127 can be in a plain char.
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::error_code ec;
    const std::string exact = joinPath(folder, name);
    // The exact spelling wins without a scan. It also settles which file is taken when several
    // differ only in case.
    if (std::filesystem::is_regular_file(exact, ec))
        return exact;
    const std::string wanted = lower(name);
    // The error_code overloads make a missing or unreadable folder end the loop instead of
    // throwing. Constructor and increment set ec anew, so an error left by the exact look-up does
    // not stop the scan. Among several matches the first in directory order is taken, and that
    // order is unspecified.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (lower(it->path().filename().string()) == wanted && it->is_regular_file(ec))
            return it->path().string();
    }
    return {};
}

// The folder the editor keeps its settings in when no vcustom.ini names one: "Korvid/Sigbase++ 3.1"
// below the common application-data folder ($XDG_DATA_HOME, else ~/.local/share).
std::string commonSettingsFolder()
{
    std::string data;
    // A variable that is set but empty counts as unset. With neither variable usable the result is
    // empty, and GetProfilePath skips this folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        data = std::string(home) + "/.local/share";
    return data.empty() ? std::string() : data + "/Korvid/Sigbase++ 3.1";
}

// The values that hold before the first load and after ResetSaveSettings. LoadSaveSettings uses
// other defaults for some keys.
struct SaveFlags
{
    bool storeEcuNameWithNode = true;
    bool compatibleDbcFormat = false;
    bool useEcuAttribute = true;
    bool createGatewayAttribute = true;
    bool createDBNameAttribute = true;
    bool createBusspecificAttributes = true;
    bool exportUnmappedSignals = true;
    bool removeExtMultiplexingInfo = true;
};
SaveFlags saveFlags;

// A key of section "SigbasePrv" is on when it reads exactly 1.
bool readFlag(const std::string& profilePath, const char* key, int defaultValue)
{
    // A value such as 2 is therefore off, while a missing key follows defaultValue.
    return platform::ini::readInt(profilePath, kSection, key, defaultValue) == 1;
}

// GetPrivateProfileString into a buffer of 200 characters.
std::string readRuleText(const std::string& profilePath, const char* section, const std::string& key)
{
    std::string text = platform::ini::readString(profilePath, section, key, "");
    // 200 characters less the terminating zero leave 199, so a longer name is cut instead of being
    // refused.
    if (text.size() > 199)
        text.resize(199);
    return text;
}

} // namespace

// For /opt/tool/bin/Editor.exe the folder is /opt/tool/bin/, the profile name is Editor.ini, and
// vcustom.ini is looked for in /opt/tool/.
std::string GetProfilePath(const std::string& programPath)
{
    const std::size_t index = lastSeparator(programPath);
    SigbaseCheck(index != std::string::npos, "index != string::npos", "SigbasePpEmulation", __LINE__);
    const std::string folder = programPath.substr(0, index + 1);
    std::string base = programPath.substr(index + 1);
    // Only the last extension goes, so a.b.exe gives a.b.ini. A dot in first place is part of the
    // name and stays.
    if (const std::size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0)
        base.resize(dot);
    const std::string profileName = base + ".ini";
    const std::string defaultProfile = folder + profileName;

    // The parent of the program folder may name another settings folder.
    const std::string withoutSlash = folder.substr(0, folder.size() - 1);
    // A program directly below the root, or in a relative folder of one level, has no parent here,
    // and vcustom.ini is then not read.
    const std::size_t parentEnd = lastSeparator(withoutSlash);
    if (parentEnd != std::string::npos) {
        const std::string parent = withoutSlash.substr(0, parentEnd + 1);
        std::string settingsFolder
            = platform::ini::readString(parent + "vcustom.ini", "UserSelection", "SettingsFolder", "");
        if (settingsFolder.size() > 260)
            settingsFolder.resize(260);
        std::error_code ec;
        // A profile found in the named folder is used. If the folder exists without one, the
        // search ends with the program folder's profile; only a folder that does not exist lets it
        // go on to the common one.
        if (!settingsFolder.empty()) {
            if (std::string candidate = fileNamedInAnyCase(settingsFolder, profileName); !candidate.empty())
                return candidate;
            // The editor keeps its profile in that folder: none there is none at all.
            if (std::filesystem::is_directory(settingsFolder, ec))
                return defaultProfile;
        }
    }
    // Else the editor's settings folder, so that the options its exports write reach the save.
    if (const std::string common = commonSettingsFolder(); !common.empty()) {
        if (std::string candidate = fileNamedInAnyCase(common, profileName); !candidate.empty())
            return candidate;
    }
    // Returned without a test that the file exists.
    return defaultProfile;
}

// Searches the folders anew on each call, so a profile or vcustom.ini added while the program runs
// is picked up.
std::string GetProfilePath()
{
    return GetProfilePath(HostProgramPath());
}

std::string GetSharedIniPath(const std::string& profilePath)
{
    const std::size_t pos = lastSeparator(profilePath);
    SigbaseCheck(pos != std::string::npos, "pos != string::npos", "SigbasePpEmulation", __LINE__);
    // Swaps only the file name, so the shared file is expected in whichever folder the profile was
    // found.
    return profilePath.substr(0, pos + 1) + "KORVID.INI";
}

std::string GetSharedIniPath()
{
    return GetSharedIniPath(GetProfilePath());
}

bool FilterHiddenAttributes(const std::string& profilePath)
{
    // Read once per process, with the path of the first call. Later calls ignore their argument,
    // and a changed profile takes effect after a restart.
    static const bool value = platform::ini::readInt(profilePath, kSection, "FilterHiddenAttributes", 1) == 1;
    return value;
}

// Not cached, unlike FilterHiddenAttributes, so a key that changes between two saves is seen.
// Either key reading 1 is enough.
bool VamrelExport(const std::string& profilePath)
{
    // The editor marks the save of an export with "ZodExport".
    return platform::ini::readInt(profilePath, kSection, "VamrelExport", 0) == 1
        || platform::ini::readInt(profilePath, kSection, "ZodExport", 0) == 1;
}

std::string ExportSourceFile(const std::string& profilePath)
{
    return platform::ini::readString(profilePath, kSection, "ZodExportSource", "");
}

// This getter and those after it report the last load and read no file themselves.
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
bool IsRemoveExtMultiplexingInfo()
{
    return saveFlags.removeExtMultiplexingInfo;
}
bool IsUseEcuAttribute()
{
    return saveFlags.useEcuAttribute;
}
bool IsCreateDBNameAttribute()
{
    return saveFlags.createDBNameAttribute;
}
bool IsExportUnmappedSignals()
{
    return saveFlags.exportUnmappedSignals;
}

// A missing key gives the default named here, not the one in SaveFlags: an empty profile turns
// compatibleDbcFormat on, and createDBNameAttribute and removeExtMultiplexingInfo off.
void LoadSaveSettings(const std::string& profilePath)
{
    saveFlags.storeEcuNameWithNode = readFlag(profilePath, "StoreEcuNameWithNode", 1);
    saveFlags.compatibleDbcFormat = readFlag(profilePath, "CompatibleDbcFormat", 1);
    saveFlags.useEcuAttribute = readFlag(profilePath, "UseEcuAttribute", 1);
    saveFlags.createGatewayAttribute = readFlag(profilePath, "CreateGatewayAttribute", 1);
    saveFlags.createDBNameAttribute = readFlag(profilePath, "CreateDBNameAttribute", 0);
    saveFlags.createBusspecificAttributes = readFlag(profilePath, "CreateBusspecificAttributes", 1);
    saveFlags.exportUnmappedSignals = readFlag(profilePath, "ExportUnmappedSignals", 1);
    saveFlags.removeExtMultiplexingInfo = readFlag(profilePath, "RemoveExtMultiplexingInfo", 0);
}

void ResetSaveSettings()
{
    // Also puts exportUnmappedSignals back to on, a value that LoadSettingsForSave otherwise
    // carries from save to save.
    saveFlags = SaveFlags {};
    ExportRules().clear();
}

void LoadExportRules(VSigbaseExportList& list, const std::string& profilePath)
{
    // A load replaces the rules; without this, each save would add the same ones again.
    list.clear();
    auto readSection = [&](const char* section, bool withSecondName, std::int32_t kind) {
        // Numbers start at 1 and must have no gap: with AttributeName1, 2 and 4 present, the
        // fourth is never read. Where a second name is required, a missing DuplicateName ends the
        // section in the same way.
        for (int n = 1;; ++n) {
            const std::string number = std::to_string(n);
            const std::string name = readRuleText(profilePath, section, "AttributeName" + number);
            const std::string second = withSecondName
                ? readRuleText(profilePath, section, "DuplicateName" + number)
                : std::string();
            if (name.empty() || (withSecondName && second.empty()))
                return;
            list.push_back({ name, second, kind });
        }
    };
    // The list keeps this order: duplicates, then suppressed names, then renames. Suppress rules
    // have an empty second name.
    readSection("Export_DuplicatedAttrs", true, kExportDuplicate);
    readSection("Export_SuppressedAttrs", false, kExportSuppress);
    readSection("Export_RenamedAttrs", true, kExportRename);
}

VSigbaseExportList& ExportRules()
{
    // Made at the first call and shared by all callers, so the returned reference stays valid
    // while the program runs.
    static VSigbaseExportList rules;
    return rules;
}

void LoadSettingsForSave(const std::string& profilePath)
{
    // Only an export takes its flags from the profile. A plain save turns off all of them except
    // exportUnmappedSignals.
    if (VamrelExport(profilePath)) {
        LoadSaveSettings(profilePath);
    } else {
        // Kept across the reset because the profile's key is not read on this path: if an earlier
        // LoadSaveSettings turned it off, it stays off for plain saves.
        const bool exportUnmapped = saveFlags.exportUnmappedSignals;
        saveFlags = SaveFlags {};
        saveFlags.storeEcuNameWithNode = false;
        saveFlags.compatibleDbcFormat = false;
        saveFlags.useEcuAttribute = false;
        saveFlags.createGatewayAttribute = false;
        saveFlags.createDBNameAttribute = false;
        saveFlags.createBusspecificAttributes = false;
        saveFlags.removeExtMultiplexingInfo = false;
        saveFlags.exportUnmappedSignals = exportUnmapped;
    }
    // The rules are read for plain saves as well as for exports.
    LoadExportRules(ExportRules(), profilePath);
}

bool IsAttrDefExported(const VSigbaseTableRowAttrDef& row, const std::string& profilePath)
{
    bool result = true;
    // Depends on the flags of the last load, whereas the test below reads the profile itself.
    if (IsCompatibleDbcFormat() && (row.mObjecttype == 7 || row.mObjecttype == 21))
        result = false;
    // The filter is asked only during an export, so its cached value dates from the first export
    // that gets here.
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
    // Text after the star is dropped, so A*B keeps only A. Without a star, substr up to npos takes
    // the whole pattern.
    const std::size_t star = pattern.find('*');
    mWildcard = star != std::string_view::npos;
    mPrefix = std::string(pattern.substr(0, star));
}

bool ComparatorSimilarNameEq::operator()(std::string_view name) const
{
    // The kept text may stand anywhere in the name: the pattern _Sgb_Sc_* also matches X_Sgb_Sc_Y,
    // and a lone star matches every name. Case counts here and in the exact comparison below.
    if (mWildcard)
        return name.find(mPrefix) != std::string_view::npos;
    return name == mPrefix;
}

} // namespace provider
