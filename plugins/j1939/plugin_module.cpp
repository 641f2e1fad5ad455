// The exports of the J1939 plug-in module: version check, plug-in class, class factory, unload
// query and registration.
#include "plugins/j1939/plugin_object.h"

#include "plugins/j1939/j1939_startup.h"

#include "platform/com/registrar.h"
#include "platform/dynlib/dynlib.h"
#include "platform/com/server.h"
#include "platform/resource/version_record.h"
#include "platform/ui/ui.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

// C linkage keeps the plain symbol names by which a host can look the functions up, and default
// visibility exports them even when the build hides symbols.
#define J1939_EXPORT extern "C" __attribute__((visibility("default")))

namespace com = platform::com;

namespace {

std::string ownModulePath()
{
    Dl_info info{};
    // The address of a function in this module makes dladdr report this library rather than the
    // host program; it returns 0 on failure.
    if (dladdr(reinterpret_cast<void*>(&ownModulePath), &info) == 0 || !info.dli_fname)
        return {};
    return info.dli_fname;
}

/// "Version a.b (Build c)" from the module's own file version a.b.c.
std::string moduleVersionText()
{
    // The zeros remain when the version record is absent or has another size, giving "Version 0.0
    // (Build 0)".
    unsigned major = 0, minor = 0, build = 0;
    if (const auto block = platform::resource::readVersionBlock(ownModulePath())) {
        const auto fixed = platform::resource::queryVersionValue(*block, "\\");
        // The size check must come before the memcpy, which reads a whole FixedFileInfo.
        if (fixed && fixed->size() == sizeof(platform::resource::FixedFileInfo)) {
            platform::resource::FixedFileInfo info;
            std::memcpy(&info, fixed->data(), sizeof info);
            // Each 32-bit word holds two 16-bit numbers: 0x00020005 and 0x00110000 give "Version
            // 2.5 (Build 17)".
            major = info.fileVersionMS >> 16;
            minor = info.fileVersionMS & 0xFFFF;
            build = info.fileVersionLS >> 16;
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "Version %u.%u (Build %u)", major, minor, build);
    return text;
}

/// Copies the whole text or, when it does not fit, an empty one.
void copyBounded(const std::string& text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    // The extra one is the terminating null: "Version 2.5 (Build 17)" has 22 characters and needs
    // a size of 23.
    if (text.size() + 1 > static_cast<std::size_t>(size)) {
        buffer[0] = '\0';
        return;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::wstring guidText(const com::GUID& id)
{
    return wide(com::toString(id));
}

// Describes the application id twice, under its GUID and under the module's file name, whose AppID
// value points back to the GUID. The AppID parent is shared with other programs and therefore
// marked noRemove.
std::vector<com::RegistryScriptKey> appIdScript()
{
    com::RegistryScriptKey appId{L"AppID", com::RegistryScriptKey::noRemove, std::nullopt, {}, {}};
    appId.subkeys.push_back({L"%APPID%", com::RegistryScriptKey::normal, L"J1939SigbasePlugIn", {}, {}});
    com::RegistryScriptKey byName{L"J1939SigbasePlugIn.so", com::RegistryScriptKey::normal, std::nullopt, {}, {}};
    byName.values.push_back({L"AppID", false, L"%APPID%", 0});
    appId.subkeys.push_back(byName);
    return {appId};
}

// Links names and class in both directions: the two ProgIDs lead to the CLSID, and the CLSID entry
// names both of them. The version-independent name also points to the current version through
// CurVer, so a new version number has to be changed in all three places.
std::vector<com::RegistryScriptKey> classScript()
{
    const std::wstring clsid = L"%CLSID%";
    const std::wstring title = L"J1939PlugInObject Class";
    std::vector<com::RegistryScriptKey> script;
    com::RegistryScriptKey versioned{L"J1939SigbasePlugIn.J1939PlugInObject.1", com::RegistryScriptKey::normal, title, {}, {}};
    versioned.subkeys.push_back({L"CLSID", com::RegistryScriptKey::normal, clsid, {}, {}});
    script.push_back(versioned);
    com::RegistryScriptKey independent{L"J1939SigbasePlugIn.J1939PlugInObject", com::RegistryScriptKey::normal, title, {}, {}};
    independent.subkeys.push_back({L"CLSID", com::RegistryScriptKey::normal, clsid, {}, {}});
    independent.subkeys.push_back(
        {L"CurVer", com::RegistryScriptKey::normal, L"J1939SigbasePlugIn.J1939PlugInObject.1", {}, {}});
    script.push_back(independent);
    com::RegistryScriptKey entry{clsid, com::RegistryScriptKey::forceRemove, title, {}, {}};
    entry.values.push_back({L"AppID", false, L"%APPID%", 0});
    entry.subkeys.push_back({L"ProgID", com::RegistryScriptKey::normal, L"J1939SigbasePlugIn.J1939PlugInObject.1", {}, {}});
    entry.subkeys.push_back(
        {L"VersionIndependentProgID", com::RegistryScriptKey::normal, L"J1939SigbasePlugIn.J1939PlugInObject", {}, {}});
    entry.subkeys.push_back({L"Programmable", com::RegistryScriptKey::forceRemove, std::nullopt, {}, {}});
    com::RegistryScriptKey server{L"InprocServer32", com::RegistryScriptKey::normal, L"%MODULE%", {}, {}};
    // Apartment tells COM to call an object on the thread of the apartment that created it.
    server.values.push_back({L"ThreadingModel", false, L"Apartment", 0});
    entry.subkeys.push_back(server);
    entry.subkeys.push_back({L"TypeLib", com::RegistryScriptKey::normal, L"%LIBID%", {}, {}});
    com::RegistryScriptKey classes{L"CLSID", com::RegistryScriptKey::noRemove, std::nullopt, {}, {}};
    classes.subkeys.push_back(entry);
    script.push_back(classes);
    return script;
}

com::RegistryReplacements replacements()
{
    // The placeholder names must match those in the two scripts letter for letter.
    return {{L"%APPID%", guidText(j1939::APPID_J1939SigbasePlugIn)}, {L"%CLSID%", guidText(j1939::CLSID_J1939PlugInObject)},
        {L"%LIBID%", guidText(j1939::LIBID_J1939SigbasePlugIn)}, {L"%MODULE%", wide(ownModulePath())}};
}

// The outcome of the single start; done without ok means it failed. The language module lives here
// so that its texts stay available after startModule returns.
struct ModuleStart
{
    j1939::LanguageModule language;
    std::filesystem::path helpFile;
    bool done = false;
    bool ok = false;
};

/// Settles language and help once, before the host uses the module; false when the language
/// module of the configured country cannot be loaded (the module is then not to be used).
bool startModule()
{
    static ModuleStart start;
    if (start.done)
        return start.ok;
    // Set before the work, so a failed load is neither retried nor reported a second time; later
    // calls just return ok, which is still false.
    start.done = true;
    const j1939::StartupChoice choice
        = j1939::ChooseStartup(j1939::SettingsFolder(platform::dynlib::programFolder()), ownModulePath());
    // Country 1 has an empty module path and skips loading, which leaves the built-in English
    // texts in use.
    if (!choice.languageModule.empty() && !start.language.Load(choice.languageModule)) {
        const std::string text
            = "Error while loading resource DLL '" + choice.languageModule.filename().string() + "'.\n";
        platform::ui::messageBox(text, "DLL not found", platform::ui::MB_ICONERROR);
        return false;
    }
    start.helpFile = choice.helpFile;
    start.ok = true;
    return true;
}

// One pair of scripts serves both directions, so a key added there is covered by registering and
// unregistering alike.
com::HRESULT updateRegistration(bool doRegister)
{
    com::UpdateRegistryFromScript(appIdScript(), doRegister, replacements());
    return com::UpdateRegistryFromScript(classScript(), doRegister, replacements());
}

} // namespace

#if defined(__clang__)
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

// Fills the buffers the host passed, where a null pointer skips that output, and tells whether the
// module can be used. The outputs are filled even when the answer is false.
J1939_EXPORT bool SigbasePlugInGetModuleParameters(
    char* modulePath, int modulePathSize, char* versionText, int versionTextSize, int hostVersion)
{
    if (modulePath && modulePathSize > 0) {
        // Cut to the buffer, as a module-file-name query does.
        const std::string path = ownModulePath();
        // One byte is reserved for the null: size 4 turns "abcdef" into "abc". The version text,
        // in contrast, is copied whole or left empty.
        const std::size_t length = std::min(path.size(), static_cast<std::size_t>(modulePathSize) - 1);
        std::memcpy(modulePath, path.data(), length);
        modulePath[length] = '\0';
    }
    if (versionText)
        copyBounded(moduleVersionText(), versionText, versionTextSize);
    // Called on its own line, so the start also runs, and may show its message, when the host
    // version is too low.
    const bool started = startModule();
    return hostVersion >= j1939::kLowestHostVersion && started;
}

J1939_EXPORT com::GUID GetPlugInGUID()
{
    // The same id that registration writes for %CLSID%, so a host can create the class with or
    // without the registry.
    return j1939::CLSID_J1939PlugInObject;
}

J1939_EXPORT com::HRESULT DllGetClassObject(com::REFCLSID clsid, com::REFIID iid, void** object)
{
    return j1939::GetPlugInClassObject(clsid, iid, object);
}

J1939_EXPORT com::HRESULT DllCanUnloadNow()
{
    // S_FALSE keeps the library loaded while locks are held; unloading it then would remove code
    // still in use.
    return com::moduleLockCount() > 0 ? com::S_FALSE : com::S_OK;
}

J1939_EXPORT com::HRESULT DllRegisterServer()
{
    return updateRegistration(true);
}

J1939_EXPORT com::HRESULT DllUnregisterServer()
{
    return updateRegistration(false);
}
