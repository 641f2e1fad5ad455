// The plug-in object of the J1939 module, its features and its event handlers.
#pragma once

#include "editor/plugins/plugin_interfaces.h"

#include "platform/com/unknown.h"

namespace j1939 {

/// The class of the plug-in object.
inline constexpr platform::com::CLSID CLSID_J1939PlugInObject
    = platform::com::guid("{AE503270-9E0D-4231-8D1B-3DCC70772EFB}");
inline constexpr platform::com::GUID LIBID_J1939SigbasePlugIn
    = platform::com::guid("{01C5905A-F70F-4C4A-AB80-EDE18248B142}");
inline constexpr platform::com::GUID APPID_J1939SigbasePlugIn
    = platform::com::guid("{9284E807-67EB-4834-9B76-A1087CCB0363}");

/// The host's lowest plug-in interface version this module works with.
inline constexpr int kLowestHostVersion = 7;

/// The class factory of the plug-in object (made once).
platform::com::HRESULT GetPlugInClassObject(
    platform::com::REFCLSID clsid, platform::com::REFIID iid, void** object);

} // namespace j1939
