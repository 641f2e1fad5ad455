// The comparison kinds: what each object kind reads of a side, which sub-objects it pairs and how it
// writes taken-over fixed values back.
#include "editor/compare/diff_kinds.h"

#include "editor/compare/internal/lookups.h"
#include "editor/compare/internal/pair_status.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/data/pointer_set.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/globals/code_texts.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"

#include <charconv>
#include <cstdint>
#include <set>
#include <string_view>
#include <unordered_set>

namespace editor {

namespace {

// Turns pairs of objects into columns and sub-object sets, in two ways that have to agree.
// CreateDiffRecord builds a record class per kind: its ReadData adds one side's values and sets,
// and its UpdateAttrValueFixed writes columns back by the same index numbers. DiffPairStatusOnly
// goes through the same values and sets for the frequent kinds but keeps only a status. While a
// comparison runs, several lists come from the lookups behind ActiveDiffLookups, else from the
// database. A new column or set therefore needs a change in the record and in its status function.
std::string DiffNumberText(double value)
{
    char buffer[64];
    // to_chars without a precision writes the shortest text that reads back as the same double,
    // independent of the locale: 0.1 gives "0.1". That takes far fewer than 64 characters, so the
    // error code isn't looked at. No terminating zero is written, hence the string is built from
    // the end pointer.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end.ptr);
}

template <typename List>
std::vector<VDataAdRoot*> DiffAllOf(List& list)
{
    // Works for any list whose elements convert to VDataAdRoot*. The result holds plain pointers
    // in list order and takes no references, so it is meant for use while the database keeps the
    // objects.
    std::vector<VDataAdRoot*> all;
    for (auto* adapter : list)
        all.push_back(adapter);
    return all;
}

template <typename T>
std::vector<VDataAdRoot*> DiffAsRoots(const std::vector<T*>& list)
{
    return std::vector<VDataAdRoot*>(list.begin(), list.end());
}

/// Keeps the first of each object, in order.
std::vector<VDataAdRoot*> DiffUnique(const std::vector<VDataAdRoot*>& list)
{
    // Fewer than two entries cannot repeat, so the pointer set is spared.
    if (list.size() < 2)
        return list;
    std::vector<VDataAdRoot*> unique;
    unique.reserve(list.size());
    // Objects count as equal by address, not by name or key. The list {a, b, a} becomes {a, b}:
    // the second a is refused by Insert and skipped, and the order of first appearance stays.
    VPointerSet seen(list.size());
    for (VDataAdRoot* adapter : list)
        if (seen.Insert(adapter))
            unique.push_back(adapter);
    return unique;
}

/// The same without a copy: the list itself when no object repeats, else own filled.
const std::vector<VDataAdRoot*>& DiffUniqueRef(const std::vector<VDataAdRoot*>& list, std::vector<VDataAdRoot*>& own)
{
    if (list.size() < 2)
        return list;
    // The first repeat decides: only then is the list walked again by DiffUnique to fill own. The
    // result refers either to list or to own, so both have to outlive it, and own stays untouched
    // when nothing repeats.
    VPointerSet seen(list.size());
    for (VDataAdRoot* adapter : list)
        if (!seen.Insert(adapter)) {
            own = DiffUnique(list);
            return own;
        }
    return list;
}

/// Ends a chain of setters at the first refusal (120 or more), tracing runtime errors.
class DiffSetterChain
{
public:
    explicit DiffSetterChain(const char* file)
        : mFile(file)
    {
    }
    bool Step(const VValidationResultSet& result, const char* expression)
    {
        // After a refusal further results are ignored, but the setter behind the argument has run
        // by the time Step is entered. Callers therefore join their steps with ||, whose short
        // circuit is what keeps the later setters from being called.
        if (mResult.Type() >= 120)
            return false;
        mResult.Append(result);
        TraceValidationResult(result.ValidationResult(), expression, mFile, 0);
        // The answer looks at everything collected so far. Results below 120 are kept for the
        // caller and let the chain go on.
        return mResult.Type() < 120;
    }
    bool Ok() const { return mResult.Type() < 120; }
    // Takes the outcome of AssignObject, which has already run when this is entered. Callers must
    // return Result() on a refused step before they get here, because Finish itself checks
    // nothing; it adds the outcome to what the setters reported and hands back the whole.
    VValidationResultSet Finish(const VValidationResultSet& assign, const char* expression)
    {
        TraceValidationResult(assign.ValidationResult(), expression, mFile, 0);
        mResult.Append(assign);
        return mResult;
    }
    const VValidationResultSet& Result() const { return mResult; }

private:
    const char* mFile;
    VValidationResultSet mResult;
};

// The source name given to most traces and assertions here. The attribute definition, environment
// variable, value table and value description records and the unused value description's assertion
// pass names of their own.
constexpr char kDiffSource[] = "Data\\SgbDiffData";

/// The value tables linked to a signal (10) or variable (20), through the running comparison's index.
std::vector<VDataAdRoot*> DiffValueTablesOf(VSgbDatabase& db, int linkedType, const VDataAdRoot& object)
{
    // ActiveDiffLookups answers null when no comparison is running; the database is then searched
    // directly. This version copies the indexed list, which suits records; the status pass uses
    // DiffValueTablesRef to avoid that copy.
    if (VSgbDiffLookups* lookups = ActiveDiffLookups())
        return lookups->ValueTablesOf(db, linkedType, object);
    std::vector<VValueTableAd*> tables;
    return DiffAsRoots(linkedType == 20 ? db.CollectValueTablesOfEnvVar(object, tables)
                                        : db.CollectValueTablesOfKind(object, tables));
}

/// The same list without a copy while a comparison runs (else own holds it).
const std::vector<VDataAdRoot*>& DiffValueTablesRef(
    VSgbDatabase& db, int linkedType, const VDataAdRoot& object, std::vector<VDataAdRoot*>& own)
{
    // With an active index own stays empty, so a caller has to use the returned reference and
    // never read own in its place. Without one the reference is to own, which must live as long as
    // the reference is used.
    if (VSgbDiffLookups* lookups = ActiveDiffLookups())
        return lookups->ValueTablesOf(db, linkedType, object);
    own = DiffValueTablesOf(db, linkedType, object);
    return own;
}

/// The transmitting nodes of a mapping's message: its transmission relations' nodes, else its sender.
std::vector<VNodeAd*> DiffTransmittersOf(VSgbDatabase& db, VMessageSignalAd& mapping)
{
    std::vector<VNodeAd*> transmitters;
    // Both branches look for the same relations: the index answers per message, the loop compares
    // each relation's message key with the message's id.
    if (VSgbDiffLookups* lookups = ActiveDiffLookups()) {
        for (VDataAdRoot* transmitter : lookups->TransmittersOf(db, mapping.GetMessageAd()))
            transmitters.push_back(static_cast<VNodeAd*>(transmitter));
    } else {
        for (VNodeTxMsgAd* relation : db.GetNodeTxMsgList())
            if (relation->GetMessageKey() == *mapping.GetMessageAd().GetDbID())
                transmitters.push_back(&relation->GetNodeAd());
    }
    // The fallback applies to both branches. The cast leaves out a missing sender and one that is
    // not a plain node, so the result can still be empty.
    if (transmitters.empty())
        if (auto* sender = dynamic_cast<VNodeAd*>(mapping.GetMessageAd().GetTransmitterAd(db)))
            transmitters.push_back(sender);
    return transmitters;
}

/// A list taken from a per-thread pool and given back, emptied, when it goes: the status-only pass
/// fills a few short lists per pair. A nested pair takes lists of its own.
class DiffScratchList
{
public:
    DiffScratchList()
    {
        std::vector<std::vector<VDataAdRoot*>>& pool = Pool();
        // An empty pool is no error: the list then starts without storage and brings what it has
        // grown to into the pool when it goes.
        if (!pool.empty()) {
            mList = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~DiffScratchList()
    {
        // clear drops the entries but in practice keeps the storage, which is the point of the
        // pool: the next pair on this thread fills the list without allocating.
        mList.clear();
        Pool().push_back(std::move(mList));
    }
    // Copying is ruled out so that each list taken from the pool goes back exactly once.
    DiffScratchList(const DiffScratchList&) = delete;
    DiffScratchList& operator=(const DiffScratchList&) = delete;
    std::vector<VDataAdRoot*>& operator*() { return mList; }

private:
    static std::vector<std::vector<VDataAdRoot*>>& Pool()
    {
        // One pool per thread, so taking and returning lists needs no lock. Its size settles at
        // the largest number of lists held at once, which follows the nesting depth of the pairs.
        thread_local std::vector<std::vector<VDataAdRoot*>> pool;
        return pool;
    }
    std::vector<VDataAdRoot*> mList;
};

/// Appends the mapping's receptions in chain order to out.
std::vector<VDataAdRoot*>& DiffReceptionsInto(const VMessageSignalAd& mapping, std::vector<VDataAdRoot*>& out)
{
    // Appends without clearing, so out has to come in empty when only this mapping's receptions
    // are wanted. It returns out itself to allow nesting the call in DiffSortReceptionsByNode.
    for (VNodeRxSignalAd* reception : mapping.GetRxSignals())
        out.push_back(reception);
    return out;
}

std::vector<VDataAdRoot*> DiffReceptionsOf(const VMessageSignalAd& mapping)
{
    std::vector<VDataAdRoot*> receptions;
    return DiffReceptionsInto(mapping, receptions);
}

/// Warms what the pairs of a message's signals read first: each one's signal and first reception (the
/// mappings themselves were read as they were collected). Each signal is compared once, and its
/// name is part of the mapping's key: a cold signal otherwise stalls every step.
void PrefetchDiffMappings(const std::vector<VMessageSignalAd*>& mappings)
{
    for (const VMessageSignalAd* mapping : mappings) {
        PrefetchDiffObject(&mapping->GetSignalAd());
        if (const VNodeRxSignalAd* first = *mapping->GetRxSignals().begin())
            PrefetchDiffObject(first);
    }
}

/// Orders a mapping's few receptions by their receiving nodes' names, keeping the order of equal
/// names: the order the set pairing them sorts them into, so it finds them sorted (no sort buffer).
void DiffSortReceptionsByNode(std::vector<VDataAdRoot*>& receptions)
{
    // A long list is left to the set's own sort.
    if (receptions.size() > 16)
        return;
    // Gives a view into the node's row instead of a string, so comparing names allocates nothing.
    // The view stays good during the sort because only the pointers move, not the rows.
    const auto nameOf = [](const VDataAdRoot* reception) {
        return DiffRowName(static_cast<const VNodeRxSignalAd*>(reception)->GetNodeAd().GetRow().name);
    };
    // An insertion sort, cheap for a handful of entries. The strict comparison keeps ties in
    // place: for nodes B, A1, A2, where both A's have the same name, A1 moves before B, then A2
    // moves before B and stops behind A1.
    for (std::size_t i = 1; i < receptions.size(); ++i) {
        VDataAdRoot* moving = receptions[i];
        const std::string_view name = nameOf(moving);
        std::size_t j = i;
        for (; j > 0 && name < nameOf(receptions[j - 1]); --j)
            receptions[j] = receptions[j - 1];
        receptions[j] = moving;
    }
}

/// The same as DiffAsRoots into out.
template <typename T>
std::vector<VDataAdRoot*>& DiffRootsInto(const std::vector<T*>& list, std::vector<VDataAdRoot*>& out)
{
    out.insert(out.end(), list.begin(), list.end());
    return out;
}

/// The nodes receiving the mapping from txNode (only a reception table with transmitting nodes has
/// such receptions).
std::vector<VDataAdRoot*> DiffRxNodesFrom(VSgbDatabase& db, VMessageSignalAd& mapping, const VDataAdRoot* txNode)
{
    std::vector<VDataAdRoot*> receivers;
    // A null node or a table without transmitting nodes gives an empty list, which is a normal
    // answer and pairs as an empty set.
    if (txNode && db.NodeRxSignalTableHasTxNode()) {
        // Walks the receptions of the whole database, so the transmitting-node test comes before
        // the mapping test.
        for (VNodeRxSignalAd* reception : db.GetNodeRxSignalSubObjList())
            if (reception->HasTxNode() && reception->GetTxNodeDbID() == *txNode->GetDbID()
                && reception->IsOfMessageSignal(mapping))
                receivers.push_back(&reception->GetNodeAd());
    }
    // A node can turn up through more than one matching reception, but counts once as a receiver.
    return DiffUnique(receivers);
}

std::string DiffMultiplexText(const VMessageSignalAd& mapping)
{
    // A multiplexor is reported as such even if it is multiplexed itself. A multiplexed signal
    // with value 3 gives "m3", and a signal that is neither gives an empty text, so two plain
    // signals compare as equal.
    if (mapping.IsMultiplexor())
        return "Multiplexor";
    if (mapping.IsMultiplexedSignal())
        return "m" + std::to_string(mapping.GetMultiplexValue());
    return std::string();
}

std::string DiffSenderText(VSgbDatabase& db, const VMessageAd& message)
{
    const VDataAdRoot* transmitter = message.GetTransmitterAd(db);
    // A message without a transmitter gives an empty text; two messages that both lack one are
    // therefore equal in this column.
    return transmitter ? transmitter->GetName() : std::string();
}

std::vector<VDataAdRoot*> DiffGroupsOfMessage(VSgbDatabase& db, const VMessageAd& message)
{
    std::vector<VDataAdRoot*> all;
    std::vector<VDataAdRoot*> groups;
    // A link belongs to the message when it refers to the very same adapter, so the message has to
    // come from this database. This is the one list of a message that isn't taken from the
    // lookups.
    for (VDataAdRoot* relation : db.CollectObjectsOfType(19, all))
        if (&static_cast<VMessageSignalGroupAd*>(relation)->GetMessageAd() == &message)
            groups.push_back(relation);
    return groups;
}

std::vector<VDataAdRoot*> DiffDescriptionsOf(VSgbDatabase& db, const VDataAdRoot& table)
{
    // During a comparison the index answers per table. The fallback scans every value description
    // in the database for each table asked about, which would be costly across all tables.
    if (VSgbDiffLookups* lookups = ActiveDiffLookups())
        return lookups->DescriptionsOf(db, table);
    std::vector<VDataAdRoot*> descriptions;
    for (VValueDescriptionAd* description : db.GetValueDescriptionList())
        if (*description->GetValueTableKey() == *table.GetDbID())
            descriptions.push_back(description);
    return descriptions;
}

/// A record with a fixed set of sub-object sets and no fixed columns of its own.
class VSgbDiffDataSimple : public VSgbDiffDataRoot
{
public:
    // Succeeds without writing anything, as there are no fixed columns to take over.
    VValidationResultSet UpdateAttrValueFixed(unsigned, VSgbDoneCommands*) override { return VValidationResultSet(); }
};

/// Every object of one kind in the database, for the list of that kind.
std::vector<VDataAdRoot*> DiffBranchObjects(int kind, VSgbDatabase& db)
{
    // The kinds handled here must be the ones DiffBranchItemKind knows, and each list must hold
    // objects of the kind named there, because both record and status pass pair the objects under
    // that kind. An unknown kind gives an empty list.
    switch (kind) {
    case DiffKindVehicles: return DiffAllOf(db.GetVehicleList());
    case DiffKindNetworks: return DiffAllOf(db.GetNetworkList());
    case DiffKindControlUnits: return DiffAllOf(db.GetControlUnitList());
    case DiffKindEnvVars: return DiffAllOf(db.GetEnvVarList());
    case DiffKindNodeGroups: {
        std::vector<VDataAdRoot*> groups;
        return db.CollectObjectsOfType(14, groups);
    }
    case DiffKindNodes: return DiffAllOf(db.GetNodeList());
    case DiffKindMessages: return DiffAllOf(db.GetMessageList());
    case DiffKindSignals: return DiffAllOf(db.GetSignalList());
    case DiffKindValueTables: return DiffAllOf(db.GetValueTableList());
    case DiffKindAttrDefs: return DiffAllOf(db.GetAttrDefList());
    default: return {};
    }
}

/// The kind of the objects in the list of that kind; -1 for another kind.
int DiffBranchItemKind(int kind)
{
    // Vehicles answer 0, a valid kind, so callers must test for >= 0 and not for a nonzero value.
    switch (kind) {
    case DiffKindVehicles: return 0;
    case DiffKindNetworks: return 2;
    case DiffKindControlUnits: return 4;
    case DiffKindEnvVars: return 20;
    case DiffKindNodeGroups: return 14;
    case DiffKindNodes: return 6;
    case DiffKindMessages: return 8;
    case DiffKindSignals: return 10;
    case DiffKindValueTables: return 22;
    case DiffKindAttrDefs: return 11;
    default: return -1;
    }
}

/// A list of every object of one kind in the database.
class VSgbDiffDataBranch : public VSgbDiffDataRoot
{
public:
    // itemKind has to be the value DiffBranchItemKind gives for the same kind. CreateDiffRecord
    // passes it in by hand, while the status pass asks the function.
    VSgbDiffDataBranch(int kind, const char* title, int itemKind)
        : mKind(kind)
        , mItemKind(itemKind)
        , mSet(title, itemKind)
    {
        RegisterSet(mSet);
    }
    int GetObjectType() const override { return mKind; }
    VValidationResultSet UpdateAttrValueFixed(unsigned, VSgbDoneCommands*) override
    {
        // A list has no columns that could be taken over, so a call here is a programming error.
        // The method has no return statement and relies on AssertFailed not coming back.
        AssertFailed("0", kDiffSource, 0);
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        AddDataTitle(side.GetName());
        // The column title is the side's name and everything else is one set, so the record's
        // difference is that of the objects in the list.
        FillSet(mSet, dataNo, side, mItemKind, DiffBranchObjects(mKind, side.GetDatabase()));
    }

private:
    int mKind;
    int mItemKind;
    VSgbDiffSubObjSet mSet;
};

class VSgbDiffDataDatabase : public VSgbDiffDataRoot
{
public:
    explicit VSgbDiffDataDatabase(bool withEnvVars)
    {
        static constexpr int kLists[] = { DiffKindVehicles, DiffKindNetworks, DiffKindControlUnits, DiffKindEnvVars,
            DiffKindNodeGroups, DiffKindNodes, DiffKindMessages, DiffKindSignals, DiffKindValueTables,
            DiffKindAttrDefs };
        // All ten sets are built first and registered afterwards. They are held by pointer, so a
        // registered set keeps its address whatever the vector does.
        for (int kind : kLists)
            mSets.push_back(std::make_unique<VSgbDiffSubObjSet>("List", kind));
        // Without environment variables their set exists and is still filled by ReadData, but
        // since it is never registered with the record it stays out of the sets the record works
        // with.
        for (const auto& set : mSets)
            if (set->GetObjectType() != DiffKindEnvVars || withEnvVars)
                RegisterSet(*set);
    }
    int GetObjectType() const override { return 38; }
    VValidationResultSet UpdateAttrValueFixed(unsigned, VSgbDoneCommands*) override
    {
        AssertFailed("0", kDiffSource, 0);
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        // Side 0 is titled "Database 1" and side 1 "Database 2".
        AddDataTitle("Database " + std::to_string(dataNo + 1));
        for (const auto& set : mSets) {
            set->OpenColumn(dataNo);
            // Each list set gets exactly one entry per side: a side for the whole document with no
            // object of its own. The two entries pair with each other, and the objects are
            // collected by the list record made for that kind.
            set->AddSubObj(dataNo, std::make_unique<VSgbDiffSide>(set->GetObjectType(), side.GetDocument(), nullptr),
                false);
        }
    }

private:
    std::vector<std::unique_ptr<VSgbDiffSubObjSet>> mSets;
};

class VSgbDiffDataNetwork : public VSgbDiffDataRoot
{
public:
    VSgbDiffDataNetwork()
    {
        // The order of registration is the order of the sets in the record, which the status
        // functions follow for their kinds. Keep it in step with the order of the FillSet calls
        // for readability.
        RegisterSet(mNodes);
        RegisterSet(mGroups);
        RegisterSet(mRelations);
    }
    int GetObjectType() const override { return 2; }
    VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) override
    {
        const VSgbDiffSide& side = GetViewData(dataNo);
        auto& org = *static_cast<VNetworkAd*>(side.GetData());
        VNetworkAd copy(org);
        // Column numbers are the positions of the AddAttrValue calls in ReadData: 0 is the
        // protocol, 1 the baud rate. The template type must be the type stored there, which is why
        // the int baud rate is read back as long.
        copy.SetProtocolType(GetAttrValue<EnumT<VEnumProtocol>>(dataNo, 0).value);
        copy.SetBaudrate(static_cast<int>(GetAttrValue<long>(dataNo, 1)));
        DiffSetterChain chain(kDiffSource);
        return chain.Finish(side.GetDocument().AssignObject(org, copy, doneCommands),
            "viewNetwork->GetDocument().AssignObject( viewNetwork->GetData(), modNetworkAd, doneCommands )");
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        auto& network = *static_cast<VNetworkAd*>(side.GetData());
        VSgbDatabase& db = side.GetDatabase();
        AddDataTitle(side.GetName());
        // Each column gets a text to show and a typed value. The value is what
        // UpdateAttrValueFixed gets back, so changing its type here means changing the
        // GetAttrValue call too.
        AddAttrValue(dataNo, GetNetworkProtocolText(network.GetProtocolType()),
            EnumT<VEnumProtocol> { network.GetProtocolType() });
        AddAttrValue(dataNo, std::to_string(network.GetBaudrate()), static_cast<long>(network.GetBaudrate()));
        // The collecting calls fill a work list supplied by the caller, and DiffAsRoots copies the
        // result, so these vectors only have to last through their own statement.
        std::vector<VNodeAd*> nodes;
        FillSet(mNodes, dataNo, side, 6, DiffAsRoots(db.CollectNodesOfNetwork(network, nodes)));
        std::vector<VNodeGroupAd*> groups;
        FillSet(mGroups, dataNo, side, 14, DiffAsRoots(db.CollectNodeGroupsOfNetwork(network, groups)));
        std::vector<VNetworkNodeAd*> work;
        FillSet(mRelations, dataNo, side, 3, DiffAsRoots(db.CollectNetworkRelations(network, work)));
    }
    void AddColumnTitles() override
    {
        AddAttrName(true, "Protocol");
        AddAttrName(true, "Baud Rate");
    }

private:
    VSgbDiffSubObjSet mNodes { "Node", 6 };
    VSgbDiffSubObjSet mGroups { "Node Group", 14 };
    VSgbDiffSubObjSet mRelations { "Network Node", 3 };
};

/// A relation that compares one related object: its set holds that object.
class VSgbDiffDataOneRelated : public VSgbDiffDataSimple
{
public:
    using Related = VDataAdRoot& (*)(VDataAdRoot& relation);
    // The related object is found through a plain function pointer, so a captureless lambda or a
    // static method fits. One class thereby serves every relation that just leads to one object.
    VSgbDiffDataOneRelated(int type, const char* title, int relatedKind, Related related)
        : mType(type)
        , mKind(relatedKind)
        , mRelated(related)
        , mSet(title, relatedKind)
    {
        RegisterSet(mSet);
    }
    int GetObjectType() const override { return mType; }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        AddDataTitle(side.GetName());
        // The function returns a reference, so a relation without its related object cannot be
        // expressed here: the set holds exactly one object per side.
        FillSet(mSet, dataNo, side, mKind, { &mRelated(*side.GetData()) });
    }

private:
    int mType;
    int mKind;
    Related mRelated;
    VSgbDiffSubObjSet mSet;
};

/// What a node's record pairs on one side, in its sets' order. Filled in place: it points into itself.
struct DiffNodeSets
{
    DiffNodeSets() = default;
    // A copy would keep pointers into the original's own and ownMappedRx, hence no copying.
    DiffNodeSets(const DiffNodeSets&) = delete;
    DiffNodeSets& operator=(const DiffNodeSets&) = delete;
    VSgbDiffNodeLists own; // the lists when no comparison runs
    // Leads either to own or to lists kept by the lookups. tx points into these lists and mappedRx
    // does so unless a reception repeats, so nothing here may be used after they are gone.
    const VSgbDiffNodeLists* lists = nullptr;
    int txKind = 8;
    const std::vector<VDataAdRoot*>* tx = nullptr; // transmission relations (35) or messages (8)
    std::vector<VDataAdRoot*> rxMessages;
    std::vector<VDataAdRoot*> mappedTx;
    const std::vector<VDataAdRoot*>* mappedRx = nullptr; // the receptions, or ownMappedRx
    std::vector<VDataAdRoot*> ownMappedRx;
};

/// relationTables: both databases keep transmission relations (the Tx Message set pairs those).
void DiffNodeSetsOf(DiffNodeSets& sets, VSgbDatabase& db, VNodeAd& node, bool relationTables)
{
    // The index keeps each node's lists, so repeated questions during a comparison cost nothing
    // new; otherwise they are collected into the struct itself.
    if (VSgbDiffLookups* lookups = ActiveDiffLookups()) {
        sets.lists = &lookups->NodeListsOf(db, node);
    } else {
        sets.own = CollectDiffNodeLists(db, node);
        sets.lists = &sets.own;
    }
    const VSgbDiffNodeLists& lists = *sets.lists;
    // Both sides must be called with the same relationTables, or one side would offer relations
    // and the other messages under different kinds and nothing would pair.
    sets.txKind = relationTables ? 35 : 8;
    sets.tx = relationTables ? &lists.txRelations : &lists.txMessages;
    // A reused buffer for the raw message list. Nothing called between the clear and the
    // DiffUnique below comes back into this function, so a shared buffer per thread is enough.
    thread_local std::vector<VDataAdRoot*> rxMessages;
    rxMessages.clear();
    // Thousands of receptions, each read through its message signal: both warmed a few ahead.
    constexpr std::size_t kReceptionAhead = 16;
    constexpr std::size_t kMappingAhead = 8;
    for (std::size_t k = 0; k < lists.receptions.size(); ++k) {
        // At step 0 reception 16 is warmed; at step 8 it is read to warm its mapping, and at step
        // 16 both are at hand for the message lookup. The bound checks keep the look-ahead inside
        // the list, so the last steps warm nothing.
        if (k + kReceptionAhead < lists.receptions.size())
            PrefetchDiffObject(static_cast<const VNodeRxSignalAd*>(lists.receptions[k + kReceptionAhead]));
        if (k + kMappingAhead < lists.receptions.size())
            PrefetchDiffObject(&static_cast<const VNodeRxSignalAd*>(lists.receptions[k + kMappingAhead])
                                    ->GetMessageSignalAd());
        VDataAdRoot* message
            = &static_cast<VNodeRxSignalAd*>(lists.receptions[k])->GetMessageSignalAd().GetMessageAd();
        // The receptions of one message mostly follow each other: the repeats are dropped below anyway.
        if (rxMessages.empty() || rxMessages.back() != message)
            rxMessages.push_back(message);
    }
    // The result is a list of its own, so the next call may clear the buffer. Repeats that don't
    // follow each other, such as messages x, y, x, are removed here.
    sets.rxMessages = DiffUnique(rxMessages);
    // Takes the mappings from the transmitted messages even when relations are paired in the first
    // set, since a mapping belongs to a message and not to a relation.
    for (VDataAdRoot* message : lists.txMessages)
        for (VMessageSignalAd* mapping : static_cast<VMessageAd*>(message)->GetMessageSignals())
            sets.mappedTx.push_back(mapping);
    // A reference to the lists' own receptions in the usual case; ownMappedRx is filled only when
    // a reception occurs twice.
    sets.mappedRx = &DiffUniqueRef(lists.receptions, sets.ownMappedRx);
}

class VSgbDiffDataNode : public VSgbDiffDataRoot
{
public:
    VSgbDiffDataNode()
    {
        // DiffNodeStatus merges its eight sets in this same order. A set added here has to be
        // added there as well, or the quick status and the full record could disagree.
        RegisterSet(mTxMessages);
        RegisterSet(mRxMessages);
        RegisterSet(mMappedTx);
        RegisterSet(mMappedRx);
        RegisterSet(mRxSignals);
        RegisterSet(mTxSignals);
        RegisterSet(mUnusedDescriptions);
        RegisterSet(mMappedTxWithRxNode);
    }
    int GetObjectType() const override { return 6; }
    VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) override
    {
        const VSgbDiffSide& side = GetViewData(dataNo);
        auto& org = *static_cast<VNodeAd*>(side.GetData());
        VNodeAd copy(org);
        // Only the address is a fixed column of a node; the messages and signals are compared as
        // sub-objects and are not written from here.
        copy.SetAddress(static_cast<int>(GetAttrValue<long>(dataNo, 0)));
        DiffSetterChain chain(kDiffSource);
        return chain.Finish(side.GetDocument().AssignObject(org, copy, doneCommands),
            "lViewNode->GetDocument().AssignObject(orgNodeAd, modNodeAd, doneCommands)");
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        auto& node = *static_cast<VNodeAd*>(side.GetData());
        VSgbDatabase& db = side.GetDatabase();
        AddDataTitle(side.GetName());
        AddAttrValue(dataNo, std::to_string(node.GetAddress()), static_cast<long>(node.GetAddress()));

        // Asks all sides, not just the one being read, so both columns choose the same kind: if
        // one database keeps transmission relations and the other doesn't, both list messages (8).
        // This needs every side to be added before the data is read, as CreateComparison does.
        bool relationTables = true;
        for (std::size_t i = 0; i < GetViewCount(); ++i)
            relationTables = relationTables && GetViewData(static_cast<unsigned>(i)).GetDatabase().HasNodeTxMsgTable();
        // Declared here because the sets filled below read through its pointers; it has to last
        // until the final FillSet.
        DiffNodeSets sets;
        DiffNodeSetsOf(sets, db, node, relationTables);
        // The set is created with type -1 as its kind depends on the databases; it becomes 35 or 8
        // here, before it is filled.
        mTxMessages.SetObjectType(sets.txKind);
        FillSet(mTxMessages, dataNo, side, sets.txKind, *sets.tx);
        FillSet(mRxMessages, dataNo, side, 8, sets.rxMessages);
        // The node goes along with each mapping, because the record for the transmit side also
        // lists who receives the signal from this very node.
        FillSet(mMappedTx, dataNo, side, DiffKindMessageSignalTx, sets.mappedTx, false, &node);
        FillSet(mMappedRx, dataNo, side, 7, *sets.mappedRx);
        FillSet(mRxSignals, dataNo, side, 33, sets.lists->rxSignals);
        FillSet(mTxSignals, dataNo, side, 34, sets.lists->txSignals);
        FillSet(mUnusedDescriptions, dataNo, side, 41, sets.lists->descriptions);
        FillSet(mMappedTxWithRxNode, dataNo, side, DiffKindNodeRxSignalWithTxNode, sets.lists->fromNode);
    }
    void AddColumnTitles() override { AddAttrName(false, "Address"); }

private:
    VSgbDiffSubObjSet mTxMessages { "Tx Message", -1 };
    VSgbDiffSubObjSet mRxMessages { "Rx Message", 8 };
    VSgbDiffSubObjSet mMappedTx { "Mapped Tx Signal", 9 };
    VSgbDiffSubObjSet mMappedRx { "Mapped Rx Signal", 7 };
    VSgbDiffSubObjSet mRxSignals { "Rx Signal", 33 };
    VSgbDiffSubObjSet mTxSignals { "Tx Signal", 34 };
    VSgbDiffSubObjSet mUnusedDescriptions { "Unused value-description", 41 };
    // Types 41, 42 and 44 are among those the export filter for nodes admits, so a set's type here
    // also matters for which lines reach the export.
    VSgbDiffSubObjSet mMappedTxWithRxNode { "Mapped Tx Signal with Rx-Node", 44 };
};

// Replaces one side's own transmitter-node adapters by adapters for nodes (one per node while a
// comparison runs, else new ones of the record's own) and answers the ones they replace, which the
// caller releases once the set no longer shows them.
std::vector<VDataAdRoot*> MakeOwnTxNodes(
    std::vector<std::vector<VDataAdRoot*>>& own, unsigned dataNo, const std::vector<VNodeAd*>& nodes)
{
    // Grows on demand, so the caller need not know the number of sides and may read side 1 first.
    if (own.size() <= dataNo)
        own.resize(dataNo + 1);
    // The old list is moved out rather than released: the set still refers to those adapters until
    // it is filled again. The clear makes the moved-from vector certain to be empty.
    std::vector<VDataAdRoot*> previous = std::move(own[dataNo]);
    own[dataNo].clear();
    VSgbDiffLookups* lookups = ActiveDiffLookups();
    for (VNodeAd* node : nodes) {
        // The lookups hand out one adapter per node, so pairs of the same nodes are recognised
        // when they come up again; outside a comparison a fresh adapter is made for this record
        // alone.
        VDataAdRoot* made = lookups ? lookups->TxNodeOf(*node) : new VTxNodeAd(*node);
        // One reference is taken either way, shared or new, so ReleaseAll can give back exactly
        // one per entry without knowing where the adapter came from.
        made->AddRef();
        own[dataNo].push_back(made);
    }
    return previous;
}

void ReleaseAll(const std::vector<VDataAdRoot*>& adapters)
{
    // Gives back one reference per entry and leaves the pointers in the list, which must not be
    // used afterwards.
    for (VDataAdRoot* adapter : adapters)
        adapter->Release();
}

class VSgbDiffDataNodeRxSignal : public VSgbDiffDataRoot
{
public:
    VSgbDiffDataNodeRxSignal()
    {
        RegisterSet(mSignal);
        RegisterSet(mTxNodes);
    }
    ~VSgbDiffDataNodeRxSignal() noexcept override
    {
        // Pays back the references taken by MakeOwnTxNodes for each side that was read.
        for (const auto& side : mOwnTxNodes)
            ReleaseAll(side);
    }
    int GetObjectType() const override { return 7; }
    VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) override
    {
        const VSgbDiffSide& side = GetViewData(dataNo);
        // The offset belongs to the message signal, so taking it over changes the mapping behind
        // the reception, and thereby what every other receiver of that mapping sees.
        VMessageSignalAd& org = static_cast<VNodeRxSignalAd*>(side.GetData())->GetMessageSignalAd();
        VMessageSignalAd copy(org);
        DiffSetterChain chain(kDiffSource);
        // The database is passed so the new offset can be judged in its surroundings. On refusal
        // the method returns what the setter reported and AssignObject is never called.
        if (!chain.Step(copy.SetOffset(static_cast<int>(GetAttrValue<long>(dataNo, 0)), side.GetDatabase()),
                "modMsgSigAd.SetOffset( GetAttrValue( aDataNo, 0, lLong ), lViewNodeRxSignal->GetDatabase())"))
            return chain.Result();
        return chain.Finish(side.GetDocument().AssignObject(org, copy, doneCommands),
            "lViewNodeRxSignal->GetDocument().AssignObject( lViewNodeRxSignal->GetMessageSignal(), modMsgSigAd, "
            "doneCommands )");
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        VMessageSignalAd& mapping = static_cast<VNodeRxSignalAd*>(side.GetData())->GetMessageSignalAd();
        AddDataTitle(side.GetName());
        AddAttrValue(dataNo, std::to_string(mapping.GetStartBit()), static_cast<long>(mapping.GetStartBit()));
        FillSet(mSignal, dataNo, side, 10, { &mapping.GetSignalAd() });
        // The transmitting nodes of the mapping's message, as nodes of their own for this record.
        const std::vector<VNodeAd*> transmitters = DiffTransmittersOf(side.GetDatabase(), mapping);
        // The order matters: make the new adapters, fill the set with them, then release the old
        // ones. Releasing first could destroy adapters the set still shows when data is read a
        // second time.
        const std::vector<VDataAdRoot*> previous = MakeOwnTxNodes(mOwnTxNodes, dataNo, transmitters);
        FillSet(mTxNodes, dataNo, side, DiffKindTxNode, mOwnTxNodes[dataNo]);
        ReleaseAll(previous);
    }
    void AddColumnTitles() override { AddAttrName(true, "Offset [Bit]"); }

private:
    VSgbDiffSubObjSet mSignal { "Signal", 10 };
    // The set's type 42 is the one the export filter for type 7 lists, although its entries are
    // paired as DiffKindTxNode.
    VSgbDiffSubObjSet mTxNodes { "Tx-Node", 42 };
    /// The transmitting nodes made for each side, one reference each.
    std::vector<std::vector<VDataAdRoot*>> mOwnTxNodes;
};

