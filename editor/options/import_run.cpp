#include "editor/options/import_run.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/document/assign_object.h"
#include "editor/globals/code_texts.h"
#include "editor/options/database_kinds.h"
#include "editor/options/import_log.h"
#include "editor/options/import_multiplex.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/view_data_root.h"
#include "editor/viewdata/view_factory.h"
#include "editor/viewdata/vehicle_views.h"

#include <algorithm>

namespace editor {

namespace {

constexpr int kImportListKind = 30;
constexpr std::string_view kImportChoicesList = "Settings_ImportConfigurationDialog";

// The object-type number of each kind, in the order of ImportKind.
constexpr int kKindObjectTypes[] = { 0, 2, 4, 20, 14, 6, 8, 10 };

int ObjectTypeOfKind(ImportKind kind)
{
    return kKindObjectTypes[static_cast<std::size_t>(kind)];
}

template <typename Ad> std::vector<Ad*> ImportListCopy(VSgbDataAdList<Ad>& list)
{
    return std::vector<Ad*>(list.begin(), list.end());
}

std::string ImportResultText(const VValidationResultSet& result)
{
    for (const VValidationResult& entry : result.GetEntries())
        if (entry.Code() >= 120)
            return entry.GetExplanation(true, false);
    return result.ValidationResult().GetExplanation(true, false);
}

} // namespace

VMessageSignalAd* VImportMultiplexData::CounterpartOf(const VMessageSignalAd& source) const
{
    for (const auto& pair : multiplexing)
        if (pair.first == &source)
            return pair.second;
    return nullptr;
}

void VImportMultiplexData::Add(VMessageSignalAd& source, VMessageSignalAd& destination)
{
    taken.emplace_back(&source, &destination);
    if ((source.IsMultiplexor() || source.IsMultiplexedSignal()) && !CounterpartOf(source))
        multiplexing.emplace_back(&source, &destination);
}

VImportChoices LoadImportChoices(VSgbDatabaseDocument& destination)
{
    const VSgbAppSettings* app = FindEditorAppSettings();
    std::vector<int> saved;
    if (app)
        saved = const_cast<VSgbAppSettings*>(app)->ColumnWidths(kImportChoicesList);
    return VImportChoices::FromList(saved, destination.GetDatabase().HasEnvVars());
}

void SaveImportChoices(const VImportChoices& choices)
{
    if (VSgbAppSettings* app = FindEditorAppSettings())
        app->ColumnWidths(kImportChoicesList) = choices.ToList();
}

VSgbImportRun::VSgbImportRun(VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source,
    const VImportChoices& choices, VSgbImportLog& log)
    : mDestination(destination)
    , mSource(source)
    , mChoices(choices)
    , mLog(log)
    , mDbcDestination(IsDbcDatabase(destination.GetDatabase()))
{
    mChoices.Restrict(mDbcDestination, destination.GetDatabase().HasEnvVars());
}

VSgbImportRun::~VSgbImportRun() = default;

void VSgbImportRun::LogFailure(int objectType, const std::string& name, const VValidationResultSet& result)
{
    mLog.AppendLine(FailedValueLine(GetObjectTypeText(objectType), name, ImportResultText(result)));
}

bool VSgbImportRun::Run()
{
    if (mDestination.CanModify() >= 120)
        return false;
    mDone = std::make_unique<VSgbDoneCommands>(TheCommandManager());
    VSgbDatabase& destination = mDestination.GetDatabase();
    VSgbDatabase& source = mSource.GetDatabase();
    try {
        VSgbDeferredUpdates deferred(mDestination);
        destination.BuildCounterpartMaps(source);
        ImportAttrDefs();
        if (!mDbcDestination) {
            ImportObjectsOf(ImportKind::Vehicle, 0, std::vector<VVehicleAd*>(source.GetVehicleList().begin(), source.GetVehicleList().end()));
            ImportObjectsOf(ImportKind::Network, 2, std::vector<VNetworkAd*>(source.GetNetworkList().begin(), source.GetNetworkList().end()));
            ImportObjectsOf(ImportKind::ControlUnit, 4,
                std::vector<VControlUnitAd*>(source.GetControlUnitList().begin(), source.GetControlUnitList().end()));
        }
        ImportObjectsOf(ImportKind::EnvVar, 20, std::vector<VEnvVarAd*>(source.GetEnvVarList().begin(), source.GetEnvVarList().end()));
        ImportObjectsOf(ImportKind::Node, 6, std::vector<VNodeAd*>(source.GetNodeList().begin(), source.GetNodeList().end()));
        if (!mDbcDestination)
            ImportObjectsOf(ImportKind::NodeGroup, 14,
                std::vector<VNodeGroupAd*>(source.GetNodeGroupList().begin(), source.GetNodeGroupList().end()));
        ImportObjectsOf(ImportKind::Signal, 10, std::vector<VSignalAd*>(source.GetSignalList().begin(), source.GetSignalList().end()));
        ImportObjectsOf(ImportKind::Message, 8, std::vector<VMessageAd*>(source.GetMessageList().begin(), source.GetMessageList().end()));
        ImportTopology();
        ImportMessageSignals();
        ImportSignalGroups();
        ImportValueTableLinks();
        mLog.ReportNotTaken();
        ConvertImportedMultiplexing(mDestination, mSource, mMultiplex, *mDone);
        destination.ClearCounterpartMaps();
    } catch (...) {
        destination.ClearCounterpartMaps();
        mDone->Undo();
        mDone->DeleteCommands();
        throw;
    }
    mLog.ReportCompleted();
    if (mDone->Size() > 0)
        mDone.release()->RegisterWithManager();
    return true;
}

void VSgbImportRun::ImportAttrDefs()
{
    VSgbDatabase& destination = mDestination.GetDatabase();
    std::vector<int> objectTypes;
    for (const ImportKind kind : { ImportKind::Vehicle, ImportKind::Network, ImportKind::ControlUnit, ImportKind::NodeGroup,
             ImportKind::Node, ImportKind::Message, ImportKind::Signal, ImportKind::EnvVar })
        if (mChoices.Attributes(kind))
            objectTypes.push_back(ObjectTypeOfKind(kind));
    if (destination.HasAttrRelValTable()) {
        using K = ImportKind;
        struct Relation
        {
            int type;
            bool table;
            std::vector<K> kinds;
        };
        const Relation relations[] = { { 1, destination.HasVehicleNetworkTable(), { K::Vehicle, K::Network } },
            { 13, destination.HasVehicleControlUnitTable(), { K::Vehicle, K::ControlUnit } },
            { 3, destination.HasNetworkNodeTable(), { K::Network, K::Node } },
            { 34, destination.HasNodeTxSigTableFlag(), { K::Node, K::Signal } },
            { 33, destination.HasNodeRxSigTableFlag(), { K::Node, K::Signal } },
            { 35, destination.HasNodeTxMsgTable(), { K::Node, K::Message } },
            { 5, destination.HasControlUnitNodeTable(), { K::ControlUnit, K::Node } },
            { 21, destination.HasControlUnitEnvVarTable(), { K::ControlUnit, K::EnvVar } },
            { 9, destination.HasMessageSignalTable(), { K::Message, K::Signal } },
            { 7, destination.HasNodeRxSignalTable(), { K::Node, K::Message, K::Signal } } };
        for (const Relation& relation : relations)
            if (relation.table
                && std::all_of(relation.kinds.begin(), relation.kinds.end(), [this](K k) { return mChoices.Attributes(k); }))
                objectTypes.push_back(relation.type);
    }
    for (const int objectType : objectTypes) {
        for (VAttrDefAd* definition : mSource.GetDatabase().CollectAttrDefsOfObjectType(objectType)) {
            VSgbViewPtr view = CreateViewFor(mSource, *definition, kImportListKind);
            if (!view)
                continue;
            VDataAdRoot* found = nullptr;
            const bool present = view->FindInDatabase(mDestination, found) && found;
            auto composed = std::make_unique<VSgbComposedCommand>(TheCommandManager());
            VValidationResultSet result;
            if (!present) {
                VDataAdRoot* created = nullptr;
                result = view->CreateInDatabase(mDestination, *composed, created);
                if (!created && result.Type() < 120)
                    result.Add(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
            } else if (mChoices.replaceObjects) {
                result = view->UpdateInDatabase(mDestination, *composed, *found);
            } else {
                mLog.AppendLine(ExistingDefinitionLine(GetObjectTypeText(11), definition->GetName()));
            }
            if (composed->Size() > 0)
                mDone->AddCommand(*composed.release());
            if (result.Type() >= 120)
                LogFailure(11, definition->GetName(), result);
        }
    }
}

template <typename Ad> Ad* VSgbImportRun::FindCounterpart(Ad& source)
{
    VSgbDatabase& destination = mDestination.GetDatabase();
    const std::string name = source.GetName();
    if constexpr (std::is_same_v<Ad, VVehicleAd>)
        return destination.FindVehicle(name);
    else if constexpr (std::is_same_v<Ad, VNetworkAd>)
        return destination.FindNetwork(name);
    else if constexpr (std::is_same_v<Ad, VControlUnitAd>)
        return destination.FindControlUnit(name);
    else if constexpr (std::is_same_v<Ad, VEnvVarAd>)
        return destination.FindEnvVar(name);
    else if constexpr (std::is_same_v<Ad, VNodeAd>)
        return destination.FindNode(name);
    else if constexpr (std::is_same_v<Ad, VNodeGroupAd>)
        return destination.FindNodeGroup(name);
    else if constexpr (std::is_same_v<Ad, VMessageAd>)
        return GetCompareMessages() == 2 ? destination.FindMessageById(source.GetCanId()) : destination.FindMessage(name);
    else
        return destination.FindSignalCounterpart(source);
}

template <typename Ad> Ad* VSgbImportRun::ImportObject(Ad& source, Ad* found, int objectType, bool& taken)
{
    taken = false;
    const std::string name = source.GetName();
    if (found && !mChoices.replaceObjects) {
        if (objectType == 8 || objectType == 10)
            mLog.AddNotTaken(objectType, name);
        else
            mLog.AppendLine(NotTakenLine(GetObjectTypeText(objectType), name));
        return found;
    }
    VSgbViewPtr view = CreateViewFor(mSource, source, kImportListKind);
    if (!view)
        return found;
    auto composed = std::make_unique<VSgbComposedCommand>(TheCommandManager());
    VValidationResultSet result;
    Ad* counterpart = found;
    if (!found) {
        VDataAdRoot* created = nullptr;
        result = view->CreateInDatabase(mDestination, *composed, created);
        counterpart = dynamic_cast<Ad*>(created);
        if (!counterpart && result.Type() < 120)
            result.Add(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
    } else {
        result = view->UpdateInDatabase(mDestination, *composed, *found);
    }
    if (composed->Size() > 0)
        mDone->AddCommand(*composed.release());
    if (result.Type() >= 120) {
        // A failed create or assign is told and does not count as taken.
        LogFailure(objectType, name, result);
        return found;
    }
    if (!found)
        mLog.AddCreated(objectType, name);
    taken = true;
    return counterpart;
}

template <typename Ad> void VSgbImportRun::ImportObjectsOf(editor::ImportKind kind, int objectType, const std::vector<Ad*>& objects)
{
    const bool withObjects = mChoices.Objects(kind);
    const bool withAttributes = mChoices.Attributes(kind);
    for (Ad* object : objects) {
        if (!object)
            continue;
        Ad* found = FindCounterpart(*object);
        if (withObjects) {
            if constexpr (std::is_same_v<Ad, VMessageAd>) {
                if (mDbcDestination && mDestination.GetDatabase().FindMessageById(object->GetCanId())) {
                    // A DBC file holds one message per identifier, whatever the other choices say.
                    mLog.AppendLine(DuplicateIdLine(GetObjectTypeText(8), object->GetName()));
                    continue;
                }
            }
            bool taken = false;
            Ad* counterpart = ImportObject(*object, found, objectType, taken);
            if (counterpart)
                mCounterparts[object] = counterpart;
            if (taken) {
                mTaken[object] = counterpart;
                if (withAttributes)
                    ImportAttributeValues(*object, *counterpart);
            }
        } else if (found) {
            mCounterparts[object] = found;
            if (withAttributes)
                ImportAttributeValues(*object, *found);
        }
    }
}

void VSgbImportRun::ImportAttributeValues(VDataAdRoot& source, VDataAdRoot& destination)
{
    VSgbDatabase& database = mDestination.GetDatabase();
    std::vector<std::pair<VAttrDefAd*, VAttrValAd*>> values;
    for (const VSgbAttribute& attribute : source.GetAttributeList())
        if (attribute.GetAttrDefAd() && attribute.GetAttrValAd())
            values.emplace_back(attribute.GetAttrDefAd(), attribute.GetAttrValAd());
    if (values.empty())
        return;
    VSgbViewPtr view;
    if (auto* message = dynamic_cast<VMessageAd*>(&destination))
        view = CreateViewFor(mDestination, *message, kImportListKind);
    else if (auto* signal = dynamic_cast<VSignalAd*>(&destination))
        view = CreateViewFor(mDestination, *signal, kImportListKind);
    else if (auto* node = dynamic_cast<VNodeAd*>(&destination))
        view = CreateViewFor(mDestination, *node, kImportListKind);
    else if (auto* envVar = dynamic_cast<VEnvVarAd*>(&destination))
        view = CreateViewFor(mDestination, *envVar, kImportListKind);
    else if (auto* network = dynamic_cast<VNetworkAd*>(&destination))
        view = CreateViewFor(mDestination, *network, kImportListKind);
    else if (auto* unit = dynamic_cast<VControlUnitAd*>(&destination))
        view = CreateViewFor(mDestination, *unit, kImportListKind);
    else if (auto* vehicle = dynamic_cast<VVehicleAd*>(&destination))
        view = CreateViewFor(mDestination, *vehicle, kImportListKind);
    else if (auto* group = dynamic_cast<VNodeGroupAd*>(&destination))
        view = CreateViewFor(mDestination, *group, kImportListKind);
    if (!view)
        return;
    for (const auto& value : values) {
        const VAttrDefAd& sourceDefinition = *value.first;
        VAttrDefAd* definition = database.FindAttrDef(sourceDefinition.GetName());
        if (!definition || definition->GetAttrObjectType() != sourceDefinition.GetAttrObjectType()
            || definition->GetValueType() != sourceDefinition.GetValueType())
            continue;
        if (definition->GetValueType() == AttrValueType_Enum
            && definition->GetEnumValuesText() != sourceDefinition.GetEnumValuesText())
            continue;
        const VSgbAttribute* own = destination.FindAttribute(*definition);
        if (own && own->GetAttrValAd() && !mChoices.replaceAttributeValues)
            continue;
        const VValidationResultSet result = view->SetAttributeValue(
            *definition, value.second->GetNumberValue(), value.second->GetStringValue(), mDone.get());
        if (result.Type() >= 120)
            mLog.AppendLine(FailedValueLine(GetObjectTypeText(12), definition->GetName(), ImportResultText(result)));
    }
}

template <typename Rel, typename First, typename Second>
void VSgbImportRun::ImportRelations(editor::ImportKind firstKind, editor::ImportKind secondKind,
    const std::vector<Rel*>& relations, const std::vector<Rel*>& existing, First first, Second second)
{
    if (!mChoices.Objects(firstKind) || !mChoices.Objects(secondKind))
        return;
    std::vector<Rel*> present = existing;
    for (Rel* relation : relations) {
        const auto firstEnd = mTaken.find(&first(*relation));
        const auto secondEnd = mTaken.find(&second(*relation));
        if (firstEnd == mTaken.end() || secondEnd == mTaken.end())
            continue;
        // Both ends came in this run: the relation between their counterparts, unless it is there.
        using FirstAd = std::remove_reference_t<decltype(first(*relation))>;
        using SecondAd = std::remove_reference_t<decltype(second(*relation))>;
        auto& into = static_cast<FirstAd&>(*firstEnd->second);
        auto& other = static_cast<SecondAd&>(*secondEnd->second);
        const bool there = std::any_of(present.begin(), present.end(),
            [&](Rel* own) { return &first(*own) == &into && &second(*own) == &other; });
        if (there)
            continue;
        Rel* created = nullptr;
        const VValidationResultSet result = mDestination.CreateDataAd(into, other, created, mDone.get());
        if (created)
            present.push_back(created);
        else if (result.Type() >= 120)
            LogFailure(relation->GetObjectType(), relation->GetName(), result);
    }
}

void VSgbImportRun::ImportTopology()
{
    if (mDbcDestination)
        return;
    VSgbDatabase& from = mSource.GetDatabase();
    VSgbDatabase& into = mDestination.GetDatabase();
    using K = editor::ImportKind;
    ImportRelations(K::Vehicle, K::Network, ImportListCopy(from.GetVehicleNetworkList()), ImportListCopy(into.GetVehicleNetworkList()),
        [](VVehicleNetworkAd& r) -> VVehicleAd& { return r.GetVehicleAd(); },
        [](VVehicleNetworkAd& r) -> VNetworkAd& { return r.GetNetworkAd(); });
    ImportRelations(K::Vehicle, K::ControlUnit, ImportListCopy(from.GetVehicleControlUnitList()),
        ImportListCopy(into.GetVehicleControlUnitList()), [](VVehicleControlUnitAd& r) -> VVehicleAd& { return r.GetVehicleAd(); },
        [](VVehicleControlUnitAd& r) -> VControlUnitAd& { return r.GetControlUnitAd(); });
    ImportRelations(K::Network, K::Node, ImportListCopy(from.GetNetworkNodeList()), ImportListCopy(into.GetNetworkNodeList()),
        [](VNetworkNodeAd& r) -> VNetworkAd& { return r.GetNetworkAd(); },
        [](VNetworkNodeAd& r) -> VNodeAd& { return r.GetNodeAd(); });
    ImportRelations(K::Network, K::NodeGroup, ImportListCopy(from.GetNetworkNodeGroupList()),
        ImportListCopy(into.GetNetworkNodeGroupList()), [](VNetworkNodeGroupAd& r) -> VNetworkAd& { return r.GetNetworkAd(); },
        [](VNetworkNodeGroupAd& r) -> VNodeGroupAd& { return r.GetNodeGroupAd(); });
    ImportRelations(K::NodeGroup, K::Node, ImportListCopy(from.GetNodeGroupNodeList()), ImportListCopy(into.GetNodeGroupNodeList()),
        [](VNodeGroupNodeAd& r) -> VNodeGroupAd& { return r.GetNodeGroupAd(); },
        [](VNodeGroupNodeAd& r) -> VNodeAd& { return r.GetNodeAd(); });
    ImportRelations(K::ControlUnit, K::Node, ImportListCopy(from.GetControlUnitNodeList()), ImportListCopy(into.GetControlUnitNodeList()),
        [](VControlUnitNodeAd& r) -> VControlUnitAd& { return r.GetControlUnitAd(); },
        [](VControlUnitNodeAd& r) -> VNodeAd& { return r.GetNodeAd(); });
    ImportRelations(K::ControlUnit, K::EnvVar, ImportListCopy(from.GetControlUnitEnvVarList()),
        ImportListCopy(into.GetControlUnitEnvVarList()), [](VControlUnitEnvVarAd& r) -> VControlUnitAd& { return r.GetControlUnitAd(); },
        [](VControlUnitEnvVarAd& r) -> VEnvVarAd& { return r.GetEnvVarAd(); });
}

void VSgbImportRun::ImportValueTableLinks()
{
    // Environment variables first, then signals: a taken object's value table is taken like an
    // object and becomes the counterpart's only table.
    VSgbDatabase& from = mSource.GetDatabase();
    VSgbDatabase& into = mDestination.GetDatabase();
    const std::vector<VObjectValueTableAd*> links = ImportListCopy(from.GetObjectValueTableList());
    for (const ImportKind kind : { ImportKind::EnvVar, ImportKind::Signal }) {
        const int objectType = ObjectTypeOfKind(kind);
        if (!mChoices.Objects(kind))
            continue;
        for (VObjectValueTableAd* link : links) {
            if (!link || link->GetLinkedObjectType() != objectType)
                continue;
            VDataAdRoot* object = objectType == 20 ? static_cast<VDataAdRoot*>(from.FindEnvVarByKey(*link->GetObjectKey()))
                                                   : static_cast<VDataAdRoot*>(from.FindSignalByKey(*link->GetObjectKey()));
            const auto taken = mTaken.find(object);
            VValueTableAd* table = from.FindValueTable(*link->GetValueTableKey());
            if (!object || taken == mTaken.end() || !table)
                continue;
            VValueTableAd* found = into.FindInValueTableCounterparts(table->GetDbID()->id);
            if (!found)
                found = into.FindValueTableByName(table->GetName());
            bool tableTaken = false;
            VValueTableAd* counterpart = ImportObject(*table, found, 22, tableTaken);
            if (!counterpart)
                continue;
            VDataAdRoot& target = *taken->second;
            VValueTableAd* current = into.FindValueTableOfObject(target);
            if (current == counterpart)
                continue;
            if (current)
                if (VObjectValueTableAd* old = into.FindObjectValueTable(target, *current))
                    mDestination.DeleteDataAd(*old, mDone.get());
            VObjectValueTableAd* created = nullptr;
            const VValidationResultSet result = mDestination.CreateDataAd(*counterpart, target, created, mDone.get());
            if (!created && result.Type() >= 120)
                LogFailure(24, counterpart->GetName(), result);
        }
    }
}

void VSgbImportRun::ImportMessageSignals()
{
    if (!mChoices.Objects(ImportKind::Message) || !mChoices.Objects(ImportKind::Signal))
        return;
    VSgbDatabase& destination = mDestination.GetDatabase();
    for (VMessageSignalAd* mapping : mSource.GetDatabase().GetMessageSignalList()) {
        const auto message = mTaken.find(&mapping->GetMessageAd());
        const auto signal = mCounterparts.find(&mapping->GetSignalAd());
        if (message == mTaken.end() || signal == mCounterparts.end())
            continue;
        auto* destMessage = static_cast<VMessageAd*>(message->second);
        auto* destSignal = static_cast<VSignalAd*>(signal->second);
        VMessageSignalAd* counterpart = destination.FindItem(*destMessage->GetDbID(), *destSignal->GetDbID());
        const bool missing = counterpart == nullptr;
        if (missing) {
            const VValidationResultSet created
                = mDestination.CreateDataAd(*destMessage, *destSignal, false, counterpart, mDone.get());
            if (!counterpart || created.Type() >= 120) {
                LogFailure(9, mapping->GetQualifiedName(), created);
                continue;
            }
        } else if (!mChoices.replaceObjects) {
            mMultiplex.Add(*mapping, *counterpart);
            continue;
        }
        // The layout and multiplexing columns of the source; the keys stay the destination's.
        VMessageSignalAd copy(*counterpart);
        const VMessageSignal& row = mapping->GetRow();
        copy.GetRow().offset = row.offset;
        copy.GetRow().multiplexorSignal = row.multiplexorSignal;
        copy.GetRow().multiplexDependent = row.multiplexDependent;
        copy.GetRow().multiplexorValue = row.multiplexorValue;
        if (!(copy == *counterpart)) {
            const VValidationResultSet assigned = mDestination.AssignObject(*counterpart, copy, mDone.get());
            if (assigned.Type() >= 120) {
                LogFailure(9, mapping->GetQualifiedName(), assigned);
                continue;
            }
        }
        mMultiplex.Add(*mapping, *counterpart);
        if (mChoices.Attributes(ImportKind::Message) && mChoices.Attributes(ImportKind::Signal))
            ImportAttributeValues(*mapping, *counterpart);
    }
}

void VSgbImportRun::ImportSignalGroups()
{
    // Plain signal groups of the taken messages with their members; multiplexing groups are left to
    // the conversion, which builds them in the destination's form.
    if (!mChoices.Objects(ImportKind::Message))
        return;
    VSgbDatabase& source = mSource.GetDatabase();
    VSgbDatabase& destination = mDestination.GetDatabase();
    if (!destination.HasGroupTable() || !destination.HasGroupObjectTable())
        return;
    for (VMessageSignalGroupAd* link : source.GetMessageSignalGroupList()) {
        const auto message = mTaken.find(&link->GetMessageAd());
        if (message == mTaken.end() || link->GetSignalGroupAd().GetGroupType() != VSignalGroupAd::Plain)
            continue;
        auto* destMessage = static_cast<VMessageAd*>(message->second);
        const std::string name = link->GetSignalGroupAd().GetName();
        VSignalGroupAd* group = nullptr;
        for (VMessageSignalGroupAd* own : destination.GetMessageSignalGroupList())
            if (&own->GetMessageAd() == destMessage && own->GetSignalGroupAd().GetName() == name)
                group = &own->GetSignalGroupAd();
        if (!group) {
            VSignalGroupAd* created = nullptr;
            if (mDestination.CreateDataAd(created, mDone.get()).Type() >= 120 || !created)
                continue;
            VSignalGroupAd named(*created);
            named.SetName(name);
            named.SetGroupKind(VSignalGroupAd::Plain);
            mDestination.AssignObject(*created, named, mDone.get());
            VMessageSignalGroupAd* joined = nullptr;
            mDestination.CreateDataAd(*destMessage, *created, joined, mDone.get());
            group = created;
        }
        for (VSignalGroupSignalAd* member : source.GetSignalGroupSignalList()) {
            if (&member->GetSignalGroupAd() != &link->GetSignalGroupAd())
                continue;
            VMessageSignalAd* counterpart = nullptr;
            for (const auto& pair : mMultiplex.taken)
                if (pair.first == &member->GetMessageSignalAd())
                    counterpart = pair.second;
            if (!counterpart)
                continue;
            bool present = false;
            for (VSignalGroupSignalAd* own : destination.GetSignalGroupSignalList())
                present = present || (&own->GetSignalGroupAd() == group && &own->GetMessageSignalAd() == counterpart);
            VSignalGroupSignalAd* added = nullptr;
            if (!present)
                mDestination.CreateDataAd(*group, *counterpart, added, mDone.get());
        }
    }
}

} // namespace editor
