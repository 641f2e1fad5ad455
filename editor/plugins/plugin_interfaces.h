// What the editor and its plug-ins share: the exports a plug-in library offers, the COM interfaces of
// plug-in objects, features and event handlers, the plain feature objects of a feature library, and
// the event kinds. Plug-ins are built with the same compiler as the editor, so the slot order binds.
#pragma once

#include "editor/adapters/sigbase_automation.h"

#include "platform/com/dispatch.h"
#include "platform/com/enum_variant.h"

#include <list>
#include <map>
#include <string>
#include <vector>

namespace editor {

class VDataAdRoot;
class VSgbDatabase;

/// The plug-in interface version the host passes.
inline constexpr int kPlugInHostVersion = 7;

// Exports, looked up by name.
/// Fills the module path and a version text (buffers of the given sizes) and answers whether the
/// plug-in works with that host version.
using SigbasePlugInGetModuleParametersFn = bool (*)(
    char* modulePath, int modulePathSize, char* versionText, int versionTextSize, int hostVersion);
/// The class of the plug-in object of a COM plug-in.
using GetPlugInGUIDFn = platform::com::GUID (*)();
using DllGetClassObjectFn = platform::com::HRESULT (*)(
    platform::com::REFCLSID clsid, platform::com::REFIID iid, void** object);

struct ISigbasePlugIns : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{C61C5172-DB51-4D14-81CF-D0C56BC295EC}");

    virtual platform::com::HRESULT get_Features(platform::com::IEnumVARIANT** features) = 0;
    virtual platform::com::HRESULT get_Events(platform::com::IEnumVARIANT** events) = 0;

protected:
    ~ISigbasePlugIns() = default;
};

/// The services the editor offers its plug-ins.
struct ISigbasePlugInHost : platform::com::IUnknown
{
    static constexpr platform::com::IID iid = platform::com::guid("{5B0E1C77-2A4D-4F3B-9C61-7D2E8A4F19C3}");

    /// Opens the editor's help at the topic of the help context.
    virtual platform::com::HRESULT ShowHelp(platform::com::LONG context) = 0;

protected:
    ~ISigbasePlugInHost() = default;
};

/// A plug-in object that takes the host's services; the host hands them over once, right after it
/// made the object. Plug-ins without it work as before.
struct ISigbasePlugIns2 : ISigbasePlugIns
{
    static constexpr platform::com::IID iid = platform::com::guid("{E3A6F0B2-58C4-4B7D-A1E9-3C0D6B2F7A54}");

    /// The plug-in keeps its own reference to the host.
    virtual platform::com::HRESULT putref_Host(ISigbasePlugInHost* host) = 0;

protected:
    ~ISigbasePlugIns2() = default;
};

struct ISigbasePlugInFeature : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{8F770743-7CCB-4498-9490-3FA7BB883778}");

    virtual platform::com::HRESULT get_Flags(platform::com::LONG* flags) = 0;
    /// The object type whose context menu offers the feature; 38 for the File menu.
    virtual platform::com::HRESULT get_Placement(platform::com::LONG* placement) = 0;
    /// The menu text as a new BSTR the caller frees.
    virtual platform::com::HRESULT get_Name(platform::com::BSTR* name) = 0;
    virtual platform::com::HRESULT Execute(platform::com::IEnumVARIANT* selection, ISigbaseDatabase2* database) = 0;

protected:
    ~ISigbasePlugInFeature() = default;
};

struct ISigbasePlugInEvent : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{6467A931-00E2-4608-9A5A-E422D1180AA4}");

    virtual platform::com::HRESULT get_Kind(platform::com::LONG* kind) = 0;
    /// Handles one event; the argument is the object of the event's kind, which the handler queries
    /// for the interface the kind names.
    virtual platform::com::HRESULT Fire(platform::com::IUnknown* argument) = 0;

protected:
    ~ISigbasePlugInEvent() = default;
};

/// The argument of event 15: the handler stores the object it offers (an IMappingTxType) into it.
struct ISigbaseEventResult : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{B93925AB-E273-4B53-8B84-BDF411B5206E}");

    /// Keeps its own reference to the object (null clears it).
    virtual platform::com::HRESULT put_Object(platform::com::IUnknown* object) = 0;
    /// The object stored, with a reference for the caller; null when none.
    virtual platform::com::HRESULT get_Object(platform::com::IUnknown** object) = 0;

protected:
    ~ISigbaseEventResult() = default;
};

/// A feature of a feature library: a plain object that belongs to its library.
class IPlugInFeature
{
public:
    virtual int GetFlags() = 0;
    virtual int GetPlacement() = 0;
    /// The menu text; owned by the feature.
    virtual const std::string* GetName() = 0;
    /// Not called by the host.
    virtual void Reserved() = 0;
    virtual void Execute(std::vector<VDataAdRoot*>* selection, VSgbDatabase* database) = 0;

protected:
    ~IPlugInFeature() = default;
};
/// A feature library's table, walked in key order (the keys are not used).
using VPlugInFeatureTable = std::map<int, std::list<IPlugInFeature*>>;
using GetPlugInFeaturesFn = VPlugInFeatureTable* (*)();

/// Feature flags.
enum : int {
    kFeatureMultipleSelection = 0x01,
    kFeatureProviderCanSave = 0x02,
    kFeatureProviderCannotSave = 0x04,
    kFeatureJ1939ProtocolType = 0x08,
    kFeatureJ1708 = 0x10,
    kFeatureJ1939 = 0x20,
    kFeatureAlways = -1,
    kFeatureAlwaysSingle = -2,
};

/// The placement of the File menu's plug-in submenu.
inline constexpr int kFileMenuPlacement = 38;

/// Event kinds.
enum : int {
    kEventOpenDatabase = 0,
    kEventInitColumns = 1,
    kEventCloseDatabase = 5,
    kEventGetColumnValue = 8,
    kEventMessageTxTypeKind = 10,
    kEventMappingTxType = 15,
    kEventMessageTxMethodKind = 16,
    kEventMessageCycleTimeKind = 20,
    kEventValidateMessage = 25,
    kEventValidateNodeTxMessage = 26,
    kEventNodeTxMessageTxTypeKind = 30,
    kEventNodeTxMsgTxMethodKind = 31,
    kEventNodeTxMessageCycleTimeKind = 35,
    kEventAssignTxMsg = 40,
    kEventRemoveTxMsg = 42,
    kEventAssignRxSignal = 45,
    kEventRemoveRxSignal = 47,
    kEventInsertNode = 48,
    kEventAttrDefModifyRights = 60,
    kEventAttributeModifyRights = 61,
};

/// Whether only the first handler of the kind runs (40, 42, 45, 47, 48).
bool IsFirstOnlyEvent(int kind);

} // namespace editor