/// A reception from one transmitting node: compared by its title and user attributes only.
class VSgbDiffDataNodeRxSignalWithTxNode : public VSgbDiffDataSimple
{
public:
    int GetObjectType() const override { return 1030; }

protected:
    void ReadData(unsigned, const VSgbDiffSide& side) override
    {
        const auto* reception = static_cast<VNodeRxSignalAd*>(side.GetData());
        // A reception without a transmitting node doesn't belong in this kind. The lists it comes
        // from, such as a node's fromNode, are expected to hold only those with one.
        SgbAssert(reception && reception->HasTxNode(), "bHasTxNode", kDiffSource, 0);
        AddDataTitle(side.GetName());
    }
};

/// A node as the transmitter of a received signal: its title and user attributes.
class VSgbDiffDataTxNode : public VSgbDiffDataSimple
{
public:
    // Answers 6, so the line is treated as a node, while the separate kind DiffKindTxNode keeps
    // the comparison to the title and user attributes. The full node record would bring in the
    // address and all eight sets.
    int GetObjectType() const override { return 6; }

protected:
    void ReadData(unsigned, const VSgbDiffSide& side) override { AddDataTitle(side.GetName()); }
};

class VSgbDiffDataMessage : public VSgbDiffDataRoot
{
public:
    VSgbDiffDataMessage()
    {
        // A message's receivers and transmission relations are not sets of this record; they are
        // reached through its message signals and through the nodes.
        RegisterSet(mSignals);
        RegisterSet(mGroups);
    }
    int GetObjectType() const override { return 8; }

    VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) override
    {
        const VSgbDiffSide& side = GetViewData(dataNo);
        auto& org = *static_cast<VMessageAd*>(side.GetData());
        VSgbDatabase& db = side.GetDatabase();
        // All setters work on a copy, so a refusal in the middle, say at the DLC, leaves the
        // database's message as it was: the transmit type and later columns are not tried and
        // nothing is assigned.
        VMessageAd copy(org);
        DiffSetterChain chain(kDiffSource);
        // Every column is checked on the copy before anything reaches the database.
        if (!chain.Step(copy.SetName(GetAttrValue<std::string>(dataNo, 0)),
                "modMessageAd.SetName ( GetAttrValue( aDataNo, 0, lString))")
            || !chain.Step(copy.SetCanId(static_cast<std::int32_t>(GetAttrValue<long>(dataNo, 1)), db),
                "modMessageAd.SetCanID ( GetAttrValue( aDataNo, 1, lCanId), database)")
            || !chain.Step(copy.SetIdFormat(GetAttrValue<EnumT<VEnumCanFrameFormat>>(dataNo, 2).value),
                "modMessageAd.SetFrameformat( GetAttrValue( aDataNo, 2, lFrameFormat ))")
            || !chain.Step(copy.SetDlc(static_cast<int>(GetAttrValue<long>(dataNo, 3))),
                "modMessageAd.SetDLC ( GetAttrValue( aDataNo, 3, lLong ))")
            || !chain.Step(copy.SetTxType(static_cast<int>(GetAttrValue<unsigned long>(dataNo, 4))),
                "modMessageAd.SetTxType ( GetAttrValue( aDataNo, 4, lTxType ))")
            || !chain.Step(copy.SetCycleTime(static_cast<int>(GetAttrValue<long>(dataNo, 5))),
                "modMessageAd.SetCycletime ( GetAttrValue( aDataNo, 5, lLong ))")
            || !chain.Step(copy.SetTransmitter(db.FindNode(GetAttrValue<std::string>(dataNo, 6))), "valRes")
            || !chain.Step(copy.SetComment(GetAttrValue<std::string>(dataNo, 7)),
                "modMessageAd.SetComment ( GetAttrValue( aDataNo, 7, lString ))"))
            return chain.Result();
        return chain.Finish(side.GetDocument().AssignObject(org, copy, doneCommands),
            "lViewMessage->GetDocument().AssignObject(orgMessageAd, modMessageAd, doneCommands)");
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        auto& message = *static_cast<VMessageAd*>(side.GetData());
        VSgbDatabase& db = side.GetDatabase();
        // The heading uses the display text, while the plain name is a column of its own that can
        // be taken over.
        AddDataTitle(message.GetDisplayText());
        AddAttrValue(dataNo, message.GetName(), message.GetName());
        AddAttrValue(dataNo, std::to_string(message.GetCanId()), static_cast<long>(message.GetCanId()));
        AddAttrValue(dataNo, std::to_string(message.GetIdFormat()), EnumT<VEnumCanFrameFormat> { message.GetIdFormat() });
        AddAttrValue(dataNo, std::to_string(message.GetDlc()), static_cast<long>(message.GetDlc()));
        // Shown as the method's text but stored as unsigned long, the type that column 4 is read
        // back with. DiffMessageStatus compares the same cast value, not the text.
        AddAttrValue(dataNo, message.GetTxMethodText(), static_cast<unsigned long>(message.GetTxType()));
        AddAttrValue(dataNo, std::to_string(message.GetCycleTime()), static_cast<long>(message.GetCycleTime()));
        // Kept as a name, since node adapters of two databases are never the same object.
        // UpdateAttrValueFixed turns the name back into a node by searching the database it writes
        // to.
        const std::string sender = DiffSenderText(db, message);
        AddAttrValue(dataNo, sender, sender);
        AddAttrValue(dataNo, message.GetComment(), message.GetComment());
        std::vector<VMessageSignalAd*> mappings;
        // The true is repeated in the MergeDiffSet call for kind 9 in DiffMessageStatus; both
        // calls have to pass the same so that mappings pair alike.
        FillSet(mSignals, dataNo, side, 9, DiffAsRoots(db.CollectSignalsOfMessage(message, mappings)), true);
        FillSet(mGroups, dataNo, side, 19, DiffGroupsOfMessage(db, message));
    }
    void AddColumnTitles() override
    {
        // Eight titles for the eight AddAttrValue calls in ReadData, in the same order. They are
        // matched by position, so a column inserted in one place shifts the numbers in
        // UpdateAttrValueFixed as well.
        for (const char* title :
            { "Name", "ID", "Frame Format", "DLC [Byte]", "Tx Method", "Cycle Time", "Transmitter", "Comment" })
            AddAttrName(true, title);
    }

