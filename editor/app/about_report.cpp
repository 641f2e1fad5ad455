/*
 * Builds the installation report from given paths, the registered providers and the plug-in text,
 * and formats version records. For a provider, the ProgID leads through the registry to a class id
 * and a library path, then to the path the library is loaded from, and finally to that file's
 * version block. The two functions in the facts can replace the path lookup and the version
 * lookup. Missing keys, values or records travel as empty strings instead of errors.
 */
#include "editor/app/about_report.h"

#include "editor/strings/res_string.h"

#include "platform/registry/registry.h"
#include "platform/resource/version_record.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <link.h>

namespace editor {

namespace {

// Bits of the fileFlags field, with the same values as VS_FF_PRERELEASE and VS_FF_SPECIALBUILD on
// Windows.
constexpr std::uint32_t kPrereleaseFlag = 0x2;
constexpr std::uint32_t kSpecialBuildFlag = 0x20;

/// Fills the "%u", "%04u" and "%s" of a table text in order; other "%" sequences stay as they are.
std::string FillVersionFormat(const std::string& format, const std::vector<std::string>& values)
{
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Once the values are used up, further sequences are copied literally. With the values 3
        // and 21, "%u.%04u" gives "3.0021". Inserted values are not scanned again, so a "%" inside
        // one stays as it is.
        if (format[i] == '%' && next < values.size()) {
            if (format.compare(i, 2, "%u") == 0 || format.compare(i, 2, "%s") == 0) {
                text += values[next++];
                ++i;
                continue;
            }
            if (format.compare(i, 4, "%04u") == 0) {
                std::string number = values[next++];
                while (number.size() < 4)
                    number.insert(number.begin(), '0');
                text += number;
                // The loop's own increment skips the fourth character of the sequence.
                i += 3;
                continue;
            }
        }
        text += format[i];
    }
    return text;
}

std::wstring WideOf(const std::string& text)
{
    // Widens char by char without decoding, so the text has to be ASCII, as ProgIDs and class ids
    // are.
    return std::wstring(text.begin(), text.end());
}

std::string NarrowOf(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        // Encodes UTF-8 by hand, one code point per wchar_t, which is 32 bits wide on Linux.
        // U+00E9 takes the second branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

/// The default value of a key below HKEY_CLASSES_ROOT; empty when the key or value is missing.
std::string ClassesRootDefault(const std::wstring& subKey)
{
    namespace reg = platform::registry;
    reg::HKEY key {};
    if (reg::openKey(reg::HKEY_CLASSES_ROOT, subKey, reg::KEY_QUERY_VALUE, &key) != 0)
        return {};
    std::vector<std::uint8_t> data;
    std::uint32_t type = 0;
    const std::uint32_t status = reg::queryValue(key, L"", &type, &data);
    // Closed before the status is checked, so the handle is released whether or not the value
    // could be read.
    reg::closeKey(key);
    if (status != 0)
        return {};
    std::wstring text = reg::textOfData(data);
    // The limit counts wide characters before the conversion, so no UTF-8 sequence is cut in half,
    // though the result may be longer than 260 bytes.
    if (text.size() > 260)
        text.resize(260);
    return NarrowOf(text);
}

struct ModuleSearch
{
    const std::string* fileName;
    std::string found;
};

int FindModuleCallback(dl_phdr_info* info, std::size_t, void* data)
{
    auto* search = static_cast<ModuleSearch*>(data);
    // Entries without a name, such as the main program, cannot match a library. Returning 0
    // continues the walk and 1 ends it, so the first match wins; the comparison is case-sensitive.
    if (!info->dlpi_name || !*info->dlpi_name)
        return 0;
    const std::string path = info->dlpi_name;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name == *search->fileName) {
        search->found = path;
        return 1;
    }
    return 0;
}

} // namespace

