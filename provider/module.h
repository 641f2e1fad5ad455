// The provider module: its class table (data source, then error lookup), the registration scripts,
// the library version check done when it is loaded, and the bodies of the four Dll* exports.
#pragma once

#include "platform/com/registrar.h"
#include "platform/com/server.h"

#include <string>
#include <vector>

namespace provider {

using platform::com::HRESULT;

/// The client version the provider asks the CAN library to accept.
inline constexpr int kLibraryClientVersion = 853;

/// The module's classes in search order: VSigbaseSource, VSigbaseErrorLookup.
platform::com::ClassTable& ProviderClassTable();

/// DllGetClassObject: the class factory of a served class; CLASS_E_CLASSNOTAVAILABLE for others.
HRESULT ProviderGetClassObject(platform::com::REFCLSID clsid, platform::com::REFIID iid, void** object);
/// DllCanUnloadNow: S_OK when no object lives and no server lock is held, else S_FALSE.
HRESULT ProviderCanUnloadNow();

/// The scripts of the data source (first) and of the error lookup object.
std::vector<platform::com::RegistryScriptKey> DataSourceRegistrationScript();
std::vector<platform::com::RegistryScriptKey> ErrorLookupRegistrationScript();
/// DllRegisterServer/DllUnregisterServer for the module file modulePath: each script in class-table
/// order; the first failure ends the run and is returned.
HRESULT ProviderRegisterServer(const std::string& modulePath);
HRESULT ProviderUnregisterServer(const std::string& modulePath);

/// Full path of the file that holds the provider's code (the shared library, or the program it is
/// linked into).
std::string ProviderModulePath();

/// The load check: asks the CAN library whether it accepts client version 853. On refusal shows the
/// task-modal error box "Incompatible version of SigbaseLib.dll found!" and returns false.
using LibraryVersionCheck = bool (*)(char*, unsigned long, char*, unsigned long, unsigned long);
bool RunLoadCheck(LibraryVersionCheck check);

} // namespace provider