private:
    VSgbDiffSubObjSet mSignals { "Message Signal", 9 };
    VSgbDiffSubObjSet mGroups { "Signal Group", 19 };
};

class VSgbDiffDataMessageSignal : public VSgbDiffDataRoot
{
public:
    VSgbDiffDataMessageSignal()
    {
        RegisterSet(mSignal);
        RegisterSet(mReceivers);
        RegisterSet(mValueTables);
    }
    int GetObjectType() const override { return 9; }
    VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) override
    {
        const VSgbDiffSide& side = GetViewData(dataNo);
        auto& org = *static_cast<VMessageSignalAd*>(side.GetData());
        // The copy is changed, never the mapping itself, so a refused offset has nothing to undo.
        VMessageSignalAd copy(org);
        DiffSetterChain chain(kDiffSource);
        if (!chain.Step(copy.SetOffset(static_cast<int>(GetAttrValue<long>(dataNo, 0)), side.GetDatabase()),
                "modMessageSignalAd.SetOffset( GetAttrValue( aDataNo, 0, lLong ), lViewMessageSignal->GetDatabase())"))
            return chain.Result();
        return chain.Finish(side.GetDocument().AssignObject(org, copy, doneCommands),
            "lViewMessageSignal->GetDocument().AssignObject( orgMessageSignalAd, modMessageSignalAd, doneCommands )");
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        auto& mapping = *static_cast<VMessageSignalAd*>(side.GetData());
        VSgbDatabase& db = side.GetDatabase();
        AddDataTitle(side.GetName());
        AddAttrValue(dataNo, std::to_string(mapping.GetStartBit()), static_cast<long>(mapping.GetStartBit()));
        // One text serves as display and value, because it already tells apart every case:
        // "Multiplexor", "m3" and empty.
        const std::string mux = DiffMultiplexText(mapping);
        AddAttrValue(dataNo, mux, mux);
        FillSet(mSignal, dataNo, side, 10, { &mapping.GetSignalAd() });
        // Receptions are given in chain order here; the status pass sorts them by node name
        // beforehand purely to save the set's own sorting.
        FillSet(mReceivers, dataNo, side, 7, DiffReceptionsOf(mapping), true);
        // Value tables hang on the signal, not on the mapping, so the same tables show up for
        // every message that carries the signal.
        FillSet(mValueTables, dataNo, side, 22, DiffValueTablesOf(db, 10, mapping.GetSignalAd()));
    }
    void AddColumnTitles() override
    {
        AddAttrName(true, "Offset [Bit]");
        AddAttrName(true, "Multiplexing");
    }

private:
    VSgbDiffSubObjSet mSignal { "Signal", 10 };
    VSgbDiffSubObjSet mReceivers { "Node Rx Signal", 7 };
    VSgbDiffSubObjSet mValueTables { "Value Table", 22 };
};

/// A message signal seen from one transmitting node: also the nodes that receive it from that node.
class VSgbDiffDataMessageSignalTx : public VSgbDiffDataMessageSignal
{
public:
    // The base constructor has already registered its three sets, so the receiving nodes come
    // last, which is also where DiffMessageSignalStatus merges them.
    VSgbDiffDataMessageSignalTx() { RegisterSet(mRxNodes); }
    int GetObjectType() const override { return 1030; }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        // Fills the columns and sets shared with the plain mapping first. DiffMessageSignalStatus
        // relies on this overlap when it reuses the plain pair's status for the transmit side.
        VSgbDiffDataMessageSignal::ReadData(dataNo, side);
        // The side carries the transmitting node. Without one DiffRxNodesFrom gives no receivers
        // and the set is empty.
        FillSet(mRxNodes, dataNo, side, 6,
            DiffRxNodesFrom(side.GetDatabase(), *static_cast<VMessageSignalAd*>(side.GetData()), side.GetNode()));
    }

private:
    // The set's type is 43, the one sub-object type that the export filter for 1030 admits, while
    // the entries themselves are compared as nodes of kind 6.
    VSgbDiffSubObjSet mRxNodes { "Rx-Node", 43 };
};

class VSgbDiffDataSignal : public VSgbDiffDataRoot
{
public:
    VSgbDiffDataSignal()
    {
        RegisterSet(mSubsignals);
        RegisterSet(mValueTables);
    }
    int GetObjectType() const override { return 10; }

    VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) override
    {
        const VSgbDiffSide& side = GetViewData(dataNo);
        auto& org = *static_cast<VSignalAd*>(side.GetData());
        // Ten columns are tried on the copy in column order. The || chain stops at the first
        // refusal; with a refused minimum, for example, the length through the offset were set on
        // the copy only and the signal stays unchanged.
        VSignalAd copy(org);
        DiffSetterChain chain(kDiffSource);
        if (!chain.Step(copy.SetBitsize(static_cast<int>(GetAttrValue<long>(dataNo, 0))),
                "modSignalAd.SetBitsize ( GetAttrValue( aDataNo, 0, lLong ))")
            || !chain.Step(copy.SetByteorder(GetAttrValue<EnumT<VEnumByteorder>>(dataNo, 1).value),
                "modSignalAd.SetByteorder ( GetAttrValue( aDataNo, 1, lByteorder ))")
            || !chain.Step(copy.SetValuetype(GetAttrValue<EnumT<VEnumValueType>>(dataNo, 2).value),
                "modSignalAd.SetValuetype ( GetAttrValue( aDataNo, 2, lValuetype ))")
            || !chain.Step(copy.SetFormulaFactor(GetAttrValue<double>(dataNo, 3)),
                "modSignalAd.SetFormulaFactor ( GetAttrValue( aDataNo, 3, lDouble ))")
            || !chain.Step(copy.SetFormulaOffset(GetAttrValue<double>(dataNo, 4)),
                "modSignalAd.SetFormulaOffset ( GetAttrValue( aDataNo, 4, lDouble ))")
            || !chain.Step(copy.SetMinValue(GetAttrValue<double>(dataNo, 5)),
                "modSignalAd.SetMinValue ( GetAttrValue( aDataNo, 5, lDouble ))")
            || !chain.Step(copy.SetMaxValue(GetAttrValue<double>(dataNo, 6)),
                "modSignalAd.SetMaxValue ( GetAttrValue( aDataNo, 6, lDouble ))")
            || !chain.Step(copy.SetInitialValue(GetAttrValue<double>(dataNo, 7)),
                "modSignalAd.SetInitialValue ( GetAttrValue( aDataNo, 7, lDouble ))")
            || !chain.Step(copy.SetUnit(GetAttrValue<std::string>(dataNo, 8)),
                "modSignalAd.SetUnit ( GetAttrValue( aDataNo, 8, lString ))")
            || !chain.Step(copy.SetComment(GetAttrValue<std::string>(dataNo, 9)),
                "modSignalAd.SetComment ( GetAttrValue( aDataNo, 9, lString ))"))
            return chain.Result();
        return chain.Finish(side.GetDocument().AssignObject(org, copy, doneCommands),
            "lViewSignal->GetDocument().AssignObject( orgSignalAd, modSignalAd, doneCommands )");
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        auto& signal = *static_cast<VSignalAd*>(side.GetData());
        VSgbDatabase& db = side.GetDatabase();
        AddDataTitle(side.GetName());
        AddAttrValue(dataNo, std::to_string(signal.GetBitsize()), static_cast<long>(signal.GetBitsize()));
        AddAttrValue(dataNo, GetByteOrderText(signal.GetByteOrder()), EnumT<VEnumByteorder> { signal.GetByteOrder() });
        AddAttrValue(dataNo, GetSignalValueTypeText(signal.GetValueType()), EnumT<VEnumValueType> { signal.GetValueType() });
        // The number itself is compared and taken over; the text is only for showing. The shortest
        // round-trip form makes sure that two different numbers never look the same.
        AddAttrValue(dataNo, DiffNumberText(signal.GetFactor()), signal.GetFactor());
        AddAttrValue(dataNo, DiffNumberText(signal.GetOffset()), signal.GetOffset());
        AddAttrValue(dataNo, DiffNumberText(signal.GetMinimum()), signal.GetMinimum());
        AddAttrValue(dataNo, DiffNumberText(signal.GetMaximum()), signal.GetMaximum());
        AddAttrValue(dataNo, DiffNumberText(signal.GetInitialValue()), signal.GetInitialValue());
        AddAttrValue(dataNo, signal.GetUnit(), signal.GetUnit());
        AddAttrValue(dataNo, signal.GetComment(), signal.GetComment());
        // Subsignals come with their own relation record (39), which in turn compares the signal
        // it leads to, so a change inside a member is found below this one.
        std::vector<VSignalSubsignalAd*> members;
        FillSet(mSubsignals, dataNo, side, 39, DiffAsRoots(db.CollectMembersOf(signal, members)));
        FillSet(mValueTables, dataNo, side, 22, DiffValueTablesOf(db, 10, signal));
    }
    void AddColumnTitles() override
    {
        for (const char* title : { "Length [Bit]", "Byte Order", "Value Type", "Factor", "Offset", "Minimum",
                 "Maximum", "Initial Value", "Unit", "Comment" })
            AddAttrName(true, title);
    }