std::string BuildInstallationReport(const VSgbInstallationFacts& facts)
{
    const std::string lineBreak = "\r\n";
    const std::string indent = "\r\n    ";
    std::string text;
    if (!facts.programPath.empty())
        text += "Sigbase: " + indent + facts.programPath + lineBreak + lineBreak;
    if (!facts.profilePath.empty())
        text += "sigbase.ini: " + indent + facts.profilePath + lineBreak + lineBreak;
    if (!facts.callerPath.empty())
        text += VResString(34646).str() + ": " + indent + facts.callerPath + lineBreak + lineBreak;
    if (!facts.templateFolder.empty())
        text += VResString(34645).str() + ": " + indent + facts.templateFolder + lineBreak + lineBreak;

    struct Provider
    {
        const char* label;
        const char* progId;
        // When false, a provider that is not registered is left out of the report altogether.
        bool reportMissing;
    };
    const Provider providers[] = { { "DBC Provider", "SigbasePrv.Sigbase", true },
        { "XML Provider (FIBEX for Pelm)", "SigbasePrv_FIBEX_XML_Pelm.Sigbase", false } };
    bool first = true;
    for (const Provider& provider : providers) {
        // An empty std::function tests false, so facts that leave the lookups unset get the real
        // registry and version record.
        const std::string path = facts.serverPath ? facts.serverPath(provider.progId) : GetInprocServerPath(provider.progId);
        if (!path.empty()) {
            const std::string version = facts.versionText ? facts.versionText(path) : GetFileVersionText(path);
            if (!first)
                text += lineBreak + lineBreak;
            text += std::string(provider.label) + ": " + indent + version + indent + VResString(33873, path).str();
        } else if (provider.reportMissing) {
            text += std::string(provider.label) + ": " + indent + VResString(33874).str();
        }
        first = false;
    }
    text += facts.plugInReport;
    return text;
}

std::string VersionTextOfBlock(const std::string& block)
{
    const auto fixed = platform::resource::queryVersionValue(block, "\\");
    // The "\\" query yields the fixed part of the record as raw bytes. The size check must come
    // before the memcpy, which would otherwise read past a short value.
    if (!fixed || fixed->size() < sizeof(platform::resource::FixedFileInfo))
        return {};
    platform::resource::FixedFileInfo info {};
    std::memcpy(&info, fixed->data(), sizeof info);
    // For example, fileVersionMS 0x00030001 gives 3 and 1, and fileVersionLS 0x00070015 gives
    // release 21 and build 7.
    const std::string major = std::to_string(info.fileVersionMS >> 16);
    const std::string minor = std::to_string(info.fileVersionMS & 0xFFFF);
    // Version records keep the third number in the low word of the second half and the build number
    // in its high word.
    const std::string release = std::to_string(info.fileVersionLS & 0xFFFF);
    std::string text;
    if (info.fileFlags & kSpecialBuildFlag) {
        // Read from the US English, Unicode string table only. Without the entry an empty value is
        // passed, so the format's last placeholder is still replaced.
        const auto special = platform::resource::queryVersionValue(block, "\\StringFileInfo\\040904b0\\SpecialBuild");
        text = FillVersionFormat(VResString(33867).str(), { major, minor, release, special.value_or("") });
    } else {
        // The blanks are part of the value: a normal build puts a single one where the prerelease
        // word would stand.
        const std::string beta = (info.fileFlags & kPrereleaseFlag) ? " BETA " : " ";
        text = FillVersionFormat(
            VResString(33868).str(), { major, minor, release, beta, std::to_string(info.fileVersionLS >> 16) });
    }
    if (text.size() > 127)
        text.resize(127);
    return text;
}

std::string GetFileVersionText(const std::string& path)
{
    const auto block
        = path.empty() ? platform::resource::readProgramVersionBlock() : platform::resource::readVersionBlock(path);
    if (!block)
        return {};
    return VersionTextOfBlock(*block);
}

std::string LoadedModulePath(const std::string& fileName)
{
    ModuleSearch search { &fileName, {} };
    dl_iterate_phdr(FindModuleCallback, &search);
    return search.found;
}

std::string GetInprocServerPath(const std::string& progId)
{
    const std::string clsid = ClassesRootDefault(WideOf(progId) + L"\\CLSID");
    if (clsid.empty())
        return {};
    const std::string path = ClassesRootDefault(L"CLSID\\" + WideOf(clsid) + L"\\InProcServer32");
    if (path.empty())
        return {};
    // Splits at either kind of slash, since the registered path may use both. If /opt/a/libx.so is
    // registered but libx.so was loaded from /usr/lib, the /usr/lib path is returned, so the
    // version shown is that of the file in use.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string loaded = LoadedModulePath(slash == std::string::npos ? path : path.substr(slash + 1));
    return loaded.empty() ? path : loaded;
}

} // namespace editor
