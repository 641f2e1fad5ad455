#include "editor/plugins/plugin_manager.h"

#include "editor/adapters/plugin_events.h"
#include "editor/commands/document.h"
#include "editor/data/data_ad.h"
#include "editor/data/database.h"
#include "editor/globals/editor_context.h"
#include "editor/plugins/modify_rights.h"
#include "editor/profile/profile.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include "platform/com/com_error.h"
#include "platform/com/server.h"
#include "platform/dynlib/dynlib.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace editor {

namespace com = platform::com;
namespace ui = platform::ui;
using platform::com::FAILED;
using platform::com::SUCCEEDED;

namespace {

constexpr const char* kManagerUnit = "pluginlib/SgbPlugInManager";
constexpr int kPlaceholderId = 33772;
constexpr int kFileNewId = 57600;

VSgbPlugInAutomation& automationCreators()
{
    static VSgbPlugInAutomation creators;
    return creators;
}

// Loaded plug-in libraries stay loaded until the process ends: their objects may live that long.
std::vector<platform::dynlib::Library>& residentLibraries()
{
    static auto* libraries = new std::vector<platform::dynlib::Library>();
    return *libraries;
}

// The interface a filed VARIANT holds: its own pointer for VT_DISPATCH and VT_UNKNOWN; other types
// hold no object.
template <typename Interface> com::ComPtr<Interface> interfaceOfVariant(const com::VARIANT& v)
{
    com::ComPtr<Interface> result;
    com::IUnknown* object = nullptr;
    if (v.vt == com::VT_DISPATCH)
        object = static_cast<com::IUnknown*>(v.pdispVal);
    else if (v.vt == com::VT_UNKNOWN)
        object = v.punkVal;
    if (!object)
        com::IssueComError(com::DISP_E_TYPEMISMATCH, nullptr, Interface::iid);
    const com::HRESULT hr = object->QueryInterface(Interface::iid, result.putVoid());
    if (FAILED(hr))
        com::IssueComError(hr, object, Interface::iid);
    return result;
}

std::string textOfBstr(com::BSTR text)
{
    std::string result = com::Utf8FromUtf16(com::bstrView(text));
    com::SysFreeString(text);
    return result;
}

// Every VARIANT an enumerator hands out, one at a time, from its start.
std::vector<com::Variant> drainEnumerator(com::IEnumVARIANT* enumerator)
{
    std::vector<com::Variant> items;
    enumerator->Reset();
    for (;;) {
        com::VARIANT item;
        com::ULONG fetched = 0;
        const com::HRESULT hr = enumerator->Next(1, &item, &fetched);
        if (FAILED(hr))
            com::IssueComError(hr, enumerator, com::IEnumVARIANT::iid);
        if (hr != com::S_OK || fetched == 0)
            break;
        items.emplace_back(item);
        com::VariantClear(&item);
    }
    return items;
}

bool offersEnvironmentVariables(const std::string& name)
{
    return name.find("environment var") != std::string::npos || name.find("Umgebungsvariable") != std::string::npos;
}

// The automation class of a selection's object type (the generic root for -1); false for a type
// without one.
bool hasAutomationClass(int type)
{
    static constexpr std::array<int, 15> types = { -1, 0, 2, 4, 6, 7, 8, 9, 10, 14, 17, 20, 33, 34, 35 };
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The argument of event 15: keeps the object a handler stores.
class VSgbEventResult : public com::ObjectRoot, public com::NoMemberDispatch<ISigbaseEventResult>
{
public:
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<ISigbaseEventResult, com::IDispatch>(this, iid); }

    com::HRESULT put_Object(com::IUnknown* object) override
    {
        mObject = object;
        return com::S_OK;
    }
    com::HRESULT get_Object(com::IUnknown** object) override
    {
        if (!object)
            return com::E_POINTER;
        *object = com::ComPtr<com::IUnknown>(mObject).detach();
        return com::S_OK;
    }

private:
    com::ComPtr<com::IUnknown> mObject;
};

VSgbPlugInHelp& plugInHelp()
{
    static VSgbPlugInHelp help;
    return help;
}

// The services handed to plug-ins that take them.
class VSgbPlugInHost : public com::ObjectRoot, public ISigbasePlugInHost
{
public:
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<ISigbasePlugInHost>(this, iid); }

