// The three entry points every one-class test plug-in exports: the module parameters (its version
// text; hosts from version 7), its class id and its class object.
#pragma once

#include "editor/plugins/plugin_interfaces.h"

#include "platform/com/server.h"

#include <cstring>

#if defined(__clang__)
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

// Use it once per plug-in library, as the exported names are fixed and a second use would define
// them again. The C linkage keeps the names unmangled, and the visibility attribute exports them
// even in a build that hides symbols by default. A size of 0 leaves its buffer untouched; for the
// version text the check also keeps the unsigned 0 - 1 from becoming a huge length. The buffers
// are filled before the version is judged, so a host of version 6 gets the text together with
// false. The class table is static: it is built on the first request and reused afterwards.
#define QOR_TEST_PLUGIN_EXPORTS(VERSION_TEXT, CLASS_ID, PLUGIN_CLASS)                                                  \
    extern "C" __attribute__((visibility("default"))) bool SigbasePlugInGetModuleParameters(                          \
        char* modulePath, int modulePathSize, char* versionText, int versionTextSize, int hostVersion)                \
    {                                                                                                                 \
        if (modulePathSize > 0)                                                                                       \
            modulePath[0] = '\0';                                                                                     \
        if (versionTextSize > 0)                                                                                      \
            std::strncpy(versionText, VERSION_TEXT, static_cast<std::size_t>(versionTextSize) - 1);                  \
        return hostVersion >= 7;                                                                                      \
    }                                                                                                                 \
    extern "C" __attribute__((visibility("default"))) platform::com::GUID GetPlugInGUID() { return CLASS_ID; }       \
    extern "C" __attribute__((visibility("default"))) platform::com::HRESULT DllGetClassObject(                       \
        platform::com::REFCLSID clsid, platform::com::REFIID iid, void** object)                                      \
    {                                                                                                                 \
        static platform::com::ClassTable table { { CLASS_ID, &platform::com::makeClassFactory<PLUGIN_CLASS> } };     \
        return table.GetClassObject(clsid, iid, object);                                                              \
    }
