// The document's copy operations: an object's row with its set attribute values, then the relations
// that put the copy where the source stands, all commands of one copy in one list.
#include "editor/document/sgb_document.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/commands/assignment_command.h"
#include "editor/commands/copy_command.h"
#include "editor/commands/create_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/shell/assertion.h"

#include <map>
#include <vector>

namespace editor {
namespace {

constexpr char kCopySource[] = "Database\\SgbDocument";

template <typename Ad> struct CopyKind;
template <> struct CopyKind<VControlUnitAd>
{
    using Command = VSgbCopyControlUnitCommand;
    static constexpr int objectType = 4;
};
template <> struct CopyKind<VEnvVarAd>
{
    using Command = VSgbCopyEnvVarCommand;
    static constexpr int objectType = 20;
};
template <> struct CopyKind<VMessageAd>
{
    using Command = VSgbCopyMessageCommand;
    static constexpr int objectType = 8;
};
template <> struct CopyKind<VNetworkAd>
{
    using Command = VSgbCopyNetworkCommand;
    static constexpr int objectType = 2;
};
template <> struct CopyKind<VNodeAd>
{
    using Command = VSgbCopyNodeCommand;
    static constexpr int objectType = 6;
};
template <> struct CopyKind<VNodeGroupAd>
{
    using Command = VSgbCopyNodeGroupCommand;
    static constexpr int objectType = 14;
};
template <> struct CopyKind<VSignalAd>
{
    using Command = VSgbCopySignalCommand;
    static constexpr int objectType = 10;
};
template <> struct CopyKind<VSignalGroupAd>
{
    using Command = VSgbCopySignalGroupCommand;
    static constexpr int objectType = 17;
};
template <> struct CopyKind<VValueTableAd>
{
    using Command = VSgbCopyValueTableCommand;
    static constexpr int objectType = 22;
};
template <> struct CopyKind<VVehicleAd>
{
    using Command = VSgbCopyVehicleCommand;
    static constexpr int objectType = 0;
};

/// The caller's list, or a new one registered with the manager at once.
VSgbDoneCommands& ListForCopy(VSgbDoneCommands*& doneCommands)
{
    if (!doneCommands) {
        auto* list = new VSgbDoneCommands(TheCommandManager());
        list->RegisterWithManager();
        doneCommands = list;
    }
    return *doneCommands;
}

/// Appends the command, then does the list's newest; true when the running result is now refused.
bool AppendThenDo(VSgbCommand* command, VSgbDoneCommands& list, VValidationResultSet& result)
{
    list.AddCommand(*command);
    result.Append(list.LastCommand().Do(false));
    if (result.Type() < 120)
        return false;
    TraceCommandResult(33165, result.Type(), "valResSet", kCopySource, 2100);
    return true;
}

/// Does the command, then appends it whatever it answered; true when the running result is refused.
bool DoThenAppend(VSgbCommand* command, VSgbDoneCommands& list, VValidationResultSet& result)
{
    VValidationResultSet own;
    try {
        own = command->Do(false);
    } catch (...) {
        delete command;
        throw;
    }
    list.AddCommand(*command);
    result.Append(own);
    if (result.Type() < 120)
        return false;
    TraceCommandResult(33165, result.Type(), "valResSet", kCopySource, 2110);
    return true;
}

using MessageSignalMap = std::map<const VMessageSignalAd*, VMessageSignalAd*>;

/// The target's message signal for the source's one; asserts when the source's is not of the message.
VMessageSignalAd& MappedMessageSignal(const MessageSignalMap& messageSignalMap, const VMessageSignalAd* source)
{
    const auto foundPairIter = messageSignalMap.find(source);
    SgbAssert(foundPairIter != messageSignalMap.end(), "foundPairIter != messageSignalMap.end()", kCopySource, 2500);
    SgbAssert(foundPairIter->second != nullptr, "messageSignal", kCopySource, 2501);
    return *foundPairIter->second;
}

/// Does a create command for the list; a refusal destroys it. True when the running result is refused.
template <typename Ad>
bool DoCreateOrDrop(VSgbCreateCommand<Ad>* command, VSgbDoneCommands& list, VValidationResultSet& result)
{
    VValidationResultSet own;
    try {
        own = command->Do(false);
    } catch (...) {
        delete command;
        throw;
    }
    result.Append(own);
    if (result.Type() >= 120) {
        TraceCommandResult(33164, result.Type(), "valResSet", kCopySource, 2510);
        delete command;
        return true;
    }
    list.AddCommand(*command);
    return false;
}

/// Assigns the edited copy to the object as a command of the list; a refusal destroys it.
template <typename Ad>
bool AssignForCopy(VSgbDatabaseDocument& document, Ad& object, const Ad& edited, VSgbDoneCommands& list,
    VValidationResultSet& result)
{
    auto* command = new VSgbAssignmentCommand<Ad>(object, edited, document, true);
    VValidationResultSet own;
    try {
        own = command->Do(false);
    } catch (...) {
        delete command;
        throw;
    }
    result.Append(own);
    if (result.Type() >= 120) {
        TraceCommandResult(33164, result.Type(), "valResSet", kCopySource, 2520);
        delete command;
        return true;
    }
    list.AddCommand(*command);
    return false;
}

/// The group with its attribute values, its member message signals (through the map) and its nested
/// groups, recursively.
VValidationResultSet CopySignalGroupTree(VSgbDatabaseDocument& document, const VSignalGroupAd& group,
    VSignalGroupAd*& newGroup, const MessageSignalMap& messageSignalMap, VSgbDoneCommands& list)
{
    VValidationResultSet result = document.CopyObject(group, newGroup, &list);
    if (result.Type() >= 120) {
        TraceCommandResult(33165, result.Type(), "valResSet", kCopySource, 2530);
        return result;
    }
    SgbAssert(newGroup != nullptr, "newSignalGroup", kCopySource, 2531);
    VSgbDatabase& database = document.GetDatabase();
    std::vector<VMessageSignalAd*> members;
    database.CollectSignalGroupSignals(group, members);
    for (VMessageSignalAd* member : members) {
        VMessageSignalAd& mapped = MappedMessageSignal(messageSignalMap, member);
        auto* command = new VSgbCreateSignalGroupSignalCommand(document, *newGroup, mapped);
        list.AddCommand(*command);
        result.Append(command->Do(false));
        if (result.Type() >= 120) {
            TraceCommandResult(33164, result.Type(), "valResSet", kCopySource, 2540);
            return result;
        }
    }
    for (VSignalGroupSignalGroupAd* row : database.CollectGroupsOf(group)) {
        VSignalGroupAd* newChild = nullptr;
        result.Append(CopySignalGroupTree(document, row->GetChildGroupAd(), newChild, messageSignalMap, list));
        if (result.Type() >= 120)
            return result;
        SgbAssert(newChild != nullptr, "newSubSignalGroup", kCopySource, 2550);
        auto* command = new VSgbCreateSignalGroupSignalGroupCommand(document, *newGroup, *newChild);
        if (DoCreateOrDrop(command, list, result))
            return result;
        VSignalGroupSignalGroupAd* newRow = command->GetNewObject();
        SgbAssert(newRow != nullptr, "newSignalGroupSignalGroup", kCopySource, 2551);
        VSignalGroupSignalGroupAd edited(*newRow);
        edited.SetObjectValue(row->GetObjectValue());
        if (AssignForCopy(document, *newRow, edited, list, result))
            return result;
    }
    TraceCommandResult(33165, result.Type(), "valResSet", kCopySource, 2560);
    return result;
}

} // namespace

VValidationResultSet VSgbDatabaseDocument::CopyMessageSignals(
    VMessageAd& source, VMessageAd& target, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet result;
    MessageSignalMap messageSignalMap;
    VSgbDatabase& database = GetDatabase();
    std::vector<VMessageSignalAd*> sourceSignals;
    database.CollectSignalsOfMessage(source, sourceSignals);
    VSgbDoneCommands& list = ListForCopy(doneCommands);
    for (VMessageSignalAd* sourceSignal : sourceSignals) {
        auto* createCommand = new VSgbCreateMessageSignalCommand(*this, target, sourceSignal->GetSignalAd());
        if (DoCreateOrDrop(createCommand, list, result))
            return result;
        VMessageSignalAd* newMessageSignal = createCommand->GetNewObject();
        SgbAssert(newMessageSignal != nullptr, "newMessageSignal", kCopySource, 2600);
        VMessageSignalAd edited(*newMessageSignal);
        edited.SetOffset(sourceSignal->GetStartBit(), database);
        edited.SetMultiplexor(sourceSignal->IsMultiplexor());
        edited.SetMultiplexed(sourceSignal->IsMultiplexedSignal());
        edited.SetMultiplexValue(sourceSignal->GetMultiplexValue());
        if (AssignForCopy(*this, *newMessageSignal, edited, list, result))
            return result;
        // The copy is received where the signal is received.
        result.Append(AddReceivers(*newMessageSignal, ReceiversOf(*sourceSignal), &list));
        if (result.Type() >= 120)
            return result;
        messageSignalMap[sourceSignal] = newMessageSignal;
    }
    // Extended multiplexing never stops the copy; its result is carried in the copy's. The group steps
    // stop on their own results only.
    VValidationResultSet carried;
    if (database.IsExtMultiplexingInUse() && database.HasMultiplexExtTable())
        carried = CopyMultiplexExtensions(source, target, &list);
    VValidationResultSet groups;
    const auto finish = [&result, &carried, &groups]() -> VValidationResultSet {
        result.Append(carried);
        result.Append(groups);
        return result;
    };

    for (VMessageSignalGroupAd* row : database.CollectGroupsContaining(source)) {
        VSignalGroupAd* newSignalGroup = nullptr;
        groups.Append(CopySignalGroupTree(*this, row->GetSignalGroupAd(), newSignalGroup, messageSignalMap, list));
        if (groups.Type() >= 120) {
            TraceCommandResult(33165, groups.Type(), "valResSet", kCopySource, 2610);
            return finish();
        }
        SgbAssert(newSignalGroup != nullptr, "newSignalGroup", kCopySource, 2611);
        auto* command = new VSgbCreateMessageSignalGroupCommand(*this, target, *newSignalGroup);
        if (DoCreateOrDrop(command, list, groups))
            return finish();
        VMessageSignalGroupAd* newRow = command->GetNewObject();
        SgbAssert(newRow != nullptr, "newMessageSignalGroup", kCopySource, 2612);
        VMessageSignalGroupAd edited(*newRow);
        edited.SetObjectValue(row->GetObjectValue());
        if (const VMessageSignalAd* multiplexor = row->LookupMultiplexorSignal(database)) {
            const auto foundPairIter = messageSignalMap.find(multiplexor);
            SgbAssert(foundPairIter != messageSignalMap.end(), "foundPairIter != messageSignalMap.end()", kCopySource,
                2613);
            SgbAssert(foundPairIter->second != nullptr, "newMultiplexorSignal", kCopySource, 2614);
            edited.SetMultiplexorSignal(foundPairIter->second);
        }
        if (AssignForCopy(*this, *newRow, edited, list, groups))
            return finish();
    }
    return finish();
}

VValidationResultSet VSgbDatabaseDocument::CopyMultiplexExtensions(
    VMessageAd& source, VMessageAd& target, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = GetDatabase();
    if (!database.HasMultiplexExtTable())
        return VValidationResultSet(VValidationResult(84));
    std::vector<VMessageSignalAd*> a;
    std::vector<VMessageSignalAd*> b;
    database.CollectSignalsOfMessage(source, a);
    database.CollectSignalsOfMessage(target, b);
    const auto findBySignal = [&b](const VSgbKey& signal) -> VMessageSignalAd* {
        for (VMessageSignalAd* candidate : b)
            if (candidate && *candidate->GetSignalAd().GetDbID() == signal)
                return candidate;
        return nullptr;
    };
    bool same = a.size() == b.size();
    for (std::size_t i = 0; same && i < a.size(); ++i)
        same = a[i] && findBySignal(*a[i]->GetSignalAd().GetDbID()) != nullptr;
    if (!same)
        return VValidationResultSet(VValidationResult(119));
    VSgbDoneCommands& list = ListForCopy(doneCommands);
    database.LinkMultiplexExtensions();
    VValidationResultSet result;
    for (VMessageSignalAd* member : a) {
        VMultiplexExtAd* extension = member ? member->GetMultiplexExtAd() : nullptr;
        if (!extension)
            continue;
        VMessageSignalAd* multiplexed = findBySignal(*extension->GetMultiplexedSignalAd().GetSignalAd().GetDbID());
        VMessageSignalAd* multiplexor = findBySignal(*extension->GetMultiplexorAd().GetSignalAd().GetDbID());
        if (!multiplexed || !multiplexor)
            continue;
        VMultiplexExtAd* scratch = nullptr;
        // Every row's result counts: a refusal is not hidden by a later accepted row.
        result.Append(CreateDataAd(*multiplexed, *multiplexor, extension->GetValueRangesText(), scratch, &list));
    }
    return result;
}

template <typename Ad>
VValidationResultSet VSgbDatabaseDocument::CopyObject(const Ad& srcObject, Ad*& newObject, VSgbDoneCommands* doneCommands)
{
    const int code = CanModify();
    if (code >= 120) {
        TraceCommandResult(33155, code, "CanModify()", kCopySource, 2000);
        return VValidationResultSet(VValidationResult(code));
    }
    newObject = nullptr;
    VSgbDoneCommands& list = ListForCopy(doneCommands);
    auto* copyCommand = new typename CopyKind<Ad>::Command(*this, const_cast<Ad*>(&srcObject));
    list.AddCommand(*copyCommand);
    VValidationResultSet result = copyCommand->Do(false);
    if (result.Type() >= 120) {
        TraceCommandResult(33165, result.Type(), "valResSet", kCopySource, 2010);
        return result;
    }
    newObject = copyCommand->GetNewObject();

    std::vector<VAttrValAd*> values;
    std::vector<VAttrDefAd*> unset;
    GetDatabase().CollectAttrValuesOfObject(
        CopyKind<Ad>::objectType, *srcObject.GetDbID(), values, unset, NoKey(), NoKey());
    for (VAttrValAd* value : values) {
        VAttrValAd* created = nullptr;
        result.Append(CreateDataAd(*newObject->GetDbID(), *value->GetAttrDefAd().GetDbID(), value->GetNumberValue(),
            value->GetStringValue(), created, NoKey(), NoKey(), doneCommands));
        if (result.Type() >= 120 && created)
            result.Append(created->Validate(GetDatabase()));
    }
    return result;
}

template VValidationResultSet VSgbDatabaseDocument::CopyObject(
    const VControlUnitAd&, VControlUnitAd*&, VSgbDoneCommands*);
template VValidationResultSet VSgbDatabaseDocument::CopyObject(const VEnvVarAd&, VEnvVarAd*&, VSgbDoneCommands*);
template VValidationResultSet VSgbDatabaseDocument::CopyObject(const VMessageAd&, VMessageAd*&, VSgbDoneCommands*);
template VValidationResultSet VSgbDatabaseDocument::CopyObject(const VNetworkAd&, VNetworkAd*&, VSgbDoneCommands*);
template VValidationResultSet VSgbDatabaseDocument::CopyObject(const VNodeAd&, VNodeAd*&, VSgbDoneCommands*);
template VValidationResultSet VSgbDatabaseDocument::CopyObject(const VNodeGroupAd&, VNodeGroupAd*&, VSgbDoneCommands*);
template VValidationResultSet VSgbDatabaseDocument::CopyObject(const VSignalAd&, VSignalAd*&, VSgbDoneCommands*);
template VValidationResultSet VSgbDatabaseDocument::CopyObject(
    const VSignalGroupAd&, VSignalGroupAd*&, VSgbDoneCommands*);
template VValidationResultSet VSgbDatabaseDocument::CopyObject(
    const VValueTableAd&, VValueTableAd*&, VSgbDoneCommands*);
template VValidationResultSet VSgbDatabaseDocument::CopyObject(const VVehicleAd&, VVehicleAd*&, VSgbDoneCommands*);

/// The common start of the copies: CanModify, the list, the object copy. False when the copy ends there.
#define SGB_COPY_START(source, newObject, doneCommands, result)                                             \
    VValidationResultSet result;                                                                             \
    {                                                                                                        \
        const int code = CanModify();                                                                        \
        if (code >= 120) {                                                                                   \
            TraceCommandResult(33155, code, "CanModify()", kCopySource, 2200);                               \
            return VValidationResultSet(VValidationResult(code));                                            \
        }                                                                                                    \
    }                                                                                                        \
    newObject = nullptr;                                                                                     \
    VSgbDoneCommands& list = ListForCopy(doneCommands);                                                      \
    result = CopyObject(source, newObject, &list);                                                           \
    if (result.Type() >= 120) {                                                                              \
        TraceCommandResult(33165, result.Type(), "valResSet", kCopySource, 2210);                            \
        return result;                                                                                       \
    }

VValidationResultSet VSgbDatabaseDocument::CopyDataAd(
    const VControlUnitAd& source, VControlUnitAd*& newObject, VSgbDoneCommands* doneCommands)
{
    SGB_COPY_START(source, newObject, doneCommands, result)
    for (VControlUnitNodeAd* link : GetDatabase().GetControlUnitNodeAds())
        if (&link->GetControlUnitAd() == &source
            && AppendThenDo(new VSgbCreateControlUnitNodeCommand(*this, *newObject, link->GetNodeAd()), list, result))
            return result;
    std::vector<VControlUnitEnvVarAd*> envVars;
    for (VControlUnitEnvVarAd* link : GetDatabase().CollectControlUnitEnvVars(source, envVars))
        if (AppendThenDo(new VSgbCreateControlUnitEnvVarCommand(*this, *newObject, link->GetEnvVarAd()), list, result))
            return result;
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CopyDataAd(
    const VEnvVarAd& source, VEnvVarAd*& newObject, VSgbDoneCommands* doneCommands)
{
    SGB_COPY_START(source, newObject, doneCommands, result)
    std::vector<VControlUnitEnvVarAd*> units;
    for (VControlUnitEnvVarAd* link : GetDatabase().GetControlUnitEnvVarList())
        if (&link->GetEnvVarAd() == &source)
            units.push_back(link);
    for (VControlUnitEnvVarAd* link : units)
        if (true
            && AppendThenDo(
                new VSgbCreateControlUnitEnvVarCommand(*this, link->GetControlUnitAd(), *newObject), list, result))
            return result;
    std::vector<VValueTableAd*> tables;
    for (VValueTableAd* table : GetDatabase().CollectValueTablesOfEnvVar(source, tables))
        if (table && DoThenAppend(new VSgbCreateObjectValueTableCommand(*this, *newObject, *table), list, result))
            return result;
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CopyDataAd(
    const VMessageAd& source, VMessageAd*& newObject, VSgbDoneCommands* doneCommands)
{
    SGB_COPY_START(source, newObject, doneCommands, result)
    if (newObject)
        result.Append(CopyMessageSignals(const_cast<VMessageAd&>(source), *newObject, &list));
    TraceCommandResult(33165, result.Type(), "valResSet", kCopySource, 2220);
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CopyDataAd(
    const VNetworkAd& source, VNetworkAd*& newObject, VSgbDoneCommands* doneCommands)
{
    SGB_COPY_START(source, newObject, doneCommands, result)
    std::vector<VNetworkNodeAd*> work;
    for (VNetworkNodeAd* link : GetDatabase().CollectNetworkRelations(source, work))
        if (DoThenAppend(new VSgbCreateNetworkNodeCommand(*this, *newObject, link->GetNodeAd()), list, result))
            return result;
    for (VNetworkNodeGroupAd* link : GetDatabase().GetNetworkNodeGroupAds()) {
        if (link->GetParentObjectAd() != &source)
            continue;
        auto* group = dynamic_cast<VNodeGroupAd*>(link->GetMemberObjectAd());
        SgbAssert(group != nullptr, "nodeGroupCommand", kCopySource, 2300);
        if (DoThenAppend(new VSgbCreateNetworkNodeGroupCommand(*this, *newObject, *group), list, result))
            return result;
    }
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CopyDataAd(
    const VNodeGroupAd& source, VNodeGroupAd*& newObject, VSgbDoneCommands* doneCommands)
{
    SGB_COPY_START(source, newObject, doneCommands, result)
    for (VNodeGroupNodeAd* link : GetDatabase().GetNodeGroupNodeAds()) {
        if (link->GetParentObjectAd() != &source)
            continue;
        auto* node = dynamic_cast<VNodeAd*>(link->GetMemberObjectAd());
        if (node && AppendThenDo(new VSgbCreateNodeGroupNodeCommand(*this, *newObject, *node), list, result))
            return result;
    }
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CopyDataAd(
    const VSignalAd& source, VSignalAd*& newObject, VSgbDoneCommands* doneCommands)
{
    SGB_COPY_START(source, newObject, doneCommands, result)
    std::vector<VValueTableAd*> tables;
    for (VValueTableAd* table : GetDatabase().CollectValueTablesOfKind(source, tables))
        if (table && DoThenAppend(new VSgbCreateObjectValueTableCommand(*this, *newObject, *table), list, result))
            return result;
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CopyDataAd(
    const VValueTableAd& source, VValueTableAd*& newObject, VSgbDoneCommands* doneCommands)
{
    SGB_COPY_START(source, newObject, doneCommands, result)
    // The descriptions of the source, taken before the copy's own join the list.
    std::vector<VValueDescriptionAd*> descriptions;
    for (VValueDescriptionAd* description : GetDatabase().GetValueDescriptionAds())
        if (description->GetValueTableAd() == &source)
            descriptions.push_back(description);
    for (VValueDescriptionAd* description : descriptions)
        if (AppendThenDo(new VSgbCreateValueDescriptionCommand(
                             *this, *newObject, description->GetValue(), description->GetDescription()),
                list, result))
            return result;
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CopyDataAd(
    const VVehicleAd& source, VVehicleAd*& newObject, VSgbDoneCommands* doneCommands)
{
    SGB_COPY_START(source, newObject, doneCommands, result)
    for (VVehicleNetworkAd* link : GetDatabase().GetVehicleNetworkAds())
        if (&link->GetVehicleAd() == &source
            && AppendThenDo(new VSgbCreateVehicleNetworkCommand(*this, *newObject, link->GetNetworkAd()), list, result))
            return result;
    for (VVehicleControlUnitAd* link : GetDatabase().GetVehicleControlUnitAds())
        if (&link->GetVehicleAd() == &source
            && AppendThenDo(
                new VSgbCreateVehicleControlUnitCommand(*this, *newObject, link->GetControlUnitAd()), list, result))
            return result;
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CopyDataAd(
    const VNodeAd& source, VNodeAd*& newObject, VSgbDoneCommands* doneCommands)
{
    SGB_COPY_START(source, newObject, doneCommands, result)
    VSgbDatabase& database = GetDatabase();
    if (database.ProviderCanSave()) {
        std::vector<VControlUnitAd*> units;
        database.CollectControlUnitsOfNode(source, units);
        SgbAssert(!units.empty(), "controlUnit", kCopySource, 2400);
        VControlUnitAd* newUnit = nullptr;
        result.Append(CopyObject(*units.front(), newUnit, &list));
        if (result.Type() >= 120) {
            TraceCommandResult(33165, result.Type(), "valResSet", kCopySource, 2410);
            return result;
        }
        if (DoThenAppend(new VSgbCreateControlUnitNodeCommand(*this, *newUnit, *newObject), list, result))
            return result;
        std::vector<VControlUnitEnvVarAd*> envVars;
        for (VControlUnitEnvVarAd* link : database.CollectControlUnitEnvVars(*units.front(), envVars))
            if (AppendThenDo(new VSgbCreateControlUnitEnvVarCommand(*this, *newUnit, link->GetEnvVarAd()), list, result))
                return result;
        const std::vector<VNetworkAd*> networks = database.GetNetworkAds();
        SgbAssert(!networks.empty(), "network", kCopySource, 2420);
        if (DoThenAppend(new VSgbCreateNetworkNodeCommand(*this, *networks.front(), *newObject), list, result))
            return result;
    }
    // The relation lists are taken before the copy's own relations join them.
    std::vector<VMessageSignalAd*> received;
    for (VNodeRxSignalAd* link : database.GetNodeRxSignalList())
        if (&link->GetNodeAd() == &source)
            received.push_back(&link->GetMessageSignalAd());
    std::vector<VSignalAd*> receivedSignals;
    for (VNodeRxSigAd* link : database.GetNodeRxSigList())
        if (link->GetFirstAd() == &source)
            receivedSignals.push_back(static_cast<VSignalAd*>(link->GetSecondAd()));
    std::vector<VSignalAd*> sentSignals;
    for (VNodeTxSigAd* link : database.GetNodeTxSigList())
        if (link->GetFirstAd() == &source)
            sentSignals.push_back(static_cast<VSignalAd*>(link->GetSecondAd()));
    std::vector<VNodeTxMsgAd*> sent;
    database.CollectNodeTxMsgsOfNode(source, sent);
    std::vector<VMessageAd*> sentMessages;
    for (VNodeTxMsgAd* link : sent)
        sentMessages.push_back(&link->GetMessageAd());

    for (VMessageSignalAd* messageSignal : received)
        if (AppendThenDo(new VSgbCreateNodeRxSignalCommand(*this, *newObject, *messageSignal), list, result))
            return result;
    for (VSignalAd* signal : receivedSignals)
        if (AppendThenDo(new VSgbCreateNodeRxSigCommand(*this, *newObject, *signal), list, result))
            return result;
    for (VSignalAd* signal : sentSignals)
        if (AppendThenDo(new VSgbCreateNodeTxSigCommand(*this, *newObject, *signal), list, result))
            return result;
    for (VMessageAd* message : sentMessages)
        if (AppendThenDo(new VSgbCreateNodeTxMsgCommand(*this, *newObject, *message), list, result))
            return result;
    TraceCommandResult(33165, result.Type(), "valResSet", kCopySource, 2430);
    return result;
}

#undef SGB_COPY_START

} // namespace editor