    com::HRESULT ShowHelp(com::LONG context) override
    {
        if (context < 0)
            return com::E_INVALIDARG;
        if (plugInHelp())
            plugInHelp()(static_cast<unsigned>(context));
        return com::S_OK;
    }
};

} // namespace

VSgbPlugInHelp SetPlugInHelp(VSgbPlugInHelp help)
{
    return std::exchange(plugInHelp(), std::move(help));
}

bool IsFirstOnlyEvent(int kind)
{
    return kind == kEventAssignTxMsg || kind == kEventRemoveTxMsg || kind == kEventAssignRxSignal
        || kind == kEventRemoveRxSignal || kind == kEventInsertNode;
}

VSgbFeatureConditions FeatureConditionsOf(const VSgbDatabase& database)
{
    VSgbFeatureConditions conditions;
    conditions.providerCanSave = database.ProviderCanSave();
    conditions.j1939ProtocolTypeNetwork = database.HasJ1939ProtocolTypeNetwork();
    conditions.j1708 = database.IsJ1708();
    conditions.j1939Network = database.HasJ1939Network();
    return conditions;
}

VSgbPlugInAutomation SetPlugInAutomation(VSgbPlugInAutomation automation)
{
    return std::exchange(automationCreators(), std::move(automation));
}

void FireDocumentEvent(int kind, VSgbDocument& document)
{
    const VSgbPlugInAutomation& creators = automationCreators();
    if (!creators.createConfiguration)
        return;
    com::ComPtr<com::IUnknown> configuration = creators.createConfiguration(document);
    FirePlugInEvent(kind, configuration.get());
}

VSgbPlugInManager::VSgbPlugInManager() = default;

VSgbPlugInManager::~VSgbPlugInManager()
{
    if (mHandlerInstalled) {
        SetPlugInEventHandler(std::move(mPreviousHandler));
        SetAttributeRightsQuery(std::move(mPreviousRightsQuery));
        SetAttrDefRightsQuery(std::move(mPreviousDefRightsQuery));
    }
    if (mHoldsMapping)
        GetEditorContext().SetTxTypeMapping(nullptr);
}

void VSgbPlugInManager::Init(const std::string& folder)
{
    mComFeatures.clear();
    mComEvents.clear();
    mCurrentCom[0] = mCurrentCom[1] = nullptr;
    if (!mHandlerInstalled) {
        mPreviousHandler = SetPlugInEventHandler(
            [this](int kind, com::IUnknown* argument) { FireEvent(kind, argument, IsFirstOnlyEvent(kind)); });
        mPreviousRightsQuery = SetAttributeRightsQuery(&GetAttributeModifyRights);
        mPreviousDefRightsQuery = SetAttrDefRightsQuery(&GetAttrDefModifyRights);
        mHandlerInstalled = true;
    }
    LoadPlugIns(folder);
}

