/*
 * Serves the provider's two COM classes and writes or removes their registry entries. Class
 * requests go to one static ClassTable that pairs each CLSID with the maker of its factory. For
 * registration, small helpers build a tree of keys for each class, and runScripts hands both trees
 * to UpdateRegistryFromScript, with the module path put in for %MODULE%; unregistering walks the
 * same trees. RunLoadCheck stands apart: it gets the library's check as a function pointer and
 * tells the user of a refusal.
 */
#include "provider/module.h"

#include "provider/data_source.h"
#include "provider/error_lookup.h"
#include "provider/sigbase_ids.h"

#include "platform/codepage/codepage.h"
#include "platform/ui/ui.h"

#include <dlfcn.h>

#include <filesystem>

namespace provider {

using namespace platform::com;

namespace {

using Key = RegistryScriptKey;

const std::wstring D1 = L"Korvid Sigbase OLE DB Provider";
const std::wstring D2 = L"Korvid Sigbase OLE DB Provider Error Lookup";

std::wstring text(const char16_t* units)
{
    return platform::codepage::fromUtf16(units);
}
std::wstring text(const GUID& g)
{
    return text(toU16String(g).c_str());
}

Key stringKey(std::wstring name, std::wstring value, Key::Flag flag = Key::normal)
{
    return { std::move(name), flag, std::move(value), {}, {} };
}

// The version-independent ProgID passes the versioned one as curVer; the versioned ProgID passes
// null and gets no CurVer key. withErrors adds an Errors key that leads to the error lookup class,
// which the data source's ProgIDs ask for and those of the lookup class itself do not.
Key progIdKey(const char16_t* progId, const std::wstring& description, const GUID& clsid,
    const char16_t* curVer, bool withErrors)
{
    Key key = stringKey(text(progId), description);
    key.subkeys.push_back(stringKey(L"CLSID", text(clsid)));
    if (curVer)
        key.subkeys.push_back(stringKey(L"CurVer", text(curVer)));
    if (withErrors) {
        Key errors = stringKey(L"Errors", D2);
        errors.subkeys.push_back(stringKey(L"CLSID", text(CLSID_SigbaseErrorLookup)));
        key.subkeys.push_back(errors);
    }
    return key;
}

Key inprocServerKey()
{
    Key key = stringKey(L"InprocServer32", L"%MODULE%");
    key.values.push_back({ L"ThreadingModel", false, L"Apartment", 0 });
    return key;
}

} // namespace

ClassTable& ProviderClassTable()
{
    // Built on the first call, so it does not depend on the order in which other static objects
    // are initialised.
    static ClassTable table {
        { CLSID_Sigbase, &makeClassFactory<VSigbaseSource> },
        { CLSID_SigbaseErrorLookup, &makeClassFactory<VSigbaseErrorLookup> },
    };
    return table;
}

HRESULT ProviderGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return ProviderClassTable().GetClassObject(clsid, iid, object);
}

HRESULT ProviderCanUnloadNow()
{
    return ClassTable::CanUnloadNow();
}

std::vector<RegistryScriptKey> DataSourceRegistrationScript()
{
    Key classKey = stringKey(text(CLSID_Sigbase), D1, Key::forceRemove);
    classKey.subkeys = {
        stringKey(L"ProgID", text(kProgIdSigbaseVersioned)),
        stringKey(L"VersionIndependentProgID", text(kProgIdSigbase)),
        inprocServerKey(),
        stringKey(L"OLE DB Provider", D1),
        Key { L"OLEDB_SERVICES", Key::normal, std::nullopt, { { L"", true, L"", 0xFFFFFFFFu } }, {} },
        stringKey(L"TypeLib", text(LIBID_SIGBASEPRVLib)),
        Key { L"ExtendedErrors", Key::normal, D2, {}, { stringKey(text(CLSID_SigbaseErrorLookup), D2) } },
    };
    // The CLSID key is shared with the other classes registered on the machine, so it is marked
    // noRemove; only classKey beneath it belongs to this provider and may be replaced as a whole.
    return {
        progIdKey(kProgIdSigbaseVersioned, D1, CLSID_Sigbase, nullptr, true),
        progIdKey(kProgIdSigbase, D1, CLSID_Sigbase, kProgIdSigbaseVersioned, true),
        Key { L"CLSID", Key::noRemove, std::nullopt, {}, { classKey } },
    };
}

std::vector<RegistryScriptKey> ErrorLookupRegistrationScript()
{
    Key classKey = stringKey(text(CLSID_SigbaseErrorLookup), D2, Key::forceRemove);
    classKey.subkeys = {
        stringKey(L"ProgID", text(kProgIdErrorLookupVersioned)),
        stringKey(L"VersionIndependentProgID", text(kProgIdErrorLookup)),
        stringKey(L"Programmable", L"", Key::forceRemove),
        inprocServerKey(),
        stringKey(L"TypeLib", text(LIBID_SIGBASEPRVLib)),
    };
    // Index 2 is the Programmable key. stringKey always gives a key a default value and this one
    // is to have none, so it is taken away here; the index must follow any change to the order of
    // the list above.
    classKey.subkeys[2].defaultValue.reset();
    return {
        progIdKey(kProgIdErrorLookupVersioned, D2, CLSID_SigbaseErrorLookup, nullptr, false),
        progIdKey(kProgIdErrorLookup, D2, CLSID_SigbaseErrorLookup, kProgIdErrorLookupVersioned, false),
        Key { L"CLSID", Key::noRemove, std::nullopt, {}, { classKey } },
    };
}

namespace {

// Does not roll back: when the second script fails, the changes made by the first stay.
HRESULT runScripts(const std::string& modulePath, bool doRegister)
{
    const RegistryReplacements replacements { { L"%MODULE%",
        platform::codepage::toWide(platform::codepage::utf8, modulePath) } };
    for (const auto& script : { DataSourceRegistrationScript(), ErrorLookupRegistrationScript() }) {
        const HRESULT hr = UpdateRegistryFromScript(script, doRegister, replacements);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

HRESULT ProviderRegisterServer(const std::string& modulePath)
{
    return runScripts(modulePath, true);
}

HRESULT ProviderUnregisterServer(const std::string& modulePath)
{
    return runScripts(modulePath, false);
}

std::string ProviderModulePath()
{
    // dladdr names the file that contains the given address, so any function of this module would
    // do. The result is empty when no file is found.
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&ProviderGetClassObject), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code ec;
    // Resolves symbolic links and relative parts. The error_code overload does not throw for a
    // path that cannot be resolved; the name from dladdr is then used as it is.
    auto path = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : path.string();
}

bool RunLoadCheck(LibraryVersionCheck check)
{
    // A null check counts as a refusal: && stops before the call and the box is shown.
    if (check && check(nullptr, 0, nullptr, 0, kLibraryClientVersion))
        return true;
    platform::ui::messageBox("Incompatible version of SigbaseLib.dll found!",
        "Sigbase++ Data Provider for DBC",
        platform::ui::MB_OK | platform::ui::MB_ICONERROR | platform::ui::MB_TASKMODAL);
    return false;
}

} // namespace provider