private:
    VSgbDiffSubObjSet mSubsignals { "Signal subsignal", 39 };
    VSgbDiffSubObjSet mValueTables { "Value Table", 22 };
};

class VSgbDiffDataSignalSubsignal : public VSgbDiffDataRoot
{
public:
    VSgbDiffDataSignalSubsignal()
    {
        // The relation compares its bit offset itself and leaves the rest to the signal it points
        // to.
        RegisterSet(mSignal);
        RegisterSet(mValueTables);
    }
    int GetObjectType() const override { return 39; }
    VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) override
    {
        const VSgbDiffSide& side = GetViewData(dataNo);
        auto& org = *static_cast<VSignalSubsignalAd*>(side.GetData());
        VSignalSubsignalAd copy(org);
        DiffSetterChain chain(kDiffSource);
        // Writes only the relation's offset; the signal behind it has its own record for its
        // values.
        if (!chain.Step(copy.SetBitOffset(static_cast<int>(GetAttrValue<long>(dataNo, 0))),
                "modSignalSubsignalAd.SetOffset( GetAttrValue( aDataNo, 0, lLong ))"))
            return chain.Result();
        return chain.Finish(side.GetDocument().AssignObject(org, copy, doneCommands),
            "lViewSignalSubsignal->GetDocument().AssignObject( orgSignalSubsignalAd, modSignalSubsignalAd, "
            "doneCommands )");
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        auto& relation = *static_cast<VSignalSubsignalAd*>(side.GetData());
        AddDataTitle(side.GetName());
        AddAttrValue(dataNo, std::to_string(relation.GetBitOffset()), static_cast<long>(relation.GetBitOffset()));
        FillSet(mSignal, dataNo, side, 10, { &relation.GetSignalAd() });
        // The tables of the member signal, not those of the signal that contains it.
        FillSet(mValueTables, dataNo, side, 22, DiffValueTablesOf(side.GetDatabase(), 10, relation.GetSignalAd()));
    }
    void AddColumnTitles() override { AddAttrName(true, "Offset [Bit]"); }

private:
    VSgbDiffSubObjSet mSignal { "Signal", 10 };
    VSgbDiffSubObjSet mValueTables { "Value Table", 22 };
};

class VSgbDiffDataAttrDef : public VSgbDiffDataRoot
{
public:
    int GetObjectType() const override { return 11; }
    VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) override
    {
        const VSgbDiffSide& side = GetViewData(dataNo);
        auto& org = *static_cast<VAttrDefAd*>(side.GetData());
        VAttrDefAd copy(org);
        // Collects with Add instead of using DiffSetterChain, so a refused limit doesn't keep the
        // maximum or the default from being tried.
        VValidationResultSet result;
        const int type = org.GetValueType();
        // The same test as in ReadData: only for these three types do columns 3 and 4 hold
        // doubles. For the others they hold the text "-", which must not be read as double.
        if (type == AttrValueType_Integer || type == AttrValueType_Float || type == AttrValueType_Hex) {
            // A refused limit is reported; the other steps still run on the copy.
            result.Add(copy.SetMinimum(GetAttrValue<double>(dataNo, 3)));
            result.Add(copy.SetMaximum(GetAttrValue<double>(dataNo, 4)));
        }
        // Column 5 is the default value for every type. The type of object, name, value type and
        // enum values (0, 1, 2 and 6) are not written back.
        result.Add(copy.SetValue(GetAttrValue<std::string>(dataNo, 5)));
        const VValidationResultSet assigned = side.GetDocument().AssignObject(org, copy, doneCommands);
        TraceValidationResult(assigned.ValidationResult(),
            "viewAttrDef->GetDocument().AssignObject( viewAttrDef->GetData(), modAttrDefAd, doneCommands )",
            "Data\\SgbDiffDataAttrDef", 0);
        result.Append(assigned);
        return result;
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        auto& def = *static_cast<VAttrDefAd*>(side.GetData());
        AddDataTitle(def.GetName());
        AddAttrValue(dataNo, GetObjectTypeText(def.GetAttrObjectType()), EnumT<VEnumObjectType> { def.GetAttrObjectType() });
        AddAttrValue(dataNo, def.GetName(), def.GetName());
        AddAttrValue(dataNo, GetAttrValueTypeText(def.GetValueType()), EnumT<VEnumAttrDefType> { def.GetValueType() });
        const int type = def.GetValueType();
        if (type == AttrValueType_Integer || type == AttrValueType_Float || type == AttrValueType_Hex) {
            AddAttrValue(dataNo, DiffNumberText(def.GetMinimum()), def.GetMinimum());
            AddAttrValue(dataNo, DiffNumberText(def.GetMaximum()), def.GetMaximum());
        } else {
            // Placeholders keep the numbering fixed: without them the default would slip from
            // column 5 to 3 for text and enum definitions. As both values are "-", two such
            // definitions don't differ here.
            AddAttrValue(dataNo, "-", std::string("-"));
            AddAttrValue(dataNo, "-", std::string("-"));
        }
        const std::string defaultText = def.GetDefaultValueText(false);
        AddAttrValue(dataNo, defaultText, defaultText);
        // Only enum definitions have a value list; the others show "-", again so that every side
        // has seven columns.
        const std::string enumText = type == AttrValueType_Enum ? def.GetEnumValuesText() : std::string("-");
        AddAttrValue(dataNo, enumText, enumText);
    }
    void AddColumnTitles() override
    {
        AddAttrName(false, "Type Of Object");
        AddAttrName(false, "Name");
        AddAttrName(false, "Value Type");
        AddAttrName(true, "Minimum");
        AddAttrName(true, "Maximum");
        AddAttrName(true, "Default");
        AddAttrName(false, "Enum Values");
    }
};

class VSgbDiffDataEnvVar : public VSgbDiffDataRoot
{
public:
    VSgbDiffDataEnvVar() { RegisterSet(mValueTables); }
    int GetObjectType() const override { return 20; }
    VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) override
    {
        const VSgbDiffSide& side = GetViewData(dataNo);
        auto& org = *static_cast<VEnvVarAd*>(side.GetData());
        VEnvVarAd copy(org);
        // Eight setters on a copy, numbered as ReadData adds the columns; the first refusal ends
        // the method with the variable in the database untouched.
        DiffSetterChain chain("Data\\SgbDiffDataEnvVar");
        if (!chain.Step(copy.SetValueType(GetAttrValue<EnumT<VEnumEnvVarValueType>>(dataNo, 0).value),
                "modEnvVarAd.SetValueType ( GetAttrValue( aDataNo, 0, lValueType ))")
            || !chain.Step(copy.SetUnit(GetAttrValue<std::string>(dataNo, 1)),
                "modEnvVarAd.SetUnit ( GetAttrValue( aDataNo, 1, lString ))")
            || !chain.Step(copy.SetMinimum(GetAttrValue<double>(dataNo, 2)),
                "modEnvVarAd.SetMinimum ( GetAttrValue( aDataNo, 2, lDouble ))")
            || !chain.Step(copy.SetMaximum(GetAttrValue<double>(dataNo, 3)),
                "modEnvVarAd.SetMaximum ( GetAttrValue( aDataNo, 3, lDouble ))")
            || !chain.Step(copy.SetStartupValue(GetAttrValue<double>(dataNo, 4)),
                "modEnvVarAd.SetStartupValue ( GetAttrValue( aDataNo, 4, lDouble ))")
            || !chain.Step(copy.SetSize(static_cast<int>(GetAttrValue<long>(dataNo, 5))),
                "modEnvVarAd.SetSize ( GetAttrValue( aDataNo, 5, lLong ))")
            || !chain.Step(copy.SetAccess(GetAttrValue<EnumT<VEnumEnvVarAccess>>(dataNo, 6).value),
                "modEnvVarAd.SetAccess ( GetAttrValue( aDataNo, 6, lAccess ))")
            || !chain.Step(copy.SetComment(GetAttrValue<std::string>(dataNo, 7)),
                "modEnvVarAd.SetComment ( GetAttrValue( aDataNo, 7, lString ))"))
            return chain.Result();
        return chain.Finish(side.GetDocument().AssignObject(org, copy, doneCommands),
            "lViewEnvVar->GetDocument().AssignObject( orgEnvVarAd, modEnvVarAd, doneCommands )");
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        auto& var = *static_cast<VEnvVarAd*>(side.GetData());
        AddDataTitle(var.GetName());
        AddAttrValue(dataNo, GetEnvVarTypeText(var.GetVarType()), EnumT<VEnumEnvVarValueType> { var.GetVarType() });
        AddAttrValue(dataNo, var.GetUnit(), var.GetUnit());
        AddAttrValue(dataNo, DiffNumberText(var.GetMinimum()), var.GetMinimum());
        AddAttrValue(dataNo, DiffNumberText(var.GetMaximum()), var.GetMaximum());
        AddAttrValue(dataNo, DiffNumberText(var.GetStartupValue()), var.GetStartupValue());
        // Held as long to match the read in UpdateAttrValueFixed, which narrows it to int again
        // for SetSize.
        AddAttrValue(dataNo, std::to_string(var.GetSize()), static_cast<long>(var.GetSize()));
        AddAttrValue(dataNo, GetAccessTypeText(var.GetAccess()), EnumT<VEnumEnvVarAccess> { var.GetAccess() });
        AddAttrValue(dataNo, var.GetComment(), var.GetComment());
        // The 20 selects the lookup by environment variable; signals pass 10 for the same
        // function.
        FillSet(mValueTables, dataNo, side, 22, DiffValueTablesOf(side.GetDatabase(), 20, var));
    }
    void AddColumnTitles() override
    {
        for (const char* title :
            { "Value Type", "Unit", "Minimum", "Maximum", "Initial Value", "Length [Byte]", "Access", "Comment" })
            AddAttrName(true, title);
    }

private:
    VSgbDiffSubObjSet mValueTables { "Value Table", 22 };
};

class VSgbDiffDataValueTable : public VSgbDiffDataRoot
{
public:
    VSgbDiffDataValueTable() { RegisterSet(mDescriptions); }
    int GetObjectType() const override { return 22; }
    VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) override
    {
        const VSgbDiffSide& side = GetViewData(dataNo);
        auto& org = *static_cast<VValueTableAd*>(side.GetData());
        // There is no fixed column to set, so an unchanged copy is assigned. The table's name is
        // only its heading, and its entries are written through their own records.
        VValueTableAd copy(org);
        DiffSetterChain chain("Data\\SgbDiffDataValueTable");
        return chain.Finish(side.GetDocument().AssignObject(org, copy, doneCommands),
            "lViewValueTable->GetDocument().AssignObject( orgValueTableAd, modValueTableAd, doneCommands )");
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        auto& table = *static_cast<VValueTableAd*>(side.GetData());
        AddDataTitle(table.GetName());
        // The entries are the whole comparison of a table besides its user attributes, as in
        // DiffValueTableStatus.
        FillSet(mDescriptions, dataNo, side, 23, DiffDescriptionsOf(side.GetDatabase(), table));
    }