void VSgbPlugInManager::LoadPlugIns(const std::string& folder)
{
    namespace fs = std::filesystem;
    mDllFeatures.clear();
    mCurrentDll[0] = mCurrentDll[1] = nullptr;
    mDllCount[0] = mDllCount[1] = 0;

    const fs::path plugIns = fs::path(folder) / "PlugIns";
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(plugIns, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->path().extension() == ".so" && it->is_regular_file(typeError))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        platform::dynlib::Library library;
        if (!library.load(file))
            continue;
        residentLibraries().push_back(std::move(library));
        const platform::dynlib::Library& loaded = residentLibraries().back();

        auto getParameters = reinterpret_cast<SigbasePlugInGetModuleParametersFn>(
            loaded.symbol("SigbasePlugInGetModuleParameters"));
        if (!getParameters)
            continue;
        char modulePath[260] = {};
        char versionText[260] = {};
        const bool accepted = getParameters(modulePath, 260, versionText, 260, kPlugInHostVersion);
        modulePath[259] = '\0';
        versionText[259] = '\0';
        if (!accepted) {
            char text[700];
            std::snprintf(text, sizeof text, "Wrong version of PlugIn DLL found.\n\tVersion:  %s\n\tDLL path: %s\n\n DLL not loaded!",
                versionText, modulePath);
            ui::messageBox(text, "Sigbase++ PlugIns", ui::MB_OK | ui::MB_ICONINFORMATION | ui::MB_TASKMODAL);
            continue;
        }

        auto getGuid = reinterpret_cast<GetPlugInGUIDFn>(loaded.symbol("GetPlugInGUID"));
        auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(loaded.symbol("DllGetClassObject"));
        if (getGuid && getClassObject) {
            RegisterComPlugIn(getGuid(), getClassObject);
        } else {
            auto getFeatures = reinterpret_cast<GetPlugInFeaturesFn>(loaded.symbol("GetPlugInFeatures"));
            if (!getFeatures)
                continue;
            if (const VPlugInFeatureTable* table = getFeatures()) {
                for (const auto& entry : *table) {
                    for (IPlugInFeature* feature : entry.second) {
                        if (feature)
                            mDllFeatures[feature->GetPlacement()].push_back(feature);
                    }
                }
            }
        }
        AppendPlugInInfo(versionText, modulePath);
    }
}

void VSgbPlugInManager::RegisterComPlugIn(const com::CLSID& clsid, DllGetClassObjectFn getClassObject)
{
    com::ComPtr<com::IClassFactory> factory;
    com::ComPtr<ISigbasePlugIns> plugIn;
    com::HRESULT hr = getClassObject(clsid, com::IClassFactory::iid, factory.putVoid());
    if (SUCCEEDED(hr) && factory)
        hr = factory->CreateInstance(nullptr, ISigbasePlugIns::iid, plugIn.putVoid());
    if (FAILED(hr) || !plugIn) {
        char text[120];
        std::snprintf(text, sizeof text, "Plug-In(RegistryCOMPlugIns):DllGetClassObject failed; error = %lu\n",
            static_cast<unsigned long>(static_cast<std::uint32_t>(FAILED(hr) ? hr : com::E_NOINTERFACE)));
        ui::messageBox(text, {}, ui::MB_OK);
        return;
    }

    // A plug-in that takes the host's services gets them before anything else is asked.
    com::ComPtr<ISigbasePlugIns2> takesHost;
    if (SUCCEEDED(plugIn->QueryInterface(ISigbasePlugIns2::iid, takesHost.putVoid())) && takesHost) {
        com::ComPtr<ISigbasePlugInHost> host;
        if (SUCCEEDED(com::Object<VSgbPlugInHost>::CreateInstance(nullptr, ISigbasePlugInHost::iid, host.putVoid())))
            takesHost->putref_Host(host.get());
    }

    com::ComPtr<com::IEnumVARIANT> features;
    hr = plugIn->get_Features(features.put());
    if (FAILED(hr) || !features)
        com::IssueComError(FAILED(hr) ? hr : com::E_POINTER, plugIn.get(), ISigbasePlugIns::iid);
    for (com::Variant& item : drainEnumerator(features.get())) {
        com::LONG placement = 0;
        com::ComPtr<ISigbasePlugInFeature> feature = interfaceOfVariant<ISigbasePlugInFeature>(item.v);
        hr = feature->get_Placement(&placement);
        if (FAILED(hr))
            com::IssueComError(hr, feature.get(), ISigbasePlugInFeature::iid);
        mComFeatures[placement].push_back(item);
    }

    com::ComPtr<com::IEnumVARIANT> events;
    hr = plugIn->get_Events(events.put());
    if (FAILED(hr) || !events)
        com::IssueComError(FAILED(hr) ? hr : com::E_POINTER, plugIn.get(), ISigbasePlugIns::iid);
    for (com::Variant& item : drainEnumerator(events.get())) {
        com::LONG kind = 0;
        com::ComPtr<ISigbasePlugInEvent> handler = interfaceOfVariant<ISigbasePlugInEvent>(item.v);
        hr = handler->get_Kind(&kind);
        if (FAILED(hr))
            com::IssueComError(hr, handler.get(), ISigbasePlugInEvent::iid);
        mComEvents[kind].push_back(item);
    }
}

