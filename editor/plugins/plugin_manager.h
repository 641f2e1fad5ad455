// The editor's plug-in host: loads the libraries of the program's PlugIns folder, files the features
// they offer (commands of the object context menus and the File menu) and their event handlers, builds
// the menu entries, enables and runs features, fires events and lists the plug-ins for the about box.
#pragma once

#include "editor/plugins/plugin_interfaces.h"
#include "editor/plugins/plugin_menu.h"

#include "platform/com/variant.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace editor {

class VAttrDefAd;
class VSgbAttribute;
class VSgbDocument;

/// What enabling a feature asks of the document's database.
struct VSgbFeatureConditions
{
    bool providerCanSave = true;
    bool j1939ProtocolTypeNetwork = false;
    bool j1708 = false;
    bool j1939Network = false;
};
VSgbFeatureConditions FeatureConditionsOf(const VSgbDatabase& database);

/// The automation objects COM features receive; the automation object model installs them. Without
/// them a COM feature cannot run (the editor's assertion).
struct VSgbPlugInAutomation
{
    std::function<platform::com::ComPtr<ISigbaseDatabase2>(VSgbDatabase& database, VSgbDocument& document)>
        createDatabase;
    /// An object of the automation class of the object type for one adapter.
    std::function<platform::com::ComPtr<platform::com::IUnknown>(
        int objectType, VDataAdRoot& adapter, VSgbDocument& document)>
        createObject;
    /// The configuration object of a document, for the document events (open 1 and 0, close 5).
    std::function<platform::com::ComPtr<platform::com::IUnknown>(VSgbDocument& document)> createConfiguration;
};
/// Installs the creators; returns the ones installed before.
VSgbPlugInAutomation SetPlugInAutomation(VSgbPlugInAutomation automation);
/// Fires a document event (kEventInitColumns, kEventOpenDatabase, kEventCloseDatabase) with a new
/// configuration object of the document; nothing while the object model is not installed.
void FireDocumentEvent(int kind, VSgbDocument& document);

/// What a plug-in's help request opens: the editor's help at the context. Installed by the program;
/// without it a request is dropped. Returns the handler installed before.
using VSgbPlugInHelp = std::function<void(unsigned context)>;
VSgbPlugInHelp SetPlugInHelp(VSgbPlugInHelp help);

class VSgbPlugInManager
{
public:
    /// Menu groups and their command ids.
    enum : int { kContextGroup = 0, kFileGroup = 1 };
    static constexpr int kFirstCommandId[2] = { 33740, 33756 };
    static constexpr int kMaxFeaturesPerMenu = 16;

    VSgbPlugInManager();
    ~VSgbPlugInManager();
    VSgbPlugInManager(const VSgbPlugInManager&) = delete;
    VSgbPlugInManager& operator=(const VSgbPlugInManager&) = delete;

    /// Empties the COM tables and loads the plug-ins of the "PlugIns" subfolder of folder (only that
    /// folder, only its *.so files, in name order). From then on the events of the data adapters and
    /// the attributes' modification rights reach the plug-ins through this manager.
    void Init(const std::string& folder);
    void LoadPlugIns(const std::string& folder);

    /// Runs the handlers of the kind in load order (only the first with firstOnly); true when one ran.
    /// False while events are suppressed. A failing handler raises platform::com::ComError.
    bool FireEvent(int kind, platform::com::IUnknown* argument, bool firstOnly);
    /// Fires event 15 and keeps the Tx-type mapping a plug-in offers (process-wide, in the editor's
    /// context). Asserts that none is held yet.
    void AcquireMappingTxType();

    /// Appends the features of the placement to a menu being built (group 0: context menus, after a
    /// separator; group 1: the File menu's plug-in submenu).
    void AddFeatureMenuItems(int placement, VSgbMenu& menu, int group);
    /// Replaces the placeholder (33772) of the File menu's plug-in submenu in the menu bar by the File
    /// features; nothing when the placeholder is gone.
    void RefreshFileMenuPlugIns(VSgbMenu& menuBar);
    /// Whether the command of the last menu of the group is enabled. indicator is 1 for a multiple
    /// selection in a list, else -2.
    bool UpdateFeatureCommand(int indicator, int commandId, VSgbDocument& document, int group);
    bool UpdateFeatureCommand(int indicator, int commandId, const VSgbFeatureConditions& conditions, int group);
    /// Runs the feature of the command on the selection (empty for the File menu).
    void ExecuteFeature(int commandId, const std::vector<VDataAdRoot*>& selection, VSgbDocument& document, int group);

    /// The about box's list of loaded plug-ins; empty when none was loaded.
    const std::string& GetPlugInInfoText() const { return mInfoText; }
    /// The names of the loaded plug-ins (their files' names without extension), in load order.
    const std::vector<std::string>& GetPlugInNames() const { return mPlugInNames; }

    bool AreEventsEnabled() const { return mEventsEnabled; }
    void EnableEvents(bool enabled) { mEventsEnabled = enabled; }

    /// For tests and diagnostics: features and handlers filed.
    std::size_t DllFeatureCount(int placement) const;
    std::size_t ComFeatureCount(int placement) const;
    std::size_t EventHandlerCount(int kind) const;

private:
    void RegisterComPlugIn(const platform::com::CLSID& clsid, DllGetClassObjectFn getClassObject);
    void AppendPlugInInfo(const std::string& versionText, const std::string& modulePath);
    std::vector<platform::com::Variant> BuildSelection(
        const std::vector<VDataAdRoot*>& selection, VSgbDocument& document) const;
    int FeatureFlags(int group, int index) const;

    std::map<int, std::vector<IPlugInFeature*>> mDllFeatures;
    std::map<int, std::vector<platform::com::Variant>> mComFeatures;
    std::map<int, std::vector<platform::com::Variant>> mComEvents;
    const std::vector<IPlugInFeature*>* mCurrentDll[2] = { nullptr, nullptr };
    const std::vector<platform::com::Variant>* mCurrentCom[2] = { nullptr, nullptr };
    unsigned mDllCount[2] = { 0, 0 };
    bool mEventsEnabled = true;
    bool mHoldsMapping = false;
    bool mHandlerInstalled = false;
    std::string mInfoText;
    std::vector<std::string> mPlugInNames;
    std::function<void(int, platform::com::IUnknown*)> mPreviousHandler;
    std::function<int(const VSgbAttribute&)> mPreviousRightsQuery;
    std::function<int(const VAttrDefAd&)> mPreviousDefRightsQuery;
};

/// Events are off while it lives; the state before comes back at its end.
class VSgbPlugInEventSuppression
{
public:
    explicit VSgbPlugInEventSuppression(VSgbPlugInManager& manager)
        : mManager(manager)
        , mWasEnabled(manager.AreEventsEnabled())
    {
        mManager.EnableEvents(false);
    }
    ~VSgbPlugInEventSuppression() { mManager.EnableEvents(mWasEnabled); }
    VSgbPlugInEventSuppression(const VSgbPlugInEventSuppression&) = delete;
    VSgbPlugInEventSuppression& operator=(const VSgbPlugInEventSuppression&) = delete;

private:
    VSgbPlugInManager& mManager;
    bool mWasEnabled;
};

} // namespace editor