private:
    VSgbDiffSubObjSet mDescriptions { "Value Description", 23 };
};

class VSgbDiffDataValueDescription : public VSgbDiffDataRoot
{
public:
    int GetObjectType() const override { return 23; }
    VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) override
    {
        const VSgbDiffSide& side = GetViewData(dataNo);
        auto& org = *static_cast<VValueDescriptionAd*>(side.GetData());
        VValueDescriptionAd copy(org);
        DiffSetterChain chain("Data\\SgbDiffDataValueTable");
        // Only the text can be taken over. The number the text stands for is the record's title
        // and is not written.
        if (!chain.Step(copy.SetDescription(GetAttrValue<std::string>(dataNo, 0)),
                "modValueDescriptionAd.SetText(GetAttrValue(aDataNo, 0, lString))"))
            return chain.Result();
        return chain.Finish(side.GetDocument().AssignObject(org, copy, doneCommands),
            "lViewValueDescription->GetDocument().AssignObject( orgValueDescriptionAd, modValueDescriptionAd, "
            "doneCommands )");
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        auto& description = *static_cast<VValueDescriptionAd*>(side.GetData());
        // With the number as title and not as a column, a changed number doesn't show as a changed
        // value of this record.
        AddDataTitle(std::to_string(description.GetValue()));
        AddAttrValue(dataNo, description.GetDescription(), description.GetDescription());
    }
    void AddColumnTitles() override { AddAttrName(true, "Description"); }
};

class VSgbDiffDataControlUnit : public VSgbDiffDataSimple
{
public:
    VSgbDiffDataControlUnit()
    {
        // Related objects and the links to them are separate sets: the first shows differences
        // inside a node or variable, the second those of the relation.
        RegisterSet(mNodes);
        RegisterSet(mEnvVars);
        RegisterSet(mNodeLinks);
        RegisterSet(mEnvVarLinks);
    }
    int GetObjectType() const override { return 4; }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        VDataAdRoot& unit = *side.GetData();
        VSgbDatabase& db = side.GetDatabase();
        AddDataTitle(side.GetName());
        std::vector<VDataAdRoot*> nodes;
        std::vector<VDataAdRoot*> nodeLinks;
        // One walk fills both lists, so entry i of nodeLinks is the link that led to entry i of
        // nodes.
        for (VControlUnitNodeAd* link : db.CollectRelationsOf(unit)) {
            nodes.push_back(&link->GetNodeAd());
            nodeLinks.push_back(link);
        }
        std::vector<VDataAdRoot*> vars;
        std::vector<VDataAdRoot*> varLinks;
        // There is no per-unit list for variables here, so all such links are scanned and matched
        // by the unit's key.
        for (VControlUnitEnvVarAd* link : db.GetControlUnitEnvVarList())
            if (link->GetControlUnitKey() == *unit.GetDbID()) {
                vars.push_back(&link->GetEnvVarAd());
                varLinks.push_back(link);
            }
        FillSet(mNodes, dataNo, side, 6, nodes);
        FillSet(mEnvVars, dataNo, side, 20, vars);
        FillSet(mNodeLinks, dataNo, side, 5, nodeLinks);
        FillSet(mEnvVarLinks, dataNo, side, 21, varLinks);
    }

private:
    VSgbDiffSubObjSet mNodes { "Node", 6 };
    VSgbDiffSubObjSet mEnvVars { "Environment Variable", 20 };
    VSgbDiffSubObjSet mNodeLinks { "ECU - Node", 5 };
    VSgbDiffSubObjSet mEnvVarLinks { "ECU - Env. Variable", 21 };
};

class VSgbDiffDataVehicle : public VSgbDiffDataSimple
{
public:
    VSgbDiffDataVehicle()
    {
        // Networks and ECUs first, then the links to them, the same arrangement as in the record
        // of an ECU.
        RegisterSet(mNetworks);
        RegisterSet(mUnits);
        RegisterSet(mNetworkLinks);
        RegisterSet(mUnitLinks);
    }
    int GetObjectType() const override { return 0; }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        VDataAdRoot& vehicle = *side.GetData();
        VSgbDatabase& db = side.GetDatabase();
        AddDataTitle(side.GetName());
        std::vector<VDataAdRoot*> networks;
        std::vector<VDataAdRoot*> networkLinks;
        // Scans every vehicle-network link in the database and keeps those with this vehicle's
        // key; a vehicle without any gives two empty sets.
        for (VVehicleNetworkAd* link : db.GetVehicleNetworkList())
            if (*link->GetVehicleKey() == *vehicle.GetDbID()) {
                networks.push_back(&link->GetNetworkAd());
                networkLinks.push_back(link);
            }
        std::vector<VDataAdRoot*> units;
        std::vector<VDataAdRoot*> unitLinks;
        for (VVehicleControlUnitAd* link : db.GetVehicleControlUnitList())
            if (*link->GetVehicleKey() == *vehicle.GetDbID()) {
                units.push_back(&link->GetControlUnitAd());
                unitLinks.push_back(link);
            }
        FillSet(mNetworks, dataNo, side, 2, networks);
        FillSet(mUnits, dataNo, side, 4, units);
        FillSet(mNetworkLinks, dataNo, side, 1, networkLinks);
        // Types 1 and 13, the two kinds of links, are the sub-object types the export filter for
        // vehicles lists. Networks and ECUs themselves are not among them.
        FillSet(mUnitLinks, dataNo, side, 13, unitLinks);
    }

private:
    VSgbDiffSubObjSet mNetworks { "Network", 2 };
    VSgbDiffSubObjSet mUnits { "ECU", 4 };
    VSgbDiffSubObjSet mNetworkLinks { "Vehicle Network", 1 };
    VSgbDiffSubObjSet mUnitLinks { "Vehicle ECU", 13 };
};

class VSgbDiffDataNodeGroup : public VSgbDiffDataSimple
{
public:
    VSgbDiffDataNodeGroup() { RegisterSet(mNodes); }
    int GetObjectType() const override { return 14; }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        AddDataTitle(side.GetName());
        // Only the membership is listed here; each member is then compared as a full node of kind
        // 6.
        FillSet(mNodes, dataNo, side, 6, DiffAsRoots(side.GetDatabase().CollectNodesOfNodeGroup(*side.GetData())));
    }

private:
    VSgbDiffSubObjSet mNodes { "Network Node", 6 };
};

/// The relation whose one compared object is the message of a node's transmission.
class VSgbDiffDataNodeTxMsg : public VSgbDiffDataOneRelated
{
public:
    VSgbDiffDataNodeTxMsg()
        : VSgbDiffDataOneRelated(35, "Message", 8,
              [](VDataAdRoot& r) -> VDataAdRoot& { return static_cast<VNodeTxMsgAd&>(r).GetMessageAd(); })
    {
    }
    VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) override
    {
        const VSgbDiffSide& side = GetViewData(dataNo);
        // The change goes to the message behind the relation. The copy is assigned as it is,
        // because this record has no fixed column that would alter it.
        VMessageAd& org = static_cast<VNodeTxMsgAd*>(side.GetData())->GetMessageAd();
        VMessageAd copy(org);
        DiffSetterChain chain(kDiffSource);
        return chain.Finish(side.GetDocument().AssignObject(org, copy, doneCommands),
            "lViewNodeTxMsg->GetDocument().AssignObject( lViewNodeTxMsg->GetMessage(), modMesAd, doneCommands )");
    }
};

/// A signal group (17), or a message's link to one (19): the group's member signals and nested groups.
class VSgbDiffDataSignalGroup : public VSgbDiffDataSimple
{
public:
    explicit VSgbDiffDataSignalGroup(int type)
        : mType(type)
        , mMembers("Message Signal", type == 17 ? 18 : 9)
    {
        RegisterSet(mMembers);
        RegisterSet(mGroups);
    }
    int GetObjectType() const override { return mType; }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        // A link (19) is followed to its group, while for 17 the side's object is the group
        // itself. From here on both are read alike, including the title.
        VDataAdRoot& group = mType == 19 ? static_cast<VMessageSignalGroupAd*>(side.GetData())->GetSignalGroupAd()
                                         : *side.GetData();
        VSgbDatabase& db = side.GetDatabase();
        AddDataTitle(group.GetName());
        // Both lists are taken from the database before they are walked.
        std::vector<VSignalGroupSignalAd*> members = db.CollectSignalGroupMembers(group);
        std::vector<VSignalGroupSignalGroupAd*> nested = db.CollectGroupsOf(group);
        std::vector<VDataAdRoot*> mappings;
        for (VSignalGroupSignalAd* member : members)
            mappings.push_back(&member->GetMessageSignalAd());
        std::vector<VDataAdRoot*> children;
        // Nested groups are added as kind 17 and get records of this same class, so a hierarchy is
        // compared level by level.
        for (VSignalGroupSignalGroupAd* link : nested)
            children.push_back(&link->GetChildGroupAd());
        FillSet(mMembers, dataNo, side, 9, mappings);
        FillSet(mGroups, dataNo, side, 17, children);
    }

private:
    int mType;
    VSgbDiffSubObjSet mMembers;
    VSgbDiffSubObjSet mGroups { "Signal Group", 17 };
};

/// A node's direct link to a signal (received 33, transmitted 34): compares the signal.
class VSgbDiffDataNodeSig : public VSgbDiffDataOneRelated
{
public:
    explicit VSgbDiffDataNodeSig(int type)
        : VSgbDiffDataOneRelated(type, "Signal", 10, &LinkedSignal)
    {
    }
    VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) override
    {
        const VSgbDiffSide& side = GetViewData(dataNo);
        // Uses the same lookup as ReadData, so the signal written to is the one that was compared.
        // The two long texts below differ only in what a trace names.
        auto& org = static_cast<VSignalAd&>(LinkedSignal(*side.GetData()));
        VSignalAd copy(org);
        DiffSetterChain chain(kDiffSource);
        return chain.Finish(side.GetDocument().AssignObject(org, copy, doneCommands),
            GetObjectType() == 33
                ? "lViewNodeRxSig->GetDocument().AssignObject( lViewNodeRxSig->GetData().GetSignal(), modSigAd, doneCommands )"
                : "lViewNodeTxSig->GetDocument().AssignObject( lViewNodeTxSig->GetData().GetSignal(), modSigAd, doneCommands )");
    }

private:
    static VDataAdRoot& LinkedSignal(VDataAdRoot& link)
    {
        // The link stores just the signal's key, so it is looked up in the link's own database
        // each time. A reference has to be returned, hence the assertion on a key without a
        // signal.
        VSignalAd* signal = link.GetDatabase()->FindSignalByKey(*link.GetOptID1());
        SgbAssert(signal != nullptr, "pSubObj", kDiffSource, 0);
        return *signal;
    }
};

/// An unused value description: its title and user attributes, then what the entry names. The two
/// nodes are told apart by their sets' titles; each is compared by its name and user attributes (as
/// a reception's transmitter is), since a node's own comparison lists its unused descriptions again.
class VSgbDiffDataVTEntry : public VSgbDiffDataRoot
{
public:
    VSgbDiffDataVTEntry()
    {
        // Four sets of at most one object each: the receiving node, the transmitting node, the
        // message signal and the description the entry names.
        RegisterSet(mRxNodes);
        RegisterSet(mTxNodes);
        RegisterSet(mMessageSignals);
        RegisterSet(mDescriptions);
    }
    ~VSgbDiffDataVTEntry() noexcept override
    {
        // Both lists hold references from MakeOwnTxNodes, for each side that was read, and both
        // have to be given back.
        for (auto* own : { &mOwnRxNodes, &mOwnTxNodes })
            for (const auto& side : *own)
                ReleaseAll(side);
    }
    int GetObjectType() const override { return 41; }
    VValidationResultSet UpdateAttrValueFixed(unsigned, VSgbDoneCommands*) override
    {
        // The entry has no fixed columns, so this must not be reached; like the list records it
        // depends on AssertFailed not returning.
        AssertFailed("0", "Data\\SgbDiffDataVTEntry", 0);
    }

protected:
    void ReadData(unsigned dataNo, const VSgbDiffSide& side) override
    {
        const auto& entry = *static_cast<VVTEntryAd*>(side.GetData());
        AddDataTitle(side.GetName());
        const auto one = [](VDataAdRoot* adapter) {
            // An entry may leave a part unnamed. A null then becomes an empty set and not a set
            // with a null in it.
            return adapter ? std::vector<VDataAdRoot*> { adapter } : std::vector<VDataAdRoot*> {};
        };
        FillSet(mMessageSignals, dataNo, side, 9, one(entry.GetMessageSignalAd()));
        // Each node role keeps its own list of adapters, so filling the transmitting side doesn't
        // release what the receiving set shows.
        FillNodeSet(mRxNodes, mOwnRxNodes, dataNo, side, entry.GetRxNodeAd());
        FillNodeSet(mTxNodes, mOwnTxNodes, dataNo, side, entry.GetTxNodeAd());
        FillSet(mDescriptions, dataNo, side, 23, one(entry.GetDescriptionAd()));
    }

private:
    void FillNodeSet(VSgbDiffSubObjSet& set, std::vector<std::vector<VDataAdRoot*>>& own, unsigned dataNo,
        const VSgbDiffSide& side, VDataAdRoot* node)
    {
        std::vector<VNodeAd*> nodes;
        // The cast also covers null, which gives null again: no node, or something other than a
        // plain node, leaves the set empty.
        if (auto* plain = dynamic_cast<VNodeAd*>(node))
            nodes.push_back(plain);
        const std::vector<VDataAdRoot*> previous = MakeOwnTxNodes(own, dataNo, nodes);
        // Paired as DiffKindTxNode and not as 6, which limits the comparison to name and user
        // attributes and so ends what would be a loop from entry to node to entry.
        FillSet(set, dataNo, side, DiffKindTxNode, own[dataNo]);
        ReleaseAll(previous);
    }