void VSgbPlugInManager::AppendPlugInInfo(const std::string& versionText, const std::string& modulePath)
{
    if (mInfoText.empty())
        mInfoText = "\r\n\r\nPlugIns:";
    const std::filesystem::path module(modulePath);
    mPlugInNames.push_back(module.stem().string());
    mInfoText += "\r\n\r\n" + module.stem().string() + "\r\n     " + versionText + "\r\n     "
        + VResString(33873, modulePath).str();
}

bool VSgbPlugInManager::FireEvent(int kind, com::IUnknown* argument, bool firstOnly)
{
    if (!mEventsEnabled)
        return false;
    const std::vector<com::Variant>& handlers = mComEvents[kind];
    if (handlers.empty())
        return false;
    // A handler may fire events itself; walk a copy.
    const std::vector<com::Variant> walk = handlers;
    for (const com::Variant& item : walk) {
        com::ComPtr<ISigbasePlugInEvent> handler = interfaceOfVariant<ISigbasePlugInEvent>(item.v);
        const com::HRESULT hr = handler->Fire(argument);
        if (FAILED(hr))
            com::IssueComError(hr, handler.get(), ISigbasePlugInEvent::iid);
        if (firstOnly)
            return true;
    }
    return true;
}

void VSgbPlugInManager::AcquireMappingTxType()
{
    SgbAssert(GetEditorContext().GetTxTypeMapping() == nullptr, "m_pIMappingTxType == 0", kManagerUnit, 0);
    com::ComPtr<ISigbaseEventResult> result;
    if (FAILED(com::Object<VSgbEventResult>::CreateInstance(nullptr, ISigbaseEventResult::iid, result.putVoid())))
        AssertFailed("pResult", kManagerUnit, 0);
    FireEvent(kEventMappingTxType, result.get(), false);
    com::ComPtr<com::IUnknown> offered;
    result->get_Object(offered.put());
    if (!offered)
        return;
    com::ComPtr<IMappingTxType> mapping;
    const com::HRESULT hr = offered->QueryInterface(IMappingTxType::iid, mapping.putVoid());
    if (hr == com::E_NOINTERFACE)
        return;
    if (FAILED(hr))
        com::IssueComError(hr, offered.get(), IMappingTxType::iid);
    GetEditorContext().SetTxTypeMapping(mapping.get());
    mHoldsMapping = true;
}