    VSgbDiffSubObjSet mRxNodes { "Rx-Node", 6 };
    VSgbDiffSubObjSet mTxNodes { "Tx-Node", 6 };
    VSgbDiffSubObjSet mMessageSignals { "Message Signal", 9 };
    VSgbDiffSubObjSet mDescriptions { "Value Description", 23 };
    /// The nodes made for each side, one reference each.
    std::vector<std::vector<VDataAdRoot*>> mOwnRxNodes;
    std::vector<std::vector<VDataAdRoot*>> mOwnTxNodes;
};


// The status-only comparison of the kinds compared most often: what their records' ReadData reads,
// compared value by value and set by set in the records' line order.

/// Merges one fixed line: different unless both values are equal.
template <typename T>
void DiffFixedLine(VDiffCompareStatus& status, const T& first, const T& second)
{
    // Needs nothing but operator==. The flag is only ever set, so an equal line can't cancel an
    // earlier difference. Two NaN values count as different, since NaN never equals itself.
    if (!(first == second))
        status.mDifferent = true;
}

template <typename Ad>
Ad& DiffSideObject(const VSgbDiffPairRef& pair, unsigned i)
{
    // An unchecked cast: the type follows from pair.kind, which DiffPairStatusOnly has used to
    // choose the calling function.
    return *static_cast<Ad*>(pair.adapters[i]);
}

VSgbDatabase& DiffSideDatabase(const VSgbDiffPairRef& pair, unsigned i)
{
    return pair.docs[i]->GetDatabase();
}

void DiffSignalStatus(VSgbDiffContext& context, const VSgbDiffPairRef& pair, VDiffCompareStatus& status)
{
    auto& a = DiffSideObject<VSignalAd>(pair, 0);
    auto& b = DiffSideObject<VSignalAd>(pair, 1);
    // The ten values of VSgbDiffDataSignal::ReadData, compared as they are, without building their
    // texts. A column added to the record needs its line here too.
    DiffFixedLine(status, a.GetBitsize(), b.GetBitsize());
    DiffFixedLine(status, a.GetByteOrder(), b.GetByteOrder());
    DiffFixedLine(status, a.GetValueType(), b.GetValueType());
    DiffFixedLine(status, a.GetFactor(), b.GetFactor());
    DiffFixedLine(status, a.GetOffset(), b.GetOffset());
    DiffFixedLine(status, a.GetMinimum(), b.GetMinimum());
    DiffFixedLine(status, a.GetMaximum(), b.GetMaximum());
    DiffFixedLine(status, a.GetInitialValue(), b.GetInitialValue());
    DiffFixedLine(status, a.GetUnit(), b.GetUnit());
    DiffFixedLine(status, a.GetComment(), b.GetComment());
    MergeDiffUserAttributes(&a, &b, status);
    VSgbDatabase& da = DiffSideDatabase(pair, 0);
    VSgbDatabase& db = DiffSideDatabase(pair, 1);
    std::vector<VSignalSubsignalAd*> ma;
    std::vector<VSignalSubsignalAd*> mb;
    MergeDiffSet(context, status, 39, pair, DiffAsRoots(da.CollectMembersOf(a, ma)), DiffAsRoots(db.CollectMembersOf(b, mb)));
    // Room for the value tables when no index is active. Both vectors must outlive the call below,
    // because DiffValueTablesRef may return references to them.
    std::vector<VDataAdRoot*> ta;
    std::vector<VDataAdRoot*> tb;
    MergeDiffSet(context, status, 22, pair, DiffValueTablesRef(da, 10, a, ta), DiffValueTablesRef(db, 10, b, tb));
}

void DiffMessageSignalStatus(VSgbDiffContext& context, const VSgbDiffPairRef& pair, VDiffCompareStatus& status)
{
    auto& a = DiffSideObject<VMessageSignalAd>(pair, 0);
    auto& b = DiffSideObject<VMessageSignalAd>(pair, 1);
    VSgbDatabase& da = DiffSideDatabase(pair, 0);
    VSgbDatabase& db = DiffSideDatabase(pair, 1);
    // The transmit side shows the lines of the plain pair and its receiving nodes: the plain pair's
    // status, when decided already (its message was compared), stands for those lines.
    const bool transmitSide = pair.kind == DiffKindMessageSignalTx;
    VDiffCompareStatus plain;
    // The lookup is made without a node, which is how the plain pair is filed. If node and message
    // are both compared, the shortcut saves comparing offset, signal, receivers and tables a
    // second time.
    if (transmitSide && context.DecidedStatus(pair.adapters[0], nullptr, pair.adapters[1], plain)) {
        status.Merge(plain);
    } else {
        // The signal's pair is read below: its slot is warm by then.
        context.PrefetchSlot(static_cast<const VDataAdRoot*>(&a.GetSignalAd()), nullptr);
        DiffFixedLine(status, a.GetStartBit(), b.GetStartBit());
        DiffFixedLine(status, DiffMultiplexText(a), DiffMultiplexText(b));
        MergeDiffUserAttributes(&a, &b, status);
        // A mapping has exactly one signal, so the two are merged directly instead of as two sets
        // of one.
        MergeDiffPair(context, status, 10, pair, &a.GetSignalAd(), &b.GetSignalAd());
        DiffScratchList ra;
        DiffScratchList rb;
        // Sorted while filled; the result is the list inside the scratch object, which is then
        // passed on. The lists stay in use during nested comparisons, so those draw others from
        // the pool.
        DiffSortReceptionsByNode(DiffReceptionsInto(a, *ra));
        DiffSortReceptionsByNode(DiffReceptionsInto(b, *rb));
        // The final true matches the FillSet call for the receivers in VSgbDiffDataMessageSignal.
        MergeDiffSet(context, status, 7, pair, *ra, *rb, true);
        std::vector<VDataAdRoot*> ta;
        std::vector<VDataAdRoot*> tb;
        MergeDiffSet(context, status, 22, pair, DiffValueTablesRef(da, 10, a.GetSignalAd(), ta),
            DiffValueTablesRef(db, 10, b.GetSignalAd(), tb));
    }
    if (transmitSide)
        MergeDiffSet(
            context, status, 6, pair, DiffRxNodesFrom(da, a, pair.nodes[0]), DiffRxNodesFrom(db, b, pair.nodes[1]));
}

void DiffReceptionStatus(VSgbDiffContext& context, const VSgbDiffPairRef& pair, VDiffCompareStatus& status)
{
    // Offset and signal are read from the mapping behind each reception, but the user attributes
    // below are those of the receptions themselves.
    VMessageSignalAd& a = DiffSideObject<VNodeRxSignalAd>(pair, 0).GetMessageSignalAd();
    VMessageSignalAd& b = DiffSideObject<VNodeRxSignalAd>(pair, 1).GetMessageSignalAd();
    // Asks early for the slot of the signal's pair, so that it is likely loaded when MergeDiffPair
    // needs it a few lines on. It affects speed only.
    context.PrefetchSlot(static_cast<const VDataAdRoot*>(&a.GetSignalAd()), nullptr);
    DiffFixedLine(status, a.GetStartBit(), b.GetStartBit());
    MergeDiffUserAttributes(pair.adapters[0], pair.adapters[1], status);
    MergeDiffPair(context, status, 10, pair, &a.GetSignalAd(), &b.GetSignalAd());
    VSgbDiffLookups& lookups = context.Lookups();
    // One transmitter a side, the usual case, pairs without lists.
    VDataAdRoot* only[2] { lookups.OnlyTxNodeOf(DiffSideDatabase(pair, 0), a.GetMessageAd()),
        lookups.OnlyTxNodeOf(DiffSideDatabase(pair, 1), b.GetMessageAd()) };
    // Both sides must have a single transmitter. If one side has one and the other two, the lists
    // below are built so the surplus node shows up as missing.
    if (only[0] && only[1]) {
        MergeDiffPair(context, status, DiffKindTxNode, pair, only[0], only[1]);
        return;
    }
    std::vector<VDataAdRoot*> nodes[2];
    for (unsigned i = 0; i < 2; ++i)
        for (VNodeAd* transmitter : DiffTransmittersOf(DiffSideDatabase(pair, i), i == 0 ? a : b))
            nodes[i].push_back(lookups.TxNodeOf(*transmitter));
    MergeDiffSet(context, status, DiffKindTxNode, pair, nodes[0], nodes[1]);
}

void DiffMessageStatus(VSgbDiffContext& context, const VSgbDiffPairRef& pair, VDiffCompareStatus& status)
{
    auto& a = DiffSideObject<VMessageAd>(pair, 0);
    auto& b = DiffSideObject<VMessageAd>(pair, 1);
    VSgbDatabase& da = DiffSideDatabase(pair, 0);
    VSgbDatabase& db = DiffSideDatabase(pair, 1);
    DiffFixedLine(status, a.GetName(), b.GetName());
    DiffFixedLine(status, a.GetCanId(), b.GetCanId());
    DiffFixedLine(status, a.GetIdFormat(), b.GetIdFormat());
    DiffFixedLine(status, a.GetDlc(), b.GetDlc());
    DiffFixedLine(status, static_cast<unsigned long>(a.GetTxType()), static_cast<unsigned long>(b.GetTxType()));
    DiffFixedLine(status, a.GetCycleTime(), b.GetCycleTime());
    // Compared by name, because the two adapters belong to different databases and would never be
    // the same. No transmitter on both sides counts as equal.
    DiffFixedLine(status, DiffSenderText(da, a), DiffSenderText(db, b));
    DiffFixedLine(status, a.GetComment(), b.GetComment());
    MergeDiffUserAttributes(&a, &b, status);
    // Shared by all calls on this thread, so its content must be copied out before MergeDiffSet
    // starts nested comparisons. ma and mb hold those copies, and they are private to this call.
    thread_local std::vector<VMessageSignalAd*> mappings;
    DiffScratchList ma;
    DiffScratchList mb;
    for (unsigned i = 0; i < 2; ++i) {
        mappings.clear();
        (i == 0 ? da : db).CollectSignalsOfMessage(i == 0 ? a : b, mappings);
        // Done right after collecting, while there is still work before the signals are read: the
        // pairing below needs each signal's name as part of the key.
        PrefetchDiffMappings(mappings);
        DiffRootsInto(mappings, *(i == 0 ? ma : mb));
    }
    // Same kind and same final flag as the FillSet for message signals in the record.
    MergeDiffSet(context, status, 9, pair, *ma, *mb, true);
    MergeDiffSet(context, status, 19, pair, DiffGroupsOfMessage(da, a), DiffGroupsOfMessage(db, b));
}