void VSgbPlugInManager::AddFeatureMenuItems(int placement, VSgbMenu& menu, int group)
{
    const std::vector<IPlugInFeature*>& dll = mDllFeatures[placement];
    const std::vector<com::Variant>& comFeatures = mComFeatures[placement];
    mCurrentDll[group] = &dll;
    mCurrentCom[group] = &comFeatures;
    if (group == kContextGroup && (!dll.empty() || !comFeatures.empty()))
        menu.AppendSeparator();

    const int first = kFirstCommandId[group];
    bool warned = false;
    const auto warnTooMany = [&warned] {
        // Once per menu, however many features are left out.
        if (!warned)
            ui::messageBox(VResString(33892).str(), {}, ui::MB_OK);
        warned = true;
    };
    int index = 0;
    for (IPlugInFeature* feature : dll) {
        if (index == kMaxFeaturesPerMenu) {
            warnTooMany();
            break;
        }
        const std::string* name = feature->GetName();
        menu.AppendItem(first + index, name ? *name : std::string());
        ++index;
    }
    mDllCount[group] = static_cast<unsigned>(index);

    const bool envVarsEnabled = GetSgbProfile().IsEnableCreatingOfEnvVars();
    for (const com::Variant& item : comFeatures) {
        if (index == kMaxFeaturesPerMenu) {
            warnTooMany();
            break;
        }
        com::ComPtr<ISigbasePlugInFeature> feature = interfaceOfVariant<ISigbasePlugInFeature>(item.v);
        com::BSTR text = nullptr;
        const com::HRESULT hr = feature->get_Name(&text);
        if (FAILED(hr))
            com::IssueComError(hr, feature.get(), ISigbasePlugInFeature::iid);
        const std::string name = textOfBstr(text);
        if (envVarsEnabled || !offersEnvironmentVariables(name))
            menu.AppendItem(first + index, name);
        ++index;
    }
}

void VSgbPlugInManager::RefreshFileMenuPlugIns(VSgbMenu& menuBar)
{
    const std::vector<VSgbMenuItem>& top = menuBar.Items();
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        if (!it->submenu || it->submenu->FirstItemId() != kFileNewId)
            continue;
        const std::vector<VSgbMenuItem>& fileItems = it->submenu->Items();
        for (auto sub = fileItems.rbegin(); sub != fileItems.rend(); ++sub) {
            if (sub->submenu && sub->submenu->FirstItemId() == kPlaceholderId) {
                VSgbMenu& plugInMenu = *sub->submenu;
                plugInMenu.RemoveItem(0);
                AddFeatureMenuItems(kFileMenuPlacement, plugInMenu, kFileGroup);
                return;
            }
        }
        return;
    }
}

int VSgbPlugInManager::FeatureFlags(int group, int index) const
{
    if (index < static_cast<int>(mDllCount[group]))
        return (*mCurrentDll[group])[static_cast<std::size_t>(index)]->GetFlags();
    const std::size_t comIndex = static_cast<std::size_t>(index) - mDllCount[group];
    com::ComPtr<ISigbasePlugInFeature> feature
        = interfaceOfVariant<ISigbasePlugInFeature>((*mCurrentCom[group])[comIndex].v);
    com::LONG flags = 0;
    const com::HRESULT hr = feature->get_Flags(&flags);
    if (FAILED(hr))
        com::IssueComError(hr, feature.get(), ISigbasePlugInFeature::iid);
    return flags;
}

bool VSgbPlugInManager::UpdateFeatureCommand(int indicator, int commandId, VSgbDocument& document, int group)
{
    return UpdateFeatureCommand(indicator, commandId, FeatureConditionsOf(document.GetDatabase()), group);
}

bool VSgbPlugInManager::UpdateFeatureCommand(
    int indicator, int commandId, const VSgbFeatureConditions& conditions, int group)
{
    const int index = commandId - kFirstCommandId[group];
    // A command of no menu built yet, or beyond the features the menu showed, stays disabled.
    if (index < 0 || !mCurrentDll[group] || !mCurrentCom[group]
        || static_cast<std::size_t>(index) >= mDllCount[group] + mCurrentCom[group]->size())
        return false;
    const int flags = FeatureFlags(group, index);
    if (!(flags & kFeatureMultipleSelection) && indicator == 1)
        return false;
    if ((flags & ~kFeatureMultipleSelection) == kFeatureAlwaysSingle)
        return true;
    if (!(flags & (conditions.providerCanSave ? kFeatureProviderCanSave : kFeatureProviderCannotSave)))
        return false;
    if ((flags & kFeatureJ1939ProtocolType) && !conditions.j1939ProtocolTypeNetwork)
        return false;
    if ((flags & kFeatureJ1708) && !conditions.j1708)
        return false;
    if ((flags & kFeatureJ1939) && !conditions.j1939Network)
        return false;
    return true;
}