void DiffNodeStatus(VSgbDiffContext& context, const VSgbDiffPairRef& pair, VDiffCompareStatus& status)
{
    auto& a = DiffSideObject<VNodeAd>(pair, 0);
    auto& b = DiffSideObject<VNodeAd>(pair, 1);
    VSgbDatabase& da = DiffSideDatabase(pair, 0);
    VSgbDatabase& db = DiffSideDatabase(pair, 1);
    DiffFixedLine(status, a.GetAddress(), b.GetAddress());
    MergeDiffUserAttributes(&a, &b, status);
    // Decided once for both sides, as in VSgbDiffDataNode::ReadData: a single database without the
    // relation table makes both use messages.
    const bool relationTables = da.HasNodeTxMsgTable() && db.HasNodeTxMsgTable();
    DiffNodeSets sa;
    DiffNodeSets sb;
    // Filled before any merging and kept to the end, as the sets hold pointers into themselves or
    // the lookups. Since both got the same relationTables, sa.txKind holds for sb too.
    DiffNodeSetsOf(sa, da, a, relationTables);
    DiffNodeSetsOf(sb, db, b, relationTables);
    MergeDiffSet(context, status, sa.txKind, pair, *sa.tx, *sb.tx);
    MergeDiffSet(context, status, 8, pair, sa.rxMessages, sb.rxMessages);
    // The two nodes are passed along so that the transmit-side comparison finds them in its pair
    // and can list the receivers from each.
    MergeDiffSet(context, status, DiffKindMessageSignalTx, pair, sa.mappedTx, sb.mappedTx, false, &a, &b);
    MergeDiffSet(context, status, 7, pair, *sa.mappedRx, *sb.mappedRx);
    MergeDiffSet(context, status, 33, pair, sa.lists->rxSignals, sb.lists->rxSignals);
    MergeDiffSet(context, status, 34, pair, sa.lists->txSignals, sb.lists->txSignals);
    MergeDiffSet(context, status, 41, pair, sa.lists->descriptions, sb.lists->descriptions);
    MergeDiffSet(context, status, DiffKindNodeRxSignalWithTxNode, pair, sa.lists->fromNode, sb.lists->fromNode);
}

void DiffValueTableStatus(VSgbDiffContext& context, const VSgbDiffPairRef& pair, VDiffCompareStatus& status)
{
    // A table has no fixed columns, so its status comes from its user attributes and its entries
    // alone.
    MergeDiffUserAttributes(pair.adapters[0], pair.adapters[1], status);
    MergeDiffSet(context, status, 23, pair, DiffDescriptionsOf(DiffSideDatabase(pair, 0), *pair.adapters[0]),
        DiffDescriptionsOf(DiffSideDatabase(pair, 1), *pair.adapters[1]));
}

void DiffValueDescriptionStatus(const VSgbDiffPairRef& pair, VDiffCompareStatus& status)
{
    // Just the text, as in the record; the number is the title there and plays no part in the
    // value comparison.
    DiffFixedLine(status, DiffSideObject<VValueDescriptionAd>(pair, 0).GetDescription(),
        DiffSideObject<VValueDescriptionAd>(pair, 1).GetDescription());
    MergeDiffUserAttributes(pair.adapters[0], pair.adapters[1], status);
}

} // namespace

std::unique_ptr<VSgbDiffDataRoot> CreateDiffRecord(int kind, VSgbDatabase& database)
{
    // An unknown kind returns null before UpdateData is reached, so callers have to test the
    // result, as CreateComparison does.
    std::unique_ptr<VSgbDiffDataRoot> record;
    switch (kind) {
    case DiffKindDatabase:
        // Whether environment variables appear is taken from the one database passed in, not from
        // both sides.
        record = std::make_unique<VSgbDiffDataDatabase>(AreEnvVarsAvailable(database.HasEnvVars()));
        break;
    case DiffKindVehicles: record = std::make_unique<VSgbDiffDataBranch>(kind, "Vehicle", 0); break;
    case DiffKindNetworks: record = std::make_unique<VSgbDiffDataBranch>(kind, "Network", 2); break;
    case DiffKindControlUnits: record = std::make_unique<VSgbDiffDataBranch>(kind, "ECU", 4); break;
    case DiffKindEnvVars: record = std::make_unique<VSgbDiffDataBranch>(kind, "Environment Variable", 20); break;
    case DiffKindNodeGroups: record = std::make_unique<VSgbDiffDataBranch>(kind, "Node Group", 14); break;
    case DiffKindNodes: record = std::make_unique<VSgbDiffDataBranch>(kind, "Node", 6); break;
    case DiffKindMessages: record = std::make_unique<VSgbDiffDataBranch>(kind, "Message", 8); break;
    case DiffKindSignals: record = std::make_unique<VSgbDiffDataBranch>(kind, "Signal", 10); break;
    case DiffKindValueTables: record = std::make_unique<VSgbDiffDataBranch>(kind, "Value Tables", 22); break;
    case DiffKindAttrDefs: record = std::make_unique<VSgbDiffDataBranch>(kind, "Attribute Definitions", 11); break;
    case 0: record = std::make_unique<VSgbDiffDataVehicle>(); break;
    case 1:
        record = std::make_unique<VSgbDiffDataOneRelated>(1, "Network", 2,
            [](VDataAdRoot& r) -> VDataAdRoot& { return static_cast<VVehicleNetworkAd&>(r).GetNetworkAd(); });
        break;
    case 2: record = std::make_unique<VSgbDiffDataNetwork>(); break;
    case 3:
        record = std::make_unique<VSgbDiffDataOneRelated>(3, "Node", 6,
            [](VDataAdRoot& r) -> VDataAdRoot& { return static_cast<VNetworkNodeAd&>(r).GetNodeAd(); });
        break;
    case 4: record = std::make_unique<VSgbDiffDataControlUnit>(); break;
    case 5:
        record = std::make_unique<VSgbDiffDataOneRelated>(5, "Node", 6,
            [](VDataAdRoot& r) -> VDataAdRoot& { return static_cast<VControlUnitNodeAd&>(r).GetNodeAd(); });
        break;
    case 6: record = std::make_unique<VSgbDiffDataNode>(); break;
    case 7: record = std::make_unique<VSgbDiffDataNodeRxSignal>(); break;
    case 8: record = std::make_unique<VSgbDiffDataMessage>(); break;
    case 9: record = std::make_unique<VSgbDiffDataMessageSignal>(); break;
    case 10: record = std::make_unique<VSgbDiffDataSignal>(); break;
    case 11: record = std::make_unique<VSgbDiffDataAttrDef>(); break;
    case 13:
        record = std::make_unique<VSgbDiffDataOneRelated>(13, "ECU", 4,
            [](VDataAdRoot& r) -> VDataAdRoot& { return static_cast<VVehicleControlUnitAd&>(r).GetControlUnitAd(); });
        break;
    case 14: record = std::make_unique<VSgbDiffDataNodeGroup>(); break;
    case 17: record = std::make_unique<VSgbDiffDataSignalGroup>(17); break;
    case 19: record = std::make_unique<VSgbDiffDataSignalGroup>(19); break;
    case 20: record = std::make_unique<VSgbDiffDataEnvVar>(); break;
    case 21:
        record = std::make_unique<VSgbDiffDataOneRelated>(21, "Environment Variable", 20,
            [](VDataAdRoot& r) -> VDataAdRoot& { return static_cast<VControlUnitEnvVarAd&>(r).GetEnvVarAd(); });
        break;
    case 22: record = std::make_unique<VSgbDiffDataValueTable>(); break;
    case 23: record = std::make_unique<VSgbDiffDataValueDescription>(); break;
    case 33: record = std::make_unique<VSgbDiffDataNodeSig>(33); break;
    case 34: record = std::make_unique<VSgbDiffDataNodeSig>(34); break;
    case 35: record = std::make_unique<VSgbDiffDataNodeTxMsg>(); break;
    case 41: record = std::make_unique<VSgbDiffDataVTEntry>(); break;
    // The same adapter type as kind 9, but seen from a transmitting node, hence a class of its
    // own.
    case DiffKindMessageSignalTx: record = std::make_unique<VSgbDiffDataMessageSignalTx>(); break;
    case DiffKindNodeRxSignalWithTxNode: record = std::make_unique<VSgbDiffDataNodeRxSignalWithTxNode>(); break;
    case DiffKindTxNode: record = std::make_unique<VSgbDiffDataTxNode>(); break;
    case 39: record = std::make_unique<VSgbDiffDataSignalSubsignal>(); break;
    default: return nullptr;
    }
    // Called on the finished object: from a base constructor the overridden virtual methods of the
    // concrete record would not be reached. No side has been added at this point; CreateComparison
    // updates again once they are.
    record->UpdateData();
    return record;
}

std::unique_ptr<VSgbDiffDataRoot> CreateComparison(
    std::unique_ptr<VSgbDiffSide> data0, std::unique_ptr<VSgbDiffSide> data1, VSgbDiffContext& context)
{
    // The first side chooses the record, so it must not be null and has to be asked before it is
    // moved into the record. For a kind without a record both sides are dropped and null is
    // returned.
    std::unique_ptr<VSgbDiffDataRoot> record = data0->CreateDiffData();
    if (!record)
        return nullptr;
    record->AddViewData(std::move(data0));
    // The second side is optional: without it the record has a single column, for an object that
    // exists in one database only.
    if (data1)
        record->AddViewData(std::move(data1));
    // After both sides are in, because a node's record looks at all of them to choose its transmit
    // kind. Compare comes last, as it works on the data read here.
    record->UpdateData();
    record->Compare(context);
    return record;
}

std::unique_ptr<VSgbDiffDataRoot> CompareDatabases(
    VSgbDatabaseDocument& database, VSgbDatabaseDocument& reference, VSgbDiffContext& context)
{
    // Room for a pair per object of the kinds compared most (a mapping twice: plain and transmit side),
    // as the database has them.
    VSgbDatabase& db = database.GetDatabase();
    // Only a size estimate taken from the first database, so a reference that is larger still
    // works. For 10 nodes, 100 messages, 500 signals, 600 mappings, 900 receptions, 20 tables and
    // 80 descriptions it asks for 10 + 100 + 500 + 1200 + 900 + 20 + 80 = 2810 pairs.
    context.Reserve(db.GetNodeList().size() + db.GetMessageList().size() + db.GetSignalList().size()
        + 2 * db.GetMessageSignalList().size() + db.GetNodeRxSignalList().size()
        + db.GetValueTableList().size() + db.GetValueDescriptionList().size());
    // The sides carry no object, since a database record reads the document as a whole. Its lists
    // then lead down to every other comparison.
    return CreateComparison(std::make_unique<VSgbDiffSide>(DiffKindDatabase, database, nullptr),
        std::make_unique<VSgbDiffSide>(DiffKindDatabase, reference, nullptr), context);
}

bool HasDiffStatusOnly(int kind)
{
    // Has to name the same kinds as the switch in DiffPairStatusOnly. The list kinds are
    // recognised by their item kind; for others, such as 2 or 39, the full record is needed.
    switch (kind) {
    case 6:
    case 7:
    case 8:
    case 9:
    case DiffKindMessageSignalTx:
    case 10:
    case 22:
    case 23:
    case DiffKindNodeRxSignalWithTxNode:
    case DiffKindTxNode: return true;
    default: return DiffBranchItemKind(kind) >= 0;
    }
}

bool DiffPairStatusOnly(VSgbDiffContext& context, const VSgbDiffPairRef& pair, VDiffCompareStatus& status)
{
    // Starts clean, so the merging functions, which only add differences, don't build on an
    // earlier pair's result.
    status = VDiffCompareStatus();
    // Needs both sides. A false return means undecided, not equal: the status is then empty and
    // must not be used.
    if (pair.count != 2)
        return false;
    switch (pair.kind) {
    case 6: DiffNodeStatus(context, pair, status); return true;
    case 7: DiffReceptionStatus(context, pair, status); return true;
    case 8: DiffMessageStatus(context, pair, status); return true;
    case 9:
    // One function for both kinds; it looks at pair.kind itself to tell whether the receiving
    // nodes belong to the comparison.
    case DiffKindMessageSignalTx: DiffMessageSignalStatus(context, pair, status); return true;
    case 10: DiffSignalStatus(context, pair, status); return true;
    case 22: DiffValueTableStatus(context, pair, status); return true;
    case 23: DiffValueDescriptionStatus(pair, status); return true;
    case DiffKindNodeRxSignalWithTxNode:
    case DiffKindTxNode:
        // Their records show the title and the user attributes only.
        MergeDiffUserAttributes(pair.adapters[0], pair.adapters[1], status);
        return true;
    default: break;
    }
    // What remains are the lists of one kind. A negative answer marks a kind that only a full
    // record can compare.
    const int itemKind = DiffBranchItemKind(pair.kind);
    if (itemKind < 0)
        return false;
    // Pairs all objects of the kind from both databases, just as VSgbDiffDataBranch::ReadData
    // fills its one set.
    MergeDiffSet(context, status, itemKind, pair, DiffBranchObjects(pair.kind, DiffSideDatabase(pair, 0)),
        DiffBranchObjects(pair.kind, DiffSideDatabase(pair, 1)));
    return true;
}

} // namespace editor