std::vector<com::Variant> VSgbPlugInManager::BuildSelection(
    const std::vector<VDataAdRoot*>& selection, VSgbDocument& document) const
{
    std::vector<com::Variant> items;
    if (selection.empty())
        return items;
    const int type = selection.front()->GetObjectType();
    if (!hasAutomationClass(type))
        AssertFailed("0", kManagerUnit, 0);
    const VSgbPlugInAutomation& creators = automationCreators();
    for (VDataAdRoot* adapter : selection) {
        com::ComPtr<com::IUnknown> object;
        if (creators.createObject)
            object = creators.createObject(type, *adapter, document);
        if (!object)
            AssertFailed("SUCCEEDED(hRes)", kManagerUnit, 0);
        com::Variant item;
        item.v.vt = com::VT_UNKNOWN;
        item.v.punkVal = object.detach();
        items.push_back(item);
    }
    return items;
}

void VSgbPlugInManager::ExecuteFeature(
    int commandId, const std::vector<VDataAdRoot*>& selection, VSgbDocument& document, int group)
{
    const int index = commandId - kFirstCommandId[group];
    if (index < 0 || !mCurrentDll[group] || !mCurrentCom[group]
        || static_cast<std::size_t>(index) >= mDllCount[group] + mCurrentCom[group]->size())
        AssertFailed("0", kManagerUnit, 0);
    const std::vector<VDataAdRoot*> none;
    const std::vector<VDataAdRoot*>& chosen = group == kFileGroup ? none : selection;
    if (index < static_cast<int>(mDllCount[group])) {
        std::vector<VDataAdRoot*> handedOver = chosen;
        (*mCurrentDll[group])[static_cast<std::size_t>(index)]->Execute(&handedOver, &document.GetDatabase());
        return;
    }

    const VSgbPlugInAutomation& creators = automationCreators();
    com::ComPtr<ISigbaseDatabase2> database;
    if (creators.createDatabase)
        database = creators.createDatabase(document.GetDatabase(), document);
    if (!database)
        AssertFailed("SUCCEEDED(hRes)", kManagerUnit, 0);
    com::ComPtr<com::IEnumVARIANT> enumerator;
    if (FAILED(com::Object<com::VariantListEnum>::CreateInstance(nullptr, com::IEnumVARIANT::iid,
            enumerator.putVoid(), BuildSelection(chosen, document), static_cast<com::IUnknown*>(database.get()))))
        AssertFailed("SUCCEEDED(hRes)", kManagerUnit, 0);
    const std::size_t comIndex = static_cast<std::size_t>(index) - mDllCount[group];
    com::ComPtr<ISigbasePlugInFeature> feature
        = interfaceOfVariant<ISigbasePlugInFeature>((*mCurrentCom[group])[comIndex].v);
    const com::HRESULT hr = feature->Execute(enumerator.get(), database.get());
    if (FAILED(hr))
        com::IssueComError(hr, feature.get(), ISigbasePlugInFeature::iid);
}

std::size_t VSgbPlugInManager::DllFeatureCount(int placement) const
{
    const auto it = mDllFeatures.find(placement);
    return it == mDllFeatures.end() ? 0 : it->second.size();
}

std::size_t VSgbPlugInManager::ComFeatureCount(int placement) const
{
    const auto it = mComFeatures.find(placement);
    return it == mComFeatures.end() ? 0 : it->second.size();
}

std::size_t VSgbPlugInManager::EventHandlerCount(int kind) const
{
    const auto it = mComEvents.find(kind);
    return it == mComEvents.end() ? 0 : it->second.size();
}

} // namespace editor
